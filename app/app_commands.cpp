// Scenario commands for what surrounds the scenes: the application state a window or phone reports,
// and tapping a 3D object by name the way a player would reach it.
#include <fmt/format.h>

#include <algorithm>
#include <vector>

#include "app/scenario.h"
#include "platform/core/camera.h"
#include "platform/core/object.h"
#include "platform/core/screen.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"
#include "platform/services/ads.h"
#include "platform/services/attention.h"

namespace cubi {
namespace {

// Cameras that draw the object, the one drawn last (on top) first.
std::vector<Camera*> CamerasShowing(const Object& target) {
    std::vector<Camera*> cams;
    World::Current().ForEach([&](Object& o) {
        if (o.camera && o.camera->enabled && o.activeInHierarchy() &&
            (o.camera->cullingMask & (1u << target.layer)) != 0)
            cams.push_back(o.camera.get());
    });
    std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth > b->depth; });
    return cams;
}

// A screen point where a ray from cam reaches the collider of target first; false with the reason.
bool TapPointOn(Object& target, Camera& cam, Vector2& point, std::string& why) {
    const Collider& col = *target.collider;
    // The centre first, then points nearer the edges, for an object partly hidden behind another.
    const Vector3 offsets[] = {{0, 0, 0}, {-0.3f, 0, 0}, {0.3f, 0, 0}, {0, -0.3f, 0}, {0, 0.3f, 0}};
    const Rect view = cam.pixelRect();
    for (const Vector3& o : offsets) {
        const Vector3 local = col.center + Vector3{o.x * col.size.x, o.y * col.size.y, o.z * col.size.z};
        const Vector3 s = cam.WorldToScreenPoint(target.TransformPoint(local));
        if (s.z <= 0) {
            why = target.name() + " is behind the camera";
            continue;
        }
        const Vector2 p{s.x, s.y};
        if (!view.Contains(p) || p.x < 0 || p.y < 0 || p.x >= static_cast<float>(Screen::width) ||
            p.y >= static_cast<float>(Screen::height)) {
            why = fmt::format("{} is off screen at ({:.0f}, {:.0f})", target.name(), p.x, p.y);
            continue;
        }
        RaycastHit hit;
        if (Physics::Raycast(cam.ScreenPointToRay(p), hit, 1e30f, cam.cullingMask) && hit.object == &target) {
            point = p;
            return true;
        }
        why = hit.object ? target.name() + " is hidden behind " + hit.object->name()
                         : "no ray from the camera reaches " + target.name();
    }
    return false;
}

}  // namespace

void RegisterAppScenarioCommands() {
    RegisterScenarioCommand(
        "app", 1, 1, [](ScenarioHost& h, const std::vector<std::string>& a, std::string& m) {
            AdsService* ads = CurrentAdsService();
            if (a[0] == "unfocus" || a[0] == "focus") {
                // A window losing or regaining the focus: no background for the ads.
                if (a[0] == "focus")
                    Attention::NoteReturned();
                else
                    Attention::NoteLeft();
                h.RunFrames(1);
                return kScenarioOk;
            }
            if (a[0] != "background" && a[0] != "foreground")
                return ScenarioScriptError(
                    m, "app takes background, foreground, unfocus or focus, not '" + a[0] + "'");
            if (!ads) return ScenarioScriptError(m, "this run has no ads service to tell");
            if (a[0] == "foreground") {
                Attention::NoteReturned();
                ads->OnForeground();
            } else {
                Attention::NoteLeft();
                ads->OnBackground();
            }
            // The notification arrives between frames, as a window's or phone's would.
            h.RunFrames(1);
            return kScenarioOk;
        });
    RegisterScenarioCommand(
        "press", 1, 1, [](ScenarioHost& h, const std::vector<std::string>& a, std::string& m) {
            Object* target = nullptr;
            World::Current().ForEach([&](Object& o) {
                if (!target && o.activeInHierarchy() && o.name() == a[0] && o.collider && o.collider->enabled)
                    target = &o;
            });
            if (!target)
                return ScenarioScriptError(m, "no active object named '" + a[0] + "' with a collider");
            std::vector<Camera*> cams = CamerasShowing(*target);
            if (cams.empty()) return ScenarioFailure(m, "no camera draws " + a[0]);
            for (Camera* cam : cams) {
                Vector2 p;
                if (TapPointOn(*target, *cam, p, m)) {
                    h.Tap(p);
                    return kScenarioOk;
                }
            }
            return kScenarioFailed;
        });
}

}  // namespace cubi
