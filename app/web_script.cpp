// Scenario commands from the page. Commands run between two display frames, stepping the game
// synchronously at 1/60 s as the headless runner does; the next display frame draws the result.
// In "locate" mode taps are not made but reported ("tap X Y", screen pixels from the bottom-left), so
// the test can make them itself through the browser's touch events.
#include "app/web_script.h"

#include <emscripten.h>
#include <fmt/format.h>

#include <string>

#include "app/game.h"
#include "app/scenario.h"
#include "platform/core/camera.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"

namespace cubi {
namespace {

Game* g_game = nullptr;
std::string g_result;

class PageHost : public SteppedScenarioHost {
  public:
    PageHost(Game& game, bool locate) : game_(game), locate_(locate) {}
    void RunFrames(int n) override {
        if (!locate_) SteppedScenarioHost::RunFrames(n);
    }
    bool RunUntil(const std::function<bool()>& done, float timeout) override {
        return locate_ ? done() : SteppedScenarioHost::RunUntil(done, timeout);
    }
    void Tap(Vector2 p) override {
        if (locate_)
            Print(fmt::format("tap {} {}", p.x, p.y));
        else
            SteppedScenarioHost::Tap(p);
    }
    void Print(const std::string& line) override { output += line + "\n"; }
    bool Screenshot(const std::string&, std::string& error) override {
        error = "the page takes no screenshots of its own";
        return false;
    }
    std::string output;

  private:
    static constexpr float kDt = 1.0f / 60.0f;
    void Step() override { game_.Frame(kDt); }
    bool Stopped() const override { return game_.world().quitRequested(); }
    Game& game_;
    bool locate_;
};

}  // namespace

void InstallWebScriptHooks(Game& game) {
    if (!EM_ASM_INT({ return Module.cubiTest ? 1 : 0; })) return;
    g_game = &game;
    RegisterBoardScenarioCommands();
}

}  // namespace cubi

// Runs scenario text; returns the status (0 held, 1 failed, 2 script error) on the first line, then what
// the commands printed. Null when the page did not ask for test hooks.
extern "C" EMSCRIPTEN_KEEPALIVE const char* cubi_web_script(const char* text, int locate) {
    if (!cubi::g_game) return nullptr;
    cubi::PageHost host(*cubi::g_game, locate != 0);
    const int status = cubi::RunScenarioText(host, text, "page");
    cubi::g_result = std::to_string(status) + "\n" + host.output;
    return cubi::g_result.c_str();
}

// Where an object with a collider shows, "X Y" in screen pixels from the bottom-left, through the
// frontmost camera that draws its layer and has it in view; empty when none does.
extern "C" EMSCRIPTEN_KEEPALIVE const char* cubi_web_locate(const char* name) {
    cubi::g_result.clear();
    cubi::Object* target = cubi::g_game ? cubi::Find(name) : nullptr;
    if (!target || !target->collider) return cubi::g_result.c_str();
    const cubi::Vector3 at = target->position();
    const cubi::Camera* best = nullptr;
    cubi::Vector3 point;
    cubi::World::Current().ForEachUnordered([&](cubi::Object& o) {
        const cubi::Camera* c = o.camera.get();
        if (!c || !o.activeInHierarchy() || !(c->cullingMask & (1u << target->layer))) return;
        const cubi::Vector3 p = c->WorldToScreenPoint(at);
        const cubi::Rect r = c->pixelRect();
        if (p.z <= 0 || !r.Contains({p.x, p.y})) return;
        if (!best || c->depth > best->depth) best = c, point = p;
    });
    if (best) cubi::g_result = fmt::format("{} {}", point.x, point.y);
    return cubi::g_result.c_str();
}

// What a tap at a screen point would hit through the main camera: the object's name, or empty. Lets a
// test pick a point that lands on its tile after the browser rounds it to a whole CSS pixel.
extern "C" EMSCRIPTEN_KEEPALIVE const char* cubi_web_hit(float x, float y) {
    cubi::g_result.clear();
    cubi::Camera* camera = cubi::g_game ? cubi::MainCamera() : nullptr;
    cubi::RaycastHit hit;
    if (camera && cubi::Physics::Raycast(camera->ScreenPointToRay({x, y}), hit) && hit.object)
        cubi::g_result = hit.object->name();
    return cubi::g_result.c_str();
}
