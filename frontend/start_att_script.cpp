// First-scene countdown to the start scene.
#include "frontend/start_att_script.h"

#include "platform/core/world.h"
#include "platform/services/time.h"

namespace cubi {

void StartAttScript::Start() {
    StartTime = 0.1f;
}

void StartAttScript::Update() {
    if (StartTime <= 0) return;
    StartTime -= Time::deltaTime;
    if (StartTime <= 0) LoadScene("Start");
}

}  // namespace cubi
