// The OpenAL Soft mixer: one context on the default device (or a loopback device), a fixed set of
// sources with a buffer each play.
#include "platform/audio/audio_device.h"

#ifdef CUBI_HAVE_OPENAL
#include <AL/al.h>
#include <AL/alc.h>
// The browser's OpenAL has no extension header: no loopback device and no effect sends there.
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#define CUBI_AL_EXTENSIONS 1
#endif
#include <stdlib.h>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#define CUBI_QUIET_ALSA 1
#endif

namespace cubi {
namespace {

#ifdef CUBI_QUIET_ALSA
void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// On a machine without a sound card alsa-lib and OpenAL print a dozen lines to stderr before the
// device fails; the service's one info line says the same. A user's own ALSOFT_LOGLEVEL is kept.
void QuietSoundSystemComplaints() {
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    // The library stays loaded for the process, so OpenAL's own load of it shares this handler.
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_GLOBAL);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(IgnoreAlsaMessage);
}
#else
void QuietSoundSystemComplaints() {}
#endif

class OpenAlDevice final : public AudioDevice {
  public:
    OpenAlDevice(ALCdevice* device, ALCcontext* context, bool loopback, int voices)
        : device_(device),
          context_(context),
          loopback_(loopback),
          sources_(static_cast<std::size_t>(voices)) {
        alGenSources(voices, sources_.data());
        for (ALuint s : sources_) {
            // Effects and music sit at the listener: no panning, no distance falloff.
            alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
            alSource3f(s, AL_POSITION, 0, 0, 0);
            alSourcef(s, AL_ROLLOFF_FACTOR, 0);
        }
#ifdef CUBI_AL_EXTENSIONS
        if (loopback_)
            render_ =
                reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(device_, "alcRenderSamplesSOFT"));
#endif
    }

    ~OpenAlDevice() override {
        for (ALuint s : sources_) alSourceStop(s);
        alDeleteSources(static_cast<ALsizei>(sources_.size()), sources_.data());
        if (!buffers_.empty()) alDeleteBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    unsigned CreateBuffer(const std::vector<std::int16_t>& samples, int channels, int rate) override {
        if (samples.empty() || (channels != 1 && channels != 2)) return 0;
        ALuint b = 0;
        alGetError();
        alGenBuffers(1, &b);
        alBufferData(b, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, samples.data(),
                     static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)), rate);
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &b);
            return 0;
        }
        buffers_.push_back(b);
        return b;
    }

    int VoiceCount() const override {
        return static_cast<int>(sources_.size());
    }

    void Play(int voice, unsigned buffer, float gain, bool loop) override {
        const ALuint s = Source(voice);
        if (!s) return;
        alSourceStop(s);
        alSourcei(s, AL_BUFFER, static_cast<ALint>(buffer));
        alSourcei(s, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        alSourcef(s, AL_GAIN, gain);
        alSourcePlay(s);
    }

    void SetGain(int voice, float gain) override {
        if (const ALuint s = Source(voice)) alSourcef(s, AL_GAIN, gain);
    }

    void Stop(int voice) override {
        if (const ALuint s = Source(voice)) alSourceStop(s);
    }

    bool Playing(int voice) const override {
        const ALuint s = Source(voice);
        if (!s) return false;
        ALint state = AL_STOPPED;
        alGetSourcei(s, AL_SOURCE_STATE, &state);
        return state == AL_PLAYING;
    }

    void SetMasterGain(float gain) override {
        alListenerf(AL_GAIN, gain);
    }

    bool Render(std::int16_t* out, int frames) override {
#ifdef CUBI_AL_EXTENSIONS
        if (!render_) return false;
        render_(device_, out, frames);
        return true;
#else
        (void)out;
        (void)frames;
        return false;
#endif
    }

    std::string Describe() const override {
        if (loopback_) return "loopback";
        const ALCchar* name = alcGetString(device_, ALC_DEVICE_SPECIFIER);
        return name ? name : "default";
    }

  private:
    ALuint Source(int voice) const {
        return voice >= 0 && voice < VoiceCount() ? sources_[static_cast<std::size_t>(voice)] : 0;
    }

    ALCdevice* device_;
    ALCcontext* context_;
    bool loopback_;
    std::vector<ALuint> sources_;
    std::vector<ALuint> buffers_;
#ifdef CUBI_AL_EXTENSIONS
    LPALCRENDERSAMPLESSOFT render_ = nullptr;
#endif
};

}  // namespace

void PrepareOpenAl(bool headless) {
    // OpenAL Soft reads this at its first call; a user's own choice stays.
    if (headless) setenv("ALSOFT_DRIVERS", "null", 0);
    QuietSoundSystemComplaints();
}

std::unique_ptr<AudioDevice> OpenOpenAlDevice(bool loopback, int voices, int loopbackRate, std::string& why) {
    ALCdevice* device = nullptr;
    std::vector<ALCint> attributes;
    if (loopback) {
#ifdef CUBI_AL_EXTENSIONS
        auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
            alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        if (!open) return why = "this OpenAL has no loopback device", nullptr;
        device = open(nullptr);
        attributes = {ALC_FORMAT_CHANNELS_SOFT, ALC_MONO_SOFT, ALC_FORMAT_TYPE_SOFT,
                      ALC_SHORT_SOFT,           ALC_FREQUENCY, loopbackRate};
#else
        (void)loopbackRate;
        return why = "this OpenAL has no loopback device", nullptr;
#endif
    } else {
        device = alcOpenDevice(nullptr);
    }
    if (!device) return why = "no sound device", nullptr;
    // Only the voices we use: the mixer then keeps no storage for its default of 256 sources (about a
    // megabyte), nor for effect sends we never use.
    attributes.insert(attributes.end(), {ALC_MONO_SOURCES, voices, ALC_STEREO_SOURCES, 1});
#ifdef CUBI_AL_EXTENSIONS
    attributes.insert(attributes.end(), {ALC_MAX_AUXILIARY_SENDS, 0});
#endif
    attributes.push_back(0);
    ALCcontext* context = alcCreateContext(device, attributes.data());
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return why = "the sound device refused a context", nullptr;
    }
    return std::make_unique<OpenAlDevice>(device, context, loopback, voices);
}

}  // namespace cubi

#else

namespace cubi {

void PrepareOpenAl(bool) {}

std::unique_ptr<AudioDevice> OpenOpenAlDevice(bool, int, int, std::string& why) {
    why = "this build has no OpenAL";
    return nullptr;
}

}  // namespace cubi

#endif
