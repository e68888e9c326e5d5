#include "framework/data/SettingValues.h"

namespace tovanest {

SettingValues::SettingValues()
    : PreGameBoosters{static_cast<GameItem>(1), static_cast<GameItem>(2), static_cast<GameItem>(0)},
      InGameBoosters{static_cast<GameItem>(3), static_cast<GameItem>(4), static_cast<GameItem>(5)} {
    // The schedules fall back on the default release of their platform. The object is neither
    // copied nor moved (it is an engine asset), so the pointers stay valid for its whole life.
    StageToRoomConfig.SetDefaultRelease(&DefaultStageToRoom);
    StageToRoomConfig_IOS.SetDefaultRelease(&DefaultStageToRoom_IOS);
}

}  // namespace tovanest
