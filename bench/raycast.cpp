// A tap's ray cast through a board-sized set of 500 box colliders.
#include <benchmark/benchmark.h>

#include "platform/core/world.h"
#include "platform/physics/physics.h"

using namespace cubi;

// Builds the boxes once, outside the timed loop, so each iteration measures a single raycast
// against the same unchanged world.
static void BM_RaycastThrough500Boxes(benchmark::State& state) {
    World world;
    Object* parent = world.Create("MjMastObj");
    for (int i = 0; i < 500; ++i) {
        // A 10 x 10 x 5 grid, 0.8 apart: i = 237 lands at (1.6, 1.6, -1.6).
        Object* o = world.Create("MJ:" + std::to_string(i), parent);
        o->SetLocalPosition({0.8f * static_cast<float>(i % 10 - 5), 0.8f * static_cast<float>(i / 100),
                             0.8f * static_cast<float>((i / 10) % 10 - 5)});
        o->SetLocalEulerAngles({270, 0, 0});
        o->SetLocalScale({0.76f, 0.76f, 0.76f});
        o->AddCollider();
    }
    // Falls 0.3 per unit of z: height 5.2 above the front row (z = -4), 3.04 at the back row (z =
    // 3.2), where the top layer's centres are at 3.2.
    Ray ray{{0.1f, 10, -20}, Vector3{0, -0.3f, 1}.Normalized()};
    RaycastHit hit;
    for (auto _ : state) benchmark::DoNotOptimize(Physics::Raycast(ray, hit, 200));
}
BENCHMARK(BM_RaycastThrough500Boxes)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
