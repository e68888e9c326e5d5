/*
 * Classifies a mask's marks as empty, one solid rectangle or anything else, by scanning the rows
 * once and keeping the answer until the marks change.
 */
#include "platform/render/RasterMask.h"

#include <algorithm>

namespace platform {

RasterMask::Shape RasterMask::shape() const {
    if (m_shapeKnown) return m_shape;
    m_shapeKnown = true;
    m_shape = Shape::Empty;
    // The covered rows must be one run of rows, each covering the same one run of columns.
    int firstRow = -1, lastRow = -1, x0 = 0, x1 = 0;
    for (int y = 0; y < m_height; ++y) {
        const uint8_t* row = m_covered.data() + static_cast<size_t>(y) * static_cast<size_t>(m_width);
        const uint8_t* end = row + m_width;
        const uint8_t* begin = std::find(row, end, uint8_t{1});
        if (begin == end) continue;
        const uint8_t* stop = std::find(begin, end, uint8_t{0});
        // A second run of covered pixels in the row, as in 0110100, means a gap, so the scan can
        // stop.
        if (std::find(stop, end, uint8_t{1}) != end) return m_shape = Shape::Other;
        const int b = static_cast<int>(begin - row), e = static_cast<int>(stop - row);
        if (firstRow < 0) {
            firstRow = y;
            x0 = b;
            x1 = e;
        } else if (lastRow != y - 1 || b != x0 || e != x1) {
            return m_shape = Shape::Other;
        }
        lastRow = y;
    }
    if (firstRow < 0) return m_shape;
    // The far edges are exclusive: covered rows 2 to 4 give y0 = 2 and y1 = 5.
    m_box = Box{x0, firstRow, x1, lastRow + 1};
    return m_shape = Shape::Rectangle;
}

}  // namespace platform
