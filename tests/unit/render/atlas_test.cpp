// The built art against the loader: every page the generator writes is one the game loads, and every
// picture in the index lands on it. A page the loader does not know leaves its pictures magenta; a page
// file left out of the build (or of a bundle made from it) does the same.
#include "platform/render/atlas.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "platform/render/render_backend.h"

namespace cubi::testing {
namespace {

TEST(BuiltAtlas, EveryPictureIsOnAPageTheGameLoads) {
    const std::string dir = DefaultArtDir();
    std::ifstream index(dir + "/atlas.txt");
    ASSERT_TRUE(index) << "no atlases in " << dir << ": build the cubi_art target";
    render::Atlas atlas;
    std::string error;
    ASSERT_TRUE(atlas.LoadIndex(dir, error)) << error;
    std::set<std::string> filesNamed;
    std::string line;
    int pictures = 0;
    while (std::getline(index, line)) {
        std::istringstream fields(line);
        std::string name, file;
        if (!(fields >> name >> file)) continue;
        filesNamed.insert(file);
        ++pictures;
        EXPECT_TRUE(atlas.Has(name)) << name << " on " << file << " would draw magenta";
    }
    EXPECT_GT(pictures, 100);
    // Every page the game knows has a file, with pictures on it: none is dead weight or missing.
    for (int p = 0; p < render::kArtPages; ++p) {
        const std::string file = render::PageFile(p);
        EXPECT_TRUE(std::filesystem::exists(dir + "/" + file)) << file;
        EXPECT_TRUE(filesNamed.count(file)) << file << " has no pictures";
    }
}

// With no renderer taking the requests (a headless run through thousands of levels), they must not
// pile up: the latest are kept, in order.
TEST(PreparedArt, RequestsNobodyTakesStayFewAndLatest) {
    render::TakePreparedArt();
    for (int i = 0; i < 1000; ++i) PrepareArt({"Picture" + std::to_string(i)});
    const std::vector<std::string> kept = render::TakePreparedArt();
    ASSERT_FALSE(kept.empty());
    EXPECT_LE(kept.size(), 100u);
    EXPECT_EQ(kept.back(), "Picture999");
    for (std::size_t i = 1; i < kept.size(); ++i) EXPECT_LT(kept[i - 1], kept[i]) << "out of order";
    EXPECT_TRUE(render::TakePreparedArt().empty());
}

}  // namespace
}  // namespace cubi::testing
