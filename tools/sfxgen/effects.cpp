// Recipes of the short effects. Each one starts sounding in its first millisecond, so an effect played
// in the frame of its event is heard with that frame, and each ends faded to silence.
#include <cmath>

#include "tools/sfxgen/catalogue.h"

namespace sfxgen {
namespace {

Samples Buffer(int rate, float seconds) {
    return Samples(static_cast<std::size_t>(seconds * static_cast<float>(rate)), 0.0f);
}

Samples Finish(Samples s, int rate, float peak) {
    FadeOut(s, rate, 0.01f);
    Normalize(s, peak);
    return s;
}

float Rise(float x) {
    return std::sin(1.5707964f * x) * (1.0f - x) * 2.2f;
}

}  // namespace

// A soft fingertip on the table: barely there, so frequent taps never tire.
Samples RenderTap(int rate) {
    Samples s = Buffer(rate, 0.09f);
    AddKnock(s, rate, 0, {1500, 1100, 1.0f, 0.008f, 0.01f});
    Noise n(11);
    AddNoiseSweep(s, rate, 0, {3000, 1500, 1.5f, 0.4f, 0.02f, [](float x) { return 1.0f - x; }}, n);
    LowPass(s, rate, 6000);
    return Finish(std::move(s), rate, 0.45f);
}

// A tile picked up: a short bright clack with a little body.
Samples RenderSelect(int rate) {
    Samples s = Buffer(rate, 0.2f);
    AddKnock(s, rate, 0, {2300, 2100, 0.6f, 0.018f, 0.01f});
    AddKnock(s, rate, 0, {900, 860, 1.0f, 0.03f, 0.01f});
    Noise n(12);
    AddNoiseSweep(s, rate, 0, {5000, 2500, 1.2f, 0.25f, 0.015f, [](float x) { return 1.0f - x; }}, n);
    return Finish(std::move(s), rate, 0.6f);
}

// A tile that cannot move: a dull, low thud that says "no" without scolding.
Samples RenderBlocked(int rate) {
    Samples s = Buffer(rate, 0.26f);
    AddKnock(s, rate, 0, {180, 95, 1.0f, 0.06f, 0.05f});
    AddKnock(s, rate, 0.045, {150, 90, 0.5f, 0.05f, 0.04f});
    Noise n(13);
    AddNoiseSweep(s, rate, 0, {700, 200, 1.0f, 0.5f, 0.08f, [](float x) { return 1.0f - x; }}, n);
    LowPass(s, rate, 1800);
    return Finish(std::move(s), rate, 0.7f);
}

// A pair found: two bell notes a fifth apart, the second a moment later.
Samples RenderMatch(int rate) {
    Samples s = Buffer(rate, 0.75f);
    AddBell(s, rate, 0, {NoteHz(88), 1.0f, 0.16f, 0.8f});     // E6
    AddBell(s, rate, 0.06, {NoteHz(95), 0.8f, 0.18f, 0.7f});  // B6
    Room(s, rate, 0.35f, 0.45f);
    return Finish(std::move(s), rate, 0.75f);
}

// The matched tiles vanishing: a sprinkle of tiny high bells.
Samples RenderSparkle(int rate) {
    Samples s = Buffer(rate, 0.6f);
    Noise n(15);
    const int scale[] = {0, 2, 4, 7, 9};
    for (int i = 0; i < 9; ++i) {
        // The first one on the event itself; the rest a little loose, as sparks are.
        const float at = i == 0 ? 0.0f : static_cast<float>(i) * 0.038f + n.Unit() * 0.012f;
        const float midi = 96.0f + static_cast<float>(scale[n.Int(0, 4)] + 12 * n.Int(0, 1));
        AddBell(s, rate, at, {NoteHz(midi), 0.5f + 0.5f * n.Unit(), 0.045f, 0.4f});
    }
    Room(s, rate, 0.5f, 0.5f);
    return Finish(std::move(s), rate, 0.45f);
}

// Tiles swept across the table: a rising then falling whoosh with a patter of light knocks.
Samples RenderReshuffle(int rate) {
    Samples s = Buffer(rate, 0.85f);
    Noise n(16);
    AddNoiseSweep(s, rate, 0, {350, 2600, 1.6f, 1.0f, 0.8f, Rise}, n);
    // The tiles lift off on the event: the whoosh alone would take a moment to be heard.
    AddKnock(s, rate, 0, {1200, 1000, 0.6f, 0.012f, 0.01f});
    for (int i = 0; i < 10; ++i) {
        const float at = 0.08f + static_cast<float>(i) * 0.06f + n.Unit() * 0.02f;
        const float hz = 1300.0f + n.Unit() * 900.0f;
        AddKnock(s, rate, at, {hz, hz * 0.9f, 0.35f, 0.01f, 0.01f});
    }
    // Soften the top of the sweep: a whoosh, not a hiss.
    LowPass(s, rate, 5000);
    return Finish(std::move(s), rate, 0.55f);
}

// A hint: one clear ping with a soft fifth under it.
Samples RenderHint(int rate) {
    Samples s = Buffer(rate, 0.5f);
    AddBell(s, rate, 0, {NoteHz(93), 1.0f, 0.14f, 0.3f});   // A6
    AddBell(s, rate, 0, {NoteHz(86), 0.35f, 0.12f, 0.2f});  // D6
    Room(s, rate, 0.3f, 0.4f);
    return Finish(std::move(s), rate, 0.55f);
}

// A button: a short, rounded blip.
Samples RenderClick(int rate) {
    Samples s = Buffer(rate, 0.06f);
    AddKnock(s, rate, 0, {2000, 1500, 1.0f, 0.006f, 0.004f});
    AddKnock(s, rate, 0, {700, 650, 0.5f, 0.008f, 0.004f});
    return Finish(std::move(s), rate, 0.5f);
}

// A page turning: a soft swish falling in pitch.
Samples RenderPageTurn(int rate) {
    Samples s = Buffer(rate, 0.36f);
    Noise n(19);
    AddNoiseSweep(s, rate, 0,
                  {3000, 700, 0.9f, 1.0f, 0.32f,
                   [](float x) { return std::pow(std::sin(3.1415927f * x), 0.6f) * (1.0f - 0.5f * x); }},
                  n);
    LowPass(s, rate, 4500);
    return Finish(std::move(s), rate, 0.45f);
}

// A level cleared: a rising major arpeggio that settles on a ringing chord.
Samples RenderClear(int rate) {
    Samples s = Buffer(rate, 2.3f);
    const float notes[] = {72, 76, 79, 84};  // C5 E5 G5 C6
    for (int i = 0; i < 4; ++i) AddBell(s, rate, 0.12 * i, {NoteHz(notes[i]), 0.9f, 0.3f, 0.6f});
    for (float m : {72.0f, 76.0f, 79.0f, 84.0f, 88.0f})
        AddBell(s, rate, 0.55, {NoteHz(m), 0.5f, 0.45f, 0.5f});
    Room(s, rate, 0.45f, 0.55f);
    return Finish(std::move(s), rate, 0.8f);
}

// A new best time: a quick bright fanfare with a sparkle on top.
Samples RenderRecord(int rate) {
    Samples s = Buffer(rate, 1.7f);
    const float notes[] = {79, 84, 88, 91, 96};  // G5 C6 E6 G6 C7
    for (int i = 0; i < 5; ++i) AddBell(s, rate, 0.08 * i, {NoteHz(notes[i]), 0.85f, 0.22f, 0.7f});
    Noise n(21);
    for (int i = 0; i < 8; ++i)
        AddBell(s, rate, 0.45 + 0.05 * i,
                {NoteHz(100.0f + static_cast<float>(n.Int(0, 7))), 0.3f, 0.05f, 0.3f});
    Room(s, rate, 0.45f, 0.55f);
    return Finish(std::move(s), rate, 0.8f);
}

}  // namespace sfxgen
