// 10 degrees a second about -forward.
#include "play/self_rotate.h"

#include "platform/core/object.h"
#include "platform/services/time.h"

namespace cubi {

void SelfRotate::Update() {
    Object& o = gameObject();
    o.SetRotation(Quaternion::AngleAxis(10.0f * Time::deltaTime, -o.forward()) * o.rotation());
}

}  // namespace cubi
