#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/GpuBatcher.h"
#include "platform/render/RenderBackend.h"
#include "platform/window/FramePresenter.h"
#include "platform/window/SdlGpuDevice.h"
#include "platform/window/SdlAudioDevice.h"
#include "platform/window/WindowInput.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace platform {

// The desktop's back end: an SDL window that shows every frame (FramePresenter), drawn on the GPU
// by an accelerated renderer (SdlGpuDevice, GpuBatcher) straight into the window when the window
// shows the game's screen pixel for pixel, else into a render target of the screen's size that is
// then fitted into the window; or, without one (logged once) or when asked, rasterised and uploaded whole to a
// software renderer; and that passes the window's events to the input injector
// (WindowInput). It wants the screen drawn unless the window is minimised or has no area;
// frames and their clocks go on meanwhile, only the drawing pauses. Closing the window runs the
// close handler once, in the frame that polls the close; by default that is the app's way out on
// a phone: the app goes to the background (focus and pause, so it stores what waits) and
// AppServices::quit(0) ends the run at the end of the frame. The window also opens the sound
// card (SdlAudioDevice) and plays the current runtime's mix there; without a card, or once SDL
// says it is gone, the game goes on without sound (logged once).
class DesktopWindow : public RenderBackend {
public:
    struct Settings {
        std::string title;
        int screenWidth = 0;  // the game's screen; the window fits it to the desktop
        int screenHeight = 0;
        // Draw on the GPU (an accelerated renderer, SDL_RenderGeometry); without one, or when
        // false, frames are rasterised and uploaded whole.
        bool gpu = true;
        // Present in step with the display's refresh where it has one (a GPU renderer); a run
        // that paces its frames by the clock goes on doing so where it has none.
        bool vsync = true;
    };

    // Opens the window, or returns none and says why in `error` (one line): no display (neither
    // DISPLAY nor WAYLAND_DISPLAY is set and no SDL video driver is chosen), or SDL could not
    // open one, make the window or its renderer.
    static std::unique_ptr<DesktopWindow> open(const Settings& settings, std::string* error);
    ~DesktopWindow() override;
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    bool wantsScreen() const override;
    void present(const Image& framebuffer) override;
    void pollInput(InputState& input) override;
    GpuBatcher* beginGpuFrame(int width, int height) override;
    void presentGpuFrame() override;

    // Whether frames are drawn on the GPU (asked for, and an accelerated renderer was found).
    bool drawsOnGpu() const { return m_gpu != nullptr; }
    // The GPU's batcher (its last frame's stats), or nullptr.
    const GpuBatcher* gpuBatcher() const { return m_batcher.get(); }
    GpuBatcher* gpuBatcher() { return m_batcher.get(); }
    const SdlGpuDevice* gpuDevice() const { return m_gpu.get(); }
    // The name of SDL's renderer ("opengl", "software", ...).
    std::string rendererName() const;
    // Keeps what every shown frame put into the window, for readBack() (which otherwise reads
    // the window as it is, and reads the GPU's frame back only for a capture).
    void keepShownFrames(bool keep) {
        m_keepShown = keep;
        m_presenter.setKeepShown(keep);
    }

    // Saves the next frame shown, as read back from the window, as a PNG at `path` (a failure
    // to write is logged). Frames that are not shown (minimised) do not count.
    void captureNextShown(std::string path);
    // What the window shows of the game's screen, read back from it; empty before a frame.
    Image readBack() const { return m_presenter.readBack(); }

    using CloseHandler = std::function<void()>;
    void setCloseHandler(CloseHandler handler) { m_onClose = std::move(handler); }

    int64_t shownFrames() const { return m_shownFrames; }
    const WindowInput& events() const { return m_events; }
    SDL_Window* sdlWindow() const { return m_window; }
    // The sound card in use, or nullptr (none at start, or gone since).
    SdlAudioDevice* audioDevice() const { return m_audio.get(); }

private:
    DesktopWindow(SDL_Window* window, SDL_Renderer* renderer, bool gpu, const Settings& settings, int width, int height);
    void shown();
    static void quitTheApp();
    // Plays the current runtime's mix on the card (again, after a runtime of its own went).
    void connectAudio();
    void loseAudio();

    SDL_Window* m_window;
    SDL_Renderer* m_renderer;
    FramePresenter m_presenter;
    WindowInput m_events;
    CloseHandler m_onClose = &DesktopWindow::quitTheApp;
    bool m_closed = false;
    int64_t m_shownFrames = 0;
    std::vector<std::string> m_capturePaths;  // for the next frame shown
    std::unique_ptr<SdlAudioDevice> m_audio;
    std::string m_noAudio;  // why there is no sound card, until it is logged
    std::string m_renderNote;  // how frames are drawn, until it is logged
    std::unique_ptr<SdlGpuDevice> m_gpu;
    std::unique_ptr<GpuBatcher> m_batcher;
    SDL_Texture* m_gpuFrame = nullptr;  // the render target the GPU draws a scaled frame into
    int m_gpuFrameWidth = 0, m_gpuFrameHeight = 0;
    // The frame under way is drawn into the window itself (its output is the frame's size).
    bool m_gpuDirect = false;
    int m_directWidth = 0, m_directHeight = 0;
    bool m_keepShown = false;
};

}  // namespace platform
