#pragma once

#include "platform/json/Record.h"
#include "ui/adaptation/AdaptationBase.h"

namespace tovanest {

// Keeps a UI rectangle clear of the display cut-out at the top of the screen: with a cut-out
// above 0 and below 150 screen pixels, the rectangle's upper anchor is lowered by the cut-out
// less `offset` (by the whole cut-out when it is not taller than `offset`). Other anchors stay.
class AdaptationFringe : public AdaptationBase {
public:
    // Registers "AdaptationFringe" with the field offset.
    static void registerType();

    // Screen pixels of the cut-out the rectangle may keep covering.
    float offset = 0.0f;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(offset)};

protected:
    void OnScreenChange() override;
};

}  // namespace tovanest
