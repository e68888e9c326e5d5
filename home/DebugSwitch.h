#pragma once


#include "platform/json/Record.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace tovanest {

// The developer flags of the entry scene. The first one created is `Instance`. For now it holds
// only the automated-test flag; the other developer flags arrive with the developer tools.
class DebugSwitch : public platform::Behaviour {
public:
    DebugSwitch();

    // On during automated test runs: every feature switch then reads as off.
    bool AutoTest = false;

    // The developer's level-edit mode (the board keeps a level's own move count) and auto-pass
    // switch. Not there yet: the developer panel that turns them on; they stay off.
    static inline bool EditStageMode = false;
    static inline bool AutoPass = false;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(AutoTest)};

    // The first developer-flags component created; none while there is none.
    static platform::Ref<DebugSwitch> Instance;

    // Registers the component type "DebugSwitch" so scenes can hold it.
    static void registerType();
};

}  // namespace tovanest
