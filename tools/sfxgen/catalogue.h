// Every sound the game plays: its file name, sample rate and the recipe that renders it.
#pragma once

#include <string>
#include <vector>

#include "tools/sfxgen/synth.h"

namespace sfxgen {

struct Sound {
    std::string name;  // written as name + ".ogg"
    int rate = 44100;
    bool loop = false;  // rendered so its end runs seamlessly into its start
    Samples (*render)(int rate) = nullptr;
};

const std::vector<Sound>& Catalogue();
const Sound* FindSound(const std::string& name);

// Recipes (effects.cpp, music.cpp).
Samples RenderTap(int rate);
Samples RenderSelect(int rate);
Samples RenderBlocked(int rate);
Samples RenderMatch(int rate);
Samples RenderSparkle(int rate);
Samples RenderReshuffle(int rate);
Samples RenderHint(int rate);
Samples RenderClick(int rate);
Samples RenderPageTurn(int rate);
Samples RenderClear(int rate);
Samples RenderRecord(int rate);
Samples RenderCalmLoop(int rate);

}  // namespace sfxgen
