// The level save's text: everything it holds comes back, and a text that is no save says why.
#include "play/level_resume.h"

#include <gtest/gtest.h>

namespace cubi::play {
namespace {

// Round-trips one filled-in save through text, then feeds the reader texts that are empty, cut
// short or wrong in one place. Both tests start from the same sample and its written form. The
// refusal cases search that text for exact fragments, so a change to the writer's key order or
// spacing breaks them too. The sample's fractions are exact in binary, which lets the round trip
// be compared by plain equality.
LevelSave Sample() {
    LevelSave s;
    s.source = 3;
    s.theme = 11;
    s.newThemes = true;
    s.level = 42;
    s.levelNumber = 253;
    s.style = 1;
    s.cells = {{1, 2, 3, 17}, {4, 2, 3, 17}, {5, 6, 7, 55}, {6, 6, 7, 55}};
    // A match lists the tiles it took and leaves the second list empty; a reshuffle lists its
    // tiles before and after. Here 55 and 17 trade places and end as the cells above hold them.
    s.undo = {{BoardStep::Kind::Match, {{2, 2, 3, 9}, {3, 2, 3, 9}}, {}},
              {BoardStep::Kind::Reshuffle, {{1, 2, 3, 55}, {6, 6, 7, 17}}, {{1, 2, 3, 17}, {6, 6, 7, 55}}}};
    s.redo = {{BoardStep::Kind::Match, {{1, 2, 3, 17}, {4, 2, 3, 17}}, {}}};
    s.seconds = 123.25f;
    s.hints = 2;
    s.reshuffles = 1;
    s.distance = 14.5f;
    s.look = 33.0f;
    s.tilt = -5.0f;
    return s;
}

TEST(LevelResumeTest, EverythingSavedComesBack) {
    LevelSave back;
    std::string error;
    ASSERT_TRUE(LevelSaveFromText(LevelSaveToText(Sample()), back, error)) << error;
    EXPECT_EQ(back, Sample());
}

TEST(LevelResumeTest, TextsThatAreNoSaveAreRefusedWithTheReason) {
    const std::string good = LevelSaveToText(Sample());
    // Changes the first occurrence only: [1,2,3,17] also stands in the undo and redo steps, but
    // the refusal must name the cells.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string t = good;
        const auto at = t.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? t : t.replace(at, from.size(), to);
    };
    const struct {
        std::string text;
        const char* reason;
    } cases[] = {
        {"", "not a JSON object"},
        {"[1, 2]", "not a JSON object"},
        {good.substr(0, good.size() / 2), "not a JSON object"},
        {replaced("\"format\":1", "\"format\":2"), "format 2"},
        {replaced("\"theme\":11", "\"theme\":\"11\""), "\"theme\""},
        {replaced("\"newThemes\":true", "\"newThemes\":1"), "\"newThemes\""},
        {replaced("\"seconds\":123.25", "\"seconds\":-4"), "\"seconds\" is out of range"},
        {replaced("\"distance\":14.5", "\"distance\":1e300"), "\"distance\" is not a number in range"},
        {replaced("[1,2,3,17]", "[1,2,3]"), "\"cells\""},
        {replaced("\"kind\":\"match\"", "\"kind\":\"swap\""), "kind match or reshuffle"},
        {replaced("{\"after\":[],\"before\":[[2,2,3,9],[3,2,3,9]]", "{\"after\":[],\"before\":[[2,2,3,9]]"),
         "matches of two tiles"},
    };
    for (const auto& c : cases) {
        LevelSave out = Sample();
        // Differs from the 2 hints in the edited texts, so a reader that filled in the hints
        // before refusing would show.
        out.hints = 99;
        std::string error;
        EXPECT_FALSE(LevelSaveFromText(c.text, out, error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.reason << " / " << error;
        EXPECT_EQ(out.hints, 99) << "a refused text changes nothing";
    }
}

}  // namespace
}  // namespace cubi::play
