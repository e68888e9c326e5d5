#include "framework/data/TovanestSettingData.h"

#include "platform/bundles/Bundles.h"
#include "player/GlobalVars.h"

namespace tovanest {

TovanestSettingData::TovanestSettingData()
    : PreGameBoosters{static_cast<GameItem>(1), static_cast<GameItem>(2), static_cast<GameItem>(0)},
      InGameBoosters{static_cast<GameItem>(3), static_cast<GameItem>(4), static_cast<GameItem>(5)} {
    // The schedules fall back on the default release of their platform. The object is neither
    // copied nor moved (it is an engine asset), so the pointers stay valid for its whole life.
    StageToRoomConfig.SetDefaultRelease(&DefaultStageToRoom);
    StageToRoomConfig_IOS.SetDefaultRelease(&DefaultStageToRoom_IOS);
}

int TovanestSettingData::TotalStageCount() const { return GlobalVars::CurrentStageToRoomConfig.MaxStageCount; }

int TovanestSettingData::maxRoomCount() { return GlobalVars::CurrentStageToRoomConfig.MaxRoomCount; }

void TovanestSettingData::registerType() { platform::Bundles::registerDataType<TovanestSettingData>(TypeName); }

}  // namespace tovanest
