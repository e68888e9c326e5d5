/*
 * Opens an SDL window and handles a game's drawing, input, sound and captures through it. open()
 * builds everything in steps and hands back either a complete window or none. A frame takes one of
 * two routes: beginGpuFrame() lends out the batcher and presentGpuFrame() shows what was drawn, or
 * present() shows a rasterised image. When showing succeeds, both end in shown(), which counts the
 * frame and writes waiting captures. pollInput() attaches the sound device to the current runtime,
 * drains SDL's events and runs the close handler once.
 */
#include "platform/window/DesktopWindow.h"

#include <SDL.h>

#include <cstdlib>
#include <fstream>

#include "platform/audio/AudioService.h"
#include "platform/device/Log.h"
#include "platform/render/png.h"
#include "platform/scene/Runtime.h"
#include "platform/services/AppServices.h"
#include "platform/window/WindowFit.h"

namespace platform {

namespace {

// A variable set to an empty string counts as not set.
bool envSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

}  // namespace

std::unique_ptr<DesktopWindow> DesktopWindow::open(const Settings& settings, std::string* error) {
    auto fail = [error](std::string why) -> std::unique_ptr<DesktopWindow> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    if (settings.screenWidth <= 0 || settings.screenHeight <= 0) {
        return fail("the screen is " + std::to_string(settings.screenWidth) + " x " + std::to_string(settings.screenHeight) +
                    " pixels: nothing to show");
    }
    const char* driver = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    // A driver picked through SDL's hint or the environment is taken as it is, and the display
    // variables are not looked at.
    const bool driverChosen = (driver != nullptr && *driver != '\0') || envSet("SDL_VIDEODRIVER");
    if (!driverChosen) {
        // Only the displays the desktop names: SDL would otherwise go on to drivers that show
        // nobody anything.
        std::string drivers;
        if (envSet("DISPLAY")) drivers = "x11";
        // With both variables set the list is "x11,wayland", which SDL tries in that order; with
        // only WAYLAND_DISPLAY it is "wayland".
        if (envSet("WAYLAND_DISPLAY")) drivers += drivers.empty() ? "wayland" : ",wayland";
        if (drivers.empty()) return fail("no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)");
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    // The window's pixels go straight to the display (no GPU texture behind the window surface),
    // so what the window shows is what was read back from it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const int opened = SDL_InitSubSystem(SDL_INIT_VIDEO);
    if (!driverChosen) SDL_ResetHint(SDL_HINT_VIDEODRIVER);  // the next window looks at the desktop again
    if (opened != 0) return fail(std::string("cannot open the display: ") + SDL_GetError());

    SDL_Rect desktop{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &desktop) != 0) desktop = SDL_Rect{0, 0, 0, 0};
    const WindowFit::View size = WindowFit::windowSize(settings.screenWidth, settings.screenHeight, desktop.w, desktop.h);
    // Resizable (the game keeps its aspect between black bars) and, on a high-DPI display, drawn at
    // the display's pixels (the renderer's output size), its events in the window's points.
    SDL_Window* window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                                          size.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window == nullptr) {
        // The message is copied before the clean-up, as later SDL calls may replace what
        // SDL_GetError() returns.
        std::string why = std::string("cannot make the window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail(why);
    }
    // On the GPU when asked and an accelerated renderer can draw into textures; otherwise the
    // software renderer, where the frame reaches the window's pixels unchanged, on any machine.
    SDL_Renderer* renderer = nullptr;
    std::string note;
    if (settings.gpu) {
        renderer = SDL_CreateRenderer(window, -1,
                                      SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE |
                                          (settings.vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
        SDL_RendererInfo info;
        // The checks run left to right, so info is read only once the query has filled it. A
        // renderer refused here sets an error text of its own, which the note below picks up just
        // as it does when creation failed.
        if (renderer != nullptr && (SDL_GetRendererInfo(renderer, &info) != 0 || std::string(info.name) == "software" ||
                                    (info.flags & SDL_RENDERER_TARGETTEXTURE) == 0)) {
            SDL_DestroyRenderer(renderer);
            renderer = nullptr;
            SDL_SetError("the accelerated renderer cannot draw into textures");
        }
        if (renderer == nullptr)
            note = std::string("no accelerated renderer (") + SDL_GetError() + "); frames are drawn on the CPU";
    }
    // Settled before the fallback below, after which a non-null renderer no longer tells which
    // kind it is.
    const bool gpu = renderer != nullptr;
    if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer == nullptr) {
        std::string why = std::string("cannot make the window's renderer: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail(why);
    }
    SDL_ShowWindow(window);
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    // From here the object owns the window, the renderer and the hold on the video subsystem, so
    // no step below needs its own clean-up.
    std::unique_ptr<DesktopWindow> shown(new DesktopWindow(window, renderer, gpu, settings, width, height));
    if (gpu) {
        SDL_RendererInfo info;
        // Asking for vsync does not guarantee it, so the note goes by the flag the renderer
        // reports.
        const bool vsync = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        note = "frames are drawn on the GPU (" + shown->rendererName() +
               (vsync ? ", in step with the display)" : settings.vsync ? ", the display gives no vsync)" : ")");
    }
    shown->m_renderNote = note;
    // A missing sound card does not fail the window: the reason stays in m_noAudio until
    // connectAudio() logs it.
    shown->m_audio = SdlAudioDevice::open(&shown->m_noAudio);
    return shown;
}

DesktopWindow::DesktopWindow(SDL_Window* window, SDL_Renderer* renderer, bool gpu, const Settings& settings, int width,
                             int height)
    : m_window(window),
      m_renderer(renderer),
      m_presenter(renderer),
      m_events(settings.screenWidth, settings.screenHeight, width, height) {
    if (gpu) {
        // The batcher is built on a reference to the device, so the device is made first and,
        // wherever both are dropped, released last.
        m_gpu = std::make_unique<SdlGpuDevice>(renderer);
        m_batcher = std::make_unique<GpuBatcher>(*m_gpu);
    }
}

std::string DesktopWindow::rendererName() const {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(m_renderer, &info) != 0 || info.name == nullptr) return "unknown";
    return info.name;
}

DesktopWindow::~DesktopWindow() {
    if (m_audio) {
        Runtime* runtime = Runtime::tryCurrent();
        // The service has to let go of the device before it is destroyed, or it would be left with
        // a dangling pointer; there may be no current runtime any more.
        if (AudioService* service = runtime ? runtime->findService<AudioService>() : nullptr) service->releaseDevice(m_audio.get());
        m_audio.reset();
    }
    for (const std::string& path : m_capturePaths) {
        Log::error("Window capture " + path + ": no frame was shown after it was asked for");
    }
    m_batcher.reset();
    m_gpu.reset();
    if (m_gpuFrame != nullptr) SDL_DestroyTexture(m_gpuFrame);
    SDL_DestroyRenderer(m_renderer);
    SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool DesktopWindow::wantsScreen() const { return !m_events.minimised() && !m_events.fit().view().empty(); }

void DesktopWindow::present(const Image& framebuffer) {
    m_events.setScreenSize(framebuffer.width, framebuffer.height);
    if (!wantsScreen()) return;
    // A GPU's output cannot be relied on after presenting, so a waiting capture switches keeping
    // on for this one frame. Going back to m_keepShown leaves the kept copy in place for shown().
    if (m_gpu && !m_capturePaths.empty()) m_presenter.setKeepShown(true);
    const bool ok = m_presenter.present(framebuffer);
    m_presenter.setKeepShown(m_keepShown);
    if (ok) shown();
}

GpuBatcher* DesktopWindow::beginGpuFrame(int width, int height) {
    if (!m_gpu || !wantsScreen() || width <= 0 || height <= 0) return nullptr;
    m_events.setScreenSize(width, height);
    // A window that shows the screen pixel for pixel is drawn into directly: no full-screen copy
    // of a render target (and no clearing round it) a frame.
    int outWidth = 0, outHeight = 0;
    if (SDL_GetRendererOutputSize(m_renderer, &outWidth, &outHeight) != 0) outWidth = outHeight = 0;
    // For a 1280 x 720 frame, an output of 1280 x 720 is drawn into directly, while one of 1920 x
    // 1080 goes through a 1280 x 720 texture. A failed size query gives 0 x 0, which matches no
    // frame and so takes the texture route.
    m_gpuDirect = outWidth == width && outHeight == height;
    if (m_gpuDirect) {
        if (m_gpuFrame != nullptr) SDL_DestroyTexture(m_gpuFrame);
        m_gpuFrame = nullptr;
        m_gpuFrameWidth = m_gpuFrameHeight = 0;
        m_directWidth = width;
        m_directHeight = height;
        SDL_SetRenderTarget(m_renderer, nullptr);
        m_batcher->begin(width, height);
        return m_batcher.get();
    }
    if (m_gpuFrame == nullptr || m_gpuFrameWidth != width || m_gpuFrameHeight != height) {
        if (m_gpuFrame != nullptr) SDL_DestroyTexture(m_gpuFrame);
        m_gpuFrame = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
        m_gpuFrameWidth = m_gpuFrame != nullptr ? width : 0;
        m_gpuFrameHeight = m_gpuFrame != nullptr ? height : 0;
    }
    if (m_gpuFrame == nullptr || SDL_SetRenderTarget(m_renderer, m_gpuFrame) != 0) {
        // The frame is rasterised instead, this time and from now on.
        Log::error(std::string("Window: cannot draw into a texture on the GPU (") + SDL_GetError() +
                   "); frames are drawn on the CPU from now on");
        // With m_gpu gone, later calls return nullptr at the first check, and shown() gets its
        // captures through readBack() instead of the kept frame.
        m_batcher.reset();
        m_gpu.reset();
        if (m_gpuFrame != nullptr) SDL_DestroyTexture(m_gpuFrame);
        m_gpuFrame = nullptr;
        return nullptr;
    }
    m_batcher->begin(width, height);
    return m_batcher.get();
}

void DesktopWindow::presentGpuFrame() {
    if (!m_gpu || (!m_gpuDirect && m_gpuFrame == nullptr)) return;
    m_batcher->finish();
    m_gpu->endFrame();
    if (!m_capturePaths.empty()) m_presenter.setKeepShown(true);
    bool ok = false;
    if (m_gpuDirect) {
        ok = m_presenter.presentDrawn(m_directWidth, m_directHeight);
    } else {
        // Drawing has to go to the window again before the presenter copies the texture, which
        // cannot be both source and target.
        SDL_SetRenderTarget(m_renderer, nullptr);
        ok = m_presenter.present(m_gpuFrame, m_gpuFrameWidth, m_gpuFrameHeight);
    }
    m_presenter.setKeepShown(m_keepShown);
    if (ok) shown();
}

void DesktopWindow::shown() {
    ++m_shownFrames;
    if (m_capturePaths.empty()) return;
    std::string error;
    // One encoding serves all waiting paths. An empty result means there is nothing to write, and
    // each path then gets its own line in the log.
    const std::string bytes = encodePng(m_gpu ? m_presenter.keptFrame() : m_presenter.readBack(), &error);
    for (const std::string& path : m_capturePaths) {
        if (bytes.empty()) {
            Log::error("Window capture " + path + ": " + error);
            continue;
        }
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!file) Log::error("Window capture: cannot write " + path);
    }
    // Failed captures are dropped too, not retried on the next frame.
    m_capturePaths.clear();
}

void DesktopWindow::pollInput(InputState& input) {
    connectAudio();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (m_audio && m_audio->removedBy(event)) loseAudio();
        m_events.handle(event, input);
    }
    if (m_events.closeRequested() && !m_closed) {
        // Set before the handler runs, so the handler is called once even if it polls again or the
        // close request stays up.
        m_closed = true;
        if (m_onClose) m_onClose();
    }
}

// Runs at each pollInput(): notes are logged once and then cleared, and the device is attached
// whenever there is a current runtime and it is not connected, which also covers a runtime that
// replaced another.
void DesktopWindow::connectAudio() {
    // Said in the first frame, where the run's log is open (the window opens before it is).
    if (!m_renderNote.empty()) {
        if (m_gpu)
            Log::info("Window: " + m_renderNote);
        else
            Log::warning("Window: " + m_renderNote);
        m_renderNote.clear();
    }
    if (!m_noAudio.empty()) {
        Log::warning("Audio: " + m_noAudio + "; the game goes on without sound");
        m_noAudio.clear();
    }
    Runtime* runtime = Runtime::tryCurrent();
    if (!m_audio || !runtime || m_audio->connected()) return;
    runtime->service<AudioService>().useDevice(m_audio.get());
}

// The service is told of the loss only if this is the device it uses, and it releases the device
// before reset() destroys it. With m_audio empty, connectAudio() attaches nothing from then on.
void DesktopWindow::loseAudio() {
    Runtime* runtime = Runtime::tryCurrent();
    if (AudioService* service = runtime ? runtime->findService<AudioService>() : nullptr) {
        if (service->device() == m_audio.get()) service->deviceLost("the system removed it");
        service->releaseDevice(m_audio.get());
    } else {
        Log::warning("Audio: the sound device is gone; the game goes on without sound");
    }
    m_audio.reset();
}

// Paths add up: several asked for before a frame is shown all get that same frame.
void DesktopWindow::captureNextShown(std::string path) { m_capturePaths.push_back(std::move(path)); }

void DesktopWindow::quitTheApp() {
    if (Runtime* runtime = Runtime::tryCurrent()) runtime->sendToBackground();
    AppServices::quit(0);
}

}  // namespace platform
