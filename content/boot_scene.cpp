// The first scene "Boot": a camera clearing to the start scene's sky colour and the controller that
// moves on to "Start". Nothing here needs art or fonts, so the first picture costs one clear; the start
// screen's title page decodes meanwhile.
#include "content/content.h"
#include "frontend/start_att_script.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/render/render_backend.h"

namespace cubi {

void RegisterBootScene() {
    World::Current().RegisterScene("Boot", [](World& w) {
        Object* cam = w.Create("Main Camera");
        cam->tag = "MainCamera";
        Camera& c = cam->AddCamera();
        c.clearFlags = Camera::Clear::SolidColor;
        c.backgroundColor = {0.12f, 0.22f, 0.29f, 1};
        w.Create("StartAttScript")->Add<StartAttScript>();
        PrepareArt({"Title"});
    });
}

}  // namespace cubi
