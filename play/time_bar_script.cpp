// Start-up time bar: the fill is the bar's x scale.
#include "play/time_bar_script.h"

#include <algorithm>

#include "frontend/start_script.h"
#include "platform/core/object.h"
#include "platform/services/time.h"

namespace cubi {

void TimeBarScript::SetFill(float x) {
    Object& o = gameObject();
    Vector3 s = o.localScale();
    o.SetLocalScale({x, s.y, s.z});
}

void TimeBarScript::Update() {
    const float org = StartScript::StartTimeOrg;
    // A wait of no length is over at once; dividing by it would put NaN into the scale.
    const float fill = org > 0 ? std::min(1.0f, (org - StartScript::StartTime) / org) : 1.0f;
    SetFill(fill);
}

bool TimeBarScript::UpdateData(float dt) {
    TimeBarRunTime += dt;
    const float fill = std::min(1.0f, TimeBarRunTime / 7.0f);
    SetFill(fill);
    return fill >= 0.99f;
}

}  // namespace cubi
