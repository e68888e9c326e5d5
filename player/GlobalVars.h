#pragma once

#include <memory>
#include <string>

#include "framework/StageToRoomList.h"
#include "platform/scene/Ref.h"

namespace platform {
class SceneObject;
}

namespace tovanest {

class StageData;

// Run-time globals: the level being prepared or played, and facts of this run.
class GlobalVars {
public:
    GlobalVars() = delete;

    // Stage number of the level being played or prepared.
    static int CurStageNum;
    // The level variant actually loaded.
    static int CurStageDimension;
    // The level record of the level being played or prepared, as loaded (StageData::LoadStage);
    // the running board copies it and never changes it. None until a level is loaded.
    static std::unique_ptr<StageData> CurStageData;

    // The IP-country lookup of this run has answered (or given up).
    static bool initIp;

    // The release of stages and rooms in force; 0 stages and 0 rooms until InitStageToRoomConfig.
    static StageToRoom CurrentStageToRoomConfig;
    // The roots of the board scene ("MatchRoot") and of the home scene ("Scene"); none until
    // the start screen finds them, which it does not do yet (neither scene exists so far).
    static platform::Ref<platform::SceneObject> matchRoot;
    static platform::Ref<platform::SceneObject> sceneRoot;

    // Opens of the installed build; the setter stores it under "VersionOpenTimes".
    static int VersionOpenTimes();
    static void SetVersionOpenTimes(int value);
    // Counts an open: 1 for the first open of a new or upgraded build, else one more, up to 10000.
    static void CountVersionOpen(bool newBuild);

    // The device's unique identifier as the platform reports it.
    static std::string GetDeviceId();

    // The play-time check restarts from now ("LastCheckPlayTimeTime", local ticks).
    static void RefreshCheckPlayTime();
    // Adds the whole seconds since the last check to "TotalPlayTime" (nothing when there was no
    // check, or when the clock was set back), then restarts the check from now.
    static void RefreshPlayTime();

    // Chooses the release in force from the settings' schedule. Released content never shrinks:
    // when the stored "LastMaxStageNum" is beyond the schedule's release, the release of that
    // stage count is kept; otherwise the schedule's stage count is stored there.
    static void InitStageToRoomConfig();
};

}  // namespace tovanest
