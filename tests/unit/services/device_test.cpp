// Device services: language names from locale settings, and line reading as the layout loader needs it.
#include "platform/services/device.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "test_support.h"

namespace cubi {
namespace {

// Checks how a locale name becomes a language name, which environment variable supplies that
// locale, and how a text file is cut into lines. The language tests are tables run row by row, the
// second one through temporary environment settings. The line tests write real files to a scratch
// folder and look at the returned flag, the lines and the error text together.
TEST(DeviceLanguage, LocaleNames) {
    // A script tag outranks the region: zh_Hans_HK is simplified although zh_HK alone is
    // traditional. Letter case does not matter, as FR_fr shows.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"de_DE.UTF-8", "German"},
        {"zh_CN", "ChineseSimplified"},
        {"zh_CN.GB18030", "ChineseSimplified"},
        {"zh", "ChineseSimplified"},
        {"zh_TW", "ChineseTraditional"},
        {"zh_HK.UTF-8", "ChineseTraditional"},
        {"zh-Hant", "ChineseTraditional"},
        {"zh_Hans_HK", "ChineseSimplified"},
        {"ja", "Japanese"},
        {"ja_JP.eucJP", "Japanese"},
        {"ko_KR", "Korean"},
        {"en", "English"},
        {"en_GB.UTF-8", "English"},
        {"C", "English"},
        {"C.UTF-8", "English"},
        {"POSIX", "English"},
        {"", "English"},
        {"pt-BR", "Portuguese"},
        {"sr_RS@latin", "SerboCroatian"},
        {"nb_NO", "Norwegian"},
        {"FR_fr", "French"},
        {"xx_YY", "Unknown"},
    };
    for (const auto& [locale, name] : cases) EXPECT_EQ(LanguageNameForLocale(locale), name) << locale;
}

TEST(DeviceLanguage, EnvironmentPrecedence) {
    struct Case {
        const char* language;
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        std::string expected;
    };
    // An empty LC_ALL or LC_MESSAGES counts as unset, so the sixth row falls through to LANG.
    const std::vector<Case> cases = {
        {"fr:de", "ja_JP", "ko_KR", "zh_TW", "French"},  // LANGUAGE first, its first entry
        {":de", "ja_JP", nullptr, nullptr, "German"},    // empty entries are skipped
        {":", "ja_JP", nullptr, nullptr, "Japanese"},
        {"", "ja_JP", "ko_KR", "zh_TW", "Japanese"},
        {nullptr, nullptr, "ko_KR", "zh_TW", "Korean"},
        {nullptr, "", "", "zh_TW.UTF-8", "ChineseTraditional"},
        {nullptr, nullptr, nullptr, nullptr, "English"},
    };
    // Keeps unset (nullptr) apart from set but empty, which the rows test separately.
    auto value = [](const char* v) { return v ? std::optional<std::string>(v) : std::nullopt; };
    for (const auto& c : cases) {
        test::EnvOverride env;
        env.Set("LANGUAGE", value(c.language));
        env.Set("LC_ALL", value(c.lcAll));
        env.Set("LC_MESSAGES", value(c.lcMessages));
        env.Set("LANG", value(c.lang));
        EXPECT_EQ(SystemLanguageName(), c.expected)
            << (c.language ? c.language : "-") << " / " << (c.lang ? c.lang : "-");
    }
}

TEST(DeviceReadTextLines, SplitsOnNewlinesOnly) {
    test::ScratchDir dir("device-lines");
    const std::string longLine(40000, '#');
    // A final newline ends the last line and does not start another, so two newlines give two
    // empty lines, not three. Spaces and a carriage return stay in the text.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"a\nb\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"", {}},
        {"\n\n", {"", ""}},
        {"  #@-/z \r\nnext", {"  #@-/z \r", "next"}},
        {longLine + "\n" + longLine, {longLine, longLine}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        auto path = dir / fmt::format("f{}.txt", i);
        test::WriteFile(path, cases[i].first);
        // The stale entry shows that the result replaces old contents instead of being appended to
        // them.
        std::vector<std::string> lines = {"stale"};
        std::string error;
        ASSERT_TRUE(ReadTextLines(path.string(), lines, &error)) << error;
        EXPECT_EQ(lines, cases[i].second) << "case " << i;
    }
}

TEST(DeviceReadTextLines, FailsWithAReason) {
    test::ScratchDir dir("device-lines-fail");
    // The second path is the scratch folder itself: it exists, but cannot be read as text.
    for (const std::string& path : {(dir / "mjdef.txt").string(), dir.Path().string()}) {
        std::vector<std::string> lines = {"stale"};
        std::string error;
        EXPECT_FALSE(ReadTextLines(path, lines, &error));
        EXPECT_TRUE(lines.empty());
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_FALSE(ReadTextLines(path, lines, nullptr)) << "the message is optional";
    }
}

}  // namespace
}  // namespace cubi
