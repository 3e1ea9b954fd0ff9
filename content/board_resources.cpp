// The resources the board instantiates: a tile template per face in both styles, the dark twin, the
// selection and hint markers, the match effect and the arrival path. The renderer draws each tile's
// face by its texture name.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/content.h"
#include "platform/core/object.h"
#include "platform/core/path_component.h"
#include "platform/core/resources.h"
#include "platform/core/world.h"
#include "platform/services/time.h"

namespace cubi {
namespace {

constexpr float kTileSize = 0.76f;   // cells are 0.8 apart, so neighbours show a thin gap
constexpr float kDarkSize = 0.765f;  // just over the tile, so the darkening wins the depth test
constexpr float kMarkerSize = 0.8f;

std::string PictureName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void RegisterTile(const std::string& path) {
    const std::string texture = PictureName(path);
    Resources::Register(path, [texture](World& w) {
        Object* o = w.Create(texture);
        o->SetLocalScale(Vector3::One() * kTileSize);
        Renderer& r = o->AddRenderer();
        r.mesh = "cube";
        r.texture = texture;
        // Unit box in local units: the tap ray hits exactly what is drawn.
        o->AddCollider().size = Vector3::One();
        return o;
    });
}

// A transparent cube around a tile; no collider, so taps go through to the tile.
// The hint's glow breathes, so the eye finds it among the tiles, and also shows faintly through tiles in
// front of it, so a hinted pair on a lower layer still tells the player where to turn.
class HintPulse : public Behaviour {
  public:
    void Update() override {
        age_ += Time::deltaTime;
        if (Renderer* r = gameObject().renderer.get())
            r->color.a = 0.7f + 0.3f * std::cos(age_ * 2 * kPi * 1.2f);
    }

  private:
    float age_ = 0.0f;
};

enum class Shell { Plain, Hint };

void RegisterShell(const std::string& path, const std::string& texture, float size,
                   Shell kind = Shell::Plain) {
    Resources::Register(path, [texture, size, kind](World& w) {
        Object* o = w.Create(texture);
        o->SetLocalScale(Vector3::One() * size);
        Renderer& r = o->AddRenderer();
        r.mesh = "cube";
        r.texture = texture;
        r.transparent = true;
        if (kind == Shell::Hint) {
            r.seeThrough = true;
            o->Add<HintPulse>();
        }
        return o;
    });
}

// Grows and fades the flat ring of the match effect; the sparks end by themselves.
class ShockwaveRing : public Behaviour {
  public:
    void Update() override {
        age_ += Time::deltaTime;
        Object& o = gameObject();
        if (!o.renderer || !o.renderer->enabled) return;
        const float t = age_ / kLife;
        if (t >= 1.0f) {
            o.renderer->enabled = false;
            return;
        }
        o.SetLocalScale(Vector3::One() * (0.4f + 1.8f * t));
        o.renderer->color.a = 1.0f - t;
    }

  private:
    static constexpr float kLife = 0.5f;
    float age_ = 0.0f;
};

void RegisterShockwave() {
    Resources::Register("Playing/MyShockwave", [](World& w) {
        Object* o = w.Create("MyShockwave");
        o->particles = std::make_unique<ParticleSystem>();
        ParticleSystem& p = *o->particles;
        p.duration = 0.6f;
        p.startLifetime = 0.6f;
        p.startSpeed = 2.5f;
        p.startSize = 0.18f;
        p.burstCount = 24;
        p.emissionRate = 0.0f;
        p.startColor = {1.0f, 0.92f, 0.6f, 1.0f};
        p.endColor = {1.0f, 0.6f, 0.2f, 0.0f};
        p.Play();
        Renderer& r = o->AddRenderer();
        r.mesh = "quad";
        r.texture = "Shockwave";
        r.transparent = true;
        r.billboard = true;
        r.unlit = true;
        o->SetLocalScale(Vector3::One() * 0.4f);
        o->Add<ShockwaveRing>();
        return o;
    });
}

// The arrival path, in the local space of its instance, which the board puts on the tile's home: a
// sweep that starts high up and towards the viewer, swings in from the side and ends at the origin, so
// the tile lands where it belongs without a jump. About 4.4 units: just under a second at the flight
// speed, so the last tile lands as the board opens for play.
void RegisterArrivalPath() {
    Resources::Register("Paths/PathTest", [](World& w) {
        Object* o = w.Create("PathTest");
        auto* pc = o->Add<PathComponent>();
        pc->path.SetPoints(
            {{-1.4f, 3.0f, -2.2f}, {-0.9f, 1.7f, -1.8f}, {-0.2f, 0.7f, -0.9f}, {0.0f, 0.0f, 0.0f}}, true);
        return o;
    });
}

}  // namespace

void RegisterBoardResources() {
    const char* const mahjong[] = {"w1", "w2", "w3", "w4", "w5", "w6", "w7", "w8", "w9", "c1", "c2", "c3",
                                   "c4", "c5", "c6", "c7", "c8", "c9", "t1", "t2", "t3", "t4", "t5", "t6",
                                   "t7", "t8", "t9", "ee", "ss", "ww", "nn", "cc", "ff", "bb"};
    for (const char* m : mahjong) RegisterTile(std::string("MjCube/MjCubeBox_") + m);
    // The fruit pictures 13, 25, 27 and 39 are not part of the set.
    for (int f = 1; f <= 40; ++f) {
        if (f == 13 || f == 25 || f == 27 || f == 39) continue;
        std::string name = f < 10 ? "FrCube/FrCubeBox_0" : "FrCube/FrCubeBox_";
        RegisterTile(name.append(std::to_string(f)));
    }
    RegisterShell("MjCube/CubeDark", "CubeDark", kDarkSize);
    RegisterShell("MjCube/MjCubeBox__hint", "MaskSelect", kMarkerSize);
    RegisterShell("MjCube/MjCubeBox__mask", "MaskHint", kMarkerSize, Shell::Hint);
    RegisterShockwave();
    RegisterArrivalPath();
}

}  // namespace cubi
