// CPU per frame while a level is played: the 240-tile level (new theme 10, index 65) played to its final
// dialog through the real input path, every frame timed. The driver that picks pairs and aims taps runs
// between frames and is not timed. Reported per level: mean and worst frame (wall clock and the thread's
// CPU clock), and game seconds per wall second of the whole run, driver included.
//
//   bench_play_frame                      the world frame alone (the null renderer draws nothing)
//   bench_play_frame --benchmark_filter=FrameData   plus the GL backend's CPU side: building the frame's
//                                                   draw lists (no GL calls, so no rasterisation)
//   bench_play_frame --benchmark_filter=Gl          drawn by the GLES backend into an offscreen 1280x720
//                                                   framebuffer; the CPU clock is this thread's, so the
//                                                   driver's work here counts and a software
//                                                   rasteriser's worker threads do not
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "bench/board_bench_support.h"
#include "board/board_probe.h"
#include "board/make_cube.h"
#include "board/path_follower.h"
#include "content/content.h"
#include "content/game_statics.h"
#include "content/main_game_play.h"
#include "frontend/menu_script.h"
#include "frontend/state/special_effects_state.h"
#include "platform/core/camera.h"
#include "platform/core/object.h"
#include "platform/core/screen.h"
#include "platform/core/statics.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/render/atlas.h"
#include "platform/render/frame.h"
#include "platform/render/render_backend.h"
#include "platform/render/text.h"
#ifdef CUBI_HAVE_BACKENDS
#include <GLES3/gl3.h>

#include "platform/backends/headless/offscreen_context.h"
#endif
#include "platform/services/log.h"
#include "platform/services/prefs.h"
#include "platform/services/random.h"
#include "platform/services/time.h"
#include "platform/ui/gui.h"
#include "platform/ui/ui_events.h"
#include "play/free_look_cam.h"
#include "play/play_script.h"
#include "play/play_statics.h"

using namespace cubi;

namespace {

constexpr float kDt = 1.0f / 60.0f;

double ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

struct FrameStats {
    long frames = 0;
    double wallTotal = 0, wallWorst = 0, cpuTotal = 0, cpuWorst = 0;
    double saveFrameWall = 0, saveFrameCpu = 0;  // worst frame that handed a save to the prefs writer
};

class Level {
  public:
    // prefsFile empty: a memory-only store; else the records go to that file, as in play.
    explicit Level(std::function<void()> afterFrame, const std::string& prefsFile = "")
        : afterFrame_(std::move(afterFrame)) {
        static bool registered = false;
        if (!registered) {
            RegisterGameStatics();
            RegisterPlayStatics();
            RegisterBoardResources();
            registered = true;
        }
        Log::SetSink([](const char*, const std::string&) {});
        Statics::ResetAll();
        cubi::SpecialEffectsScript::Instance.Reset();  // a handle into the last run's world
        if (prefsFile.empty())
            Prefs::UseMemoryOnly();
        else
            Prefs::Open(prefsFile);
        Random::Seed(1);
        Time::Reset();
        Input::Reset();
        Screen::width = 1280;
        Screen::height = 720;
        UIEvents::Install(world_);
        world_.AddFrameHook(World::Phase::Gui, [] { GUI::BeginPass(); });
        world_.RegisterScene("MainGame", [](World& w) {
            w.Create("MjMastObj");
            w.Create("PathMastObj");
            w.Create("Scripts")->Add<MakeCube>();
            AddMainGamePlayContent(w);
        });
        MenuScript::SelNewVer = true;
        MenuScript::SelThemes = 10;
        MenuScript::SelLevel[10] = 65;
        world_.LoadSceneNow("MainGame");
    }
    ~Level() {
        world_.ClearAll();
        Log::SetSink(nullptr);
    }

    void Frame() {
        Input::BeginFrame();
        const auto w0 = std::chrono::steady_clock::now();
        const double c0 = ThreadCpuMs();
        const std::uint64_t saves = Prefs::Stats().requested;
        world_.RunFrame(kDt);
        if (afterFrame_) afterFrame_();
        const double cpu = ThreadCpuMs() - c0;
        const double wall =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - w0).count();
        if (Prefs::Stats().requested != saves) {  // the frame that saved: the clearing frame's record
            stats.saveFrameWall = std::max(stats.saveFrameWall, wall);
            stats.saveFrameCpu = std::max(stats.saveFrameCpu, cpu);
        }
        ++stats.frames;
        stats.wallTotal += wall;
        stats.wallWorst = std::max(stats.wallWorst, wall);
        stats.cpuTotal += cpu;
        stats.cpuWorst = std::max(stats.cpuWorst, cpu);
    }
    template <class Pred>
    bool Until(Pred done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    void Tap(Vector2 p) {
        Input::FeedPointerPosition(p);
        Input::FeedPointerButton(0, true);
        Frame();
        Input::FeedPointerButton(0, false);
        Frame();
    }

    // Plays every pair as a player would: waits until the play input takes a press, taps a visible
    // free pair, and turns the view when none shows. False if the level could not be finished.
    bool PlayAll() {
        if (!Until([] { return MakeCube::StartFlag; }, 20)) return false;
        for (;;) {
            if (!Until([this] { return Ready(); }, 30)) return false;
            MakeCube* b = Board();
            std::vector<ProbeTile> tiles = ProbeTilesOf(*b);
            if (tiles.empty()) break;
            auto pairs = ProbeFreePairs(tiles);
            if (pairs.empty()) {
                if (!Until([this] { return Ready() && !ProbeFreePairs(ProbeTilesOf(*Board())).empty(); }, 6))
                    return false;
                continue;
            }
            std::optional<Vector2> pa, pb;
            ProbeTile a, bt;
            auto find = [&] {
                for (auto [i, j] : pairs) {
                    a = tiles[static_cast<std::size_t>(i)];
                    bt = tiles[static_cast<std::size_t>(j)];
                    pa = ProbeTapPoint(*MainCamera(), *TileAt(*b, a));
                    pb = ProbeTapPoint(*MainCamera(), *TileAt(*b, bt));
                    if (pa && pb) return true;
                }
                return false;
            };
            bool seen = find();
            FreeLookCam* rig = Find("Cameras/FreeLookCameraRig")->Get<FreeLookCam>();
            for (float tilt : {75.f, 50.f, 25.f, 0.f, -30.f})
                for (float yaw : {0.f, 45.f, 90.f, 135.f, 180.f, 225.f, 270.f, 315.f}) {
                    if (seen) break;
                    rig->SnapTo(yaw, tilt);
                    Frame();
                    seen = find();
                }
            if (!seen) return false;
            Tap(*pa);
            if (!Until([this] { return Ready(); }, 5)) return false;
            b = Board();
            if (auto again = ProbeTapPoint(*MainCamera(), *TileAt(*b, bt))) pb = again;
            Tap(*pb);
        }
        // The dialog waits for the record to reach the disk; that wait is the writer's, between frames.
        return Until(
            [] {
                if (Prefs::Saving()) Prefs::Flush();
                return Find("MenuPanel/Canvas/FinalPanel") != nullptr;
            },
            5);
    }

    FrameStats stats;
    World& world() { return world_; }

  private:
    static MakeCube* Board() { return Find("Scripts")->Get<MakeCube>(); }
    static Object* TileAt(MakeCube& b, const ProbeTile& t) {
        return b.Tile(b.childCubeObjIdx[static_cast<std::size_t>(BoardCell(t.x, t.y, t.z))]);
    }
    static bool Ready() {
        Object* o = Find("PlayScript");
        auto* play = o ? o->Get<play::PlayScript>() : nullptr;
        MakeCube* b = Board();
        if (!play || !b || !play->TakesPress() || !MakeCube::StartFlag) return false;
        if (b->MaskCanbeSelectTime > 0 || b->MoveTime > 0) return false;
        for (int n = 1; n <= MakeCube::CardDefAmount && n < kBoardPaths; ++n)
            if (PathFollower* f = b->PathScript(n); f && f->StartFlag != 0) return false;
        return true;
    }

    World world_;
    std::function<void()> afterFrame_;
};

void Report(benchmark::State& state, const FrameStats& s, double gameSeconds, double wallSeconds) {
    state.counters["frames"] = static_cast<double>(s.frames);
    state.counters["mean_frame_ms"] = s.wallTotal / static_cast<double>(s.frames);
    state.counters["worst_frame_ms"] = s.wallWorst;
    state.counters["mean_frame_cpu_ms"] = s.cpuTotal / static_cast<double>(s.frames);
    state.counters["worst_frame_cpu_ms"] = s.cpuWorst;
    state.counters["game_s_per_wall_s"] = gameSeconds / wallSeconds;
}

void BM_PlayLevel240(benchmark::State& state) {
    for (auto _ : state) {
        const auto w0 = std::chrono::steady_clock::now();
        Level level(nullptr);
        if (!level.PlayAll()) state.SkipWithError("the level was not finished");
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
        Report(state, level.stats, Time::time, wall);
    }
}
BENCHMARK(BM_PlayLevel240)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same with the records saved to a real file: the clearing frame hands its record to the prefs
// writer and must not wait for the disk.
void BM_PlayLevel240FileBackedPrefs(benchmark::State& state) {
    const auto dir = std::filesystem::path(CUBI_BINARY_DIR) / "bench-scratch" /
                     ("play-prefs-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (auto _ : state) {
        std::filesystem::remove(dir / "prefs.json");
        const auto w0 = std::chrono::steady_clock::now();
        Level level(nullptr, (dir / "prefs.json").string());
        if (!level.PlayAll()) state.SkipWithError("the level was not finished");
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
        Report(state, level.stats, Time::time, wall);
        state.counters["clearing_frame_ms"] = level.stats.saveFrameWall;
        state.counters["clearing_frame_cpu_ms"] = level.stats.saveFrameCpu;
        if (!Prefs::Flush()) state.SkipWithError("the record was not saved");
        Prefs::UseMemoryOnly();
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PlayLevel240FileBackedPrefs)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PlayLevel240WithFrameData(benchmark::State& state) {
    render::Atlas atlas;
    render::GlyphCache glyphs;
    if (!bench::LoadFrameArt(state, atlas, glyphs)) return;
    for (auto _ : state) {
        const auto w0 = std::chrono::steady_clock::now();
        render::FrameBuilder builder(atlas, &glyphs);
        render::FrameData data;
        World* world = nullptr;
        Level level([&] { builder.Build(*world, GUI::Commands(), {}, data); });
        world = &level.world();
        if (!level.PlayAll()) state.SkipWithError("the level was not finished");
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
        Report(state, level.stats, Time::time, wall);
    }
}
BENCHMARK(BM_PlayLevel240WithFrameData)->Unit(benchmark::kMillisecond)->Iterations(3);

#ifdef CUBI_HAVE_BACKENDS
void BM_PlayLevel240Gl(benchmark::State& state) {
    std::string error;
    auto context = OffscreenContext::Create(1280, 720, error);
    std::unique_ptr<RenderBackend> backend;
    if (context) backend = CreateGles3RenderBackend(DefaultArtDir(), error);
    if (!backend) {
        state.SkipWithError(("no GL: " + error).c_str());
        return;
    }
    for (auto _ : state) {
        const auto w0 = std::chrono::steady_clock::now();
        World* world = nullptr;
        Level level([&] {
            backend->Render(*world);
            glFinish();  // one frame's rasterisation per frame, not queued behind the next
        });
        world = &level.world();
        if (!level.PlayAll()) state.SkipWithError("the level was not finished");
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
        Report(state, level.stats, Time::time, wall);
        state.counters["draw_calls"] = backend->drawCalls();
    }
}
BENCHMARK(BM_PlayLevel240Gl)->Unit(benchmark::kMillisecond)->Iterations(1);
#endif

}  // namespace

BENCHMARK_MAIN();
