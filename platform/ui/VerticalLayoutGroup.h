#pragma once

#include "platform/ui/LayoutGroup.h"

namespace platform {

// Children in a column, top to bottom (see LayoutGroup).
class VerticalLayoutGroup : public LayoutGroup {
public:
    // Registers "VerticalLayoutGroup" (the fields of HorizontalLayoutGroup).
    static void registerType();
    bool isVertical() const override { return true; }
};

}  // namespace platform
