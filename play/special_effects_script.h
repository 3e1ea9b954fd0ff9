// Short-lived particle explosions from one template. The live instance is published in the shared state
// (frontend/state/special_effects_state.h) so other components can set one off.
#pragma once

#include <string>

#include "frontend/state/special_effects_state.h"
#include "platform/core/behaviour.h"
#include "platform/math/vector.h"

namespace cubi {
class Object;
}

namespace cubi::play {

// Sorting layer of the explosions: above the default layer, so they draw over the tiles they burst from.
inline constexpr int kSortingLayerGalaxy = 1;

class SpecialEffectsScript : public Behaviour, public cubi::SpecialEffectsScript {
  public:
    // The template comes with the constructor, as the scene sets it, because Awake runs at creation.
    explicit SpecialEffectsScript(std::string fireEffect = {});

    std::string fireEffect;  // resource path of the particle template
    int fireEffectSortingLayer = 0;
    int fireEffectSortingOrder = 0;

    void Awake() override;
    Object* Explosion(Vector3 position);
    Object* instantiate(const std::string& particleTemplate, Vector3 position);
};

}  // namespace cubi::play
