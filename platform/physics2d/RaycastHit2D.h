#pragma once

#include "platform/scene/Vector2.h"

namespace platform {

class Collider;

// One hit of a 2D cast. `collider` is not owned; it stays valid until its object is torn down.
struct RaycastHit2D {
    Collider* collider = nullptr;
    Vector2 point;
    float distance = 0.0f;

    explicit operator bool() const { return collider != nullptr; }
};

}  // namespace platform
