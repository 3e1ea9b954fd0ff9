// The command line refuses values that would hang a run or be silently bent into something else.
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

}  // namespace
}  // namespace cubi
