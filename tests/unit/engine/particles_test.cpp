// Particle systems: a burst lives its lifetime and dies; a looping stream keeps emitting until stopped.
#include <gtest/gtest.h>

#include "platform/core/world.h"

using namespace cubi;

TEST(Particles, BurstDiesAfterItsLifetimeAndLoopsEmitUntilStopped) {
    World world;
    Object* fx = world.Create("fx");
    fx->particles = std::make_unique<ParticleSystem>();
    ParticleSystem& ps = *fx->particles;
    ps.burstCount = 12;
    ps.startLifetime = 0.5f;
    ps.duration = 0.2f;
    ps.Play();
    world.RunFrame(0.05f);
    EXPECT_EQ(ps.particles.size(), 12u);
    for (int i = 0; i < 12; ++i) world.RunFrame(0.05f);  // 0.65 s: past every particle's life
    EXPECT_TRUE(ps.particles.empty());
    EXPECT_FALSE(ps.IsAlive());

    ps.loop = true;
    ps.burstCount = 0;
    ps.emissionRate = 100;
    ps.Play();
    for (int i = 0; i < 20; ++i) world.RunFrame(0.05f);
    EXPECT_TRUE(ps.isPlaying);
    EXPECT_GT(ps.particles.size(), 20u);
    ps.Stop();
    for (int i = 0; i < 20; ++i) world.RunFrame(0.05f);
    EXPECT_TRUE(ps.particles.empty());
}
