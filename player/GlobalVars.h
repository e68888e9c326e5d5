#pragma once

namespace tovanest {

// Run-time globals of the level being prepared or played, set before a level starts.
class GlobalVars {
public:
    GlobalVars() = delete;

    // Stage number of the level being played or prepared.
    static int CurStageNum;
    // The level variant actually loaded.
    static int CurStageDimension;
};

}  // namespace tovanest
