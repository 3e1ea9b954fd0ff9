// Runs the sfxgen executable into temporary folders and checks what the game relies on: the same bytes
// on every run, a file for every sound the game plays, and each sound's length, level, start and end.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "frontend/game_sounds.h"
#include "platform/audio/sound_decoder.h"

#ifndef CUBI_SFXGEN_EXE
#define CUBI_SFXGEN_EXE CUBI_BINARY_DIR "/tools/sfxgen/sfxgen"
#endif

namespace fs = std::filesystem;

namespace {

std::vector<std::uint8_t> ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Both runs are made once for the whole suite: rendering the minute of music takes a moment.
class SfxgenOutput : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        for (int run = 0; run < 2; ++run) {
            dirs_[run] = fs::temp_directory_path() /
                         ("cubi_sfxgen_" + std::to_string(getpid()) + "_" + std::to_string(run));
            fs::remove_all(dirs_[run]);
            const std::string cmd = std::string(CUBI_SFXGEN_EXE) + " --out " + dirs_[run].string();
            status_[run] = std::system(cmd.c_str());
        }
    }
    static void TearDownTestSuite() {
        for (const auto& d : dirs_) fs::remove_all(d);
    }
    static fs::path dirs_[2];
    static int status_[2];
};
fs::path SfxgenOutput::dirs_[2];
int SfxgenOutput::status_[2];

TEST_F(SfxgenOutput, TwoRunsWriteTheSameBytesAndNothingElse) {
    ASSERT_EQ(status_[0], 0);
    ASSERT_EQ(status_[1], 0);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dirs_[0])) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    ASSERT_FALSE(names.empty());
    for (const std::string& n : names) {
        SCOPED_TRACE(n);
        EXPECT_EQ(fs::path(n).extension(), ".ogg") << "a stray file (a temporary left behind?)";
        const auto a = ReadBytes(dirs_[0] / n), b = ReadBytes(dirs_[1] / n);
        EXPECT_FALSE(a.empty());
        EXPECT_TRUE(a == b) << "differs between runs";
    }
}

TEST_F(SfxgenOutput, EverySoundTheGamePlaysIsThere) {
    for (const std::string& name : cubi::GameSoundNames())
        EXPECT_TRUE(fs::exists(dirs_[0] / (name + ".ogg"))) << name;
}

struct Expected {
    const char* name;
    double minSeconds, maxSeconds;
    int rate;
};
// What each sound is for bounds its length: a tap or click must be over before the next tap, a
// fanfare may ring, the music loop is about a minute.
const Expected kExpected[] = {
    {"tap", 0.03, 0.15, 44100}, {"select", 0.08, 0.3, 44100}, {"blocked", 0.12, 0.4, 44100},
    {"match", 0.4, 1.0, 44100}, {"sparkle", 0.3, 0.9, 44100}, {"reshuffle", 0.5, 1.3, 44100},
    {"hint", 0.25, 0.8, 44100}, {"click", 0.02, 0.1, 44100},  {"page", 0.2, 0.5, 44100},
    {"clear", 1.5, 3.0, 44100}, {"record", 1.0, 2.5, 44100},  {"calm_loop", 55, 65, 22050},
};

cubi::DecodedSound Decode(const fs::path& p) {
    cubi::DecodedSound s;
    std::string error;
    EXPECT_TRUE(cubi::DecodeOggVorbisFile(p.string(), s, error)) << error;
    return s;
}

double PeakOf(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
    int p = 0;
    for (std::size_t i = from; i < to && i < s.size(); ++i) p = std::max(p, std::abs(int{s[i]}));
    return p / 32768.0;
}

TEST_F(SfxgenOutput, EachSoundHasItsLengthAndLevelAndStartsAndEndsCleanly) {
    for (const Expected& e : kExpected) {
        SCOPED_TRACE(e.name);
        const cubi::DecodedSound s = Decode(dirs_[0] / (std::string(e.name) + ".ogg"));
        ASSERT_EQ(s.channels, 1);
        EXPECT_EQ(s.rate, e.rate);
        const double seconds = static_cast<double>(s.frames()) / s.rate;
        EXPECT_GE(seconds, e.minSeconds);
        EXPECT_LE(seconds, e.maxSeconds);
        // Loud enough to hear over the music, never clipped.
        const double peak = PeakOf(s.samples, 0, s.samples.size());
        EXPECT_GE(peak, 0.3);
        EXPECT_LE(peak, 0.95);
        if (std::string(e.name) == "calm_loop") continue;
        // An effect belongs to the frame of its event: it must be sounding within 5 ms.
        const std::size_t ms5 = static_cast<std::size_t>(s.rate / 200);
        EXPECT_GT(PeakOf(s.samples, 0, ms5), 0.05 * peak) << "starts late";
        // And it must end in silence, not on a click.
        EXPECT_LT(PeakOf(s.samples, s.samples.size() - ms5 / 5, s.samples.size()), 0.02) << "ends on a click";
    }
}

TEST_F(SfxgenOutput, TheMusicLoopsWithoutASeam) {
    const cubi::DecodedSound s = Decode(dirs_[0] / "calm_loop.ogg");
    ASSERT_GT(s.samples.size(), 1000u);
    const auto& v = s.samples;
    // The jump from the last sample to the first is no bigger than the largest step inside the loop.
    int largestStep = 0;
    for (std::size_t i = 1; i < v.size(); ++i) largestStep = std::max(largestStep, std::abs(v[i] - v[i - 1]));
    EXPECT_LE(std::abs(v.front() - v.back()), largestStep);
    // Neither end fades: the level in the last two seconds is that of the first two, within a factor.
    const std::size_t two = static_cast<std::size_t>(2 * s.rate);
    auto rms = [&](std::size_t from) {
        double sum = 0;
        for (std::size_t i = from; i < from + two; ++i) sum += double(v[i]) * v[i];
        return std::sqrt(sum / two);
    };
    const double head = rms(0), tail = rms(v.size() - two);
    EXPECT_GT(head, 300);
    EXPECT_LT(std::max(head, tail) / std::min(head, tail), 3.0);
}

TEST(SfxgenCommandLine, RejectsAMissingOutputFolderArgument) {
    EXPECT_NE(std::system(CUBI_SFXGEN_EXE " 2>/dev/null"), 0);
    EXPECT_NE(std::system(CUBI_SFXGEN_EXE " --bogus 2>/dev/null"), 0);
}

}  // namespace
