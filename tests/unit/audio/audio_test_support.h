// Helpers of the audio tests: the service on the loopback device with the generated sounds, rendering
// and measuring the mix, captured log lines.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "frontend/game_sounds.h"
#include "platform/audio/audio.h"
#include "platform/services/log.h"
#include "tests/unit/support/log_capture.h"

namespace cubi::test {

using AudioLog = LogCapture;

// The mixer dithers its 16-bit output: silence reads as +-1.
inline constexpr int kSilent = 2;
// The mixer takes up property changes at its next update and ramps gains over its first samples, to
// avoid clicks: a short render after a change lets it settle.
inline constexpr int kSettleSamples = 1024;

inline std::vector<std::int16_t> Render(int frames) {
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames));
    EXPECT_TRUE(Audio::RenderLoopback(out.data(), frames));
    return out;
}

inline int PeakOf(const std::vector<std::int16_t>& s, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    int p = 0;
    for (std::size_t i = from; i < s.size() && i < to; ++i) p = std::max(p, std::abs(static_cast<int>(s[i])));
    return p;
}

inline void Settle() {
    Render(kSettleSamples);  // taken up here
    Render(kSettleSamples);  // ramped here
}

// Index of the first sample louder than threshold, or -1.
inline long FirstAbove(const std::vector<std::int16_t>& s, int threshold) {
    for (std::size_t i = 0; i < s.size(); ++i)
        if (std::abs(static_cast<int>(s[i])) > threshold) return static_cast<long>(i);
    return -1;
}

// The service on the loopback device with every game sound, full volumes, not muted.
class LoopbackAudio : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("ALSOFT_DRIVERS", "null", 0);
        for (AudioBus b : {AudioBus::Master, AudioBus::Effects, AudioBus::Music}) Audio::SetVolume(b, 1);
        Audio::SetMuted(false);
        Audio::Start(AudioOutput::Loopback, DefaultSoundDir(), GameSoundNames());
        Audio::WaitUntilLoaded();
        ASSERT_TRUE(Audio::Mixing()) << "no loopback device";
    }
    void TearDown() override {
        Audio::Shutdown();
        Audio::SetMuted(false);
        for (AudioBus b : {AudioBus::Master, AudioBus::Effects, AudioBus::Music}) Audio::SetVolume(b, 1);
    }
};

}  // namespace cubi::test
