#pragma once

#include "platform/scene/Ref.h"

namespace platform {
class SceneObject;
}

namespace tovanest {

// Run-time globals: the level being prepared or played, and facts of this run.
class GlobalVars {
public:
    GlobalVars() = delete;

    // Stage number of the level being played or prepared.
    static int CurStageNum;
    // The level variant actually loaded.
    static int CurStageDimension;

    // The IP-country lookup of this run has answered (or given up).
    static bool initIp;

    // The roots of the board scene ("MatchRoot") and of the home scene ("Scene"); none until
    // the start screen finds them, which it does not do yet (neither scene exists so far).
    static platform::Ref<platform::SceneObject> matchRoot;
    static platform::Ref<platform::SceneObject> sceneRoot;

    // Opens of the installed build; the setter stores it under "VersionOpenTimes".
    static int VersionOpenTimes();
    static void SetVersionOpenTimes(int value);
    // Counts an open: 1 for the first open of a new or upgraded build, else one more, up to 10000.
    static void CountVersionOpen(bool newBuild);
};

}  // namespace tovanest
