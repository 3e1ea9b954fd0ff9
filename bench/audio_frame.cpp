// What sound costs the main thread: a frame's audio update with the music looping, a frame that also
// starts an effect, a frame of a music fade, and the start-up share of opening and loading (the rest
// runs on the loading thread). The mixer runs OpenAL's null output on its own thread, as headless
// runs do; a real device mixes on its own thread the same way.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>

#include "frontend/game_sounds.h"
#include "platform/audio/audio.h"
#include "platform/services/log.h"

using namespace cubi;

namespace {

constexpr float kDt = 1.0f / 60.0f;

long ResidentKb() {
    std::ifstream in("/proc/self/status");
    std::string key;
    while (in >> key) {
        long kb = 0;
        if (key == "VmRSS:" && in >> kb) return kb;
        in.ignore(1 << 16, '\n');
    }
    return 0;
}

void StartLoaded() {
    Log::SetConsoleEnabled(false);
    Audio::Start(AudioOutput::Headless, DefaultSoundDir(), GameSoundNames());
    Audio::WaitUntilLoaded();
    Audio::PlayMusic(kMusicLoop);
    Audio::Update(kDt);
}

}  // namespace

// Memory: decoded samples handed to the mixer, and the process's resident growth with the mixer open.
// Registered first, so it measures a process that has not opened a mixer before.
static void BM_AudioMemory(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    const long before = ResidentKb();
    StartLoaded();
    const long after = ResidentKb();
    for (auto _ : state) benchmark::DoNotOptimize(Audio::SampleBytes());
    state.counters["sample_MB"] = static_cast<double>(Audio::SampleBytes()) / (1024.0 * 1024.0);
    state.counters["resident_growth_MB"] = static_cast<double>(after - before) / 1024.0;
    Audio::Shutdown();
}
BENCHMARK(BM_AudioMemory)->Iterations(1);

static void BM_AudioFrameIdle(benchmark::State& state) {
    StartLoaded();
    long long frame = 0;
    for (auto _ : state) {
        Audio::SetFrame(++frame);
        Audio::Update(kDt);
    }
    Audio::Shutdown();
}
BENCHMARK(BM_AudioFrameIdle)->Unit(benchmark::kMicrosecond);

static void BM_AudioFrameWithEffect(benchmark::State& state) {
    StartLoaded();
    long long frame = 0;
    const char* effects[] = {"select", "match", "sparkle", "tap"};
    for (auto _ : state) {
        Audio::SetFrame(++frame);
        Audio::PlayEffect(effects[frame % 4]);
        Audio::Update(kDt);
    }
    Audio::Shutdown();
}
BENCHMARK(BM_AudioFrameWithEffect)->Unit(benchmark::kMicrosecond);

static void BM_AudioFrameFadingMusic(benchmark::State& state) {
    StartLoaded();
    long long frame = 0;
    for (auto _ : state) {
        Audio::SetFrame(++frame);
        // A fade never finishes: 0 and 1 alternate every 100 frames, each over far longer.
        if (frame % 100 == 0) Audio::FadeMusic((frame / 100) % 2 ? 0.0f : 1.0f, 60.0f);
        Audio::Update(kDt);
    }
    Audio::Shutdown();
}
BENCHMARK(BM_AudioFrameFadingMusic)->Unit(benchmark::kMicrosecond);

// Start() as the game calls it: the main thread only starts the loading thread.
static void BM_AudioStartMainThread(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    for (auto _ : state) {
        Audio::Start(AudioOutput::Headless, DefaultSoundDir(), GameSoundNames());
        state.PauseTiming();
        Audio::WaitUntilLoaded();
        Audio::Shutdown();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AudioStartMainThread)->Unit(benchmark::kMicrosecond)->Iterations(20);

// The loading thread's whole job, for reference: open the output, decode and hand over every sound.
static void BM_AudioLoadEverything(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    for (auto _ : state) {
        Audio::Start(AudioOutput::Headless, DefaultSoundDir(), GameSoundNames());
        Audio::WaitUntilLoaded();
        state.PauseTiming();
        Audio::Shutdown();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AudioLoadEverything)->Unit(benchmark::kMillisecond)->Iterations(10);

// Loading a piece a frame, as builds without threads do: the frames it takes, the first (opening the
// output) and the slowest of the rest (decoding).
static void BM_AudioLoadPerFrame(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    double opening = 0, slowest = 0;
    int frames = 0;
    for (auto _ : state) {
        Audio::Start(AudioOutput::Headless, DefaultSoundDir(), GameSoundNames(), AudioLoading::PerFrame);
        frames = 0;
        while (!Audio::Loaded()) {
            const auto t0 = std::chrono::steady_clock::now();
            Audio::Update(kDt);
            const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - t0;
            if (frames == 0)
                opening = std::max(opening, spent.count());
            else
                slowest = std::max(slowest, spent.count());
            ++frames;
        }
        state.PauseTiming();
        Audio::Shutdown();
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
    state.counters["opening_ms"] = opening;
    state.counters["slowest_decode_frame_ms"] = slowest;
}
BENCHMARK(BM_AudioLoadPerFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
