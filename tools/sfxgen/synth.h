// Building blocks of the sound generator: a seeded noise source, envelopes, a few voices (bell, pluck,
// pad, filtered noise) and the buffer helpers that mix, loop and level them. Everything is plain float
// arithmetic in a fixed order, so one build of the tool writes the same samples on every run.
#pragma once

#include <cstdint>
#include <vector>

namespace sfxgen {

using Samples = std::vector<float>;

// A counter-based generator (splitmix64): no state shared between sounds, no std distributions.
class Noise {
  public:
    explicit Noise(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next();
    float Bipolar();              // [-1, 1)
    float Unit();                 // [0, 1)
    int Int(int lo, int hiIncl);  // [lo, hiIncl]

  private:
    std::uint64_t state_;
};

// Frequency of a MIDI note number (69 = A 440 Hz).
float NoteHz(float midi);

// Attack-then-exponential-decay envelope: rises over attack seconds, then falls by e every decay seconds.
float Pluck(float t, float attack, float decay);
// Slow rise, hold, slow fall over a note of length seconds (for pads).
float Swell(float t, float length, float attack, float release);

// Adds a note into out starting at sample start. With wrap, samples past the end continue at the start,
// so a loop's last notes ring on into its first bar without a seam.
struct Bell {
    float hz = 880, gain = 1, decay = 0.4f, brightness = 1;
};
void AddBell(Samples& out, int rate, double start, const Bell& b, bool wrap = false);

struct PadNote {
    float hz = 220, gain = 1, length = 2, attack = 0.8f, release = 1.2f, detuneCents = 6;
};
void AddPad(Samples& out, int rate, double start, const PadNote& n, bool wrap = false);

// A short body resonance: a damped sine whose pitch glides from hz0 to hz1 (thuds, clicks).
struct Knock {
    float hz0 = 200, hz1 = 100, gain = 1, decay = 0.05f, glide = 0.04f;
};
void AddKnock(Samples& out, int rate, double start, const Knock& k);

// Noise through a resonant band-pass whose centre moves from hz0 to hz1, shaped by env(t / length).
struct NoiseSweep {
    float hz0 = 500, hz1 = 3000, q = 2, gain = 1, length = 0.5f;
    float (*shape)(float) = nullptr;  // 0..1 -> amplitude; null: a smooth hump
};
void AddNoiseSweep(Samples& out, int rate, double start, const NoiseSweep& s, Noise& noise);

// One-pole low-pass over the whole buffer; with wrap the filter runs twice so the loop point is smooth.
void LowPass(Samples& s, int rate, float hz, bool wrap = false);
// A small room: four feedback delays mixed in at wet. With wrap the tail of the end feeds the start.
void Room(Samples& s, int rate, float wet, float feedback, bool wrap = false);
// Scales so the largest magnitude is peak.
void Normalize(Samples& s, float peak);
// Fades the last seconds to zero so a one-shot never ends on a click.
void FadeOut(Samples& s, int rate, float seconds);
float Peak(const Samples& s);

}  // namespace sfxgen
