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
    const bool driverChosen = (driver != nullptr && *driver != '\0') || envSet("SDL_VIDEODRIVER");
    if (!driverChosen) {
        // Only the displays the desktop names: SDL would otherwise go on to drivers that show
        // nobody anything.
        std::string drivers;
        if (envSet("DISPLAY")) drivers = "x11";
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
    SDL_Window* window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                                          size.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    if (window == nullptr) {
        std::string why = std::string("cannot make the window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail(why);
    }
    // The software renderer: the frame reaches the window's pixels unchanged, on any machine.
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer == nullptr) {
        std::string why = std::string("cannot make the window's renderer: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail(why);
    }
    SDL_ShowWindow(window);
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    std::unique_ptr<DesktopWindow> shown(new DesktopWindow(window, renderer, settings, width, height));
    shown->m_audio = SdlAudioDevice::open(&shown->m_noAudio);
    return shown;
}

DesktopWindow::DesktopWindow(SDL_Window* window, SDL_Renderer* renderer, const Settings& settings, int width, int height)
    : m_window(window),
      m_renderer(renderer),
      m_presenter(renderer),
      m_events(settings.screenWidth, settings.screenHeight, width, height) {}

DesktopWindow::~DesktopWindow() {
    if (m_audio) {
        Runtime* runtime = Runtime::tryCurrent();
        if (AudioService* service = runtime ? runtime->findService<AudioService>() : nullptr) service->releaseDevice(m_audio.get());
        m_audio.reset();
    }
    for (const std::string& path : m_capturePaths) {
        Log::error("Window capture " + path + ": no frame was shown after it was asked for");
    }
    SDL_DestroyRenderer(m_renderer);
    SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool DesktopWindow::wantsScreen() const { return !m_events.minimised() && !m_events.fit().view().empty(); }

void DesktopWindow::present(const Image& framebuffer) {
    m_events.setScreenSize(framebuffer.width, framebuffer.height);
    if (!wantsScreen() || !m_presenter.present(framebuffer)) return;
    ++m_shownFrames;
    if (m_capturePaths.empty()) return;
    std::string error;
    const std::string bytes = encodePng(m_presenter.readBack(), &error);
    for (const std::string& path : m_capturePaths) {
        if (bytes.empty()) {
            Log::error("Window capture " + path + ": " + error);
            continue;
        }
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!file) Log::error("Window capture: cannot write " + path);
    }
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
        m_closed = true;
        if (m_onClose) m_onClose();
    }
}

void DesktopWindow::connectAudio() {
    // Said in the first frame, where the run's log is open (the window opens before it is).
    if (!m_noAudio.empty()) {
        Log::warning("Audio: " + m_noAudio + "; the game goes on without sound");
        m_noAudio.clear();
    }
    Runtime* runtime = Runtime::tryCurrent();
    if (!m_audio || !runtime || m_audio->connected()) return;
    runtime->service<AudioService>().useDevice(m_audio.get());
}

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

void DesktopWindow::captureNextShown(std::string path) { m_capturePaths.push_back(std::move(path)); }

void DesktopWindow::quitTheApp() {
    if (Runtime* runtime = Runtime::tryCurrent()) runtime->sendToBackground();
    AppServices::quit(0);
}

}  // namespace platform
