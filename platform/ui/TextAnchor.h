#pragma once

#include "platform/scene/Vector2.h"

namespace platform {

// Where a block sits inside a rectangle: text alignment and a layout group's child alignment.
enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

// The anchor as fractions of the free space: x 0 left .. 1 right, y 0 top .. 1 bottom.
inline Vector2 textAnchorFraction(TextAnchor anchor) {
    int i = static_cast<int>(anchor);
    if (i < 0 || i > 8) i = 0;
    return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}

}  // namespace platform
