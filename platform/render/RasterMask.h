#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// How a draw treats the mask: ignore it, draw only where it covers, or only where it does not.
enum class RasterMaskMode { None = 0, VisibleInside = 1, VisibleOutside = 2 };

// Which pixels of a target the sprite masks of a camera cover: one flag per pixel, same size and
// coordinates (bottom-left origin) as the target. Rasterizer::drawIntoMask adds coverage.
class RasterMask {
public:
    RasterMask() = default;
    RasterMask(int width, int height) { resize(width, height); }

    // Sets the size (negative sizes read 0) and uncovers every pixel.
    void resize(int width, int height) {
        m_width = width > 0 ? width : 0;
        m_height = height > 0 ? height : 0;
        m_covered.assign(static_cast<size_t>(m_width) * static_cast<size_t>(m_height), 0);
    }
    void clear() { m_covered.assign(m_covered.size(), 0); }

    int width() const { return m_width; }
    int height() const { return m_height; }

    // Pixels outside the mask are not covered.
    bool covered(int x, int y) const {
        if (x < 0 || y < 0 || x >= m_width || y >= m_height) return false;
        return m_covered[index(x, y)] != 0;
    }
    void cover(int x, int y) {
        if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
        m_covered[index(x, y)] = 1;
    }
    size_t coveredCount() const {
        size_t n = 0;
        for (uint8_t c : m_covered) n += c;
        return n;
    }

private:
    size_t index(int x, int y) const { return static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x); }

    int m_width = 0;
    int m_height = 0;
    std::vector<uint8_t> m_covered;
};

}  // namespace platform
