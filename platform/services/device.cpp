// Device services for desktop systems: the locale comes from the environment, files from the file system.
#include "platform/services/device.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/services/file_read.h"

namespace cubi {
namespace {

// Turns the environment's locale settings into an English language name and splits text files into
// lines. SystemLanguageName picks one variable's value and hands it to LanguageNameForLocale,
// which strips it down to a language code and looks that up in a constant table, with Chinese
// decided separately by script or territory. ReadTextLines stands apart from this: it loads the
// whole file through ReadRegularFile, then cuts it up in memory.
struct LanguageEntry {
    const char* code;  // ISO 639-1, lower case
    const char* name;
};

// Codes must be lower case, as the lookup lowers its input first. Several codes may share a name,
// and "zh" needs no row because it is handled before the table is searched.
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
    // tolower is undefined for negative values other than EOF, which a plain char above 127 can
    // be, hence the cast.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Script first ("zh_Hant_HK", "zh-Hans"), then the territory: Taiwan, Hong Kong and Macau write
// traditional characters.
bool IsTraditionalChinese(const std::string& rest) {
    std::string r = Lower(rest);
    // An explicit script beats the territory, so "Hans_HK" is simplified.
    if (r.find("hans") != std::string::npos) return false;
    if (r.find("hant") != std::string::npos) return true;
    std::size_t start = 0;
    // Compares whole parts, so "tw" inside a longer part does not match. The <= lets an empty rest
    // or a trailing separator yield one empty part, and the answer is then false.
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
    // Tested after the cut, so "C.UTF-8" also gives English.
    if (s.empty() || s == "C" || s == "POSIX") return "English";
    // For "pt-BR" sep is 2, giving lang "pt" and rest "BR"; without a separator the whole text is
    // the language.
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
            // For ":de:en" start is 1 and the next colon is at 3, so two characters, "de", are
            // kept. A value of colons alone falls through to the next variable.
            v = v.substr(start, v.find(':', start) - start);
        }
        return LanguageNameForLocale(v);
    }
    return "English";
}

bool ReadTextLines(const std::string& path, std::vector<std::string>& lines, std::string* error,
                   std::size_t maxBytes) {
    lines.clear();
    std::string data;
    FileReadResult r = ReadRegularFile(path, maxBytes, data);
    if (!r.ok()) {
        if (error) *error = r.error;
        return false;
    }
    // text only views data, so data must outlive the loop; emplace_back copies each line out.
    std::string_view text = SkipUtf8Bom(data);
    while (!text.empty()) {
        const std::size_t nl = text.find('\n');
        if (nl == std::string_view::npos) {
            lines.emplace_back(text);
            break;
        }
        lines.emplace_back(text.substr(0, nl));
        // Dropping the newline too means "a\n" leaves nothing and gives one line, while "a\n\n"
        // gives "a" and an empty line.
        text.remove_prefix(nl + 1);
    }
    return true;
}

}  // namespace cubi
