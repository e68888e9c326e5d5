#pragma once

#include <vector>
#include <string>

#include "platform/json/Record.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace tovanest {

// The developer flags of the entry scene. The first one created is `Instance`. In a developer
// build, when it wakes, the flags take the values of `<data-dir>/debug_switch.json` when that file
// exists (an object with any of the booleans "AutoPass", "AutoTest", "AutoLose", "CloseLog",
// "PiggyUserB", "IsDebugDouble", "ShowThinkAnalyticsLog", the ints "debugLT", "OpenEndless" and the
// stage pair "TakePicture", the list of names "PanelPresses"; a switch the file leaves out is off); a
// release build never reads it.
class DebugSwitch : public platform::Behaviour {
public:
    DebugSwitch();

    // On during automated test runs: every feature switch then reads as off.
    bool AutoTest = false;

    // The developer's level-edit mode (the board keeps a level's own move count; nothing in the
    // game turns it on) and auto-pass switch (every goal of a level counts as reached; the
    // developer panel's "AutoPlay" toggle and the developer file set it).
    static inline bool EditStageMode = false;
    static inline bool AutoPass = false;
    // The auto-lose switch (developer file only): every level is played on its last move, so
    // that a run without a player reaches the out-of-moves road, the retry and the lives window.
    static inline bool AutoLose = false;
    // The screenshot series a run without a player takes (developer file only, "TakePicture":
    // [first stage, last stage]): back home from its first level it opens the developer panel
    // with the Q key and starts the series there. Empty: none.
    static inline std::vector<int> TakePicture;
    // The developer panel's buttons a run without a player presses (developer file only,
    // "PanelPresses": their names in order): back home from its first level it opens the panel
    // with the Q key, presses them in turn and answers the windows they open. Empty: none.
    static inline std::vector<std::string> PanelPresses;

    // In develop mode a positive value replaces the player's LT class for the battle pass.
    int debugLT = 0;
    // The glass box's corner pieces scale to zero or one instead of hiding.
    bool CloseLog = false;
    // The default of the piggy bank's shop-item test flag.
    bool PiggyUserB = false;
    // Counts as the collect-double booster for the collection event and the battle pass.
    bool IsDebugDouble = false;
    // In develop mode, above 0: the endless-rewards chain is on with this reward configuration.
    int OpenEndless = 0;
    // The logging switch of the second analytics service.
    bool ShowThinkAnalyticsLog = false;
    // Stored only: the social-network kit always starts (InitFaceBook answers true).
    bool initFacebook = false;
    static bool InitFaceBook() { return true; }

    static constexpr auto jsonFields =
        platform::json::Fields{PJ_FIELD(AutoTest),      PJ_FIELD(debugLT),     PJ_FIELD(CloseLog),
                               PJ_FIELD(PiggyUserB),    PJ_FIELD(IsDebugDouble), PJ_FIELD(OpenEndless),
                               PJ_FIELD(ShowThinkAnalyticsLog), PJ_FIELD(initFacebook)};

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
