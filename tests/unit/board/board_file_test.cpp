// The layout file "mjdef.txt": a good file starts its level, and every kind of bad file is refused with
// an error line, leaving the board untouched.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "board_test_support.h"

namespace cubi::test {
namespace {

namespace fs = std::filesystem;

// Runs the test from a folder of its own, so "mjdef.txt" is the test's.
class LayoutFileTest : public ::testing::Test {
  protected:
    // Saves the working directory before changing it, since the board opens the file by its bare
    // name. The folder carries the test's name, which keeps different tests run side by side
    // apart, and remove_all clears what an aborted run left behind.
    void SetUp() override {
        old_ = fs::current_path();
        dir_ = fs::temp_directory_path() /
               ("cubi_mjdef_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::current_path(dir_);
    }
    // Steps out of the folder before deleting it; otherwise the process would be left in a
    // directory that no longer exists.
    void TearDown() override {
        fs::current_path(old_);
        fs::remove_all(dir_);
    }
    // The temporary stream closes at the end of the statement, so the text is written out before a
    // board reads it.
    void Write(const std::string& text) { std::ofstream(dir_ / "mjdef.txt") << text; }
    fs::path old_, dir_;
};

TEST_F(LayoutFileTest, ReadsALayoutWrittenOverSeveralLines) {
    // Three quoted pieces of 4, 4 and 1 characters are joined; the comma, plus sign, blank line,
    // tab and carriage return between them are dropped, and what follows the z is ignored. The two
    // rows hold 2 + 2 tiles, and the wider one, 3 cells, gives the x extent 3 + 1 = 4.
    Write("\"#.#-\",\r\n\n  \"##-/\" +\n\t\"z\"\nignored after the end\n");
    BoardWorld w;
    LogCapture log;
    SendMessage(w.scripts, "StartFile", 0);
    EXPECT_EQ(MakeCube::FileTabDef0, "#.#-##-/z");
    EXPECT_TRUE(log.Has("info: text1  4"));
    EXPECT_TRUE(log.Has("info: text1  1"));
    EXPECT_EQ(w.board->RunStep, 1000);
    EXPECT_EQ(MakeCube::CardDefAmount, 4);
    EXPECT_EQ(MakeCube::DefMaxX, 4);
    EXPECT_EQ(MakeCube::DefMaxZ, 4);
}

TEST_F(LayoutFileTest, BadFilesStartNothing) {
    struct Case {
        const char* what;
        std::string text;  // empty: no file at all
        const char* why;
    };
    // The oversized texts break one limit each and stay inside the others, so the reason reported
    // is the one meant: 20 cells are an even count, and nine rows of 16 fit both row limits but
    // give 2 * 144 = 288 tiles over two layers, more than 272.
    const std::string wide = std::string(19, '#') + "#-/z";
    std::string deep, tall, many;
    for (int i = 0; i < 19; ++i) deep += "##-";
    for (int i = 0; i < 18; ++i) tall += "##-/";
    for (int i = 0; i < 9; ++i) many += std::string(16, '#') + "-";  // 144 tiles a layer
    const Case cases[] = {
        {"no file", "", "cannot read mjdef.txt"},
        {"row of 20 cells", wide, "row longer than 18 cells"},
        {"19 rows", deep + "/z", "more than 18 rows"},
        {"18 layers from y = 1", tall + "z", "too many layers"},
        {"odd count", "###-/z", "odd tile count"},
        {"too many tiles", many + "/" + many + "/z", "more than 272 tiles"},
        {"no tiles", "...-/z", "no tiles"},
        {"no end", "##-/", "no \"z\""},
    };
    for (const Case& c : cases) {
        fs::remove_all(dir_ / "mjdef.txt");
        if (!c.text.empty()) Write(c.text);
        BoardWorld w;
        LogCapture log;
        MakeCube::DefMaxX = 7;  // what a previous level left
        MakeCube::CardAmount = 12;
        SendMessage(w.scripts, "StartFile");
        EXPECT_EQ(w.board->RunStep, 0) << c.what;
        EXPECT_TRUE(log.HasContaining(c.why))
            << c.what << ": " << (log.lines.empty() ? "" : log.lines.back());
        EXPECT_TRUE(log.HasContaining("error: ")) << c.what;
        EXPECT_EQ(MakeCube::DefMaxX, 7) << c.what;
        EXPECT_EQ(MakeCube::CardAmount, 12) << c.what;
        for (int v : w.board->childCubeObjLoc) ASSERT_EQ(v, 0) << c.what;
        w.Frames(2);
        EXPECT_EQ(w.mast->childCount(), 0) << c.what;
    }
    // A folder where the file should be cannot be read either.
    fs::remove_all(dir_ / "mjdef.txt");
    // On Linux, opening a folder for reading can succeed and fail at the first read, so this takes
    // a different path from the missing file.
    fs::create_directory(dir_ / "mjdef.txt");
    BoardWorld w;
    LogCapture log;
    SendMessage(w.scripts, "StartFile");
    EXPECT_EQ(w.board->RunStep, 0);
    EXPECT_TRUE(log.HasContaining("error: "));
}

TEST_F(LayoutFileTest, ByteOrderMarkIsNotPartOfTheLayout) {
    Write("\xEF\xBB\xBF\"#.#-\",\n\"##-/z\"\n");
    BoardWorld w;
    SendMessage(w.scripts, "StartFile");
    EXPECT_EQ(MakeCube::FileTabDef0, "#.#-##-/z");
    EXPECT_EQ(w.board->RunStep, 1000);
}

// What sits at the path may be anything: only a regular file of sensible size is read, and nothing
// blocks or reads without end.
TEST_F(LayoutFileTest, DevicesFifosAndHugeFilesAreRefused) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        const char* why;
    };
    // /dev/zero never ends, and opening a fifo for reading waits for a writer that never comes, so
    // a board that simply read the path would hang this test instead of failing it. The last file
    // is one byte over 1,048,576.
    const Case cases[] = {
        {"link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
         "not a regular file"},
        {"fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "not a regular file"},
        {"over 1 MiB", [](const fs::path& p) { std::ofstream(p) << std::string(1024 * 1024 + 1, '#'); },
         "larger than"},
    };
    for (const Case& c : cases) {
        // For a symbolic link, remove_all deletes the link itself, not the device it points to.
        fs::remove_all(dir_ / "mjdef.txt");
        c.make(dir_ / "mjdef.txt");
        BoardWorld w;
        LogCapture log;
        SendMessage(w.scripts, "StartFile");
        EXPECT_EQ(w.board->RunStep, 0) << c.what;
        EXPECT_TRUE(log.HasContaining(c.why))
            << c.what << ": " << (log.lines.empty() ? "" : log.lines.back());
    }
}

TEST_F(LayoutFileTest, StartingOverALevelReplacesItsTiles) {
    // Two rows of two tiles in the first layer and one in the second make six.
    Write("##-##-/##-/z");
    BoardWorld w;
    SendMessage(w.scripts, "StartFile");
    w.Frames(3);
    const int first = w.mast->childCount();
    ASSERT_GT(first, 6) << "six tiles, their twins and the markers";
    // The second start comes with tiles built and hint time still set; leftovers of the first
    // level would raise the child count.
    w.board->ShowHintTime = 5.0f;

    SendMessage(w.scripts, "StartFile");
    w.Frames(3);
    EXPECT_EQ(w.mast->childCount(), first) << "the first level's objects are gone, not orphaned";
    EXPECT_EQ(MakeCube::CardAmount, 6);
}

}  // namespace
}  // namespace cubi::test
