// What the audio service needs of a mixer: buffers, a few voices and a master gain. The OpenAL Soft
// device implements it (also as a loopback device that renders into memory, for tests).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace cubi {

class AudioDevice {
  public:
    virtual ~AudioDevice() = default;
    // A buffer holding the samples; 0 on failure. Safe from the loading thread.
    virtual unsigned CreateBuffer(const std::vector<std::int16_t>& samples, int channels, int rate) = 0;
    virtual int VoiceCount() const = 0;
    virtual void Play(int voice, unsigned buffer, float gain, bool loop) = 0;
    virtual void SetGain(int voice, float gain) = 0;
    virtual void Stop(int voice) = 0;
    virtual bool Playing(int voice) const = 0;
    virtual void SetMasterGain(float gain) = 0;
    // Loopback devices only: mixes the next frames (mono, 16-bit) into out; false elsewhere.
    virtual bool Render(std::int16_t* out, int frames) = 0;
    // A short description for the log line.
    virtual std::string Describe() const = 0;
};

// Sets up the environment OpenAL reads at its first call: the null output for headless runs, and no
// complaints on stderr from the sound system. Main thread, before any other OpenAL call (it changes the
// environment, which other threads may be reading).
void PrepareOpenAl(bool headless);

// Opens the default output (or, with loopback, a device that renders only on request) with voices
// sources. Null with the reason when there is no device or no context.
std::unique_ptr<AudioDevice> OpenOpenAlDevice(bool loopback, int voices, int loopbackRate, std::string& why);

}  // namespace cubi
