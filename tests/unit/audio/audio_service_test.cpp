// The audio service on the loopback device: what is played is heard at once, volumes and mute act on
// the right voices, voices are shared sensibly, and a missing device or missing files never stop play.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/unit/audio/audio_test_support.h"

namespace cubi::test {
namespace {

constexpr int kRate = Audio::kLoopbackRate;

TEST_F(LoopbackAudio, AnEffectStartsWithinTheFirstMillisecondsOfTheNextMix) {
    Audio::PlayEffect("match");
    const auto mix = Render(kRate / 2);
    const long onset = FirstAbove(mix, 300);
    ASSERT_GE(onset, 0) << "the match chime was not heard";
    EXPECT_LT(onset, kRate / 100) << "more than 10 ms of delay";
    EXPECT_GT(PeakOf(mix), 12000);
    // A one-shot ends: a second later the mix is silent again.
    Render(kRate);
    EXPECT_LE(PeakOf(Render(kRate / 10)), kSilent);
}

TEST_F(LoopbackAudio, MuteSilencesEffectsAndMusicAndUnmuteBringsThemBack) {
    Audio::PlayMusic(kMusicLoop);
    Audio::PlayEffect("clear");
    ASSERT_GT(PeakOf(Render(kRate / 4)), 1000);

    Audio::SetMuted(true);
    Audio::PlayEffect("match");  // requested while muted: never heard, even after unmuting
    Settle();
    EXPECT_LE(PeakOf(Render(kRate / 2)), kSilent);
    EXPECT_FALSE(Audio::PlayLog().back().audible);

    Audio::SetMuted(false);
    EXPECT_GT(PeakOf(Render(kRate / 2)), 200) << "the music should go on where it was";
}

TEST_F(LoopbackAudio, EachVolumeActsOnItsOwnVoices) {
    struct Case {
        const char* what;
        float master, effects, music;
        bool effectHeard, musicHeard;
    };
    const Case cases[] = {
        {"all full", 1, 1, 1, true, true},
        {"effects off", 1, 0, 1, false, true},
        {"music off", 1, 1, 0, true, false},
        {"master off", 0, 1, 1, false, false},
    };
    long long frame = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Audio::SetFrame(++frame);
        Audio::StopMusic();
        Render(kRate);  // let the previous case ring out
        Audio::SetVolume(AudioBus::Master, c.master);
        Audio::SetVolume(AudioBus::Effects, c.effects);
        Audio::SetVolume(AudioBus::Music, c.music);

        Audio::PlayEffect("hint");
        EXPECT_EQ(PeakOf(Render(kRate / 4)) > 300, c.effectHeard);
        Render(kRate);
        Audio::PlayMusic(kMusicLoop);
        Audio::Update(0);
        // The loop is soft and starts with a pad swelling in: listen to a few seconds.
        EXPECT_EQ(PeakOf(Render(kRate * 3)) > 100, c.musicHeard);
    }
}

TEST_F(LoopbackAudio, HalfTheEffectsVolumeIsAboutHalfTheLevel) {
    Audio::PlayEffect("match");
    const int full = PeakOf(Render(kRate / 2));
    Render(kRate);
    Audio::SetVolume(AudioBus::Effects, 0.5f);
    Audio::SetFrame(1);
    Audio::PlayEffect("match");
    const int half = PeakOf(Render(kRate / 2));
    EXPECT_NEAR(static_cast<double>(half) / full, 0.5, 0.05);
}

TEST_F(LoopbackAudio, OneEffectTwiceInAFrameIsPlayedOnceButEachFrameGetsItsOwn) {
    Audio::SetFrame(10);
    Audio::PlayEffect("sparkle");
    const int once = PeakOf(Render(kRate / 2));
    Render(kRate);
    Audio::SetFrame(11);
    Audio::PlayEffect("sparkle");
    Audio::PlayEffect("sparkle");
    EXPECT_NEAR(PeakOf(Render(kRate / 2)), once, once / 100) << "doubled in loudness";

    // In different frames they overlap, as two events a frame apart should.
    Render(kRate);
    Audio::SetFrame(12);
    Audio::PlayEffect("clear");
    Audio::SetFrame(13);
    Audio::PlayEffect("clear");
    EXPECT_GT(PeakOf(Render(kRate / 2)), PeakOf(Render(0)));
    EXPECT_EQ(Audio::AudibleCount("clear"), 2);
}

TEST_F(LoopbackAudio, MoreEffectsThanVoicesTakeOverTheOldestVoice) {
    // Long sounds on every voice, then one more: the newest must be heard, the oldest is cut.
    for (int i = 0; i < Audio::kEffectVoices; ++i) {
        Audio::SetFrame(100 + i);
        Audio::PlayEffect("clear");
    }
    Render(kRate / 10);
    Audio::SetFrame(200);
    Audio::PlayEffect("match");
    EXPECT_EQ(Audio::PlayLog().back().name, "match");
    EXPECT_TRUE(Audio::PlayLog().back().audible);
    // Nothing crashed and the mix still runs; the match ends and so do the fanfares.
    Render(kRate * 3);
    EXPECT_LE(PeakOf(Render(kRate / 10)), kSilent);
}

TEST_F(LoopbackAudio, MusicFadesAtTheRateAskedAndStaysAtItsTarget) {
    Audio::PlayMusic(kMusicLoop);
    Audio::FadeMusic(0, 1.0f);
    for (int i = 0; i < 30; ++i) Audio::Update(1.0f / 60.0f);
    EXPECT_NEAR(Audio::MusicFadeLevel(), 0.5f, 0.02f);
    for (int i = 0; i < 60; ++i) Audio::Update(1.0f / 60.0f);
    EXPECT_EQ(Audio::MusicFadeLevel(), 0.0f);
    Render(kRate / 10);
    EXPECT_LE(PeakOf(Render(kRate)), kSilent);
    // Asking for the track already playing keeps it; the fade is separate.
    Audio::PlayMusic(kMusicLoop);
    EXPECT_EQ(Audio::CurrentMusic(), kMusicLoop);
}

TEST_F(LoopbackAudio, SoundsStayWellUnderTheMemoryBudget) {
    EXPECT_GT(Audio::SampleBytes(), 1000000u);  // the minute of music is in there
    EXPECT_LT(Audio::SampleBytes(), 8u * 1024 * 1024);
}

TEST(AudioWithoutDevice, MissingFilesAreReportedOnceEachAndPlayGoesOn) {
    AudioLog log;
    Audio::Start(AudioOutput::Loopback, "/nonexistent/sounds", {"match", "calm_loop"});
    Audio::WaitUntilLoaded();
    EXPECT_EQ(log.CountStartingWith("error: audio: cannot open /nonexistent/sounds/"), 2);
    EXPECT_EQ(log.CountStartingWith("info: audio: "), 1);
    Audio::PlayEffect("match");
    Audio::PlayMusic("calm_loop");
    Audio::Update(0.1f);
    EXPECT_LE(PeakOf(Render(kRate / 4)), kSilent);
    EXPECT_EQ(Audio::AudibleCount("match"), 1) << "requests are still logged";
    Audio::Shutdown();
}

TEST(AudioWithoutDevice, WithNoMixerEveryCallIsHarmlessAndSaysSoOnce) {
    AudioLog log;
    Audio::Start(AudioOutput::Off, DefaultSoundDir(), GameSoundNames());
    Audio::SetFrame(7);
    Audio::PlayEffect("match");  // before loading is done: logged, silent
    Audio::WaitUntilLoaded();
    EXPECT_FALSE(Audio::Mixing());
    Audio::PlayMusic(kMusicLoop);
    Audio::FadeMusic(0.5f, 1);
    Audio::SetVolume(AudioBus::Music, 0.3f);
    Audio::Update(0.5f);
    std::int16_t none[16];
    EXPECT_FALSE(Audio::RenderLoopback(none, 16));
    EXPECT_EQ(log.lines, std::vector<std::string>{"info: audio: off"});
    ASSERT_FALSE(Audio::PlayLog().empty());
    EXPECT_EQ(Audio::PlayLog().front().frame, 7);
    EXPECT_EQ(Audio::LastFrame("match"), 7);
    EXPECT_EQ(Audio::LastFrame("never"), -1);
    Audio::Shutdown();
    Audio::SetVolume(AudioBus::Music, 1);
}

TEST(AudioPlayLog, StaysBoundedAndKeepsTheNewestRequests) {
    Audio::Shutdown();
    for (std::size_t i = 0; i < Audio::kPlayLogLimit + 10; ++i) {
        Audio::SetFrame(static_cast<long long>(i));
        Audio::PlayEffect("tap");
    }
    EXPECT_LE(Audio::PlayLog().size(), Audio::kPlayLogLimit);
    EXPECT_EQ(Audio::PlayLog().back().frame, static_cast<long long>(Audio::kPlayLogLimit + 9));
    EXPECT_EQ(Audio::AudibleCount("tap"), static_cast<int>(Audio::kPlayLogLimit + 10));
    Audio::ClearPlayLog();
    EXPECT_TRUE(Audio::PlayLog().empty());
}

}  // namespace
}  // namespace cubi::test

namespace cubi::test {
namespace {

TEST(AudioLoadingPerFrame, OpensThenDecodesAPieceAFrameAndThenPlays) {
    AudioLog log;
    const std::vector<std::string> names = GameSoundNames();
    Audio::Start(AudioOutput::Loopback, DefaultSoundDir(), names, AudioLoading::PerFrame);
    EXPECT_FALSE(Audio::Loaded()) << "Start itself must not load";
    int frames = 0;
    while (!Audio::Loaded() && frames < 100) {
        Audio::SetFrame(++frames);
        Audio::Update(1.0f / 60);
    }
    // The output takes a frame, each sound at least one more, and the minute of music is spread over
    // many: no frame decodes it whole.
    EXPECT_GE(frames, static_cast<int>(names.size()) + 20);
    EXPECT_LT(frames, 100);
    EXPECT_EQ(log.CountStartingWith("error: "), 0);
    Audio::PlayEffect("match");
    EXPECT_GT(PeakOf(Render(Audio::kLoopbackRate / 4)), 8000);
    Audio::Shutdown();
}

}  // namespace
}  // namespace cubi::test

namespace cubi::test {
namespace {

// A damaged sound file costs that sound and one error line, never the game.
TEST(AudioDamagedFiles, EachDamagedFileIsReportedAndTheRestPlays) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("cubi_damaged_sounds_" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::ifstream in(fs::path(DefaultSoundDir()) / "match.ogg", std::ios::binary);
    const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(good.size(), 1000u);
    struct Case {
        const char* name;
        std::string bytes;
        bool loads;
    };
    const Case cases[] = {
        {"match", good, true},
        {"empty", "", false},
        {"garbage", std::string(4096, '\x5a'), false},
        {"header_only", good.substr(0, 200), false},
        {"cut_short", good.substr(0, good.size() / 2), false},
    };
    std::vector<std::string> names;
    for (const Case& c : cases) {
        std::ofstream(dir / (std::string(c.name) + ".ogg"), std::ios::binary) << c.bytes;
        names.push_back(c.name);
    }
    AudioLog log;
    Audio::Start(AudioOutput::Loopback, dir.string(), names);
    Audio::WaitUntilLoaded();
    int expectedErrors = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectedErrors += c.loads ? 0 : 1;
        Render(Audio::kLoopbackRate);
        Audio::SetFrame(Audio::LastFrame(c.name) + 100);
        Audio::PlayEffect(c.name);
        EXPECT_EQ(PeakOf(Render(Audio::kLoopbackRate / 4)) > 1000, c.loads);
    }
    EXPECT_EQ(log.CountStartingWith("error: audio: "), expectedErrors);
    Audio::Shutdown();
    fs::remove_all(dir);
}

}  // namespace
}  // namespace cubi::test
