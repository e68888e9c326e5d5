/*
 * Puts one finished frame at a time into a renderer's output and hands it to the display. A
 * rasterised image is first uploaded into a texture, after which both present() calls meet in
 * show(), which fits and copies the texture; presentDrawn() skips that because the output already
 * holds the frame. Each route records m_view, takes the kept copy if asked, and only then
 * presents. Reading back relies on that record to know which pixels belong to the frame.
 */
#include "platform/window/FramePresenter.h"

#include <SDL_render.h>

#include <string>

#include "platform/device/Log.h"

namespace platform {

FramePresenter::FramePresenter(SDL_Renderer* renderer) : m_renderer(renderer) {}

FramePresenter::~FramePresenter() {
    if (m_texture != nullptr) SDL_DestroyTexture(m_texture);
}

bool FramePresenter::present(const Image& frame) {
    if (frame.empty() || m_renderer == nullptr) return false;
    int outWidth = 0, outHeight = 0;
    if (SDL_GetRendererOutputSize(m_renderer, &outWidth, &outHeight) != 0) outWidth = outHeight = 0;
    // Checked before the upload, so an output without area costs no texture work and logs nothing.
    if (WindowFit(frame.width, frame.height, outWidth, outHeight).view().empty()) return false;
    if (m_texture == nullptr || m_textureWidth != frame.width || m_textureHeight != frame.height) {
        if (m_texture != nullptr) SDL_DestroyTexture(m_texture);
        m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, frame.width,
                                      frame.height);
        if (m_texture == nullptr) return fail("cannot make the frame's texture");
        m_textureWidth = frame.width;
        m_textureHeight = frame.height;
        SDL_SetTextureScaleMode(m_texture, SDL_ScaleModeLinear);
    }
    // Rows are packed at four bytes a pixel: a width of 1280 gives a pitch of 5120.
    if (SDL_UpdateTexture(m_texture, nullptr, frame.rgba.data(), frame.width * 4) != 0)
        return fail("cannot upload the frame");
    return show(m_texture, frame.width, frame.height);
}

bool FramePresenter::present(SDL_Texture* frame, int width, int height) {
    if (frame == nullptr || m_renderer == nullptr || width <= 0 || height <= 0) return false;
    return show(frame, width, height);
}

bool FramePresenter::presentDrawn(int width, int height) {
    if (m_renderer == nullptr || width <= 0 || height <= 0) return false;
    m_view = WindowFit::View{0, 0, width, height};
    if (m_keep) m_kept = readOutput();
    SDL_RenderPresent(m_renderer);
    return true;
}

bool FramePresenter::fail(const char* what) {
    // One flag covers every kind of failure passed in here, so after the first message later ones
    // stay silent.
    if (!m_errorLogged) Log::error(std::string("Window: ") + what + ": " + SDL_GetError());
    m_errorLogged = true;
    return false;
}

bool FramePresenter::show(SDL_Texture* frame, int width, int height) {
    int outWidth = 0, outHeight = 0;
    if (SDL_GetRendererOutputSize(m_renderer, &outWidth, &outHeight) != 0) outWidth = outHeight = 0;
    const WindowFit fit(width, height, outWidth, outHeight);
    if (fit.view().empty()) return false;
    // Blending off: the window shows exactly the frame's colours.
    SDL_SetTextureBlendMode(frame, SDL_BLENDMODE_NONE);
    const WindowFit::View& v = fit.view();
    const SDL_Rect to{v.x, v.y, v.width, v.height};
    // A clip rectangle left over from earlier drawing would cut the copied frame off.
    SDL_RenderSetClipRect(m_renderer, nullptr);
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    if (SDL_RenderCopy(m_renderer, frame, nullptr, &to) != 0) return fail("cannot draw the frame");
    // Set only once the copy has worked, so after a failed copy it still describes the last frame
    // shown; readOutput() below already needs the new value.
    m_view = v;
    if (m_keep) m_kept = readOutput();
    SDL_RenderPresent(m_renderer);
    return true;
}

Image FramePresenter::readBack() const { return m_keep ? m_kept : readOutput(); }

Image FramePresenter::readOutput() const {
    Image out;
    if (m_view.empty() || m_renderer == nullptr) return out;
    out.width = m_view.width;
    out.height = m_view.height;
    out.rgba.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4, 0);
    const SDL_Rect from{m_view.x, m_view.y, m_view.width, m_view.height};
    if (SDL_RenderReadPixels(m_renderer, &from, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), out.width * 4) != 0) {
        Log::error(std::string("Window: cannot read the window's pixels back: ") + SDL_GetError());
        // An empty image, rather than a zero-filled one of the right size, tells the caller that
        // reading failed.
        return Image{};
    }
    return out;
}

}  // namespace platform
