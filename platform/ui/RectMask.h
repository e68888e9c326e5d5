#pragma once

#include "platform/scene/Behaviour.h"

namespace platform {

// Clips everything below its object to its rect (drawing and pointer hits). Nested masks
// intersect. See UiClipping.
class RectMask : public Behaviour {
public:
    RectMask() = default;
    ~RectMask() override = default;

    // Registers "RectMask" (no fields).
    static void registerType();

    void awake() override;
};

}  // namespace platform
