// The game's frames drawn both ways at the device profile's resolution (1080 x 1920): rasterised
// by the software renderer (the headless back end's and a `--render software` window's way, the
// frame dropped instead of uploaded) and on the GPU in a window (SDL's accelerated renderer; on
// Xvfb Mesa's llvmpipe), when a display is there (DISPLAY): skipped with a message otherwise.
// Run it under a display of the full size, e.g.
//   LP_NUM_THREADS=4 xvfb-run -s "-screen 0 1080x1920x24" ./build/bench/bench_render_paths
//
//   busy_level/gpu:0 (software), busy_level/gpu:1/layers:L (GPU; L = 0: every quad drawn one by
//   one each frame, the way it was before layers; 1: a frame's settled start copied from a layer)
//       a developer build opens the busy sample level (most obstacle kinds side by side, two
//       rainbows next to each other); once its board waits, the finger swaps the rainbows (the
//       whole board bursts with its particles and the refill cascades) and the game's own
//       headless player plays on through the hints. 600 frames from the swap are timed one by
//       one. Counters: frames a second at the median frame and at the P99 frame (the slow end),
//       the 99th-percentile frame time in ms, and the process's CPU time per frame (every thread:
//       the row pool's, and llvmpipe's own); on the GPU also the draws a frame sends and the
//       pieces it rasterises and lays over.
//   still_screen/software, still_screen/gpu
//       a frame with nothing new to draw: the start screen standing still (nobody presses its
//       play button), one frame an iteration.
//   software_frame/drawing:D/threads:T/level:L, software_still/drawing:D/threads:T
//       the software path's frame of level L (1, or the busy sample level 200 with every obstacle
//       kind, opened as a developer build does; 600 frames, as above) and of the still start
//       screen, the screen drawn D = 0: every draw straight onto it, large quads over the
//       row pool (the way it was drawn before tiles); 1: recorded and drawn tile by tile, every
//       tile (a full redraw); 2: only the tiles whose draws changed (the default), on T threads
//       (the row pool's). Counters: the frame's milliseconds at the median and P99, the CPU
//       milliseconds per frame and the share of the screen's tiles drawn a frame.

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/HeadlessPlayer.h"
#include "app/StageEntry.h"
#include "platform/device/DeviceProfile.h"
#include "player/GlobalVars.h"
#include "platform/device/Log.h"
#include "platform/device/Screen.h"
#include "platform/render/RasterRowPool.h"
#include "platform/render/Renderer.h"
#include "platform/testing/TestHost.h"
#include "platform/window/DesktopWindow.h"
#include "tests/app/StartSceneWorld.h"
#include "tests/support/BusyLevel.h"

namespace {

// A back end that wants every frame rasterised and drops it (the software path without its
// upload, which present_bench measures).
class RasteriseOnly : public platform::RenderBackend {
public:
    bool wantsScreen() const override { return true; }
    void present(const platform::Image&) override {}
    void pollInput(platform::InputState&) override {}
};

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// `frames` frames stepped one by one, each one's wall time appended to `seconds` and `afterFrame`
// run after it; the process's CPU seconds they took.
template <class AfterFrame>
double timeFrames(platform::TestHost& host, int frames, std::vector<double>& seconds, AfterFrame afterFrame) {
    const double cpuBefore = cpuSeconds();
    for (int i = 0; i < frames; ++i) {
        const auto start = std::chrono::steady_clock::now();
        host.step();
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        afterFrame();
    }
    return cpuSeconds() - cpuBefore;
}

// The back end of a path: the software one, or a GPU window (none: the reason in `why`).
struct Path {
    RasteriseOnly software;
    std::unique_ptr<platform::DesktopWindow> window;
    platform::RenderBackend* backend = nullptr;

    bool open(bool gpu, std::string& why) {
        if (!gpu) {
            backend = &software;
            return true;
        }
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || *display == '\0') {
            why = "no display (DISPLAY is not set): the GPU path needs one, e.g. xvfb-run";
            return false;
        }
        window = platform::DesktopWindow::open({"bench", platform::Screen::width(), platform::Screen::height(), true, false},
                                               &why);
        if (!window) return false;
        if (!window->drawsOnGpu()) {
            why = "no accelerated renderer on the display";
            return false;
        }
        backend = window.get();
        return true;
    }
};

void busy_level(benchmark::State& state) {
    const bool gpu = state.range(0) == 1;
    const bool layers = state.range(1) == 1;
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tovanest-bench-busy-level";
    platform::TestHostOptions options = testsupport::StartSceneOptions();
    options.deviceProfile = testsupport::BusyLevel::DeveloperProfile(dir);
    platform::TestHost host(options);
    tovanest::startPlatformServices(host.runtime());
    testsupport::AnswerEveryRequest();
    tovanest::HeadlessPlayer::Install(host.runtime(), true);
    testsupport::BusyLevel::Open(host.runtime());
    Path path;
    std::string why;
    if (!path.open(gpu, why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    platform::Renderer& renderer = platform::Renderer::install(host.runtime());
    // Up to the busy level's waiting board without a screen (as a headless run goes), then every
    // frame drawn from the rainbows' swap on.
    const bool inLevel = host.pumpUntil(
        [] {
            return tovanest::GlobalVars::CurStageNum == testsupport::BusyLevel::kStage &&
                   testsupport::BusyLevel::WaitingBoard() != nullptr;
        },
        3000, 600.0);
    if (!inLevel) {
        state.SkipWithError("the busy level's board did not come to wait for a move");
        return;
    }
    if (!host.pumpUntil([] { return testsupport::BusyLevel::SwapRainbows(); }, 60, 60.0)) {
        state.SkipWithError("the busy level shows no two rainbows side by side to swap");
        return;
    }
    renderer.setBackend(path.backend);
    constexpr int kFrames = 600;
    std::vector<double> seconds;
    seconds.reserve(kFrames);
    double cpu = 0.0;
    int64_t batches = 0, cpuPieces = 0;
    double fill = 0.0;
    int64_t hidden = 0;
    const int64_t uploadsBefore = path.window && path.window->gpuDevice() ? path.window->gpuDevice()->uploads() : 0;
    if (path.window && path.window->gpuBatcher()) path.window->gpuBatcher()->setLayers(layers);
    for (auto _ : state) {
        seconds.clear();
        cpu += timeFrames(host, kFrames, seconds, [&] {
            if (const platform::GpuBatcher* batcher = path.window ? path.window->gpuBatcher() : nullptr) {
                batches += batcher->stats().batches;
                cpuPieces += batcher->stats().cpuPieces;
                hidden += batcher->stats().hidden + batcher->stats().culled;
                fill += batcher->stats().pixels / (static_cast<double>(batcher->width()) * batcher->height());
            }
        });
    }
    if (gpu) {
        // What the GPU was sent: its draws, and the pieces rasterised and laid over.
        state.counters["batches_per_frame"] = static_cast<double>(batches) / kFrames;
        state.counters["cpu_pieces_per_frame"] = static_cast<double>(cpuPieces) / kFrames;
        state.counters["screens_filled_per_frame"] = fill / kFrames;
        state.counters["quads_left_out_per_frame"] = static_cast<double>(hidden) / kFrames;
        const int64_t uploads = path.window->gpuDevice() ? path.window->gpuDevice()->uploads() - uploadsBefore : 0;
        state.counters["uploads_per_frame"] = static_cast<double>(uploads) / kFrames;
    }
    std::sort(seconds.begin(), seconds.end());
    const double median = seconds[seconds.size() / 2];
    const double p99 = seconds[std::min(seconds.size() - 1, seconds.size() * 99 / 100)];
    state.counters["fps_median"] = 1.0 / median;
    state.counters["fps_p99"] = 1.0 / p99;
    state.counters["ms_p99"] = p99 * 1000.0;
    state.counters["cpu_ms_per_frame"] = cpu * 1000.0 / (static_cast<double>(state.iterations()) * kFrames);
    renderer.setBackend(nullptr);
    std::filesystem::remove_all(dir);
}
BENCHMARK(busy_level)
    ->ArgNames({"gpu", "layers"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

void still_screen(benchmark::State& state) {
    const bool gpu = state.range(0) == 1;
    platform::TestHost host(testsupport::StartSceneOptions());
    tovanest::startPlatformServices(host.runtime());
    testsupport::AnswerEveryRequest();
    Path path;
    std::string why;
    if (!path.open(gpu, why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    platform::Renderer& renderer = platform::Renderer::install(host.runtime());
    host.step(150);  // the start screen, standing still
    renderer.setBackend(path.backend);
    host.step(2);  // the first frames make the buffers and textures
    const double cpuBefore = cpuSeconds();
    for (auto _ : state) host.step();
    state.counters["cpu_ms_per_frame"] = (cpuSeconds() - cpuBefore) * 1000.0 / static_cast<double>(state.iterations());
    renderer.setBackend(nullptr);
}
BENCHMARK(still_screen)->ArgName("gpu")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The software path's ways side by side: before tiles (on 8 threads, as it was drawn), every
// tile and the changed tiles on 1 and 8 threads.
void softwareArgs(benchmark::internal::Benchmark* b) {
    b->ArgNames({"drawing", "threads"});
    b->Args({0, 8});
    for (int drawing : {1, 2})
        for (int threads : {1, 8}) b->Args({drawing, threads});
}

// The same on level 1 and on the busy sample level (200: every obstacle kind side by side).
void levelArgs(benchmark::internal::Benchmark* b) {
    b->ArgNames({"drawing", "threads", "level"});
    for (int level : {1, 200}) {
        b->Args({0, 8, level});
        for (int drawing : {1, 2})
            for (int threads : {1, 8}) b->Args({drawing, threads, level});
    }
}

platform::Renderer::ScreenDrawing drawingOf(int64_t arg) {
    return arg == 0 ? platform::Renderer::ScreenDrawing::Direct
                    : arg == 1 ? platform::Renderer::ScreenDrawing::AllTiles : platform::Renderer::ScreenDrawing::ChangedTiles;
}

void frameCounters(benchmark::State& state, std::vector<double>& seconds, double cpu, int64_t frames, double tileShare) {
    std::sort(seconds.begin(), seconds.end());
    state.counters["ms_median"] = seconds[seconds.size() / 2] * 1000.0;
    state.counters["ms_p99"] = seconds[std::min(seconds.size() - 1, seconds.size() * 99 / 100)] * 1000.0;
    state.counters["cpu_ms_per_frame"] = cpu * 1000.0 / static_cast<double>(frames);
    state.counters["tiles_drawn_share"] = tileShare / static_cast<double>(frames);
}

void software_frame(benchmark::State& state) {
    platform::RasterRowPool::setThreadCount(static_cast<int>(state.range(1)));
    platform::TestHost host(testsupport::StartSceneOptions());
    const int level = static_cast<int>(state.range(2));
    if (level != 1) {
        // A developer's way into the level once the home has loaded.
        host.runtime().device().isDevelopmentBuild = true;
        tovanest::StageEntry::Install(host.runtime(), level);
    }
    tovanest::startPlatformServices(host.runtime());
    testsupport::AnswerEveryRequest();
    tovanest::HeadlessPlayer::Install(host.runtime(), true);
    RasteriseOnly software;
    platform::Renderer& renderer = platform::Renderer::install(host.runtime());
    renderer.setScreenDrawing(drawingOf(state.range(0)));
    const bool inLevel = host.pumpUntil(
        [] { return platform::Log::contains(platform::LogLevel::Info, "Screen state: GameState"); }, 3000, 600.0);
    if (!inLevel) {
        state.SkipWithError("the player did not reach the level");
        return;
    }
    renderer.setBackend(&software);
    host.step(2);  // the first drawn frames grow the buffers
    constexpr int kFrames = 600;
    std::vector<double> seconds;
    seconds.reserve(kFrames);
    double cpu = 0.0, tiles = 0.0;
    for (auto _ : state) {
        seconds.clear();
        cpu += timeFrames(host, kFrames, seconds, [&] {
            tiles += static_cast<double>(renderer.screenTilesDrawn()) / std::max(1, renderer.screenTiles());
        });
    }
    frameCounters(state, seconds, cpu, state.iterations() * kFrames, tiles);
    renderer.setBackend(nullptr);
    platform::RasterRowPool::setThreadCount(0);
}
BENCHMARK(software_frame)->Apply(levelArgs)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void software_still(benchmark::State& state) {
    platform::RasterRowPool::setThreadCount(static_cast<int>(state.range(1)));
    platform::TestHost host(testsupport::StartSceneOptions());
    tovanest::startPlatformServices(host.runtime());
    testsupport::AnswerEveryRequest();
    RasteriseOnly software;
    platform::Renderer& renderer = platform::Renderer::install(host.runtime());
    renderer.setScreenDrawing(drawingOf(state.range(0)));
    host.step(150);  // the start screen, standing still
    renderer.setBackend(&software);
    host.step(2);
    std::vector<double> seconds;
    double tiles = 0.0;
    const double cpuBefore = cpuSeconds();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        host.step();
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        tiles += static_cast<double>(renderer.screenTilesDrawn()) / std::max(1, renderer.screenTiles());
    }
    frameCounters(state, seconds, cpuSeconds() - cpuBefore, state.iterations(), tiles);
    renderer.setBackend(nullptr);
    platform::RasterRowPool::setThreadCount(0);
}
BENCHMARK(software_still)->Apply(softwareArgs)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
