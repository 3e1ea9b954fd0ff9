// Shape families. Each builds a shape of exactly f.layers non-empty layers of f.w x f.d cells from
// random parameters; the caller searches over them for a wanted tile count.
#pragma once

#include <string>
#include <vector>

#include "rng.h"
#include "shape.h"

namespace levelgen {

struct Frame {
    int w = 11, d = 11, layers = 5;
    int variant = 0;  // which letter or emblem, counted through the ones that fit
};

enum class Family {
    kPyramid,
    kTowers,
    kRings,
    kStar,
    kBridge,
    kBox,
    kTwins,
    kSpiral,
    kLetter,
    kEmblem,
};
inline constexpr int kFamilyCount = 10;

const char* FamilyName(Family f);
// Whether shapes of the family are meant to be mirror symmetric.
bool FamilyMirrored(Family f);

Shape MakeShape(Family family, const Frame& frame, Rng& rng);

}  // namespace levelgen
