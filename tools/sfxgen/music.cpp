// The calm loop for the menus and play: sixteen bars at 64 beats a minute (exactly one minute), four
// soft seventh chords that fall by step, a low pad, a quiet arpeggio and a sparse pentatonic tune that
// thickens in the middle and thins towards the end, so the loop's restart goes unnoticed. Every note is
// written with wrap-around and the filters run over the loop twice, so the end flows into the start.
#include <array>

#include "tools/sfxgen/catalogue.h"

namespace sfxgen {
namespace {

constexpr float kBeat = 60.0f / 64.0f;
constexpr int kBars = 16;
constexpr float kBar = 4 * kBeat;

struct Chord {
    std::array<float, 4> notes;
    float bass;
};
// Fmaj7, Em7, Dm7, Cadd9.
constexpr Chord kChords[] = {
    {{53, 57, 60, 64}, 41}, {{52, 55, 59, 62}, 40}, {{50, 53, 57, 60}, 38}, {{48, 52, 55, 62}, 36}};
constexpr float kPentatonic[] = {72, 74, 76, 79, 81, 84, 86, 88};

}  // namespace

Samples RenderCalmLoop(int rate) {
    Samples s(static_cast<std::size_t>(kBars * kBar * static_cast<float>(rate)), 0.0f);
    Noise n(64);
    int tune = 3;  // index into kPentatonic: the tune starts on G5
    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& c = kChords[bar % 4];
        const double t0 = bar * static_cast<double>(kBar);
        for (float m : c.notes) AddPad(s, rate, t0 - 0.3, {NoteHz(m), 0.22f, kBar, 1.1f, 0.9f, 5.0f}, true);
        AddPad(s, rate, t0 - 0.2, {NoteHz(c.bass), 0.32f, kBar - 0.2f, 0.4f, 0.7f, 2.0f}, true);

        // Arpeggio on the beats, an octave above the pad.
        for (int beat = 0; beat < 4; ++beat) {
            const float m = c.notes[static_cast<std::size_t>((beat * 2 + bar) % 4)] + 12.0f;
            AddBell(s, rate, t0 + beat * kBeat, {NoteHz(m), 0.11f, 0.35f, 0.15f}, true);
        }

        // The tune: on eighths, more often in the middle bars, moving by small steps.
        const float density = bar < 4 || bar >= 14 ? 0.18f : (bar < 8 ? 0.32f : 0.42f);
        for (int eighth = 0; eighth < 8; ++eighth) {
            if (n.Unit() >= density) continue;
            tune += n.Int(-2, 2);
            if (tune < 0) tune = 1;
            if (tune > 7) tune = 6;
            const double at = t0 + eighth * 0.5 * kBeat;
            AddBell(s, rate, at, {NoteHz(kPentatonic[tune]), 0.2f + 0.06f * n.Unit(), 0.55f, 0.25f}, true);
        }
    }
    LowPass(s, rate, 4500, true);
    Room(s, rate, 0.7f, 0.62f, true);
    Normalize(s, 0.5f);
    return s;
}

}  // namespace sfxgen
