// Prefs store: values survive a save and reload exactly, bad files are moved aside, and no failed or
// interrupted save costs the player the previous file.
#include "platform/services/prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

#include "test_support.h"

namespace cubi {
namespace {

using test::LogCapture;
using test::ReadFile;
using test::ScratchDir;
using test::WriteFile;

class PrefsTest : public ::testing::Test {
  protected:
    void TearDown() override { Prefs::UseMemoryOnly(); }
    std::string FileIn(const ScratchDir& dir) const { return (dir / "prefs.json").string(); }
};

TEST_F(PrefsTest, ValuesAndOddKeysSurviveSaveAndReload) {
    ScratchDir dir("prefs-roundtrip");
    const std::string file = (dir / "deeper" / "still" / "prefs.json").string();  // folders made on save
    const std::vector<std::pair<std::string, int>> ints = {
        {"SelStyle", 1},
        {"RecordCount10_209", std::numeric_limits<int>::max()},
        {"", -7},
        {"quote\"back\\slash", std::numeric_limits<int>::min()},
        {"new\nline\ttab\x01", 0},
        {"\xc3\xbc\xe6\xbc\xa2\xe5\xad\x97", 42},
        {std::string(300, 'k'), 3},
    };
    const std::vector<std::pair<std::string, float>> floats = {
        {"RecordTime0_0", 187.25f},
        {"tenth", 0.1f},
        {"third", 1.0f / 3.0f},
        {"whole", 3.0f},
        {"tiny", std::numeric_limits<float>::denorm_min()},
        {"huge", -std::numeric_limits<float>::max()},
    };
    Prefs::Open(file);
    for (const auto& [k, v] : ints) Prefs::SetInt(k, v);
    for (const auto& [k, v] : floats) Prefs::SetFloat(k, v);
    Prefs::SetString("name", "line one\n\"two\"");
    Prefs::SetFloat("nan", std::nanf(""));
    ASSERT_TRUE(Prefs::Save());

    Prefs::UseMemoryOnly();
    LogCapture log;
    Prefs::Open(file);
    EXPECT_TRUE(log.Errors().empty());
    for (const auto& [k, v] : ints) EXPECT_EQ(Prefs::GetInt(k), v) << "key " << k;
    for (const auto& [k, v] : floats) EXPECT_EQ(Prefs::GetFloat(k), v) << "key " << k;  // bit-exact
    EXPECT_EQ(Prefs::GetString("name"), "line one\n\"two\"");
    EXPECT_FALSE(Prefs::HasKey("nan")) << "a non-finite float reads back as missing";
    // Types are kept in the file: the whole float still truncates like a float, the int stays an int.
    EXPECT_EQ(Prefs::GetInt("RecordTime0_0"), 187);
    EXPECT_EQ(Prefs::GetFloat("SelStyle"), 1.0f);
}

TEST_F(PrefsTest, ReadingAcrossTypes) {
    Prefs::UseMemoryOnly();
    Prefs::SetInt("i", -5);
    Prefs::SetFloat("f", 2.9f);
    Prefs::SetFloat("neg", -2.9f);
    Prefs::SetFloat("big", 1e10f);
    Prefs::SetFloat("nan", std::nanf(""));
    Prefs::SetString("s", "12");

    EXPECT_EQ(Prefs::GetFloat("i"), -5.0f);
    EXPECT_EQ(Prefs::GetInt("f"), 2);
    EXPECT_EQ(Prefs::GetInt("neg"), -2);
    EXPECT_EQ(Prefs::GetInt("big"), std::numeric_limits<int>::max());
    EXPECT_EQ(Prefs::GetInt("nan", 9), 9);
    EXPECT_EQ(Prefs::GetInt("s", 4), 4);
    EXPECT_EQ(Prefs::GetString("i", "d"), "d");
    EXPECT_EQ(Prefs::GetInt("missing"), 0);
    EXPECT_EQ(Prefs::GetFloat("missing"), 0.0f);
    EXPECT_EQ(Prefs::GetInt("missing", 6), 6);

    Prefs::SetFloat("i", 1.5f);  // a set replaces the type too
    EXPECT_EQ(Prefs::GetFloat("i"), 1.5f);
    Prefs::DeleteKey("i");
    EXPECT_FALSE(Prefs::HasKey("i"));
    EXPECT_TRUE(Prefs::HasKey("f"));
    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("f"));
}

TEST_F(PrefsTest, MissingFileStartsEmptyWithoutComplaint) {
    ScratchDir dir("prefs-missing");
    LogCapture log;
    Prefs::Open(FileIn(dir));
    EXPECT_EQ(Prefs::FilePath(), FileIn(dir));
    EXPECT_FALSE(Prefs::HasKey("SelStyle"));
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_TRUE(dir.Entries().empty()) << "opening alone writes nothing";
}

TEST_F(PrefsTest, CorruptFileIsMovedAsideAndPlayStartsFromDefaults) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"truncated", "{\"SelStyle\": 1, \"RecordTime0_3\": 12"},
        {"empty", ""},
        {"garbage", "\x89PNG\r\n"},
        {"array", "[1, 2, 3]"},
        {"bare string", "\"SelStyle\""},
    };
    for (const auto& [name, content] : cases) {
        SCOPED_TRACE(name);
        ScratchDir dir("prefs-corrupt");
        const std::string file = FileIn(dir);
        WriteFile(file, content);
        LogCapture log;
        Prefs::Open(file);

        EXPECT_FALSE(Prefs::HasKey("SelStyle"));
        auto errors = log.Errors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(file), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("corrupt"), std::string::npos) << errors[0];

        auto entries = dir.Entries();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].rfind("prefs.json.corrupt-", 0), 0u) << entries[0];
        EXPECT_EQ(ReadFile(dir / entries[0]), content) << "the bad file is kept as it was";

        Prefs::SetInt("SelStyle", 1);
        ASSERT_TRUE(Prefs::Save());
        Prefs::Open(file);
        EXPECT_EQ(Prefs::GetInt("SelStyle"), 1);
    }
}

TEST_F(PrefsTest, UnreadableFileIsMovedAside) {
    ScratchDir dir("prefs-unreadable");
    const std::string file = FileIn(dir);
    std::filesystem::create_directory(file);  // reading a folder fails whoever runs the test
    LogCapture log;
    Prefs::Open(file);
    auto errors = log.Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("could not be read"), std::string::npos) << errors[0];
    EXPECT_FALSE(std::filesystem::exists(file));
    Prefs::SetInt("k", 2);
    EXPECT_TRUE(Prefs::Save());
}

TEST_F(PrefsTest, LeftoverTemporaryFileIsIgnored) {
    ScratchDir dir("prefs-leftover");
    const std::string file = FileIn(dir);
    Prefs::Open(file);
    Prefs::SetInt("RecordCount0_1", 5);
    ASSERT_TRUE(Prefs::Save());
    // What a kill between writing the temporary file and renaming it leaves behind.
    WriteFile(file + ".tmp-Ab12Cd", "{\"RecordCount0_1\": 6, \"half");

    Prefs::UseMemoryOnly();
    LogCapture log;
    Prefs::Open(file);
    EXPECT_EQ(Prefs::GetInt("RecordCount0_1"), 5);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(PrefsTest, SaveIntoUnwritableFolderFailsAndKeepsOldFile) {
    ScratchDir dir("prefs-readonly");
    const std::string file = FileIn(dir);
    Prefs::Open(file);
    Prefs::SetInt("RecordCount0_1", 5);
    ASSERT_TRUE(Prefs::Save());
    const std::string before = ReadFile(file);
    std::filesystem::permissions(
        dir.Path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                        std::filesystem::perms::group_read | std::filesystem::perms::group_exec |
                        std::filesystem::perms::others_read | std::filesystem::perms::others_exec);

    // In a child, so the test can give up root (which ignores folder permissions) without losing it.
    EXPECT_EXIT(
        {
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) std::_Exit(3);
            Prefs::SetInt("RecordCount0_1", 6);
            LogCapture log;
            bool saved = Prefs::Save();
            bool logged = !log.Errors().empty() && log.Errors()[0].find(file) != std::string::npos;
            std::_Exit(saved ? 1 : (logged ? 0 : 2));
        },
        ::testing::ExitedWithCode(0), "");

    std::filesystem::permissions(dir.Path(), std::filesystem::perms::owner_all);
    EXPECT_EQ(ReadFile(file), before);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"prefs.json"});
    Prefs::Open(file);
    EXPECT_EQ(Prefs::GetInt("RecordCount0_1"), 5);
}

// Makes writes beyond a few bytes fail, as a full disk would, for as long as it lives.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        ::signal(SIGXFSZ, oldHandler_);
    }

  private:
    rlimit old_{};
    sighandler_t oldHandler_;
};

TEST_F(PrefsTest, FailedPartialWriteKeepsOldFileAndLeavesNoTemporary) {
    ScratchDir dir("prefs-partial");
    const std::string file = FileIn(dir);
    Prefs::Open(file);
    Prefs::SetInt("RecordCount0_1", 5);
    ASSERT_TRUE(Prefs::Save());
    const std::string before = ReadFile(file);

    for (int i = 0; i < 2000; ++i) Prefs::SetFloat("RecordTime0_" + std::to_string(i), 100.0f + i);
    LogCapture log;
    bool saved;
    {
        FileSizeLimit limit(4096);
        saved = Prefs::Save();
    }
    EXPECT_FALSE(saved);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("write"), std::string::npos) << log.Errors()[0];
    EXPECT_EQ(ReadFile(file), before);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"prefs.json"});

    // The values are still in memory, and a later save that can write keeps them.
    ASSERT_TRUE(Prefs::Save());
    Prefs::Open(file);
    EXPECT_EQ(Prefs::GetFloat("RecordTime0_1999"), 2099.0f);
}

TEST_F(PrefsTest, KillDuringSavesNeverLeavesATornFile) {
    ScratchDir dir("prefs-kill");
    const std::string file = FileIn(dir);
    constexpr int kKeys = 300;
    Prefs::Open(file);
    for (int k = 0; k < kKeys; ++k) Prefs::SetInt("k" + std::to_string(k), 0);
    ASSERT_TRUE(Prefs::Save());

    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int gen = 1;; ++gen) {
                for (int k = 0; k < kKeys; ++k) Prefs::SetInt("k" + std::to_string(k), gen);
                Prefs::Save();
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + 7 * round));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        Prefs::UseMemoryOnly();
        LogCapture log;
        Prefs::Open(file);
        ASSERT_TRUE(log.Errors().empty()) << log.Errors()[0];
        // Every key from one and the same save.
        int gen = Prefs::GetInt("k0", -1);
        for (int k = 0; k < kKeys; ++k) ASSERT_EQ(Prefs::GetInt("k" + std::to_string(k), -1), gen) << k;
    }
}

TEST_F(PrefsTest, MemoryOnlyStoreNeverTouchesDisk) {
    ScratchDir dir("prefs-memory");
    Prefs::Open(FileIn(dir));
    Prefs::UseMemoryOnly();
    Prefs::SetInt("k", 1);
    EXPECT_TRUE(Prefs::Save());
    EXPECT_EQ(Prefs::FilePath(), "");
    EXPECT_TRUE(dir.Entries().empty());
}

TEST_F(PrefsTest, DefaultPathFollowsTheDataHome) {
    struct Case {
        std::optional<std::string> xdg, home;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"/data", "/home/p", "/data/cubitaire/prefs.json"},
        {"relative/dir", "/home/p", "/home/p/.local/share/cubitaire/prefs.json"},
        {"", "/home/p", "/home/p/.local/share/cubitaire/prefs.json"},
        {std::nullopt, "/home/p", "/home/p/.local/share/cubitaire/prefs.json"},
        {std::nullopt, std::nullopt, "prefs.json"},
    };
    for (const auto& c : cases) {
        test::EnvOverride env;
        env.Set("XDG_DATA_HOME", c.xdg);
        env.Set("HOME", c.home);
        EXPECT_EQ(Prefs::DefaultPath(), c.expected) << c.xdg.value_or("(unset)");
    }
}

}  // namespace
}  // namespace cubi

namespace cubi {
namespace {

// The browser pushes the file to lasting storage from this hook, so it must see every written file and
// nothing else.
TEST_F(PrefsTest, AfterSaveHookRunsOnceForEachWrittenFileOnly) {
    ScratchDir dir("prefs-hook");
    const std::string file = FileIn(dir);
    std::vector<std::string> seen;
    Prefs::SetAfterSave([&] { seen.push_back(ReadFile(file)); });

    Prefs::Open(file);
    Prefs::SetInt("RecordCount0_1", 7);
    ASSERT_TRUE(Prefs::Save());
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen[0].find("\"RecordCount0_1\": 7"), std::string::npos) << "the hook sees the new file";

    WriteFile((dir / "blocker").string(), "a file where a folder should be");
    Prefs::Open((dir / "blocker" / "prefs.json").string());
    {
        LogCapture log;
        EXPECT_FALSE(Prefs::Save());
    }
    Prefs::UseMemoryOnly();
    EXPECT_TRUE(Prefs::Save());
    EXPECT_EQ(seen.size(), 1u) << "failed and memory-only saves wrote nothing to push";
    Prefs::SetAfterSave(nullptr);
}

}  // namespace
}  // namespace cubi
