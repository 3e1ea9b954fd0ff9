// The audio service: effects on a few voices, one looping music track, master/effects/music volume and
// mute. The device opens and the sounds decode on a loading thread (or a piece a frame where there are
// no threads), so start-up waits for neither; until then play requests are logged and silent. Without a sound
// device everything keeps working, silently, after one info line. Main thread only, except where noted.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cubi {

enum class AudioOutput {
    Speakers,  // the default device; none found: silent
    Headless,  // OpenAL's null output unless the user chose a driver: nothing reaches the speakers
    Loopback,  // mixes into memory on request only (tests, benchmarks)
    Off,       // no mixer at all
};

enum class AudioBus { Master, Effects, Music };

enum class AudioLoading {
    Worker,    // a loading thread opens the output and decodes everything
    PerFrame,  // the main thread's Update opens the output, then decodes a piece of a sound a frame
               // (builds without threads, such as the browser's, always load this way)
};

struct PlayedSound {
    long long frame = 0;
    std::string name;
    bool audible = false;  // not muted and its volumes above zero
};

class Audio {
  public:
    static constexpr int kEffectVoices = 8;
    static constexpr int kLoopbackRate = 44100;
    static constexpr std::size_t kPlayLogLimit = 4096;

    // Starts loading: opens the output and decodes soundDir/NAME.ogg for every name. A second Start
    // shuts the first service down. Volumes and mute are kept across restarts.
    static void Start(AudioOutput output, const std::string& soundDir, std::vector<std::string> names,
                      AudioLoading loading = AudioLoading::Worker);
    // Blocks until loading is done (tests and benchmarks; the game never waits).
    static void WaitUntilLoaded();
    static void Shutdown();
    static bool Loaded();
    // Whether a mixer runs (a device, OpenAL's null output or the loopback device).
    static bool Mixing();

    // The frame that play requests are logged with.
    static void SetFrame(long long frame);
    // Once a frame: takes over what the loading thread finished, starts waiting music, runs fades.
    static void Update(float dt);

    // Plays a loaded effect on a free voice (or the oldest one). One start per effect and frame: two
    // events in one frame do not double its loudness.
    static void PlayEffect(const std::string& name);
    // Loops the named track; a track already playing goes on undisturbed. Waits for loading if needed.
    static void PlayMusic(const std::string& name);
    static void StopMusic();
    static std::string CurrentMusic();
    // Moves the music's fade level (0..1, on top of its volume) to level over seconds.
    static void FadeMusic(float level, float seconds);
    static float MusicFadeLevel();

    static void SetVolume(AudioBus bus, float volume);  // clamped to [0, 1]
    static float Volume(AudioBus bus);
    static void SetMuted(bool muted);
    static bool Muted();
    // Silence while the application is in the background; unlike mute it is not a setting, and play
    // requests made meanwhile still count as audible.
    static void SetSuspended(bool suspended);
    static bool Suspended();

    // Recent play requests (the oldest half is dropped past kPlayLogLimit), and per-name totals.
    static const std::vector<PlayedSound>& PlayLog();
    static int AudibleCount(const std::string& name);
    static long long LastFrame(const std::string& name);  // -1 when never requested
    static void ClearPlayLog();

    // Loopback output only: mixes the next frames (mono, 16-bit, kLoopbackRate) into out.
    static bool RenderLoopback(std::int16_t* out, int frames);
    // Bytes of decoded samples handed to the mixer.
    static std::size_t SampleBytes();
};

// $CUBI_SOUND_DIR, else "sounds" in the game's data folder (beside the art).
std::string DefaultSoundDir();

}  // namespace cubi
