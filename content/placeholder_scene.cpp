// A minimal scene for builds and runs that have no game scenes: a camera and one turning cube.
#include "content/content.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/services/time.h"

namespace cubi {
namespace {
class Spinner : public Behaviour {
  public:
    void Update() override { gameObject().Rotate({0, 40.0f * Time::deltaTime, 0}); }
};
}  // namespace

void RegisterPlaceholderScene() {
    World::Current().RegisterScene("Placeholder", [](World& w) {
        Object* cam = w.Create("Main Camera");
        cam->tag = "MainCamera";
        cam->AddCamera();
        cam->SetPosition({0, 1.5f, -5});
        cam->LookAt({0, 0, 0});
        Object* light = w.Create("Light");
        light->light = std::make_unique<Light>();
        Object* cube = w.Create("Cube");
        cube->AddRenderer().texture = "MjCubeBox_cc";
        cube->AddCollider();
        cube->Add<Spinner>();
    });
}

}  // namespace cubi
