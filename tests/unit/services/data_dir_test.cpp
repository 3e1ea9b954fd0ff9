// The data folder search: installed and build-tree layouts under any prefix, the override, and what
// happens when neither layout holds the art.
#include "platform/services/data_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/unit/services/test_support.h"

namespace cubi {
namespace {

namespace fs = std::filesystem;

void MakeData(const fs::path& dir) {
    fs::create_directories(dir / "art");
    test::WriteFile(dir / kDataDirMarker, "TileBody tiles.png 2 2 128 128\n");
}

TEST(DataDir, FoundFromTheExecutablesPrefix) {
    test::ScratchDir scratch("data-dir");
    struct Case {
        const char* name;
        const char* dataDir;     // made under the scratch folder; nullptr: none
        const char* executable;  // under the scratch folder
        const char* expected;    // under the scratch folder; nullptr: the fallback
    };
    const Case cases[] = {
        {"installed", "usr/share/cubitaire", "usr/bin/cubitaire", "usr/share/cubitaire"},
        {"installed under a deep prefix", "opt/a b/share/cubitaire", "opt/a b/bin/cubitaire",
         "opt/a b/share/cubitaire"},
        {"build tree", "build/generated", "build/app/cubitaire", "build/generated"},
        {"data of another prefix is not taken", "other/share/cubitaire", "mine/bin/cubitaire", nullptr},
        {"a share folder without art is not data", nullptr, "bare/bin/cubitaire", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.dataDir) MakeData(scratch / c.dataDir);
        fs::create_directories((scratch / c.executable).parent_path());
        fs::create_directories(scratch / "bare/share/cubitaire/art");  // no atlas index in it
        DataDirSearch search;
        search.executable = (scratch / c.executable).string();
        search.fallbackDir = "/fallback";
        const std::string found = FindDataDir(search);
        if (c.expected)
            EXPECT_EQ(fs::path(found), (scratch / c.expected).lexically_normal());
        else
            EXPECT_EQ(found, "/fallback");
    }
}

TEST(DataDir, InstalledLayoutWinsOverBuildTreeLayout) {
    test::ScratchDir scratch("data-dir-both");
    MakeData(scratch / "share/cubitaire");
    MakeData(scratch / "generated");
    DataDirSearch search;
    search.executable = (scratch / "bin/cubitaire").string();
    EXPECT_EQ(fs::path(FindDataDir(search)), (scratch / "share/cubitaire").lexically_normal());
}

TEST(DataDir, OverrideIsTakenAsGivenAndUnknownExecutableFallsBack) {
    test::ScratchDir scratch("data-dir-override");
    MakeData(scratch / "share/cubitaire");
    DataDirSearch search;
    search.executable = (scratch / "bin/cubitaire").string();
    search.overrideDir = "/nowhere/yet";
    search.fallbackDir = "/fallback";
    EXPECT_EQ(FindDataDir(search), "/nowhere/yet");
    search.overrideDir.clear();
    search.executable.clear();
    EXPECT_EQ(FindDataDir(search), "/fallback");
}

TEST(DataDir, ProcessSearchReadsTheEnvironment) {
    test::EnvOverride env;
    env.Set("CUBITAIRE_DATA_DIR", "/from/env");
    EXPECT_EQ(DataDir(), "/from/env");
    // Unset, this test binary sits deep in the build tree, so the build tree's own folder answers.
    env.Set("CUBITAIRE_DATA_DIR", std::nullopt);
    EXPECT_TRUE(fs::is_regular_file(fs::path(DataDir()) / kDataDirMarker)) << DataDir();
}

}  // namespace
}  // namespace cubi
