// Explosions: an instance of the template that removes itself after its particles' start lifetime.
#include "play/special_effects_script.h"

#include "platform/core/object.h"
#include "platform/core/resources.h"
#include "platform/core/world.h"
#include "platform/services/log.h"

namespace cubi::play {

SpecialEffectsScript::SpecialEffectsScript(std::string fireEffectPath)
    : fireEffect(std::move(fireEffectPath)) {}

void SpecialEffectsScript::Awake() {
    if (Instance) Log::Error("Multiple instances of SpecialEffectsHelper!");
    Instance = &gameObject();
    // Templates are factories here, so the template's look is kept and applied to every instance.
    fireEffectSortingLayer = kSortingLayerGalaxy;
    fireEffectSortingOrder = -50;
}

Object* SpecialEffectsScript::Explosion(Vector3 position) {
    return instantiate(fireEffect, position);
}

Object* SpecialEffectsScript::instantiate(const std::string& particleTemplate, Vector3 position) {
    Object* o = Instantiate(particleTemplate, position);
    if (!o) return nullptr;
    if (particleTemplate == fireEffect && o->renderer) {
        o->renderer->sortingLayer = fireEffectSortingLayer;
        o->renderer->sortingOrder = fireEffectSortingOrder;
    }
    const float lifetime = o->particles ? o->particles->startLifetime : 0.0f;
    Destroy(o, lifetime);
    return o;
}

}  // namespace cubi::play
