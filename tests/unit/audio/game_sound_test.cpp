// The game with its sound, headless, on the loopback mixer: a scenario plays pairs as a player would
// while each frame's share of the mix is rendered. The match chime must sound in the very frame the
// pair is taken; M must silence everything, music included, and be remembered; the application in the
// background is silent too.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/game.h"
#include "app/scenario.h"
#include "board/make_cube.h"
#include "frontend/sound_settings.h"
#include "platform/services/prefs.h"
#include "tests/unit/audio/audio_test_support.h"

namespace cubi::test {
namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kSamplesPerFrame = Audio::kLoopbackRate / 60;

// Runs the game a frame at a time and renders that frame's audio right after it.
class LoopbackHost : public SteppedScenarioHost {
  public:
    explicit LoopbackHost(Game& game) : game_(game) {}
    bool RunUntil(const std::function<bool()>& done, float timeout) override {
        for (float t = 0; !done(); t += kDt) {
            if (t >= timeout) return false;
            Step();
        }
        return true;
    }
    void Print(const std::string&) override {}
    bool Screenshot(const std::string&, std::string& error) override { return error = "none here", false; }

    struct FrameAudio {
        long long frame;
        int peak;
        bool matched;  // the board lost a pair in this frame
    };
    std::vector<FrameAudio> frames;

  private:
    void Step() override {
        const int before = MakeCube::CardAmount;
        game_.Frame(kDt);
        const auto mix = Render(kSamplesPerFrame);
        frames.push_back({game_.world().frame(), PeakOf(mix), MakeCube::CardAmount < before});
    }
    Game& game_;
};

TEST(GameSound, TheMatchChimeSoundsInTheFrameOfTheMatchAndMuteOrTheBackgroundSilenceIt) {
    const auto prefs =
        std::filesystem::temp_directory_path() / ("cubi_sound_" + std::to_string(getpid()) + ".json");
    std::filesystem::remove(prefs);
    Options options;
    options.scene = "MainGame";
    options.seedGiven = true;
    options.seed = 1;
    options.headless = true;
    options.prefs = prefs.string();
    Game game(options);
    std::string error;
    ASSERT_TRUE(game.Start(error)) << error;
    // The game opened OpenAL's null output; listen through the loopback mixer instead.
    Audio::Start(AudioOutput::Loopback, DefaultSoundDir(), GameSoundNames());
    Audio::WaitUntilLoaded();
    ASSERT_TRUE(Audio::Mixing());
    // Music off for the first part, so each frame's level is the effects alone.
    SoundSettings::SetVolume(AudioBus::Music, 0);

    RegisterBoardScenarioCommands();
    LoopbackHost host(game);
    ASSERT_EQ(RunScenarioText(host, "until MakeCube.StartFlag == true\nplay 1\nseconds 1\n", "first pair"),
              kScenarioOk);

    std::size_t match = 0;
    for (std::size_t i = 0; i < host.frames.size(); ++i)
        if (host.frames[i].matched) match = i;
    ASSERT_GT(match, 0u) << "no pair was taken";
    const long long matchFrame = host.frames[match].frame;
    EXPECT_EQ(Audio::LastFrame("match"), matchFrame);
    EXPECT_EQ(Audio::AudibleCount("match"), 1);
    EXPECT_GT(host.frames[match].peak, 8000) << "the chime is not in the frame of the match";
    EXPECT_LT(host.frames[match - 1].peak, host.frames[match].peak / 3) << "something as loud came before it";
    EXPECT_GE(Audio::AudibleCount("select"), 1);
    EXPECT_GE(Audio::AudibleCount("sparkle"), 1);

    // M mutes: with music back up, nothing at all is heard while the next pairs are played.
    SoundSettings::SetVolume(AudioBus::Music, 1);
    host.frames.clear();
    ASSERT_EQ(RunScenarioText(host, "key M\nplay 2\nseconds 1\n", "muted pairs"), kScenarioOk);
    EXPECT_TRUE(Audio::Muted());
    EXPECT_EQ(Prefs::GetInt(SoundSettings::kMutedKey), 1);
    EXPECT_EQ(Audio::AudibleCount("match"), 1) << "matches while muted must not count as heard";
    EXPECT_GE(Audio::LastFrame("match"), host.frames.front().frame);
    int loudest = 0;
    for (std::size_t i = 4; i < host.frames.size(); ++i) loudest = std::max(loudest, host.frames[i].peak);
    EXPECT_LE(loudest, kSilent);

    // The HUD's mute button unmutes, and its click belongs to the frame of the release that made it.
    ASSERT_EQ(RunScenarioText(host, "click MenuPanel/Canvas/MenuPanel/MuteButton\n", "button"), kScenarioOk);
    EXPECT_FALSE(Audio::Muted());
    EXPECT_EQ(Audio::LastFrame("click"), game.world().frame());
    ASSERT_EQ(RunScenarioText(host, "key M\n", "mute again"), kScenarioOk);
    ASSERT_TRUE(Audio::Muted());

    // M again: the music is heard again, and the setting was saved.
    host.frames.clear();
    ASSERT_EQ(RunScenarioText(host, "key M\nseconds 2\n", "unmuted"), kScenarioOk);
    EXPECT_FALSE(Audio::Muted());
    loudest = 0;
    for (const auto& f : host.frames) loudest = std::max(loudest, f.peak);
    EXPECT_GT(loudest, 100);

    // In the background nothing is heard, and nothing of the settings changes.
    RegisterAppScenarioCommands();
    host.frames.clear();
    ASSERT_EQ(RunScenarioText(host, "app background\nframes 4\nseconds 1\n", "background"), kScenarioOk);
    loudest = 0;
    for (std::size_t i = 4; i < host.frames.size(); ++i) loudest = std::max(loudest, host.frames[i].peak);
    EXPECT_LE(loudest, kSilent);
    EXPECT_FALSE(Audio::Muted());
    host.frames.clear();
    ASSERT_EQ(RunScenarioText(host, "app foreground\nseconds 1\n", "foreground"), kScenarioOk);
    loudest = 0;
    for (const auto& f : host.frames) loudest = std::max(loudest, f.peak);
    EXPECT_GT(loudest, 100);
    Prefs::Open(prefs.string());
    EXPECT_EQ(Prefs::GetInt(SoundSettings::kMutedKey), 0);
    EXPECT_FLOAT_EQ(Prefs::GetFloat(SoundSettings::kMusicKey), 1.0f);
    std::filesystem::remove(prefs);
}

}  // namespace
}  // namespace cubi::test
