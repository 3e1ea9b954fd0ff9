// The command line: values the windowed loop depends on, and values that would hang a run or be
// silently bent into something else, refused with exit code 2.
#include "app/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cubi {
namespace {

struct Parsed {
    bool run;
    int exitCode;
    Options options;
};

Parsed Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "cubitaire");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    Parsed p{};
    p.run = ParseOptions(static_cast<int>(argv.size()), argv.data(), p.options, p.exitCode);
    return p;
}

TEST(Options, RefusesNonFiniteAndOutOfRangeNumbers) {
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
        EXPECT_FALSE(p.run) << args[0] << " " << args[1];
        EXPECT_EQ(p.exitCode, 2) << args[0] << " " << args[1];
    }
}

TEST(Options, AcceptsTheWholeRangeOfSeedsAndFrameTimes) {
    Parsed p = Parse({"--seed", "18446744073709551615", "--dt", "0.015625"});
    ASSERT_TRUE(p.run);
    EXPECT_TRUE(p.options.seedGiven);
    EXPECT_EQ(p.options.seed, 18446744073709551615ull);
    EXPECT_EQ(p.options.dt, 0.015625f);

    p = Parse({"--seed", "0"});
    ASSERT_TRUE(p.run);
    EXPECT_TRUE(p.options.seedGiven);
    EXPECT_EQ(p.options.seed, 0u);
    EXPECT_FALSE(Parse({}).options.seedGiven);
}

TEST(Options, FpsDefaultsTo60AndTakesTheWholeRange) {
    for (const auto& [args, fps] : std::vector<std::pair<std::vector<std::string>, int>>{
             {{}, 60}, {{"--fps", "1"}, 1}, {{"--fps", "144"}, 144}, {{"--fps", "1000"}, 1000}}) {
        Parsed p = Parse(args);
        ASSERT_TRUE(p.run) << (args.empty() ? "" : args[1]);
        EXPECT_EQ(p.options.fps, fps);
    }
}

TEST(Options, BadFpsExitsWith2) {
    for (const char* bad : {"0", "1001", "-5", "sixty", "30.5", ""}) {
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

}  // namespace
}  // namespace cubi
