// The generator's voices and buffer helpers.
#include "tools/sfxgen/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sfxgen {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// Mixes one sample in. Without wrap, positions outside the buffer are dropped, which lets voices
// run past the end of a short effect.
void AddAt(Samples& out, long long i, float v, bool wrap) {
    const auto n = static_cast<long long>(out.size());
    if (n == 0) return;
    if (wrap) {
        // The remainder keeps the sign of i, so a note starting before the loop needs the
        // correction: i = -300 with n = 1000 gives -300, then 700.
        i %= n;
        if (i < 0) i += n;
    } else if (i < 0 || i >= n) {
        return;
    }
    out[static_cast<std::size_t>(i)] += v;
}

float Hump(float x) {
    return std::sin(std::numbers::pi_v<float> * std::clamp(x, 0.0f, 1.0f));
}

}  // namespace

std::uint64_t Noise::Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

float Noise::Unit() {
    // The top 24 bits fit a float exactly, so the largest result is (2^24 - 1) / 2^24 and rounding
    // can never produce 1.
    return static_cast<float>(Next() >> 40) / static_cast<float>(1 << 24);
}

float Noise::Bipolar() {
    return Unit() * 2.0f - 1.0f;
}

int Noise::Int(int lo, int hiIncl) {
    // An empty or single-value range returns without a draw, leaving the sequence where it was.
    if (hiIncl <= lo) return lo;
    return lo + static_cast<int>(Next() % static_cast<std::uint64_t>(hiIncl - lo + 1));
}

float NoteHz(float midi) {
    return 440.0f * std::pow(2.0f, (midi - 69.0f) / 12.0f);
}

// The decay already runs during the attack, so the peak stays a little under 1: attack 0.002 and
// decay 0.2 give about 0.99 at t = 0.002.
float Pluck(float t, float attack, float decay) {
    if (t < 0) return 0;
    const float rise = attack > 0 ? std::min(1.0f, t / attack) : 1.0f;
    return rise * std::exp(-t / decay);
}

float Swell(float t, float length, float attack, float release) {
    if (t < 0) return 0;
    const float rise = attack > 0 ? std::min(1.0f, t / attack) : 1.0f;
    // The release counts from length, whatever the attack was, and falls by e every release
    // seconds.
    const float fall = t > length ? std::exp(-(t - length) / release) : 1.0f;
    // Raised cosine on the rise: a pad should never be heard starting.
    return (0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * rise)) * fall;
}

void AddBell(Samples& out, int rate, double start, const Bell& b, bool wrap) {
    // Slightly inharmonic upper partials that die sooner than the fundamental: a struck metal bar.
    struct Partial {
        float ratio, gain, decayScale;
    };
    const Partial partials[] = {
        {1.0f, 1.0f, 1.0f}, {2.01f, 0.35f, 0.55f}, {3.02f, 0.18f, 0.35f}, {4.23f, 0.08f, 0.22f}};
    // After seven decay times the fundamental is below a thousandth of its level, so stopping
    // there leaves no audible step.
    const float len = b.decay * 7.0f;
    const long long first = static_cast<long long>(std::llround(start * rate));
    const int count = static_cast<int>(len * static_cast<float>(rate));
    for (int k = 0; k < count; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(rate);
        float v = 0;
        for (const Partial& p : partials) {
            // Brightness scales the upper partials only; the fundamental keeps its full gain.
            const float g = p.ratio == 1.0f ? p.gain : p.gain * b.brightness;
            v += g * std::sin(kTwoPi * b.hz * p.ratio * t) * Pluck(t, 0.002f, b.decay * p.decayScale);
        }
        AddAt(out, first + k, v * b.gain, wrap);
    }
}

void AddPad(Samples& out, int rate, double start, const PadNote& n, bool wrap) {
    // Six release times bring the fade to about 0.0025. The note therefore outlasts its length and
    // overlaps the ones after it.
    const float len = n.length + n.release * 6.0f;
    const long long first = static_cast<long long>(std::llround(start * rate));
    const int count = static_cast<int>(len * static_cast<float>(rate));
    // There are 1200 cents to an octave. At 220 Hz, 5 cents puts the second voice about 0.64 Hz
    // higher, one beat every second and a half or so.
    const float detune = std::pow(2.0f, n.detuneCents / 1200.0f);
    for (int k = 0; k < count; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(rate);
        const float env = Swell(t, n.length, n.attack, n.release);
        // Two voices a few cents apart beat slowly: the pad breathes instead of buzzing.
        const float v = std::sin(kTwoPi * n.hz * t) + std::sin(kTwoPi * n.hz * detune * t + 1.3f) +
                        0.25f * std::sin(kTwoPi * n.hz * 2.0f * t);
        // The three sines can add up to 2.25; the factor 0.4 brings that to 0.9 before the note's
        // gain.
        AddAt(out, first + k, v * env * n.gain * 0.4f, wrap);
    }
}

void AddKnock(Samples& out, int rate, double start, const Knock& k) {
    const long long first = static_cast<long long>(std::llround(start * rate));
    const int count = static_cast<int>(k.decay * 8.0f * static_cast<float>(rate));
    // Phase is accumulated because the pitch moves: multiplying the current hz by t would bend the
    // glide away from the intended frequencies.
    float phase = 0;
    for (int i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        // The glide is linear and then holds at hz1: 180 to 95 over 0.05 s passes 137.5 at 0.025
        // s.
        const float g = std::min(1.0f, t / k.glide);
        const float hz = k.hz0 + (k.hz1 - k.hz0) * g;
        phase += kTwoPi * hz / static_cast<float>(rate);
        AddAt(out, first + i, std::sin(phase) * Pluck(t, 0.001f, k.decay) * k.gain, false);
    }
}

// Takes one draw from noise per sample, so a caller that goes on using the same source gets
// different values if the length or rate changes.
void AddNoiseSweep(Samples& out, int rate, double start, const NoiseSweep& s, Noise& noise) {
    const long long first = static_cast<long long>(std::llround(start * rate));
    const int count = static_cast<int>(s.length * static_cast<float>(rate));
    // State-variable filter: stable for the sweeps used here and cheap to retune every sample.
    float low = 0, band = 0;
    for (int i = 0; i < count; ++i) {
        const float x = static_cast<float>(i) / static_cast<float>(count);
        // Moves by equal ratios in equal times, so both ends must be above zero. From 350 to 2600
        // the halfway point is about 954, not 1475.
        const float hz = s.hz0 * std::pow(s.hz1 / s.hz0, x);
        // The centre is capped at a fifth of the sample rate, which holds f below 1.18.
        const float f = 2.0f * std::sin(std::numbers::pi_v<float> * std::min(hz, rate * 0.2f) / rate);
        const float in = noise.Bipolar();
        // The order matters: low uses the previous band, high uses the new low, and band then uses
        // that high. A larger q means less damping and a narrower, stronger peak.
        low += f * band;
        const float high = in - low - band / s.q;
        band += f * high;
        const float env = s.shape ? s.shape(x) : Hump(x);
        AddAt(out, first + i, band * env * s.gain, false);
    }
}

void LowPass(Samples& s, int rate, float hz, bool wrap) {
    if (s.empty()) return;
    // Share of the gap to the input that is closed per sample: 6000 Hz at 44100 gives about 0.57.
    const float a = 1.0f - std::exp(-kTwoPi * hz / static_cast<float>(rate));
    float y = 0;
    if (wrap)
        for (float v : s) y += a * (v - y);  // settle on the loop's end before the pass that counts
    for (float& v : s) {
        y += a * (v - y);
        v = y;
    }
}

void Room(Samples& s, int rate, float wet, float feedback, bool wrap) {
    if (s.empty()) return;
    // The unequal lengths keep the four echoes from landing together and ringing as one pitch.
    const float delaysMs[] = {29.7f, 37.1f, 41.1f, 43.7f};
    const Samples dry = s;
    Samples tail(s.size(), 0.0f);
    for (float ms : delaysMs) {
        // Must come out as at least 1, since the line is indexed modulo d. 29.7 ms at 44100 is
        // 1309 samples.
        const auto d = static_cast<std::size_t>(ms * 0.001f * static_cast<float>(rate));
        std::vector<float> line(d, 0.0f);
        std::size_t at = 0;
        float damp = 0;
        const int passes = wrap ? 2 : 1;
        for (int pass = 0; pass < passes; ++pass) {
            for (std::size_t i = 0; i < dry.size(); ++i) {
                // Read before the slot is overwritten, so this is what went in d samples ago.
                // Feedback has to stay below 1 for the echoes to die away.
                const float out = line[at];
                damp += 0.3f * (out - damp);  // high frequencies fade sooner, like a soft room
                line[at] = dry[i] + damp * feedback;
                at = (at + 1) % d;
                // The line, its position and damp carry over between passes, so with wrap the
                // first pass only loads the echoes of the loop's end and the second is kept.
                if (pass == passes - 1) tail[i] += out;
            }
        }
    }
    // The 0.25 averages the four delays. The buffer does not grow, so without wrap any echo past
    // its end is cut.
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = dry[i] + tail[i] * wet * 0.25f;
}

float Peak(const Samples& s) {
    float p = 0;
    for (float v : s) p = std::max(p, std::fabs(v));
    return p;
}

void Normalize(Samples& s, float peak) {
    const float p = Peak(s);
    // A silent buffer is left as it is; scaling it would divide by zero.
    if (p <= 0) return;
    const float g = peak / p;
    for (float& v : s) v *= g;
}

void FadeOut(Samples& s, int rate, float seconds) {
    // A buffer shorter than the fade is faded over its whole length.
    const auto n = std::min(s.size(), static_cast<std::size_t>(seconds * static_cast<float>(rate)));
    for (std::size_t i = 0; i < n; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(n);
        // Counts back from the end, so the last sample becomes exactly 0: with n = 4 the final
        // gains are 0.75, 0.5, 0.25, 0.
        s[s.size() - 1 - i] *= g;
    }
}

}  // namespace sfxgen
