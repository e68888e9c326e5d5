#pragma once

#include "platform/scene/Behaviour.h"

namespace tovanest {

// A marker component of window templates: no data, no behaviour.
class UILayerCheck : public platform::Behaviour {
public:
    // Registers "UILayerCheck".
    static void registerType();
};

}  // namespace tovanest
