// The audio service: loading thread, voices, music fades, volumes, mute and the play log.
#include "platform/audio/audio.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>

#include "platform/audio/audio_device.h"
#include "platform/audio/sound_decoder.h"
#include "platform/services/data_dir.h"
#include "platform/services/log.h"

#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
#include <thread>
// Defined wherever threads exist: everywhere but in Emscripten builds without pthreads. Without it
// there is no loader member to join, and Update does the loading.
#define CUBI_AUDIO_THREAD 1
#endif

namespace cubi {
namespace {

// The loading job: what to open and decode, and what it hands over once done.
struct Loading {
    // The fields down to the decoded sound steer the job; those below it are its results, which
    // Adopt takes over.
    AudioOutput output = AudioOutput::Off;
    std::string dir;
    std::vector<std::string> names;
    std::size_t next = 0;  // next name to decode
    bool opened = false;
    // The sound being decoded, a piece a step.
    std::unique_ptr<OggVorbisStream> stream;
    DecodedSound decoded;

    std::unique_ptr<AudioDevice> device;
    std::map<std::string, unsigned> buffers;
    std::size_t bytes = 0;
    std::string deviceLine;
    std::vector<std::string> problems;
    // Set after everything else is written. The main thread must see it true before it touches the
    // results, as the loading thread uses them without a lock.
    std::atomic<bool> done{false};
};

struct Voice {
    std::string name;
    // The -1 keeps an unused voice from matching a real frame in PlayEffect.
    long long startedFrame = -1;
    unsigned long long order = 0;  // start order, for taking over the oldest voice
};

// Kept apart from the log, so that the counts survive when the log drops its oldest half.
struct Totals {
    int audible = 0;
    long long lastFrame = -1;
};

struct State {
    // A process that ends without Shutdown (an exit from deep inside) must not die on a joinable thread.
    ~State() {
#ifdef CUBI_AUDIO_THREAD
        if (loader.joinable()) loader.join();
#endif
    }
    // Shared with the loading thread, which holds its own reference to the job.
    std::shared_ptr<Loading> loading;
    bool loadPerFrame = false;
#ifdef CUBI_AUDIO_THREAD
    std::thread loader;
#endif
    bool adopted = false;
    std::unique_ptr<AudioDevice> device;
    std::map<std::string, unsigned> buffers;
    std::size_t bytes = 0;
    std::vector<Voice> voices = std::vector<Voice>(Audio::kEffectVoices);
    unsigned long long nextOrder = 1;

    std::string music;       // wanted track, empty for none
    // Also set when the wanted track has no buffer, so a missing track isn't looked up again every
    // frame.
    std::string musicShown;  // track the music voice plays
    float fade = 1, fadeTarget = 1, fadeRate = 0;

    // Indexed by AudioBus: master, effects, music. Reordering that enum is harmless only while it
    // keeps three values from 0.
    float volume[3] = {1, 1, 1};
    bool muted = false;
    bool suspended = false;
    long long frame = 0;
    std::vector<PlayedSound> log;
    std::map<std::string, Totals> totals;
};

State& S() {
    static State s;
    return s;
}

float Clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

float Vol(AudioBus bus) {
    return S().volume[static_cast<int>(bus)];
}

// Decoding a second or so of sound takes about a millisecond: a step that stays well inside a frame.
constexpr int kDecodeFramesPerStep = 32768;

// One step of the job: the output first, then each sound opened and decoded a piece a step. True once
// nothing is left to do.
bool LoadStep(Loading& job) {
    // The first step only opens the output. The flag is set before the attempt, so a failure isn't
    // tried again.
    if (!job.opened) {
        job.opened = true;
        std::string why;
        // One voice more than the effects need: effects use voices 0 to 7, and music uses voice 8,
        // which is kEffectVoices.
        if (job.output != AudioOutput::Off)
            job.device = OpenOpenAlDevice(job.output == AudioOutput::Loopback, Audio::kEffectVoices + 1,
                                          Audio::kLoopbackRate, why);
        if (!job.device) {
            job.deviceLine =
                job.output == AudioOutput::Off ? "audio: off" : "audio: " + why + ", playing silently";
            job.next = job.names.size();  // nothing to decode for
        } else {
            job.deviceLine = job.output == AudioOutput::Headless
                                 ? "audio: headless, mixing to OpenAL's null output"
                                 : "audio: playing through " + job.device->Describe();
        }
        return job.next >= job.names.size();
    }
    if (job.next < job.names.size()) {
        const std::string& name = job.names[job.next];
        std::string error;
        // Opening a file is a step of its own. If it fails, the problem is noted and the job moves
        // on to the next name, so one bad file doesn't stop the rest.
        if (!job.stream) {
            job.stream = std::make_unique<OggVorbisStream>();
            job.decoded = {};
            if (!job.stream->Open(job.dir + "/" + name + ".ogg", error)) {
                job.problems.push_back("audio: " + error);
                job.stream.reset();
                ++job.next;
            }
            return job.next >= job.names.size();
        }
        // While the sound is unfinished, stream and index stay as they are and the next step
        // continues from there.
        if (!job.stream->Decode(kDecodeFramesPerStep, job.decoded)) return false;
        job.stream.reset();
        ++job.next;
        const DecodedSound& sound = job.decoded;
        if (sound.samples.empty()) {
            job.problems.push_back("audio: " + name + " holds no sound");
        } else if (const unsigned b = job.device->CreateBuffer(sound.samples, sound.channels, sound.rate)) {
            job.buffers[name] = b;
            job.bytes += sound.samples.size() * sizeof(std::int16_t);
        } else {
            job.problems.push_back("audio: the mixer refused " + name);
        }
        // Lets go of the decoded samples once the mixer has had its chance to take them.
        job.decoded = {};
    }
    return job.next >= job.names.size();
}

// Runs the job to its end on the calling thread: the loader's, or the main one from
// WaitUntilLoaded. The done flag must come last, because Adopt reads the results as soon as it is
// set.
void LoadAll(Loading& job) {
    while (!LoadStep(job)) {
    }
    job.done = true;
}

// Volume and fade multiply: a volume of 0.5 faded to 0.5 plays at 0.25. The fade never alters the
// stored volume.
void ApplyMusicGain() {
    State& s = S();
    if (s.device) s.device->SetGain(Audio::kEffectVoices, Vol(AudioBus::Music) * s.fade);
}

// Mute and suspension only force the gain to 0; the stored master volume stays and returns when
// both are off.
void ApplyMaster() {
    State& s = S();
    if (s.device) s.device->SetMasterGain(s.muted || s.suspended ? 0.0f : Vol(AudioBus::Master));
}

void ApplyEffectGains() {
    State& s = S();
    if (!s.device) return;
    for (int v = 0; v < Audio::kEffectVoices; ++v) s.device->SetGain(v, Vol(AudioBus::Effects));
}

// Moves the finished job's results into the state, once per Start. Before that the state has no
// device, so play requests are only logged and volume changes only stored; the master and effect
// gains are therefore applied here. The music gain needs no call, since StartWaitingMusic passes
// it to Play.
void Adopt() {
    State& s = S();
    if (s.adopted || !s.loading || !s.loading->done) return;
#ifdef CUBI_AUDIO_THREAD
    // The done flag is the loader's last act, so this join hardly waits.
    if (s.loader.joinable()) s.loader.join();
#endif
    Loading& job = *s.loading;
    s.device = std::move(job.device);
    s.buffers = std::move(job.buffers);
    s.bytes = job.bytes;
    s.adopted = true;
    // Logged here, on the main thread, rather than from the loader.
    Log::Info(job.deviceLine);
    for (const std::string& p : job.problems) Log::Error(p);
    ApplyMaster();
    ApplyEffectGains();
}

void RecordPlay(const std::string& name, bool audible) {
    State& s = S();
    // At 4096 entries the oldest 2048 go in one erase, so the remaining entries aren't shifted on
    // every request.
    if (s.log.size() >= Audio::kPlayLogLimit)
        s.log.erase(s.log.begin(), s.log.begin() + static_cast<long>(Audio::kPlayLogLimit / 2));
    s.log.push_back({s.frame, name, audible});
    // Inaudible requests get an entry too: LastFrame then knows the name while AudibleCount still
    // says 0.
    Totals& t = s.totals[name];
    t.lastFrame = s.frame;
    if (audible) ++t.audible;
}

// Brings the music voice in line with the wanted track. It is called after each event that can
// change either side, and does nothing while there is no device or the two already agree.
void StartWaitingMusic() {
    State& s = S();
    if (!s.device || s.music == s.musicShown) return;
    auto it = s.buffers.find(s.music);
    // The wanted track didn't load, so the previous one is stopped rather than left playing under
    // the wrong name.
    if (it == s.buffers.end()) {
        s.device->Stop(Audio::kEffectVoices);
        s.musicShown = s.music;
        return;
    }
    s.device->Play(Audio::kEffectVoices, it->second, Vol(AudioBus::Music) * s.fade, true);
    s.musicShown = s.music;
}

}  // namespace

void Audio::Start(AudioOutput output, const std::string& soundDir, std::vector<std::string> names,
                  AudioLoading loading) {
    // Joins an earlier loader and clears its state; assigning to a thread that is still joinable
    // would end the program.
    Shutdown();
    State& s = S();
    // Changes the environment, so it must come before the loading thread starts.
    if (output != AudioOutput::Off) PrepareOpenAl(output == AudioOutput::Headless);
    s.loading = std::make_shared<Loading>();
    s.loading->output = output;
    s.loading->dir = soundDir;
    s.loading->names = std::move(names);
#ifdef CUBI_AUDIO_THREAD
    s.loadPerFrame = loading == AudioLoading::PerFrame;
    if (!s.loadPerFrame) s.loader = std::thread([job = s.loading] { LoadAll(*job); });
#else
    (void)loading;
    s.loadPerFrame = true;
#endif
}

void Audio::WaitUntilLoaded() {
#ifdef CUBI_AUDIO_THREAD
    if (S().loader.joinable()) S().loader.join();
#endif
    // In per-frame mode the remaining steps are run here in one go. After a join the flag is
    // already set and this is skipped.
    if (S().loading && !S().loading->done) LoadAll(*S().loading);
    Adopt();
    StartWaitingMusic();
}

// Volumes, mute and the frame number are left alone, so they carry over to the next Start.
void Audio::Shutdown() {
    State& s = S();
#ifdef CUBI_AUDIO_THREAD
    if (s.loader.joinable()) s.loader.join();
#endif
    s.device.reset();  // after the join: the loading thread may still have been opening it
    // A job that was never adopted still owns its device.
    if (s.loading) s.loading->device.reset();
    s.loading.reset();
    s.adopted = false;
    s.loadPerFrame = false;
    s.buffers.clear();
    s.bytes = 0;
    s.voices.assign(kEffectVoices, Voice{});
    s.music.clear();
    s.musicShown.clear();
    s.fade = s.fadeTarget = 1;
    s.fadeRate = 0;
    s.suspended = false;
    s.log.clear();
    s.totals.clear();
}

bool Audio::Loaded() {
    // True once the job is over, even if no output could be opened; Mixing tells whether there is
    // one.
    return S().adopted;
}

bool Audio::Mixing() {
    return S().device != nullptr;
}

void Audio::SetFrame(long long frame) {
    S().frame = frame;
}

void Audio::Update(float dt) {
    State& s = S();
    // Without a loading thread, one step of the job runs per call. Adoption and waiting music
    // follow in that order, so music can start in the very frame that loading ends.
    if (s.loadPerFrame && s.loading && !s.loading->done && LoadStep(*s.loading)) s.loading->done = true;
    Adopt();
    StartWaitingMusic();
    if (s.fade != s.fadeTarget) {
        const float step = s.fadeRate * dt;
        // Jumps to the target when a step would reach or pass it, so the fade can't swing around
        // it. At a rate of 0.5 and a dt of 0.1 a step is 0.05.
        if (s.fadeRate <= 0 || std::abs(s.fadeTarget - s.fade) <= step)
            s.fade = s.fadeTarget;
        else
            s.fade += s.fadeTarget > s.fade ? step : -step;
        ApplyMusicGain();
    }
}

void Audio::PlayEffect(const std::string& name) {
    State& s = S();
    // Suspension is left out on purpose of the count: only mute and the volumes decide.
    const bool audible = !s.muted && Vol(AudioBus::Master) > 0 && Vol(AudioBus::Effects) > 0;
    RecordPlay(name, audible);
    if (!audible || !s.device) return;
    auto it = s.buffers.find(name);
    if (it == s.buffers.end()) return;
    int pick = -1;
    // The loop doesn't stop at the first free voice, because a later one may already have started
    // this effect in this frame.
    for (int v = 0; v < kEffectVoices; ++v) {
        Voice& voice = s.voices[static_cast<std::size_t>(v)];
        if (voice.name == name && voice.startedFrame == s.frame) return;
        if (pick < 0 && !s.device->Playing(v)) pick = v;
    }
    // All voices are busy, so the one with the lowest start order is cut off and reused.
    if (pick < 0) {
        pick = 0;
        for (int v = 1; v < kEffectVoices; ++v)
            if (s.voices[static_cast<std::size_t>(v)].order < s.voices[static_cast<std::size_t>(pick)].order)
                pick = v;
    }
    s.device->Play(pick, it->second, Vol(AudioBus::Effects), false);
    s.voices[static_cast<std::size_t>(pick)] = {name, s.frame, s.nextOrder++};
}

void Audio::PlayMusic(const std::string& name) {
    State& s = S();
    // Returns before logging, so asking for the current track again, even every frame, leaves one
    // log entry.
    if (s.music == name) return;
    s.music = name;
    RecordPlay(name, !s.muted && Vol(AudioBus::Master) > 0 && Vol(AudioBus::Music) > 0);
    StartWaitingMusic();
}

void Audio::StopMusic() {
    State& s = S();
    s.music.clear();
    // Cleared as well, so that asking for the same track later starts it again.
    s.musicShown.clear();
    if (s.device) s.device->Stop(kEffectVoices);
}

std::string Audio::CurrentMusic() {
    return S().music;
}

void Audio::FadeMusic(float level, float seconds) {
    State& s = S();
    s.fadeTarget = Clamp01(level);
    if (seconds <= 0) {
        s.fade = s.fadeTarget;
        s.fadeRate = 0;
        ApplyMusicGain();
        return;
    }
    // The rate comes from the present level, so a new fade can take over halfway through another.
    // From 1 to 0.2 in 4 seconds gives 0.2 per second, which Update then applies.
    s.fadeRate = std::abs(s.fadeTarget - s.fade) / seconds;
}

float Audio::MusicFadeLevel() {
    return S().fade;
}

void Audio::SetVolume(AudioBus bus, float volume) {
    // Stored even without a device; Adopt and the next music start pick it up.
    S().volume[static_cast<int>(bus)] = Clamp01(volume);
    switch (bus) {
        case AudioBus::Master:
            ApplyMaster();
            break;
        case AudioBus::Effects:
            ApplyEffectGains();
            break;
        case AudioBus::Music:
            ApplyMusicGain();
            break;
    }
}

float Audio::Volume(AudioBus bus) {
    return Vol(bus);
}

void Audio::SetMuted(bool muted) {
    // No voice is stopped, but PlayEffect starts no new effects while muted. PlayMusic still
    // starts its track, which is heard after unmuting.
    S().muted = muted;
    ApplyMaster();
}

bool Audio::Muted() {
    return S().muted;
}

void Audio::SetSuspended(bool suspended) {
    S().suspended = suspended;
    ApplyMaster();
}

bool Audio::Suspended() {
    return S().suspended;
}

const std::vector<PlayedSound>& Audio::PlayLog() {
    return S().log;
}

int Audio::AudibleCount(const std::string& name) {
    // Uses find, because the index operator would add an entry for each name merely asked about.
    auto it = S().totals.find(name);
    return it == S().totals.end() ? 0 : it->second.audible;
}

long long Audio::LastFrame(const std::string& name) {
    auto it = S().totals.find(name);
    return it == S().totals.end() ? -1 : it->second.lastFrame;
}

void Audio::ClearPlayLog() {
    S().log.clear();
    S().totals.clear();
}

bool Audio::RenderLoopback(std::int16_t* out, int frames) {
    State& s = S();
    return s.device && s.device->Render(out, frames);
}

std::size_t Audio::SampleBytes() {
    return S().bytes;
}

std::string DefaultSoundDir() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("CUBI_SOUND_DIR"); env && *env) return env;
    return (std::filesystem::path(DataDir()) / "sounds").string();
}

}  // namespace cubi
