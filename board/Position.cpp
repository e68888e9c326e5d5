/*
 * Implements the cell checks, distances, text form and off-board positions of Position.
 * GetMegaPosition shares one counter across all positions, so each call affects the next.
 */
#include "board/Position.h"

#include <cmath>
#include <cstdint>

#include "board/BoardGeometry.h"

namespace tovanest {

int Position::add = 1000;

bool Position::IsAvailable() const {
    return x >= 0 && x < BoardGeometry::BlockCountX && y >= 0 && y < BoardGeometry::BlockCountY;
}

bool Position::IsRealAvailable() const { return BoardGeometry::InUsedRect(*this); }

// For (1,2) and (4,6) this gives 9 + 16 = 25. Differences are taken in 64 bits, then the low 32
// bits are kept, so far-off values such as UnAvailablePos can wrap.
int Position::GetSqrtDistance(const Position& a, const Position& b) {
    const std::int64_t dx = static_cast<std::int64_t>(a.x) - b.x;
    const std::int64_t dy = static_cast<std::int64_t>(a.y) - b.y;
    return static_cast<int>(static_cast<std::uint32_t>(dx * dx + dy * dy));
}

float Position::GetDistance(const Position& a, const Position& b) {
    const double dx = static_cast<double>(a.x) - b.x;
    const double dy = static_cast<double>(a.y) - b.y;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

std::string Position::ToString() const {
    return "(" + std::to_string(x) + "," + std::to_string(y) + ")";
}

Position Position::GetMegaPosition() const {
    if (add > 2000000000) add = 1000;
    // Raised before use: with add at 1000, (3,7) becomes (1004,1008).
    ++add;
    // Wrapping sums: a mega position of a mega position must not overflow into undefined behaviour.
    const auto wrap = [](int a, int b) {
        return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
    };
    return Position(wrap(x, add), wrap(y, add));
}

}  // namespace tovanest
