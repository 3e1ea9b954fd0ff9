// Code points from printable ASCII and from the game's source files.
#include "tools/glyphgen/charset.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>

#include "platform/render/text.h"

namespace glyphgen {

bool CollectCharset(const std::vector<std::string>& folders, std::vector<char32_t>& out, std::string& error) {
    std::set<char32_t> found;
    for (char32_t c = 0x20; c < 0x7F; ++c) found.insert(c);
    // The scan below adds nothing under U+00A0, so the tab, the line breaks and the replacement
    // character U+FFFD are put in here whatever the sources hold.
    for (char32_t c : {U'\t', U'\n', U'\r', U'\u00A0', U'\uFFFD'}) found.insert(c);
    namespace fs = std::filesystem;
    for (const std::string& folder : folders) {
        std::error_code ec;
        fs::recursive_directory_iterator it(folder, ec), end;
        if (ec) {
            error = "cannot read " + folder + ": " + ec.message();
            return false;
        }
        for (; it != end; it.increment(ec)) {
            if (ec) {
                error = "cannot read " + folder + ": " + ec.message();
                return false;
            }
            const fs::path& p = it->path();
            if (!it->is_regular_file() || (p.extension() != ".cpp" && p.extension() != ".h")) continue;
            std::ifstream in(p, std::ios::binary);
            std::stringstream ss;
            ss << in.rdbuf();
            const std::string text = ss.str();
            // The loop has no step of its own: NextCodepoint must move i past the bytes it
            // decoded.
            for (std::size_t i = 0; i < text.size();) {
                char32_t cp = cubi::render::NextCodepoint(text, i);
                // ASCII is already in the set, the controls 0x7F to 0x9F are skipped, and 0xFEFF
                // is the byte order mark, not text.
                if (cp >= 0xA0 && cp != 0xFEFF) found.insert(cp);
            }
        }
    }
    // The set yields ascending, unique values. A failed scan returns earlier and leaves out
    // untouched.
    out.assign(found.begin(), found.end());
    return true;
}

}  // namespace glyphgen
