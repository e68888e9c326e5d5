#pragma once

#include "platform/render/Image.h"
#include "platform/window/WindowFit.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace platform {

// Shows frames on an SDL renderer: each rasterised frame is uploaded into a streaming texture
// (RGBA, blending off, so the window shows exactly the frame's colours) and copied into the
// renderer's output at the fit that keeps the frame's aspect, black around it. At the frame's own
// size the copy is pixel for pixel; scaled, it is filtered linearly. The renderer is not owned.
class FramePresenter {
public:
    explicit FramePresenter(SDL_Renderer* renderer);
    ~FramePresenter();
    FramePresenter(const FramePresenter&) = delete;
    FramePresenter& operator=(const FramePresenter&) = delete;

    // Uploads and shows the frame; false when there is nothing to show it on (an output of zero
    // size) or SDL failed (logged once).
    bool present(const Image& frame);
    // Shows a frame drawn on the GPU into `frame` (a render target of width x height), the same
    // way.
    bool present(SDL_Texture* frame, int width, int height);
    // Shows a frame drawn on the GPU straight into the output, which is its size (width x
    // height): nothing is copied.
    bool presentDrawn(int width, int height);
    // The output's pixels where the last frame went (rows top to bottom); empty before the first.
    Image readBack() const;
    // Keeps a copy of what each shown frame put into the output, read back before the frame is
    // handed to the display (a GPU's output is not there to read after that); readBack() then
    // answers the copy.
    void setKeepShown(bool keep) { m_keep = keep; }
    // The copy kept of the last frame shown while keeping; empty when none was kept.
    const Image& keptFrame() const { return m_kept; }
    // Where the last frame went in the output.
    const WindowFit::View& lastView() const { return m_view; }

private:
    SDL_Renderer* m_renderer;
    SDL_Texture* m_texture = nullptr;
    int m_textureWidth = 0, m_textureHeight = 0;
    bool show(SDL_Texture* frame, int width, int height);
    bool fail(const char* what);
    Image readOutput() const;

    WindowFit::View m_view;
    bool m_errorLogged = false;
    bool m_keep = false;
    Image m_kept;
};

}  // namespace platform
