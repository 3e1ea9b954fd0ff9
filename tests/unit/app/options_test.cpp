// The command line: values the windowed loop depends on, and bad ones refused with exit code 2.
#include "app/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cubi {
namespace {

bool Parse(std::vector<std::string> args, Options& o, int& exitCode) {
    args.insert(args.begin(), "cubitaire");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return ParseOptions(static_cast<int>(argv.size()), argv.data(), o, exitCode);
}

TEST(Options, FpsDefaultsTo60AndTakesTheWholeRange) {
    for (const auto& [args, fps] : std::vector<std::pair<std::vector<std::string>, int>>{
             {{}, 60}, {{"--fps", "1"}, 1}, {{"--fps", "144"}, 144}, {{"--fps", "1000"}, 1000}}) {
        Options o;
        int code = -1;
        ASSERT_TRUE(Parse(args, o, code)) << (args.empty() ? "" : args[1]);
        EXPECT_EQ(o.fps, fps);
    }
}

TEST(Options, BadFpsExitsWith2) {
    for (const char* bad : {"0", "1001", "-5", "sixty", "30.5", ""}) {
        Options o;
        int code = -1;
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        EXPECT_FALSE(Parse({"--fps", bad}, o, code)) << bad;
        const std::string said =
            testing::internal::GetCapturedStderr() + testing::internal::GetCapturedStdout();
        EXPECT_EQ(code, 2) << bad;
        EXPECT_NE(said.find("fps"), std::string::npos) << bad << ": " << said;
    }
}

}  // namespace
}  // namespace cubi
