// Sizing the scene's orthographic views and canvases for the screen's shape.
#include "selection/upright_fit.h"

#include <algorithm>

#include "platform/core/camera.h"
#include "platform/core/screen.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"

namespace cubi {

namespace {
// Start collects the orthographic cameras and canvases present in the world, and Apply resizes
// them then and whenever the screen's size changes. Objects created later are not picked up.
constexpr float kCanvasShorterSide = 720;  // canvas units across the shorter side, as on a 720-line screen
}

float UprightOrthoSize(float landscapeSize, int width, int height, float contentWidth) {
    if (width <= 0 || height <= width) return landscapeSize;
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    float across = 2 * landscapeSize;
    if (contentWidth > 0) across = std::min(across, contentWidth);
    // At 720 by 1280 a landscape size of 5 becomes 10 / 1.125, about 8.9. A content width of 6
    // gives about 5.3, and one of 4 would give 3.6, so 5 is kept.
    return std::max(landscapeSize, across / (2 * aspect));
}

void UprightFit::Start() {
    World::Current().ForEach([this](Object& o) {
        // The scene's own size is stored before Apply overwrites it; each resize starts from it,
        // so repeated turns do not add up.
        if (o.camera && o.camera->orthographic) views_.push_back({o.ref(), o.camera->orthographicSize});
        if (o.Get<Canvas>()) canvases_.push_back(o.ref());
    });
    Apply();
}

void UprightFit::Update() {
    if (Screen::width != width_ || Screen::height != height_) Apply();
}

void UprightFit::Apply() {
    width_ = Screen::width;
    height_ = Screen::height;
    for (const View& v : views_)
        if (Object* o = v.object.get(); o && o->camera)
            o->camera->orthographicSize = UprightOrthoSize(v.landscapeSize, width_, height_, contentWidth);
    for (const ObjectRef& c : canvases_)
        if (Object* o = c.get())
            if (Canvas* canvas = o->Get<Canvas>())
                canvas->ScaleByShorterSide(kCanvasShorterSide, width_, height_);
}

}  // namespace cubi
