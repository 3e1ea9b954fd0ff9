// Particle simulation: a burst at play, optional steady emission, straight flight with gravity.
#include "platform/core/components.h"

namespace cubi {

void ParticleSystem::Play() {
    isPlaying = true;
    time = 0;
    emitDebt = static_cast<float>(burstCount);
}

void ParticleSystem::Stop() {
    isPlaying = false;
}

void ParticleSystem::Clear() {
    particles.clear();
    emitDebt = 0;
}

void ParticleSystem::Simulate(float dt, Vector3 origin) {
    if (isPlaying) {
        time += dt;
        emitDebt += emissionRate * dt;
        if (time >= duration) {
            if (loop) {
                time = 0;
                emitDebt += static_cast<float>(burstCount);
            } else {
                isPlaying = false;
            }
        }
    }
    while (emitDebt >= 1.0f) {
        emitDebt -= 1.0f;
        // Directions spread over the sphere; particle randomness stays off the game's random source
        // so effects never change a board's deal.
        static unsigned seed = 12345u;
        auto next = [] {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / 16777216.0f;
        };
        Vector3 dir{next() * 2 - 1, next() * 2 - 1, next() * 2 - 1};
        dir = dir.Normalized();
        if (dir.SqrMagnitude() == 0) dir = Vector3::Up();
        Particle p;
        p.position = origin;
        p.velocity = dir * (startSpeed * (0.6f + 0.4f * next()));
        p.lifetime = startLifetime * (0.7f + 0.3f * next());
        p.size = startSize;
        particles.push_back(p);
    }
    std::size_t w = 0;
    for (std::size_t i = 0; i < particles.size(); ++i) {
        Particle p = particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
        particles[w++] = p;
    }
    particles.resize(w);
}

}  // namespace cubi
