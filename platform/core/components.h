// Plain-data components the renderer and physics read: mesh renderer, 3D text, collider, light and
// particle system. Behaviour-free, so they cost nothing per frame unless someone draws or queries them.
#pragma once

#include <string>
#include <vector>

#include "platform/math/vector.h"

namespace cubi {

struct Renderer {
    bool enabled = true;
    std::string mesh = "cube";  // "cube", "quad", "sphere", "ring" or a registered mesh name
    std::string texture;        // picture name in an atlas; empty means plain colour
    Color color{1, 1, 1, 1};
    bool transparent = false;
    bool unlit = false;
    bool billboard = false;  // quads that always face the camera
    // Transparent meshes only: also drawn faintly over whatever hides them (and only there), so a
    // marker on a buried tile still shows where to look.
    bool seeThrough = false;
    int sortingLayer = 0;
    int sortingOrder = 0;
};

// Text drawn in the world, e.g. a floating score.
struct TextMesh {
    std::string text;
    float characterSize = 0.1f;
    int fontSize = 48;
    Color color{1, 1, 1, 1};
    bool cjk = false;
};

struct Collider {
    enum class Shape { Box, Sphere };
    Shape shape = Shape::Box;
    Vector3 center{0, 0, 0};
    Vector3 size{1, 1, 1};  // box, in local units
    float radius = 0.5f;    // sphere, in local units (scaled by the largest scale component)
    bool isTrigger = false;
    bool enabled = true;
};

struct Light {
    Vector3 direction{0.3f, -1.0f, 0.5f};  // world direction the light travels
    Color color{1, 1, 1, 1};
    float intensity = 1.0f;
    Color ambient{0.35f, 0.37f, 0.42f, 1};
};

struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 0.1f;
};

// CPU-simulated billboard particles: a burst or a steady stream, colour and size over life.
struct ParticleSystem {
    float duration = 1.0f;
    bool loop = false;
    bool playOnAwake = true;
    float startLifetime = 1.0f;
    float startSpeed = 2.0f;
    float startSize = 0.15f;
    float endSizeFactor = 0.2f;
    float emissionRate = 0.0f;  // particles per second while playing
    int burstCount = 20;        // emitted at once when play starts
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};
    std::string texture = "Sparkle";
    float gravity = 0.0f;

    bool isPlaying = false;
    float time = 0;
    float emitDebt = 0;
    std::vector<Particle> particles;

    void Play();
    void Stop();  // stops emitting; live particles finish their lives
    void Clear();
    bool IsAlive() const { return isPlaying || !particles.empty(); }
    // Advances the simulation; new particles start at origin.
    void Simulate(float dt, Vector3 origin);
};

}  // namespace cubi
