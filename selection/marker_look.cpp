// Applying a scene's marker looks to the instances present.
#include "selection/marker_look.h"

#include "platform/core/object.h"
#include "platform/core/world.h"

namespace cubi {

void MarkerLook::LateUpdate() {
    // Markers are created as root objects; a page rebuild may briefly hold an old and a new one.
    for (Object* o : World::Current().Roots()) {
        if (!o->renderer) continue;
        for (const Look& look : looks) {
            if (o->name() != look.instanceName || o->renderer->texture == look.texture) continue;
            o->renderer->texture = look.texture;
            o->SetLocalScale({look.size.x, look.size.y, 1});
            if (look.collider && !o->collider) o->AddCollider().size = Vector3::One();
        }
    }
}

}  // namespace cubi
