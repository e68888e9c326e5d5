#pragma once

#include "platform/ui/LayoutGroup.h"

namespace platform {

// Children in a row, left to right (see LayoutGroup).
class HorizontalLayoutGroup : public LayoutGroup {
public:
    // Registers "HorizontalLayoutGroup" (fields padding, spacing, childAlignment,
    // childControlWidth/Height, childForceExpandWidth/Height, reverseArrangement).
    static void registerType();
    bool isVertical() const override { return false; }
};

}  // namespace platform
