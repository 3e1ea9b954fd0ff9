// The committed layout data is exactly what the generator writes, and the generator refuses tables
// that break a rule.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const char* const kTables[] = {"LevelTable0",  "LevelTable1",   "LevelTable2",  "LevelTable20",
                               "LevelTable21", "LevelTable31",  "LevelTable32", "LevelCTable0",
                               "LevelCTable1", "LevelRandTable"};

// The path comes from the build directory compiled into the test, so the working directory does
// not matter.
std::string Levelgen() {
    return std::string(CUBI_BINARY_DIR) + "/tools/levelgen/levelgen";
}
fs::path DataDir() {
    return fs::path(CUBI_SOURCE_DIR) / "levels" / "data";
}

std::string Slurp(const fs::path& p) {
    // Binary mode keeps line endings as they are, which a byte-for-byte comparison needs.
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

class LevelgenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so a generator that was not
        // built gives this message instead of confusing results.
        ASSERT_TRUE(fs::exists(Levelgen())) << "build the levelgen target first: " << Levelgen();
        // The test's name is part of the path, so the tests of this fixture do not share a
        // directory.
        dir_ = fs::temp_directory_path() /
               ("levelgen_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears whatever an earlier run left under the same name, so old output cannot pass for
        // new.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs levelgen with args; returns its exit status and keeps its error output.
    int Run(const std::string& args) {
        // Standard output is dropped and error output goes to a file in dir_, which has to exist
        // by then. Each run overwrites that file, so errors_ describes the latest run alone.
        const std::string cmd = Levelgen() + " " + args + " >/dev/null 2>" + (dir_ / "stderr.txt").string();
        const int rc = std::system(cmd.c_str());
        errors_ = Slurp(dir_ / "stderr.txt");
        // std::system returns a wait status, not the exit code. A run ended by a signal becomes
        // -1, which matches neither the 0 nor the 1 the tests expect.
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }

    fs::path dir_;
    std::string errors_;
};

TEST_F(LevelgenTest, RegeneratesTheCommittedDataByteForByte) {
    ASSERT_EQ(Run("--out " + dir_.string() + " --quiet"), 0) << errors_;
    // Goes by table name, so the stderr.txt that Run leaves in the same directory is not compared.
    for (const char* t : kTables) {
        const std::string name = std::string(t) + ".txt";
        EXPECT_EQ(Slurp(dir_ / name), Slurp(DataDir() / name)) << name << " differs from a fresh generation";
    }
}

TEST_F(LevelgenTest, RefusesTablesThatBreakARule) {
    struct Case {
        const char* what;
        const char* table;
        int entry;  // line = entry + 2 (after the header); -1 removes the last line
        // The lambdas capture nothing and so convert to this plain pointer. It is null only for
        // the case that removes a line, where it is not called.
        std::string (*edit)(const std::string&);
        const char* expected;
    };
    const Case cases[] = {
        {"odd tile count", "LevelTable0", 5,
         [](const std::string& s) {
             std::string o = s;
             // Turning one empty cell into a tile changes the count by one and so makes an even
             // total odd.
             o[o.find('.')] = '#';
             return o;
         },
         "LevelTable0[5]: odd tile count"},
        {"@ in a played table", "LevelTable2", 3,
         [](const std::string& s) {
             std::string o = s;
             // Replaces a tile with another kind of tile, so the count stays the same and only the
             // ban on "@" is broken.
             o[o.find('#')] = '@';
             return o;
         },
         "LevelTable2[3]: \"@\""},
        {"missing entry", "LevelTable32", -1, nullptr, "LevelTable32: has 210 entries, expected 211"},
        {"five more rows in a layer", "LevelTable31", 9,
         [](const std::string& s) {
             // The position of the first "-" is the width of the first row, so the added rows fit
             // the layout and bring no tiles; just the number of rows goes wrong.
             const std::string empty(s.find('-'), '.');
             return empty + "-" + empty + "-" + empty + "-" + empty + "-" + empty + "-" + s;
         },
         "LevelTable31[9]: a layer of "},
        {"classic copy differs", "LevelTable20", 12,
         [](const std::string& s) {
             std::string o = s;
             const auto a = o.find('#');
             o[a] = '.';
             // A second tile is removed so that the total stays even and the parity rule does not
             // fire. LevelTable20 starts at entry 70 of LevelTable0, so its entry 12 has to equal
             // entry 82.
             o[o.find('#', a + 1)] = '.';
             return o;
         },
         "LevelTable20[12]: must equal LevelTable0[82]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::path data = dir_ / "data";
        // Each case starts from a fresh copy of the tables, so an edit never carries over to the
        // next one.
        fs::remove_all(data);
        fs::create_directories(data);
        for (const char* t : kTables)
            fs::copy_file(DataDir() / (std::string(t) + ".txt"), data / (std::string(t) + ".txt"));
        const fs::path file = data / (std::string(c.table) + ".txt");
        std::vector<std::string> lines;
        {
            std::istringstream in(Slurp(file));
            for (std::string l; std::getline(in, l);) lines.push_back(l);
        }
        // The header is at index 0, so entry 5 is at index 6. Removing the last line of
        // LevelTable32 leaves 210 of its 211 entries.
        if (c.entry < 0)
            lines.pop_back();
        else
            lines[static_cast<std::size_t>(c.entry + 1)] =
                c.edit(lines[static_cast<std::size_t>(c.entry + 1)]);
        {
            std::ofstream out(file, std::ios::binary);
            // getline took the newlines off, so each line gets one back.
            for (const auto& l : lines) out << l << "\n";
        }
        // Exactly 1 is required, so a crash or a failed start does not count as a refusal.
        EXPECT_EQ(Run("--check " + data.string() + " --quiet"), 1);
        // The message must name the table, and the entry where there is one, which shows that the
        // intended rule was hit.
        EXPECT_NE(errors_.find(c.expected), std::string::npos) << errors_;
    }
    // The untouched data passes.
    fs::path data = dir_ / "clean";
    // A separate directory keeps the edited tables out. Passing here shows that the refusals above
    // come from the edits and not from the committed data.
    fs::create_directories(data);
    for (const char* t : kTables)
        fs::copy_file(DataDir() / (std::string(t) + ".txt"), data / (std::string(t) + ".txt"));
    EXPECT_EQ(Run("--check " + data.string() + " --quiet"), 0) << errors_;
}

}  // namespace
