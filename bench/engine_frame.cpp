// One world frame with 1,000 objects each running a small Update.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "platform/core/world.h"
#include "platform/services/time.h"

using namespace cubi;

namespace {
class Drift : public Behaviour {
  public:
    void Update() override {
        // The vector is a local copy, so the move takes effect only through the write-back below;
        // each Update therefore costs one position read and one write.
        Vector3 p = gameObject().localPosition();
        p.x += 0.1f * Time::deltaTime;
        gameObject().SetLocalPosition(p);
    }
};
}  // namespace

static void BM_FrameWith1000Behaviours(benchmark::State& state) {
    World world;
    Object* root = world.Create("root");
    for (int i = 0; i < 1000; ++i) world.Create(fmt::format("o{}", i), root)->Add<Drift>();
    // Kept outside the timed loop so the one-off cost of starting 1,000 behaviours does not count
    // towards the frame time.
    world.RunFrame(1.0f / 60);  // starts them
    for (auto _ : state) world.RunFrame(1.0f / 60);
}
BENCHMARK(BM_FrameWith1000Behaviours)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
