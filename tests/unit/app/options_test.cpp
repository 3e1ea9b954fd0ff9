// The command line: values the windowed loop depends on, and values that would hang a run or be
// silently bent into something else, refused with exit code 2.
#include "app/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cubi {
namespace {

// exitCode is read only in the tests that expect run to be false; when run is true, the options
// are what counts.
struct Parsed {
    bool run;
    int exitCode;
    Options options;
};

// Builds the argv a real main would get: a program name in slot 0, then the given arguments. The
// list is taken by value because the strings are changed here and have to stay alive while
// ParseOptions reads them through raw pointers.
Parsed Parse(std::vector<std::string> args) {
    // The name has to go in before the pointers are collected. Inserting at the front moves the
    // other strings, and a short string keeps its characters inside the object, so pointers taken
    // earlier would dangle.
    args.insert(args.begin(), "cubitaire");
    std::vector<char*> argv;
    // By reference on purpose: data() of a loop copy would point at memory that is gone after each
    // round.
    for (auto& a : args) argv.push_back(a.data());
    Parsed p{};
    p.run = ParseOptions(static_cast<int>(argv.size()), argv.data(), p.options, p.exitCode);
    return p;
}

TEST(Options, RefusesNonFiniteAndOutOfRangeNumbers) {
    // NaN is listed because it compares false with any limit, so a plain range check can let it
    // through. The seed rows cover what a lenient number reader would accept: a sign, a hex
    // prefix, a trailing space, and twenty nines, which is above the largest 64-bit value.
    const std::vector<std::vector<std::string>> refused = {
        {"--dt", "nan"},
        {"--dt", "inf"},
        {"--dt", "-inf"},
        {"--dt", "0"},
        {"--dt", "2"},
        {"--seed", "-1"},
        {"--seed", "99999999999999999999"},
        {"--seed", "+3"},
        {"--seed", "0x1"},
        {"--seed", "7 "},
        {"--seed", ""},
    };
    for (const auto& args : refused) {
        Parsed p = Parse(args);
        // The message reads args[1], so each row above needs a flag and a value.
        EXPECT_FALSE(p.run) << args[0] << " " << args[1];
        EXPECT_EQ(p.exitCode, 2) << args[0] << " " << args[1];
    }
}

TEST(Options, AcceptsTheWholeRangeOfSeedsAndFrameTimes) {
    // The seed is 2^64 - 1, the largest unsigned 64-bit number. The frame time is 1/64, which a
    // float holds exactly, so it can be compared with EXPECT_EQ.
    Parsed p = Parse({"--seed", "18446744073709551615", "--dt", "0.015625"});
    ASSERT_TRUE(p.run);
    EXPECT_TRUE(p.options.seedGiven);
    EXPECT_EQ(p.options.seed, 18446744073709551615ull);
    EXPECT_EQ(p.options.dt, 0.015625f);

    // 0 is a valid seed, so the value cannot tell "not given" from "given as 0"; seedGiven does
    // that.
    p = Parse({"--seed", "0"});
    ASSERT_TRUE(p.run);
    EXPECT_TRUE(p.options.seedGiven);
    EXPECT_EQ(p.options.seed, 0u);
    EXPECT_FALSE(Parse({}).options.seedGiven);
}

TEST(Options, FpsDefaultsTo60AndTakesTheWholeRange) {
    for (const auto& [args, fps] : std::vector<std::pair<std::vector<std::string>, int>>{
             {{}, 60}, {{"--fps", "1"}, 1}, {{"--fps", "144"}, 144}, {{"--fps", "1000"}, 1000}}) {
        // The first row has no arguments and checks the default, which is why the message below
        // tests for an empty list before it reads args[1].
        Parsed p = Parse(args);
        ASSERT_TRUE(p.run) << (args.empty() ? "" : args[1]);
        EXPECT_EQ(p.options.fps, fps);
    }
}

TEST(Options, BadFpsExitsWith2) {
    // 0 and 1001 lie one step outside the accepted range of 1 to 1000; the other values are
    // negative, not a whole number, or empty.
    for (const char* bad : {"0", "1001", "-5", "sixty", "30.5", ""}) {
        // googletest allows one capture per stream at a time, so both are opened and closed within
        // each round. Joining the two texts keeps the test independent of the stream the message
        // goes to.
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        Parsed p = Parse({"--fps", bad});
        const std::string said =
            testing::internal::GetCapturedStderr() + testing::internal::GetCapturedStdout();
        EXPECT_FALSE(p.run) << bad;
        EXPECT_EQ(p.exitCode, 2) << bad;
        EXPECT_NE(said.find("fps"), std::string::npos) << bad << ": " << said;
    }
}

TEST(Options, ValuesReachTheOptions) {
    struct Case {
        std::vector<std::string> args;
        // A plain function pointer is enough because the lambdas below capture nothing.
        bool (*holds)(const Options&);
        const char* what;
    };
    // "12:7" splits into theme 12 and index 7. 0:69 is the highest index theme 0 takes, since 0:70
    // is refused in the next test. Without --level the theme stays -1, which no row here sets by
    // hand.
    const Case cases[] = {
        {{"--scene", "Menu"}, [](const Options& o) { return o.scene == "Menu"; }, "scene"},
        {{"--level", "12:7"},
         [](const Options& o) { return o.levelTheme == 12 && o.levelIndex == 7; },
         "level"},
        {{"--level", "0:69"},
         [](const Options& o) { return o.levelTheme == 0 && o.levelIndex == 69; },
         "last classic"},
        {{},
         [](const Options& o) { return o.levelTheme == -1 && !o.headless && o.ads == "offline"; },
         "defaults"},
        {{"--width", "2436", "--height", "1125"},
         [](const Options& o) { return o.width == 2436 && o.height == 1125; },
         "size"},
        {{"--ads", "fill", "--consent", "form:3"},
         [](const Options& o) { return o.ads == "fill" && o.consent == "form:3"; },
         "ads"},
        {{"--script", CUBI_SOURCE_DIR "/tests/scenarios/smoke.scn"},
         [](const Options& o) { return o.headless && !o.script.empty(); },
         "a script runs headless"},
        {{"--demo", "--prefs", "p.json"},
         [](const Options& o) { return o.demo && o.prefs == "p.json"; },
         "demo"},
    };
    for (const Case& c : cases) {
        Parsed p = Parse(c.args);
        // A refused command line ends the test at once, since checking options from a failed parse
        // would only add noise.
        ASSERT_TRUE(p.run) << c.what;
        EXPECT_TRUE(c.holds(p.options)) << c.what;
    }
}

TEST(Options, BadValuesExitWith2AndSaySo) {
    struct Case {
        std::vector<std::string> args;
        const char* said;  // part of what the error says
    };
    // Some rows are well-formed numbers that fail on range, such as 0:70; others fail on form,
    // such as 1:2x with its stray letter. The unknown flag has no value, so the messages below
    // print args[0] and nothing after it.
    const Case cases[] = {
        {{"--level", "3:0"}, "--level"},       {{"--level", "0:70"}, "--level"},
        {{"--level", "12:210"}, "--level"},    {{"--level", "1:2x"}, "--level"},
        {{"--level", "one:two"}, "--level"},   {{"--width", "0"}, "--width"},
        {{"--height", "20000"}, "--height"},   {{"--ads", "online"}, "--ads"},
        {{"--consent", "maybe"}, "--consent"}, {{"--script", "/nonexistent/x.scn"}, "--script"},
        {{"--seed", "-1"}, "--seed"},          {{"--no-such-flag"}, "no-such-flag"},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        Parsed p = Parse(c.args);
        const std::string said =
            testing::internal::GetCapturedStderr() + testing::internal::GetCapturedStdout();
        EXPECT_FALSE(p.run) << c.args[0];
        EXPECT_EQ(p.exitCode, 2) << c.args[0];
        EXPECT_NE(said.find(c.said), std::string::npos) << c.args[0] << ": " << said;
    }
}

TEST(Options, HelpAndVersionExitWith0) {
    // Only standard output is captured, so the text has to be written there for the last check to
    // hold. Both flags end the program without a run, yet with success.
    for (const char* flag : {"--help", "--version"}) {
        testing::internal::CaptureStdout();
        Parsed p = Parse({flag});
        const std::string said = testing::internal::GetCapturedStdout();
        EXPECT_FALSE(p.run) << flag;
        EXPECT_EQ(p.exitCode, 0) << flag;
        EXPECT_FALSE(said.empty()) << flag;
    }
}

}  // namespace
}  // namespace cubi
