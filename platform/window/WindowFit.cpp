/*
 * Fits the screen into a window once, on construction, and then maps window points back through
 * that view by undoing its offset and scale and turning y over. The sizing of a new window runs
 * the same fit against the desktop.
 */
#include "platform/window/WindowFit.h"

#include <algorithm>
#include <cstdint>

namespace platform {

WindowFit::WindowFit(int screenWidth, int screenHeight, int windowWidth, int windowHeight)
    : m_screenWidth(std::max(0, screenWidth)), m_screenHeight(std::max(0, screenHeight)) {
    // The view stays 0 x 0, which screenPoint checks before it divides.
    if (m_screenWidth == 0 || m_screenHeight == 0 || windowWidth <= 0 || windowHeight <= 0) return;
    // The width the window's height allows, in whole numbers (64 bits: no overflow on big sizes).
    const int64_t widthForHeight = static_cast<int64_t>(windowHeight) * m_screenWidth / m_screenHeight;
    // A 1280 x 720 screen in a 1000 x 800 window: the height would allow a width of 1422, too
    // much, so the view is 1000 x 562 at y = (800 - 562) / 2 = 119.
    if (widthForHeight <= windowWidth) {
        m_view.width = static_cast<int>(widthForHeight);
        m_view.height = windowHeight;
    } else {
        m_view.width = windowWidth;
        m_view.height = static_cast<int>(static_cast<int64_t>(windowWidth) * m_screenHeight / m_screenWidth);
    }
    m_view.x = (windowWidth - m_view.width) / 2;
    m_view.y = (windowHeight - m_view.height) / 2;
}

std::optional<Vector2> WindowFit::screenPointAtPixel(int x, int y) const {
    return screenPoint(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
}

std::optional<Vector2> WindowFit::screenPoint(float x, float y) const {
    if (m_view.empty()) return std::nullopt;
    const double sx = (static_cast<double>(x) - m_view.x) * m_screenWidth / m_view.width;
    const double fromTop = (static_cast<double>(y) - m_view.y) * m_screenHeight / m_view.height;
    // y is flipped here: the view's top edge maps to the screen's height and its bottom edge to 0.
    return Vector2(static_cast<float>(sx), static_cast<float>(m_screenHeight - fromTop));
}

bool WindowFit::onScreen(Vector2 p) const {
    return p.x >= 0.0f && p.y >= 0.0f && p.x <= static_cast<float>(m_screenWidth) &&
           p.y <= static_cast<float>(m_screenHeight);
}

Vector2 WindowFit::clampToScreen(Vector2 p) const {
    return Vector2(std::clamp(p.x, 0.0f, static_cast<float>(m_screenWidth)),
                   std::clamp(p.y, 0.0f, static_cast<float>(m_screenHeight)));
}

WindowFit::View WindowFit::windowSize(int screenWidth, int screenHeight, int desktopWidth, int desktopHeight) {
    View size;
    if (screenWidth <= 0 || screenHeight <= 0) return size;
    size.width = screenWidth;
    size.height = screenHeight;
    if (desktopWidth <= 0 || desktopHeight <= 0) return size;  // nothing known of the desktop
    if (screenWidth <= desktopWidth && screenHeight <= desktopHeight) return size;
    const WindowFit fit(screenWidth, screenHeight, desktopWidth, desktopHeight);
    // A very flat screen can round to nothing: 5000 x 1 on a 1000 x 1000 desktop gives height 1000
    // / 5000 = 0, raised to 1.
    size.width = std::max(1, fit.view().width);
    size.height = std::max(1, fit.view().height);
    return size;
}

}  // namespace platform
