#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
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
        width = width > 0 ? width : 0;
        height = height > 0 ? height : 0;
        if (width == m_width && height == m_height) {
            clear();
            return;
        }
        m_width = width;
        m_height = height;
        m_covered.assign(static_cast<size_t>(m_width) * static_cast<size_t>(m_height), 0);
        m_shapeKnown = false;
        m_marked = false;
        m_signature = 0;
    }
    void clear() {
        if (m_marked) m_covered.assign(m_covered.size(), 0);
        m_shapeKnown = false;
        m_marked = false;
        m_signature = 0;
    }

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
        m_shapeKnown = false;
        m_marked = true;
    }
    size_t coveredCount() const {
        size_t n = 0;
        for (uint8_t c : m_covered) n += c;
        return n;
    }

    // The covered pixels when they are exactly one rectangle: [x0, x1) x [y0, y1), bottom-left
    // origin. Worked out once after the mask changed.
    struct Box {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool operator==(const Box&) const = default;
    };
    enum class Shape { Empty, Rectangle, Other };

    // A number for the draws that made the marks since the last clear (Rasterizer::drawIntoMask
    // notes each), so that two masks made by the same draws have the same number.
    // Marks made by cover() alone count only through noteDraw.
    uint64_t signature() const { return m_signature; }
    void noteDraw(uint64_t draw) { m_signature = fold(m_signature, draw); }
    // The signature after one more draw.
    static uint64_t fold(uint64_t signature, uint64_t draw) {
        return (signature ^ draw) * 0x100000001b3ull + 0x9e3779b97f4a7c15ull;
    }
    Shape shape() const;
    const Box& box() const { return m_box; }  // the rectangle, when shape() says so

private:
    size_t index(int x, int y) const { return static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x); }

    int m_width = 0;
    int m_height = 0;
    std::vector<uint8_t> m_covered;
    bool m_marked = false;  // a pixel may be covered
    uint64_t m_signature = 0;
    mutable bool m_shapeKnown = false;
    mutable Shape m_shape = Shape::Empty;
    mutable Box m_box;
};

}  // namespace platform
