// Moves at 1.5 units a second once the wait has run out (it rests just below 0).
#include "play/free_move_script.h"

#include "platform/core/object.h"
#include "platform/services/time.h"

namespace cubi {

void FreeMoveScript::Update() {
    const float dt = Time::deltaTime;
    if (MoveTime >= 0) {
        MoveTime -= dt;
        return;
    }
    Object& o = gameObject();
    o.SetPosition(Vector3::MoveTowards(o.position(), NewPosition, 1.5f * dt));
}

}  // namespace cubi
