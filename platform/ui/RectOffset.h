#pragma once


#include "platform/json/Record.h"

namespace platform {

// Insets of a rectangle from each edge, in UI units.
struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    static constexpr auto jsonFields = json::Fields{PJ_FIELD(left), PJ_FIELD(right), PJ_FIELD(top), PJ_FIELD(bottom)};

    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
    friend bool operator==(const RectOffset&, const RectOffset&) = default;
};

}  // namespace platform
