// The game-over sign falls at 10 units a second until it rests on the ground plane y = 0.
#include "play/final_proc.h"

#include "platform/core/object.h"
#include "platform/core/resources.h"
#include "platform/core/world.h"
#include "platform/services/time.h"
#include "play/special_effects_script.h"

namespace cubi {

// Two messages drive the ending: CreateFinalTime sets off the explosion and stores a rotation, and
// CreateGameOver spawns the sign, using that rotation if it was stored first, and starts the fall
// that Update carries out.
FinalProc::FinalProc() {
    OnMessage("CreateFinalTime", [this] { CreateFinalTime(); });
    OnMessage("CreateGameOver", [this] { CreateGameOver(); });
}

void FinalProc::CreateFinalTime() {
    if (Object* fx = cubi::SpecialEffectsScript::Instance.get())
        if (auto* effects = fx->Get<play::SpecialEffectsScript>()) effects->Explosion({0, 0, 0});
    quatAng = Quaternion::Euler(-90.0f, 180.0f, 0.0f);
}

void FinalProc::CreateGameOver() {
    const Quaternion zero{0, 0, 0, 0};
    Object* o =
        Instantiate("Text/text_gameover", {0, 7, -4.9f}, quatAng == zero ? Quaternion::Identity() : quatAng);
    resobj[0] = o;
    if (o && o->renderer) {
        o->renderer->color = {1, 1, 1, 0.5f};
        o->renderer->transparent = true;
    }
    // Set even when no sign was created; Update then stops at its null check.
    StartGameOverAni = true;
}

void FinalProc::Update() {
    if (!StartGameOverAni) return;
    Object* s = resobj[0].get();
    if (!s) return;
    Vector3 p = s->position();
    // Height is tested before moving, so a sign that ended the last frame below 0 is put back to
    // exactly 0.
    if (p.y <= 0)
        s->SetPosition({p.x, 0, p.z});
    else
        s->Translate({0, -10.0f * Time::deltaTime, 0});
}

}  // namespace cubi
