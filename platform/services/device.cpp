// Device services for desktop systems: the locale comes from the environment, files from the file system.
#include "platform/services/device.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace cubi {
namespace {

struct LanguageEntry {
    const char* code;  // ISO 639-1, lower case
    const char* name;
};

constexpr LanguageEntry kLanguages[] = {
    {"af", "Afrikaans"},  {"ar", "Arabic"},        {"be", "Belarusian"},    {"bg", "Bulgarian"},
    {"ca", "Catalan"},    {"cs", "Czech"},         {"da", "Danish"},        {"de", "German"},
    {"el", "Greek"},      {"en", "English"},       {"es", "Spanish"},       {"et", "Estonian"},
    {"eu", "Basque"},     {"fi", "Finnish"},       {"fo", "Faroese"},       {"fr", "French"},
    {"he", "Hebrew"},     {"hi", "Hindi"},         {"hu", "Hungarian"},     {"id", "Indonesian"},
    {"is", "Icelandic"},  {"it", "Italian"},       {"ja", "Japanese"},      {"ko", "Korean"},
    {"lt", "Lithuanian"}, {"lv", "Latvian"},       {"nb", "Norwegian"},     {"nl", "Dutch"},
    {"nn", "Norwegian"},  {"no", "Norwegian"},     {"pl", "Polish"},        {"pt", "Portuguese"},
    {"ro", "Romanian"},   {"ru", "Russian"},       {"sh", "SerboCroatian"}, {"sk", "Slovak"},
    {"sl", "Slovenian"},  {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"}, {"sv", "Swedish"},
    {"th", "Thai"},       {"tr", "Turkish"},       {"uk", "Ukrainian"},     {"vi", "Vietnamese"},
};

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Script first ("zh_Hant_HK", "zh-Hans"), then the territory: Taiwan, Hong Kong and Macau write
// traditional characters.
bool IsTraditionalChinese(const std::string& rest) {
    std::string r = Lower(rest);
    if (r.find("hans") != std::string::npos) return false;
    if (r.find("hant") != std::string::npos) return true;
    std::size_t start = 0;
    while (start <= r.size()) {
        std::size_t end = r.find_first_of("_-", start);
        std::string part = r.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part == "tw" || part == "hk" || part == "mo") return true;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return false;
}

}  // namespace

std::string LanguageNameForLocale(const std::string& locale) {
    // Drop the encoding and modifier: "de_DE.UTF-8", "sr_RS@latin".
    std::string s = locale.substr(0, locale.find_first_of(".@"));
    if (s.empty() || s == "C" || s == "POSIX") return "English";
    std::size_t sep = s.find_first_of("_-");
    std::string lang = Lower(s.substr(0, sep));
    std::string rest = sep == std::string::npos ? std::string() : s.substr(sep + 1);
    if (lang == "zh") return IsTraditionalChinese(rest) ? "ChineseTraditional" : "ChineseSimplified";
    for (const LanguageEntry& e : kLanguages)
        if (lang == e.code) return e.name;
    return "Unknown";
}

std::string SystemLanguageName() {
    for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        if (!value || !*value) continue;
        std::string v = value;
        // LANGUAGE is a priority list, "de_AT:de:en"; its first non-empty entry counts.
        if (std::strcmp(var, "LANGUAGE") == 0) {
            std::size_t start = v.find_first_not_of(':');
            if (start == std::string::npos) continue;
            v = v.substr(start, v.find(':', start) - start);
        }
        return LanguageNameForLocale(v);
    }
    return "English";
}

bool ReadTextLines(const std::string& path, std::vector<std::string>& lines, std::string* error) {
    lines.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (error) *error = "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    std::string current;
    bool pending = false;  // characters since the last newline
    char buf[16384];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (error) *error = "cannot read " + path + ": " + std::strerror(errno);
            ::close(fd);
            lines.clear();
            return false;
        }
        if (n == 0) break;
        for (ssize_t i = 0; i < n; ++i) {
            if (buf[i] == '\n') {
                lines.push_back(std::move(current));
                current.clear();
                pending = false;
            } else {
                current.push_back(buf[i]);
                pending = true;
            }
        }
    }
    ::close(fd);
    if (pending) lines.push_back(std::move(current));
    return true;
}

}  // namespace cubi
