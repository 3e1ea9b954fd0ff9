// The selection screens' shared step machine pieces, paging keys, markers and touch boxes.
#include "selection/page_steps.h"

#include "platform/core/camera.h"
#include "platform/core/object.h"
#include "platform/core/resources.h"
#include "platform/core/world.h"
#include "platform/input/input.h"

namespace cubi::selection {

// Supplies the selection screens with menu loading, paging keys, marker placement and hit boxes.
// MarkerPoint turns fractions of the view into world points, which PlaceCornerMarkers uses for the
// three markers it replaces on each call. The box tests compare plain x and y and ignore depth.
void LeaveForMenu() {
    LoadScene("Menu");
}

bool PageBackKeyDown() {
    return Input::GetKeyDown(Key::Left) || Input::GetKeyDown(Key::PageUp);
}

bool PageForwardKeyDown() {
    return Input::GetKeyDown(Key::Right) || Input::GetKeyDown(Key::PageDown);
}

void DestroyRef(ObjectRef& r) {
    if (Object* o = r.get()) Destroy(o);
    r.Reset();
}

Vector3 MarkerPoint(float fx, float fy, float aspectWithoutCamera) {
    Camera* cam = MainCamera();
    // The camera's size is half its view height, so 5 gives the same 10 units as the fallback.
    const float h = cam ? 2.0f * cam->orthographicSize : 10.0f;
    const float w = cam ? h * cam->aspect() : h * aspectWithoutCamera;
    // The view is taken as centred on x 0, y -500, whatever the camera's position. With h 10 and w
    // 20, the fractions 0.275 and 0.2 give x -4.5 and y -503.
    return {w * fx - w / 2, h * fy - h / 2 - 500, -2.9f};
}

void PlaceCornerMarkers(float aspectWithoutCamera, ObjectRef& left, ObjectRef& right, ObjectRef& home) {
    // Clearing first means a repeated call leaves no duplicates, and a failed Instantiate leaves
    // an empty reference, not a stale one.
    for (ObjectRef* r : {&left, &right, &home}) DestroyRef(*r);
    struct Marker {
        const char* path;
        float fx, fy;
        ObjectRef* field;
    };
    const Marker markers[3] = {{"Level/pblv_left", 0.275f, 0.2f, &left},
                               {"Level/pblv_right", 0.72499996f, 0.2f, &right},
                               {"Level/pblv_menu", 0.225f, 0.76f, &home}};
    for (const Marker& m : markers)
        if (Object* o = Instantiate(m.path, MarkerPoint(m.fx, m.fy, aspectWithoutCamera)))
            *m.field = o->ref();
}

bool MainCameraWorldPoint(float screenX, float screenY, Vector3& world) {
    Camera* cam = MainCamera();
    if (!cam) return false;
    world = cam->ScreenToWorldPoint({screenX, screenY, 0});
    return true;
}

bool StrictlyInside(const ObjectRef& marker, float x, float y, float halfW, float halfH) {
    const Object* o = marker.get();
    if (!o) return false;
    const Vector3 p = o->position();
    return p.x - halfW < x && x < p.x + halfW && p.y - halfH < y && y < p.y + halfH;
}

bool InsideBox(float cx, float cy, float halfW, float halfH, float x, float y) {
    return cx - halfW <= x && x <= cx + halfW && cy - halfH <= y && y <= cy + halfH;
}

}  // namespace cubi::selection
