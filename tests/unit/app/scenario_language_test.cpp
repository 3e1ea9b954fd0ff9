// The scenario language against a small world: what each script line does to the game, the comparisons
// of "expect" and "until", and the status and message of every kind of failure, naming its line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/scenario.h"
#include "platform/core/object.h"
#include "platform/core/statics.h"
#include "platform/core/world.h"
#include "platform/services/prefs.h"
#include "platform/services/time.h"

namespace cubi {
namespace {

// Registered once for the binary, like the game's own statics.
int g_count = 0;
// 0.5 is exact in a float, so the tolerance rows in Comparisons measure from a precise value.
float g_ratio = 0.5f;
bool g_flag = false;
// Chosen for the ordering rows: "abc" sorts before "abd", and also before "abcd", of which it is a
// prefix.
std::string g_text = "abc";

// Stands in for the real game host. It advances the world by fixed steps and records what the
// script asks for, so a test can compare taps, printed lines and the number of frames afterwards.
// It keeps a reference to the world, which therefore has to outlive it.
class FakeHost : public SteppedScenarioHost {
  public:
    explicit FakeHost(World& world) : world_(world) {}
    // Records the point, then lets two frames pass, so a tap also advances frames.
    void Tap(Vector2 p) override {
        taps.push_back(p);
        RunFrames(2);
    }
    void Print(const std::string& line) override { printed.push_back(line); }
    // Fails each time with a fixed reason, which gives the tests a command that reaches the host
    // and is turned down there. The text comes back in the script's error after "screenshot: ".
    bool Screenshot(const std::string&, std::string& error) override {
        error = "no renderer here";
        return false;
    }
    // The step is fixed at 1/60 s, so script time converts to a known number of frames: 0.5 s is
    // 30.
    void Step() override {
        world_.RunFrame(1.0f / 60.0f);
        // Counted after the world has run the frame, so g_count becomes 7 once thirty frames are
        // complete. The test for equality makes this happen once per host; after a later reset the
        // count stays 0.
        ++frames;
        // Something in the game that changes over time, for "until".
        if (frames == 30) g_count = 7;
    }

    int frames = 0;
    std::vector<Vector2> taps;
    std::vector<std::string> printed;

  private:
    World& world_;
};

// googletest builds a new fixture for each test, so world and host start fresh. The registered
// variables, the prefs and the clock are shared by the whole process and have to be reset in
// SetUp.
class ScenarioLanguage : public ::testing::Test {
  protected:
    void SetUp() override {
        // SetUp runs before each test, but the names may be registered just once per process, so
        // the flag is static.
        static bool registered = false;
        if (!registered) {
            Statics::Register("Test.Count", &g_count);
            Statics::Register("Test.Ratio", &g_ratio);
            Statics::Register("Test.Flag", &g_flag);
            Statics::Register("Test.Text", &g_text);
            registered = true;
        }
        // Comes after the registration, so the four test variables are covered on the first run
        // too. Tests later in the order rely on g_count being 0 again after another test drove it
        // to 7.
        Statics::ResetAll();
        Prefs::UseMemoryOnly();
        Time::Reset();
        world.ClearAll();
        // The scene creates one object with a name of its own, so a script can tell by
        // exists:OtherThing whether the load has taken place.
        world.RegisterScene("Other", [](World& w) { w.Create("OtherThing"); });
        // Two tiles share a name so that count: has more than one to find. The inactive object
        // below is there for the rows that must not see it.
        world.Create("Tile(Clone)");
        world.Create("Tile(Clone)");
        world.Create("Hidden")->SetActive(false);
    }
    void TearDown() override { world.ClearAll(); }

    struct Result {
        ScenarioStatus status;
        std::string error;
    };
    // Runs the script under the name "t.scn", which is why the expected messages begin with it.
    // The error is the whole of what went to stderr, with its final newline.
    Result Run(const std::string& text) {
        testing::internal::CaptureStderr();
        // The run is finished and its status stored before the capture is read; otherwise the
        // message would be missing.
        const ScenarioStatus status = RunScenarioText(host, text, "t.scn");
        return {status, testing::internal::GetCapturedStderr()};
    }

    // Declared before host: members are built in this order and destroyed in reverse, so the
    // reference inside host stays valid throughout.
    World world;
    FakeHost host{world};
};

TEST_F(ScenarioLanguage, ScriptErrorsNameTheLineAndRunNothing) {
    struct Case {
        const char* script;
        const char* message;
    };
    // Every line is checked before the first runs, so the frames before a bad line never run.
    const Case cases[] = {
        {"frames 1\nbogus 3\n", "t.scn:2: unknown command 'bogus'"},
        {"frames 1 2\n", "t.scn:1: frames takes 1 to 1 arguments, got 2"},
        {"frames 1\n\n# note\nexpect\n", "t.scn:4: expect needs NAME [OP] VALUE"},
        {"until Test.Count ==\n", "t.scn:1: until needs NAME [OP] VALUE"},
        {"until Test.Count == 1 5 more\n", "t.scn:1: too many arguments to until"},
        {"frames 1\ndump tiles\n", "t.scn:2: dump needs 'board', 'board as NAME' or 'board like NAME'"},
        {"dump board keep x\n", "t.scn:1: dump needs 'board', 'board as NAME' or 'board like NAME'"},
    };
    // Line numbers count blank lines and comments too: in "frames 1, blank, # note, expect" the
    // bad line is reported as 4.
    for (const Case& c : cases) {
        // The host is shared by the rows, so its counter is cleared to make the check for 0 speak
        // for this row alone.
        host.frames = 0;
        const Result r = Run(c.script);
        EXPECT_EQ(r.status, kScenarioScriptError) << c.script;
        // Compared as a whole with one newline added, so a second message or any other output on
        // stderr also fails the row.
        EXPECT_EQ(r.error, std::string(c.message) + "\n") << c.script;
        EXPECT_EQ(host.frames, 0) << c.script;
    }
}

TEST_F(ScenarioLanguage, BadArgumentsAndNamesAreScriptErrorsAtTheirLine) {
    struct Case {
        const char* script;
        const char* message;
    };
    // These lines have an acceptable shape but a bad value or an unknown name. The object called
    // Hidden does exist; "message" refuses it because it is inactive. For a key combination the
    // message names both the bad part and the full text.
    const Case cases[] = {
        {"frames three\n", "t.scn:1: frames: bad frame count 'three'"},
        {"frames -1\n", "t.scn:1: frames: bad frame count '-1'"},
        {"frames 1\nseconds soon\n", "t.scn:2: seconds: bad seconds 'soon'"},
        {"expect Nobody.Field 1\n", "t.scn:1: unknown name 'Nobody.Field'"},
        {"print label:Tile(Clone)\n", "t.scn:1: print: unknown name 'label:Tile(Clone)'"},
        {"set Test.Count many\n", "t.scn:1: set: bad value 'many' for Test.Count"},
        {"set pref:Volume loud\n", "t.scn:1: set: bad number 'loud' for pref:Volume"},
        {"set Nobody.Field 1\n", "t.scn:1: set: unknown name 'Nobody.Field'"},
        {"load NoSuchScene\n", "t.scn:1: load: unknown scene 'NoSuchScene'"},
        {"click Missing/Path\n", "t.scn:1: click: no active object at 'Missing/Path'"},
        {"message Hidden Go\n", "t.scn:1: message: no active object at 'Hidden'"},
        {"tap 1 2 3\n", "t.scn:1: tap: tap takes X Y or world X Y Z"},
        {"tap x 10\n", "t.scn:1: tap: bad coordinates"},
        {"tap world 1 2\n", "t.scn:1: tap: tap world needs three coordinates"},
        {"key Insert\n", "t.scn:1: key: unknown key 'Insert'"},
        {"key ctrl+Insert\n", "t.scn:1: key: unknown key 'Insert' in 'ctrl+Insert'"},
        {"touch 0 pressed 1 1\n", "t.scn:1: touch: bad touch phase 'pressed'"},
        {"drag 0 0 10 10 0\n", "t.scn:1: drag: bad drag arguments"},
        {"until Test.Count == 7 never\n", "t.scn:1: bad timeout 'never'"},
    };
    for (const Case& c : cases) {
        const Result r = Run(c.script);
        EXPECT_EQ(r.status, kScenarioScriptError) << c.script;
        EXPECT_EQ(r.error, std::string(c.message) + "\n") << c.script;
    }
}

TEST_F(ScenarioLanguage, FailuresAreStatusOneWithWhatWasSeen) {
    struct Case {
        const char* script;
        const char* message;
    };
    // These scripts are well formed but the game does not do what they ask, so the status is
    // kScenarioFailed and not a script error. The message ends with the value that was actually
    // read.
    const Case cases[] = {
        {"frames 2\nexpect Test.Count == 1\n", "t.scn:2: expect Test.Count == 1 failed: Test.Count is 0"},
        {"expect Test.Text != abc\n", "t.scn:1: expect Test.Text != abc failed: Test.Text is abc"},
        {"until Test.Count == 8 0.25\n",
         "t.scn:1: until Test.Count == 8 timed out after 0.25 s: Test.Count is 0"},
        {"screenshot out.png\n", "t.scn:1: screenshot: no renderer here"},
    };
    for (const Case& c : cases) {
        // The rows share one host and one set of variables. The timeout of 0.25 s is about 15
        // frames, which with the 2 of the first row stays well below the 30 at which the host sets
        // the count to 7, so "is 0" holds.
        Statics::ResetAll();
        const Result r = Run(c.script);
        EXPECT_EQ(r.status, kScenarioFailed) << c.script;
        EXPECT_EQ(r.error, std::string(c.message) + "\n") << c.script;
    }
}

TEST_F(ScenarioLanguage, Comparisons) {
    // Numbers count as equal when they differ by less than 1e-4. 0.50009 is 0.00009 away from 0.5
    // and so equal, which also makes < false and <= true; 0.5002 is 0.0002 away and differs.
    // count: matches on part of a name, as Tile finds both Tile(Clone) objects, while the exists:
    // rows give the name in full.
    struct Case {
        const char* condition;
        bool holds;
    };
    // Test.Ratio is 0.5, Test.Count 0, Test.Flag false, Test.Text "abc".
    const Case cases[] = {
        {"Test.Ratio 0.5", true},         // the operator may be left out for ==
        {"Test.Ratio == 0.50009", true},  // numbers are equal within 1e-4
        {"Test.Ratio == 0.5002", false},
        {"Test.Ratio != 0.50009", false},
        {"Test.Ratio < 0.50009", false},  // equal within the tolerance is not less
        {"Test.Ratio <= 0.50009", true},
        {"Test.Ratio > 0.4", true},
        {"Test.Ratio >= 0.6", false},
        {"Test.Count == 0.00001", true},
        {"Test.Count < -1", false},
        {"Test.Count > -1", true},  // numerically, though "-1" sorts after "0" as text
        {"Test.Flag == false", true},
        {"Test.Flag true", false},
        {"Test.Text == abc", true},
        {"Test.Text < abd", true},  // text compares as text
        {"Test.Text >= abcd", false},
        {"pref:Unset == 0", true},  // a missing pref reads 0
        {"scene == Other", false},
        {"exists:Tile(Clone) 1", true},
        {"exists:Hidden 0", true},  // inactive objects are not found
        {"count:Tile 2", true},
        {"count:Hid 0", true},
    };
    for (const Case& c : cases) {
        const Result r = Run(std::string("expect ") + c.condition + "\n");
        // A condition that does not hold must give kScenarioFailed exactly. A misspelt name would
        // give kScenarioScriptError, so it cannot pass for a false comparison.
        EXPECT_EQ(r.status, c.holds ? kScenarioOk : kScenarioFailed) << c.condition << ": " << r.error;
    }
}

TEST_F(ScenarioLanguage, CommandsReachTheGame) {
    // The script ends in a failure on purpose: the message is how the test sees the text that the
    // last line compared. Its line number, 11, includes the opening comment and the blank line.
    const Result r =
        Run("# a comment line, then blank lines\n"
            "\n"
            "frames 3  # a trailing comment\n"
            "set Test.Count 4\n"
            "set pref:Volume 0.25\n"
            "set pref:Level 3\n"
            "print Test.Count\n"
            "print pref:Volume\n"
            "print pref:Level\n"
            "set Test.Text hello\n"
            "expect Test.Text == hello world\n");
    // The expected text runs to the end of the line, so the last line compares "hello world".
    EXPECT_EQ(r.status, kScenarioFailed);
    EXPECT_NE(r.error.find("t.scn:11: expect Test.Text == hello world failed"), std::string::npos) << r.error;
    // Three frames also show that the trailing comment was dropped, since its words would
    // otherwise count as extra arguments to frames.
    EXPECT_EQ(host.frames, 3);
    EXPECT_EQ(g_count, 4);
    // "3" can be read back as an integer and "0.25" as a float, so set picks the kind of pref from
    // how the number is written.
    EXPECT_EQ(Prefs::GetInt("Level"), 3);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("Volume"), 0.25f);
    EXPECT_EQ(host.printed,
              (std::vector<std::string>{"Test.Count = 4", "pref:Volume = 0.25", "pref:Level = 3"}));
}

TEST_F(ScenarioLanguage, UntilRunsFramesUntilTheConditionHolds) {
    // The timeout of 2 s allows 120 frames, but the host sets the count after 30, so until has to
    // stop early. The script's own frame number must agree with the host's counter.
    const Result r = Run("until Test.Count == 7 2\nexpect frame == 30\n");
    EXPECT_EQ(r.status, kScenarioOk) << r.error;
    EXPECT_EQ(host.frames, 30);
}

TEST_F(ScenarioLanguage, SecondsRunGameTime) {
    // 0.5 s at 1/60 s per frame is 30 frames. Rounding in the summed time does not decide the
    // check, because numbers are compared with a tolerance of 1e-4.
    const Result r = Run("seconds 0.5\nexpect time >= 0.5\n");
    EXPECT_EQ(r.status, kScenarioOk) << r.error;
    EXPECT_EQ(host.frames, 30);
}

TEST_F(ScenarioLanguage, LoadHappensAtTheEndOfTheNextFrame) {
    // The first expect runs with no frame in between, so the new scene's object must not be there
    // yet. One frame later both the scene name and the object have changed.
    const Result r = Run(
        "load Other\nexpect exists:OtherThing 0\nframes 1\nexpect scene Other\nexpect exists:OtherThing 1\n");
    EXPECT_EQ(r.status, kScenarioOk) << r.error;
}

TEST_F(ScenarioLanguage, TapsReachTheHost) {
    const Result r = Run("tap 10 20.5\n");
    EXPECT_EQ(r.status, kScenarioOk) << r.error;
    ASSERT_EQ(host.taps.size(), 1u);
    // 10 and 20.5 are exact in a float, so no tolerance is needed.
    EXPECT_EQ(host.taps[0].x, 10.0f);
    EXPECT_EQ(host.taps[0].y, 20.5f);
}

TEST_F(ScenarioLanguage, AMissingScriptFileIsAScriptError) {
    testing::internal::CaptureStderr();
    // Calls RunScenario directly, since the fixture's Run passes text and never opens a file.
    EXPECT_EQ(RunScenario(host, "/nonexistent/script.scn"), kScenarioScriptError);
    const std::string said = testing::internal::GetCapturedStderr();
    // rfind with position 0 tries the start of the text alone, so this is a prefix check that
    // leaves the rest of the message open. The line is given as 0 because none was read.
    EXPECT_EQ(said.rfind("/nonexistent/script.scn:0: cannot run the script", 0), 0u) << said;
}

}  // namespace
}  // namespace cubi
