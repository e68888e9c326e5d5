#pragma once


#include "platform/json/Record.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace tovanest {

// The developer flags of the entry scene. The first one created is `Instance`. In a developer
// build, when it wakes, the flags take the values of `<data-dir>/debug_switch.json` when that file
// exists (an object with the booleans "AutoPass", "AutoTest" and "AutoLose"); a release build never
// reads it.
class DebugSwitch : public platform::Behaviour {
public:
    DebugSwitch();

    // On during automated test runs: every feature switch then reads as off.
    bool AutoTest = false;

    // The developer's level-edit mode (the board keeps a level's own move count) and auto-pass
    // switch (every goal of a level counts as reached). Not there yet: the developer panel that
    // turns them on; only the developer file sets the auto-pass switch.
    static inline bool EditStageMode = false;
    static inline bool AutoPass = false;
    // The auto-lose switch (developer file only): every level is played on its last move, so
    // that a run without a player reaches the out-of-moves road, the retry and the lives window.
    static inline bool AutoLose = false;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(AutoTest)};

    // The first developer-flags component created; none while there is none.
    static platform::Ref<DebugSwitch> Instance;

    static constexpr const char* FileName = "debug_switch.json";
    // Reads the developer file of the data folder (developer builds only); a file that cannot be
    // read is logged and changes nothing.
    void LoadDeveloperFile();
    // The first component to wake claims Instance: the one made first may be a copy that never
    // joins the scene (the scene file's objects are built and then copied) and is dropped.
    void awake() override {
        if (Instance == nullptr || !Instance->m_awake) Instance = platform::Ref<DebugSwitch>(this);
        m_awake = true;
        LoadDeveloperFile();
    }

    // Registers the component type "DebugSwitch" so scenes can hold it.
    static void registerType();

private:
    bool m_awake = false;
};

}  // namespace tovanest
