#pragma once

#include <string>
#include <vector>

#include "framework/app/AppData.h"
#include "framework/data/ModuleSwitch.h"
#include "framework/data/StageToRoomList.h"

namespace tovanest {

// The inventory's item kinds; defined with the player's inventory (stored by number).
enum class GameItem;

// The plain values of the game's settings object (TovanestSettingData, which adds one record per
// feature and holds the field table): starting values, heart rules, the release schedule of
// stages and rooms, the open levels of the features, the booster lists and the feature switches.
// A field the settings asset lacks keeps the default below. The code of the lower folders reads
// the values in force through SettingParts::Get<SettingValues>().
class SettingValues : public AppData {
public:
    SettingValues();

    int DefaultMoney = 1000;  // diamonds of a new player
    int DefaultCoin = 1000;   // coins of a new player
    std::vector<int> RoomLevelArray;
    StageToRoom DefaultStageToRoom;        // in force before the first release
    StageToRoomList StageToRoomConfig;     // the release schedule
    StageToRoom DefaultStageToRoom_IOS;    // not read on this platform
    StageToRoomList StageToRoomConfig_IOS; // not read on this platform
    int MaxHeart = 5;
    int GetHeartInterval = 1800;  // seconds per heart
    int HeartPrice = 400;         // diamonds
    ModuleSwitch moduleSwitch;
    std::vector<int> PreGameBoosterLevel;
    std::vector<GameItem> PreGameBoosters;  // bomb, line, rainbow
    std::vector<int> InGameBoosterLevel;
    std::vector<GameItem> InGameBoosters;   // hammer, vertical line, horizontal line
    int OpenSettingSailLevel = 0;
    int OpenBattlePassLevel = 0;
    int OpenSevenDayRewardLevel = 20;
    int OpenCollectElementLevel = 0;
    int OpenSubscribeLevel = 0;
    int OpenLevelTreasureLevel = 35;
    int OpenBeginnerAdsGiftLevel = 3;
    int CloseBeginnerAdsGiftLevel = 20;
    int OpenRateUsLevel = 0;
    float purchaseDely = 0;
    std::string requestContent;
    std::vector<std::string> remoteBundle;  // bundles the home screen preloads
    std::vector<int> stepConfigDimension;
};

}  // namespace tovanest
