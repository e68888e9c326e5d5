// Presenting one frame at the device profile's resolution (1080 x 1920), as a window run does
// every frame: the game's start screen rasterised by the software renderer, then uploaded and
// copied into a window's pixels by SDL's software renderer. The window's pixels here are an
// offscreen surface of an X11 window's format (32-bit XRGB), so no display is needed; what the
// display server does with them afterwards is not counted. A window keeps 60 fps when a frame's
// whole cost stays well under 16.7 ms. The frames are timed by the wall clock: large quads share
// their rows among threads.
//
//   present_upload/1      upload + copy at the screen's own size (the window at 1:1)
//   present_upload/2      upload + copy scaled down to fit a 1080-row desktop (607 x 1080)
//   present_logic         the start screen's frame without its screen (as a headless frame)
//   present_rasterise     the start screen's frame with its screen rasterised, nothing shown
//   present_frame         the same frame rasterised and shown at 1:1: the window's frame cost

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <memory>

#include "platform/device/Screen.h"
#include "platform/render/Image.h"
#include "platform/render/Renderer.h"
#include "platform/testing/TestHost.h"
#include "platform/window/FramePresenter.h"
#include "platform/window/WindowFit.h"
#include "tests/app/StartSceneWorld.h"

namespace {

// An SDL software renderer drawing into memory of a window's size and pixel format.
struct OffscreenWindow {
    OffscreenWindow(int width, int height)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_XRGB8888)),
          renderer(surface ? SDL_CreateSoftwareRenderer(surface) : nullptr),
          presenter(renderer) {}
    ~OffscreenWindow() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
    SDL_Surface* surface;
    SDL_Renderer* renderer;
    platform::FramePresenter presenter;
};

// A back end that wants the screen (or not) and either shows it in an offscreen window or drops it.
class BenchBackend : public platform::RenderBackend {
public:
    BenchBackend(OffscreenWindow* window, bool wants) : m_window(window), m_wants(wants) {}
    bool wantsScreen() const override { return m_wants; }
    void present(const platform::Image& frame) override {
        if (m_window) m_window->presenter.present(frame);
    }
    void pollInput(platform::InputState&) override {}

private:
    OffscreenWindow* m_window;
    bool m_wants;
};

platform::Image Frame(int width, int height) {
    platform::Image image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (size_t i = 0; i < image.rgba.size(); ++i) image.rgba[i] = static_cast<uint8_t>(i * 31 + (i >> 12));
    return image;
}

void present_upload(benchmark::State& state) {
    const platform::Image frame = Frame(1080, 1920);
    const platform::WindowFit::View size =
        state.range(0) == 1 ? platform::WindowFit::windowSize(1080, 1920, 1080, 1920)
                            : platform::WindowFit::windowSize(1080, 1920, 1920, 1080);
    OffscreenWindow window(size.width, size.height);
    if (!window.renderer) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    for (auto _ : state) {
        if (!window.presenter.present(frame)) {
            state.SkipWithError(SDL_GetError());
            break;
        }
    }
    state.counters["window_width"] = size.width;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(present_upload)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The start scene, run until its start screen shows; then each iteration is one frame.
enum class Drawn { Nothing, Rasterised, Shown };

void frameOfTheStartScreen(benchmark::State& state, Drawn drawn) {
    platform::TestHost host(testsupport::StartSceneOptions());
    tovanest::startPlatformServices(host.runtime());
    testsupport::AnswerEveryRequest();
    host.step(120);
    std::unique_ptr<OffscreenWindow> window;
    if (drawn == Drawn::Shown)
        window = std::make_unique<OffscreenWindow>(platform::Screen::width(), platform::Screen::height());
    BenchBackend backend(window.get(), drawn != Drawn::Nothing);
    platform::Renderer& renderer = platform::Renderer::install(host.runtime());
    renderer.setBackend(&backend);
    host.step();  // the first shown frame makes the buffers
    for (auto _ : state) host.step();
    state.counters["pixels_per_frame"] = static_cast<double>(renderer.pixels());
    state.counters["screen"] = platform::Screen::width() * 10000.0 + platform::Screen::height();
    state.SetItemsProcessed(state.iterations());
    renderer.setBackend(nullptr);
}

void present_logic(benchmark::State& state) { frameOfTheStartScreen(state, Drawn::Nothing); }
BENCHMARK(present_logic)->Unit(benchmark::kMillisecond)->UseRealTime();

void present_rasterise(benchmark::State& state) { frameOfTheStartScreen(state, Drawn::Rasterised); }
BENCHMARK(present_rasterise)->Unit(benchmark::kMillisecond)->UseRealTime();

void present_frame(benchmark::State& state) { frameOfTheStartScreen(state, Drawn::Shown); }
BENCHMARK(present_frame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
