// Prefs store: values survive a save and reload exactly, bad files are moved aside, and no failed or
// interrupted save costs the player the previous file.
#include "platform/services/prefs.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <thread>

#include "test_support.h"

namespace cubi {
namespace {

using test::LogCapture;
using test::ReadFile;
using test::ScratchDir;
using test::WriteFile;

// Drives the process-wide prefs store through open, set, save, flush and reopen, and checks both
// the values read back and the files left in the folder. Save queues the current values for a
// background writer; Flush waits for it and tells whether the write succeeded, so a test that
// inspects a file saved by its own process flushes first. Reopening then shows what reached the
// disk rather than what was still in memory. Failures are provoked with a read-only folder, a file
// size limit, a full RAM disk and a killed child, and captured log lines show what was reported.
class PrefsTest : public ::testing::Test {
  protected:
    // The store outlives each test, so without this the next one would start with the path and
    // values of the last.
    void TearDown() override { Prefs::UseMemoryOnly(); }
    std::string FileIn(const ScratchDir& dir) const { return (dir / "prefs.json").string(); }
};

TEST_F(PrefsTest, ValuesAndOddKeysSurviveSaveAndReload) {
    ScratchDir dir("prefs-roundtrip");
    const std::string file = (dir / "deeper" / "still" / "prefs.json").string();  // folders made on save
    // Keys that need escaping in JSON, an empty one, a long one and one in UTF-8 bytes, with both
    // ends of the int range among the values.
    const std::vector<std::pair<std::string, int>> ints = {
        {"SelStyle", 1},
        {"RecordCount10_209", std::numeric_limits<int>::max()},
        {"", -7},
        {"quote\"back\\slash", std::numeric_limits<int>::min()},
        {"new\nline\ttab\x01", 0},
        {"\xc3\xbc\xe6\xbc\xa2\xe5\xad\x97", 42},
        {std::string(300, 'k'), 3},
    };
    // Neither 0.1 nor a third is exact in binary, so too few digits in the file would change them;
    // the last two sit at the edges of the float range.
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
    // JSON has no way to write NaN as a number, so this key is expected to be gone after the
    // reload.
    Prefs::SetFloat("nan", std::nanf(""));
    Prefs::Save();
    ASSERT_TRUE(Prefs::Flush());

    // Leaves the file before opening it again, so the checks below see parsed values and not the
    // ones just set.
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
    // Conversion cuts toward zero: 2.9 gives 2 and -2.9 gives -2, not -3.
    EXPECT_EQ(Prefs::GetInt("f"), 2);
    EXPECT_EQ(Prefs::GetInt("neg"), -2);
    // 1e10 does not fit an int, and a plain cast would be undefined behaviour, so the read clamps.
    EXPECT_EQ(Prefs::GetInt("big"), std::numeric_limits<int>::max());
    // NaN has no whole-number value and a string is not parsed, even when it holds digits, so both
    // reads return the caller's default.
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
    // Capturing starts before Open, because loading happens there and any complaint would come
    // from it.
    LogCapture log;
    Prefs::Open(FileIn(dir));
    EXPECT_EQ(Prefs::FilePath(), FileIn(dir));
    EXPECT_FALSE(Prefs::HasKey("SelStyle"));
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_TRUE(dir.Entries().empty()) << "opening alone writes nothing";
}

TEST_F(PrefsTest, CorruptFileIsMovedAsideAndPlayStartsFromDefaults) {
    struct Case {
        std::string name, content, why;
    };
    // The array and the bare string are valid JSON, but the root has to be an object. The last
    // case is a valid object padded with spaces, so its size alone gets it refused.
    const std::vector<Case> cases = {
        {"truncated", "{\"SelStyle\": 1, \"RecordTime0_3\": 12", "corrupt"},
        {"empty", "", "corrupt"},
        {"garbage", "\x89PNG\r\n", "corrupt"},
        {"array", "[1, 2, 3]", "corrupt"},
        {"bare string", "\"SelStyle\"", "corrupt"},
        {"over 1 MiB", "{\"SelStyle\": 1" + std::string(1024 * 1024, ' ') + "}", "larger than"},
    };
    for (const auto& [name, content, why] : cases) {
        SCOPED_TRACE(name);
        ScratchDir dir("prefs-corrupt");
        const std::string file = FileIn(dir);
        WriteFile(file, content);
        LogCapture log;
        Prefs::Open(file);

        EXPECT_FALSE(Prefs::HasKey("SelStyle"));
        auto errors = log.Errors();
        // One problem gives one log line, which has to name both the file and the reason.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(file), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(why), std::string::npos) << errors[0];

        auto entries = dir.Entries();
        ASSERT_EQ(entries.size(), 1u);
        // A find anchored at position 0 works as a starts-with test; the rest of the name varies
        // from run to run.
        EXPECT_EQ(entries[0].rfind("prefs.json.corrupt-", 0), 0u) << entries[0];
        EXPECT_EQ(ReadFile(dir / entries[0]), content) << "the bad file is kept as it was";

        // Moving the bad file away leaves its path free, and the store still points there, so the
        // next save creates a fresh file.
        Prefs::SetInt("SelStyle", 1);
        Prefs::Save();
        ASSERT_TRUE(Prefs::Flush());
        Prefs::Open(file);
        EXPECT_EQ(Prefs::GetInt("SelStyle"), 1);
    }
}

// Only a regular file is ever read, moved aside or replaced: anything else at the path is left exactly as
// it is and the run keeps its prefs in memory.
TEST_F(PrefsTest, PathThatIsNotARegularFileIsLeftAlone) {
    struct Case {
        std::string name;
        // Making a device node usually needs root, so a false result skips the case instead of
        // failing it.
        std::function<bool(const std::string&)> make;  // false: cannot be made here
    };
    const std::vector<Case> cases = {
        {"folder", [](const std::string& p) { return std::filesystem::create_directory(p); }},
        {"fifo", [](const std::string& p) { return ::mkfifo(p.c_str(), 0600) == 0; }},
        {"device",
         [](const std::string& p) { return ::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; }},
        {"link to a folder",
         [](const std::string& p) {
             // A link is judged by what it points to: this one leads to a folder and is refused,
             // while a link to a regular file is accepted.
             std::filesystem::create_directory(p + "-target");
             std::filesystem::create_symlink(p + "-target", p);
             return true;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir("prefs-not-regular");
        const std::string file = FileIn(dir);
        if (!c.make(file)) {
            std::printf("skipped the %s case: cannot make one here\n", c.name.c_str());
            continue;
        }
        // Taken after the entry is made, so the listing also holds the link's target folder.
        const auto before = dir.Entries();
        LogCapture log;
        // A plain blocking open of the fifo would wait for a writer and hang here, so its type has
        // to be found out without one.
        Prefs::Open(file);
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find("not a regular file"), std::string::npos) << log.Errors()[0];
        EXPECT_EQ(Prefs::FilePath(), "") << "the store is memory-only";

        Prefs::SetInt("RecordCount0_1", 3);
        Prefs::Save();
        // With no file to write, a flush has nothing that can fail and reports success.
        EXPECT_TRUE(Prefs::Flush());
        EXPECT_EQ(Prefs::GetInt("RecordCount0_1"), 3) << "play goes on with the values in memory";
        EXPECT_EQ(dir.Entries(), before) << "nothing was renamed, replaced or added";
        struct stat st {};
        // lstat looks at the entry itself, so a link that had been replaced by a regular file
        // would be noticed.
        ASSERT_EQ(::lstat(file.c_str(), &st), 0);
        EXPECT_FALSE(S_ISREG(st.st_mode));
    }
}

TEST_F(PrefsTest, SymlinkedFileIsWrittenThroughTheLink) {
    ScratchDir dir("prefs-symlink");
    const std::string real = (dir / "real.json").string();
    const std::string link = FileIn(dir);
    WriteFile(real, "{\"RecordCount0_1\": 5}\n");
    // The target is relative to the link's own folder, not to the working directory. Renaming a
    // new file onto the link's path would replace the link, so the save has to work on the
    // resolved target.
    std::filesystem::create_symlink("real.json", link);  // relative, as people make them

    Prefs::Open(link);
    EXPECT_EQ(Prefs::GetInt("RecordCount0_1"), 5);
    Prefs::SetInt("RecordCount0_1", 6);
    Prefs::Save();
    ASSERT_TRUE(Prefs::Flush());

    EXPECT_TRUE(std::filesystem::is_symlink(link)) << "the link is kept";
    EXPECT_NE(ReadFile(real).find("6"), std::string::npos) << ReadFile(real);
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"prefs.json", "real.json"}));
}

TEST_F(PrefsTest, NumberOutOfRangeDropsOnlyItsKey) {
    ScratchDir dir("prefs-range");
    const std::string file = FileIn(dir);
    // The largest float is about 3.4e38, so 3.5e38 is a fine double but too big here. Floats
    // beyond the range lose their key, a whole number beyond int clamps, and 1e-60 is below the
    // smallest float and becomes 0.
    WriteFile(
        file,
        "{\"RecordTime0_1\": 3.5e38, \"RecordCount0_1\": 4, \"RecordTime0_2\": 61.5,\n"
        " \"RecordTime0_3\": 1e300, \"RecordTime0_4\": -1e300, \"RecordCount0_2\": 99999999999999999999999,\n"
        " \"RecordTime0_5\": 1e-60}\n");
    LogCapture log;
    Prefs::Open(file);

    EXPECT_EQ(Prefs::GetInt("RecordCount0_1"), 4);
    EXPECT_EQ(Prefs::GetFloat("RecordTime0_2"), 61.5f);
    EXPECT_EQ(Prefs::GetInt("RecordCount0_2"), std::numeric_limits<int>::max())
        << "a huge whole number clamps";
    // The default of 7 would come back if the key had been dropped, so 0 proves that it was kept.
    EXPECT_EQ(Prefs::GetFloat("RecordTime0_5", 7.0f), 0.0f) << "a tiny one rounds to zero";
    for (const char* dropped : {"RecordTime0_1", "RecordTime0_3", "RecordTime0_4"}) {
        EXPECT_FALSE(Prefs::HasKey(dropped)) << dropped;
        int lines = 0;
        // Adds 1 for each log line that names the key.
        for (const auto& e : log.Errors()) lines += e.find(dropped) != std::string::npos;
        EXPECT_EQ(lines, 1) << dropped;
    }
    // Three dropped keys make three lines, so clamping and rounding to zero are not reported.
    EXPECT_EQ(log.Errors().size(), 3u);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"prefs.json"}) << "the file is not thrown aside";
}

TEST_F(PrefsTest, LeftoverTemporaryFilesAreIgnoredAndRemoved) {
    ScratchDir dir("prefs-leftover");
    const std::string file = FileIn(dir);
    Prefs::Open(file);
    Prefs::SetInt("RecordCount0_1", 5);
    Prefs::Save();
    ASSERT_TRUE(Prefs::Flush());
    // What kills between writing the temporary file and renaming it leave behind, and look-alikes that
    // are not ours to remove.
    WriteFile(file + ".tmp-Ab12Cd", "{\"RecordCount0_1\": 6, \"half");
    WriteFile(file + ".tmp-xY34zW", "");
    WriteFile(file + ".tmp-notours", "keep");
    WriteFile((dir / "other.json.tmp-Ab12Cd").string(), "keep");

    Prefs::UseMemoryOnly();
    LogCapture log;
    // Cleaning up happens on open, without reading a value from a leftover: the half-written 6
    // must not win over the saved 5.
    Prefs::Open(file);
    EXPECT_EQ(Prefs::GetInt("RecordCount0_1"), 5);
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_EQ(dir.Entries(),
              (std::vector<std::string>{"other.json.tmp-Ab12Cd", "prefs.json", "prefs.json.tmp-notours"}));
}

// The child answers through its exit code: 0 means the save failed and the log named the file, 1
// that it was saved after all, 2 that no fitting line was logged, and 3 that root could not be
// given up.
TEST_F(PrefsTest, SaveIntoUnwritableFolderFailsAndKeepsOldFile) {
    ScratchDir dir("prefs-readonly");
    const std::string file = FileIn(dir);
    Prefs::Open(file);
    Prefs::SetInt("RecordCount0_1", 5);
    Prefs::Save();
    ASSERT_TRUE(Prefs::Flush());
    const std::string before = ReadFile(file);
    // Without write permission on the folder, no entry can be created or renamed in it, which is
    // what an atomic save needs, even though the old file's own mode is unchanged.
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
            Prefs::Save();
            bool saved = Prefs::Flush();
            bool logged = !log.Errors().empty() && log.Errors()[0].find(file) != std::string::npos;
            std::_Exit(saved ? 1 : (logged ? 0 : 2));
        },
        ::testing::ExitedWithCode(0), "");

    // Restores write access, without which an ordinary user could not delete anything in the
    // folder.
    std::filesystem::permissions(dir.Path(), std::filesystem::perms::owner_all);
    EXPECT_EQ(ReadFile(file), before);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"prefs.json"});
    Prefs::Open(file);
    EXPECT_EQ(Prefs::GetInt("RecordCount0_1"), 5);
}

// Makes writes beyond a few bytes fail, as a full disk would, for as long as it lives.
class FileSizeLimit {
  public:
    // The limit holds for the whole process, including test output sent to a file, so keep the
    // object's scope short.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        // By default this signal ends the process; when it is ignored, the write past the limit
        // returns an error instead.
        oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        // Lowers the soft limit alone. The hard limit stays, so the destructor can raise the soft
        // one again without special rights.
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
    Prefs::Save();
    ASSERT_TRUE(Prefs::Flush());
    const std::string before = ReadFile(file);

    // The keys alone come to over 26,000 bytes, so a limit of 4096 stops the write part way.
    for (int i = 0; i < 2000; ++i) Prefs::SetFloat("RecordTime0_" + std::to_string(i), 100.0f + i);
    LogCapture log;
    bool saved;
    {
        // The flush belongs inside this scope: Save merely queues the work, and the write could
        // otherwise run after the limit is lifted.
        FileSizeLimit limit(4096);
        Prefs::Save();
        saved = Prefs::Flush();
    }
    EXPECT_FALSE(saved);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("write"), std::string::npos) << log.Errors()[0];
    EXPECT_EQ(ReadFile(file), before);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"prefs.json"});

    // The values are still in memory, and a later save that can write keeps them.
    Prefs::Save();
    ASSERT_TRUE(Prefs::Flush());
    Prefs::Open(file);
    // Entry 1999 was set to 100 + 1999, and it is among those the failed save could not store.
    EXPECT_EQ(Prefs::GetFloat("RecordTime0_1999"), 2099.0f);
}

// A real full disk: a tiny RAM disk (needs the right to mount, so root; skipped otherwise).
TEST_F(PrefsTest, FullDiskKeepsOldFileAndTheNextSaveRetries) {
    ScratchDir dir("prefs-full");
    const auto disk = dir / "disk";
    std::filesystem::create_directory(disk);
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=32k") != 0)
        GTEST_SKIP() << "cannot mount a RAM disk here";
    // Declared after the scratch folder and so destroyed before it, which takes the disk off its
    // mount point first, also when an assertion leaves the test early.
    struct Unmount {
        std::string path;
        ~Unmount() { ::umount(path.c_str()); }
    } unmount{disk.string()};
    const std::string file = (disk / "prefs.json").string();
    Prefs::Open(file);
    Prefs::SetInt("RecordCount0_1", 5);
    Prefs::Save();
    ASSERT_TRUE(Prefs::Flush());
    const std::string before = ReadFile(file);

    for (int i = 0; i < 3000; ++i) Prefs::SetFloat(fmt::format("RecordTime0_{}", i), 100.0f + i);  // ~100 KB
    LogCapture log;
    Prefs::Save();
    EXPECT_FALSE(Prefs::Flush());
    ASSERT_EQ(log.Errors().size(), 1u);
    // This is the system's own text for a full disk, so the log has to pass on the cause and not
    // just say that saving failed.
    EXPECT_NE(log.Errors()[0].find("No space left"), std::string::npos) << log.Errors()[0];
    EXPECT_EQ(ReadFile(file), before);
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(disk))
        left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"prefs.json"}) << "no temporary file fills the disk";
    EXPECT_EQ(Prefs::GetFloat("RecordTime0_2999"), 3099.0f) << "the values stay in memory";

    // Space again: the next save goes through.
    for (int i = 100; i < 3000; ++i) Prefs::DeleteKey(fmt::format("RecordTime0_{}", i));
    Prefs::Save();
    EXPECT_TRUE(Prefs::Flush());
    Prefs::Open(file);
    EXPECT_EQ(Prefs::GetFloat("RecordTime0_99"), 199.0f);
    // Locals are destroyed before TearDown runs, so the store has to let go of this path here,
    // ahead of the unmount.
    Prefs::UseMemoryOnly();
}

TEST_F(PrefsTest, KillDuringSavesNeverLeavesATornFile) {
    ScratchDir dir("prefs-kill");
    const std::string file = FileIn(dir);
    constexpr int kKeys = 300;
    Prefs::Open(file);
    for (int k = 0; k < kKeys; ++k) Prefs::SetInt(fmt::format("k{}", k), 0);
    Prefs::Save();
    ASSERT_TRUE(Prefs::Flush());

    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        // fork copies only the calling thread, so a writer thread of the parent does not run in
        // the child. The flush before the loop leaves no write under way at the moment of the
        // first copy.
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Never ends by itself: each pass gives all 300 keys the same number, so a mixture of
            // two saves can be recognised.
            for (int gen = 1;; ++gen) {
                for (int k = 0; k < kKeys; ++k) Prefs::SetInt(fmt::format("k{}", k), gen);
                Prefs::Save();
            }
        }
        // Waits of 5, 12, 19, 26, 33 and 40 ms let the kill land at different points of a save.
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + 7 * round));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // Confirms that the child was ended by a signal and did not exit on its own before the
        // kill.
        ASSERT_TRUE(WIFSIGNALED(status));

        Prefs::UseMemoryOnly();
        LogCapture log;
        Prefs::Open(file);
        ASSERT_TRUE(log.Errors().empty()) << log.Errors()[0];
        // Every key from one and the same save.
        int gen = Prefs::GetInt("k0", -1);
        // Which save survived depends on timing, and 0 is fine if none had finished; what counts
        // is that all keys agree.
        for (int k = 0; k < kKeys; ++k) ASSERT_EQ(Prefs::GetInt(fmt::format("k{}", k), -1), gen) << k;
    }
}

TEST_F(PrefsTest, WriterKeepsTheNewestSnapshot) {
    ScratchDir dir("prefs-newest");
    const std::string file = FileIn(dir);
    Prefs::Open(file);
    for (int k = 0; k < 200; ++k) Prefs::SetInt(fmt::format("k{}", k), 0);
    // The counters may already include earlier saves, so only the differences are compared.
    const auto before = Prefs::Stats();
    constexpr int kSaves = 300;
    for (int gen = 1; gen <= kSaves; ++gen) {
        Prefs::SetInt("gen", gen);
        Prefs::Save();
    }
    ASSERT_TRUE(Prefs::Flush());
    EXPECT_FALSE(Prefs::Saving());
    const auto after = Prefs::Stats();
    EXPECT_EQ(after.requested - before.requested, static_cast<std::uint64_t>(kSaves));
    EXPECT_GE(after.written - before.written, 1u);
    // The writer may skip a snapshot that a newer one has overtaken, so anything from 1 to 300
    // writes is right as long as the last one holds the newest values.
    EXPECT_LE(after.written - before.written, static_cast<std::uint64_t>(kSaves));

    // Opening again discards values that were never saved, so this -1 must not come back.
    Prefs::SetInt("gen", -1);  // not saved
    Prefs::Open(file);
    EXPECT_EQ(Prefs::GetInt("gen"), kSaves);
}

// std::exit runs exit handlers and static destructors, unlike _Exit, so the queued saves have to
// be finished there; the child calls no Flush.
TEST_F(PrefsTest, QuittingWritesWhatIsQueued) {
    ScratchDir dir("prefs-quit");
    const std::string file = FileIn(dir);
    // A child that saves and leaves at once, without waiting itself.
    EXPECT_EXIT(
        {
            Prefs::Open(file);
            for (int k = 0; k < 500; ++k) Prefs::SetInt(fmt::format("k{}", k), k);
            Prefs::Save();
            Prefs::SetInt("RecordCount0_1", 9);
            Prefs::Save();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    Prefs::Open(file);
    EXPECT_EQ(Prefs::GetInt("RecordCount0_1"), 9);
    // The second save holds all values and not just the change, so the 500 keys are expected even
    // if the first one was skipped.
    EXPECT_EQ(Prefs::GetInt("k499"), 499);
}

TEST_F(PrefsTest, VanishedFolderIsMadeAgain) {
    ScratchDir dir("prefs-vanished");
    const std::string file = (dir / "data" / "prefs.json").string();
    Prefs::Open(file);
    Prefs::SetInt("RecordCount0_1", 1);
    Prefs::Save();
    ASSERT_TRUE(Prefs::Flush());
    // Goes away after a successful save, so making the folder once when the store is opened would
    // not be enough.
    std::filesystem::remove_all(dir / "data");

    LogCapture log;
    Prefs::SetInt("RecordCount0_1", 2);
    Prefs::Save();
    EXPECT_TRUE(Prefs::Flush());
    EXPECT_TRUE(log.Errors().empty());
    Prefs::Open(file);
    EXPECT_EQ(Prefs::GetInt("RecordCount0_1"), 2);
}

TEST_F(PrefsTest, MemoryOnlyStoreNeverTouchesDisk) {
    ScratchDir dir("prefs-memory");
    Prefs::Open(FileIn(dir));
    // Switching also forgets the path given to Open, so the save below has nowhere to write.
    Prefs::UseMemoryOnly();
    Prefs::SetInt("k", 1);
    Prefs::Save();
    EXPECT_TRUE(Prefs::Flush());
    EXPECT_EQ(Prefs::FilePath(), "");
    EXPECT_TRUE(dir.Entries().empty());
}

TEST_F(PrefsTest, DefaultPathFollowsTheDataHome) {
    struct Case {
        std::optional<std::string> xdg, home;
        std::string expected;
    };
    // A relative or empty XDG_DATA_HOME counts as unset and HOME takes over. With neither, the
    // result is a bare file name in the working directory.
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
    std::vector<std::string> seen;  // filled on the writer's thread, read after Flush()
    // Reads the file from inside the hook, so a call made before the new file was in place would
    // record old contents or none.
    Prefs::SetAfterSave([&] { seen.push_back(ReadFile(file)); });

    Prefs::Open(file);
    Prefs::SetInt("RecordCount0_1", 7);
    Prefs::Save();
    ASSERT_TRUE(Prefs::Flush());
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen[0].find("\"RecordCount0_1\": 7"), std::string::npos) << "the hook sees the new file";

    // A regular file cannot act as a parent folder, not even for root, so this save fails whoever
    // runs the test.
    WriteFile((dir / "blocker").string(), "a file where a folder should be");
    {
        LogCapture log;
        Prefs::Open((dir / "blocker" / "prefs.json").string());
        Prefs::Save();
        EXPECT_FALSE(Prefs::Flush());
    }
    Prefs::UseMemoryOnly();
    Prefs::Save();
    Prefs::Flush();
    EXPECT_EQ(seen.size(), 1u) << "failed and memory-only saves wrote nothing to push";
    // The hook refers to locals of this test, so it has to be removed before they are destroyed;
    // the flush above has already waited for queued work.
    Prefs::SetAfterSave(nullptr);
}

}  // namespace
}  // namespace cubi
