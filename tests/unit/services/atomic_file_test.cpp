// Whole-file atomic saves and moving unusable files aside.
#include "platform/services/atomic_file.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace cubi::test {
namespace {

// Saves text to a path, saves over it again, puts a folder in the way and moves an unusable file
// aside, then compares the folder's listing and contents with the expected outcome. Each test has
// a ScratchDir of its own, so a stray temporary or a renamed file shows up in the listing. The
// error string is printed when a call that should succeed does not.
TEST(AtomicFileTest, ReplacesTheFileAndLeavesNoTemporary) {
    ScratchDir dir("atomic-replace");
    const auto file = dir / "deep" / "save.json";
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(file.string(), "first", error)) << error;
    ASSERT_TRUE(WriteFileAtomically(file.string(), "second", error)) << error;
    EXPECT_EQ(ReadFile(file), "second");
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir / "deep"))
        names.push_back(e.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"save.json"});
}

TEST(AtomicFileTest, AFolderInTheWayIsRefusedAndKept) {
    ScratchDir dir("atomic-folder");
    const auto file = dir / "save.json";
    // Makes save.json itself a folder with a child, so replacing it would lose something that can
    // be checked for.
    std::filesystem::create_directories(file / "inside");
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(file.string(), "text", error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    EXPECT_TRUE(std::filesystem::is_directory(file / "inside"));
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"save.json"});
}

TEST(AtomicFileTest, MovingAsideKeepsTheContentsUnderANewName) {
    ScratchDir dir("atomic-aside");
    const auto file = dir / "save.json";
    WriteFile(file, "broken");
    std::string error;
    const std::string first = MoveFileAside(file.string(), error);
    ASSERT_FALSE(first.empty()) << error;
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(ReadFile(first), "broken");
    // A second one in the same second gets a name of its own.
    WriteFile(file, "again");
    const std::string second = MoveFileAside(file.string(), error);
    ASSERT_FALSE(second.empty()) << error;
    EXPECT_NE(first, second);
    EXPECT_EQ(ReadFile(first), "broken");
    EXPECT_EQ(ReadFile(second), "again");
    // An empty name is the failure result; here there is no source to move.
    EXPECT_TRUE(MoveFileAside((dir / "missing.json").string(), error).empty());
}

}  // namespace
}  // namespace cubi::test
