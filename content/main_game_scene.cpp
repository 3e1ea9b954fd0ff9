// The play scene "MainGame": the board on "Scripts", the parents of tiles and paths, a camera and a
// light. Until the play controller and the play input exist, two stand-ins here start the chosen level
// and forward taps; the play scene replaces both.
#include <memory>

#include "board/make_cube.h"
#include "content/content.h"
#include "frontend/menu_script.h"
#include "platform/core/camera.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"

namespace cubi {
namespace {

// Stand-in for the play controller: asks the board for the menu's theme and level in its first frame.
class TemporaryBoardStarter : public Behaviour {
  public:
    void Update() override {
        if (sent_) return;
        sent_ = true;
        const int theme = MenuScript::SelThemes;
        const int level = theme >= 0 && theme < MenuScript::kSelLevelCount ? MenuScript::SelLevel[theme] : 0;
        SendMessage(Find("Scripts"), "Start" + std::to_string(theme), level);
    }

  private:
    bool sent_ = false;
};

// Stand-in for the play input: a tap casts a ray through the main camera and names the hit object to
// the board, only once the board is built and while it takes taps.
class TemporaryBoardTap : public Behaviour {
  public:
    void Update() override {
        if (!Input::GetMouseButtonDown(0)) return;
        if (!MakeCube::StartFlag || MakeCube::BusyTime > 0.0f || MakeCube::RepTime > 0.0f) return;
        Camera* camera = MainCamera();
        if (!camera) return;
        RaycastHit hit;
        if (!Physics::Raycast(camera->ScreenPointToRay(Input::mousePosition()), hit, 1000.0f) || !hit.object)
            return;
        SendMessage(Find("Scripts"), "SeledObject", hit.object->name());
    }
};

}  // namespace

void RegisterMainGameScene() {
    World::Current().RegisterScene("MainGame", [](World& w) {
        Object* camera = w.Create("Main Camera");
        camera->tag = "MainCamera";
        camera->AddCamera().fieldOfView = 45.0f;
        camera->SetPosition({0.0f, 6.0f, -14.0f});
        camera->LookAt({0.0f, 0.0f, 0.0f});

        Object* light = w.Create("Directional Light");
        light->light = std::make_unique<Light>();

        // The board expects both parents at the origin, unrotated and unscaled.
        w.Create("MjMastObj");
        w.Create("PathMastObj");

        Object* scripts = w.Create("Scripts");
        scripts->Add<MakeCube>();

        Object* standIns = w.Create("TemporaryPlay");
        standIns->Add<TemporaryBoardStarter>();
        standIns->Add<TemporaryBoardTap>();
    });
}

}  // namespace cubi
