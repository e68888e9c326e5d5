#pragma once

#include "platform/scene/Vector2.h"

namespace platform {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

// One finger on the screen as seen in the current frame. Positions are pixels from the bottom left.
struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;  // movement since the previous frame
    float deltaTime = 0.0f;  // seconds since the touch last changed (0 in its Began frame)
    TouchPhase phase = TouchPhase::Began;
};

const char* toString(TouchPhase phase);

}  // namespace platform
