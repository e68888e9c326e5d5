#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ads_analytics/ABTestSettingData.h"
#include "events/BattlePassConfig.h"
#include "events/BattlePassExpConfig.h"
#include "events/ChampionLeagueConfig.h"
#include "events/CollectElementSetting.h"
#include "events/LevelTreasureManager.h"
#include "events/SettingSailSetting.h"
#include "events/SevenDayRewardManager.h"
#include "framework/app/AppData.h"
#include "framework/data/ModuleSwitch.h"
#include "framework/data/StageToRoomList.h"
#include "furnishing/BuildProgressRewardSetting.h"
#include "furnishing/RoomOrderConfig.h"
#include "play/AddStepDrawSetting.h"
#include "play/AddStepSettingData.h"
#include "play/BoosterPriceConfig.h"
#include "play/GameWinLittleGameConfig.h"
#include "play/RetryAdsRewardConfig.h"
#include "platform/json/Record.h"
#include "player/CommonRewards.h"
#include "shop/BeginnerGiftRewardsSettingData.h"
#include "shop/EndlessRewardsSettingData.h"
#include "shop/PiggyBankConfig.h"
#include "shop/PurchaseSetting.h"
#include "shop/ShopDailyGiftConfig.h"
#include "shop/SubscriptionConfig.h"
#include "social/ChallengeConfig.h"
#include "social/RankConfig.h"
#include "social/TeamConfig.h"

namespace tovanest {

// The inventory's item kinds; defined with the player's inventory (stored by number).
enum class GameItem;

// The game's designer-tuned settings: starting values, heart rules, the release schedule of
// stages and rooms, the open levels of the features, the booster lists, the feature switches and
// one record per feature. It ships as the data asset "AppData" (type "TovanestSettingData") of
// the game-data bundle "datas/gamedatas"; a field the asset lacks keeps the default below.
// Fields held as std::optional have no value unless the asset gives one.
class TovanestSettingData : public AppData {
public:
    TovanestSettingData();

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
    BoosterPriceConfig boosterPriceConfig;
    PurchaseSetting purchaseSetting;
    std::string requestContent;
    BuildProgressRewardSetting buildProgressRewardSetting;
    AddStepDrawSetting addStepDrawConfig;
    SubscriptionConfig subscriptionConfig;
    ChampionLeagueConfig championLeagueConfig;
    SettingSailSetting settingSailSetting;
    BattlePassConfig battlePassDefaultConfig;
    BattlePassExpConfig battlePassDefaultExpConfig;
    CollectElementSetting collectElementSetting_1;
    CollectElementSetting collectElementSetting_2;
    EndlessRewardsSettingData endlessRewardsSettingData;
    AddStepSettingData addStepSettingData;
    BeginnerGiftRewardsSettingData beginnerGiftRewardsSettingData;
    ABTestSettingData aBTestSettingData;
    std::vector<std::string> remoteBundle;  // bundles the home screen preloads
    std::vector<int> stepConfigDimension;
    TeamConfig teamConfig;
    RankConfig rankConfig;
    std::optional<ShopDailyGiftConfig> shopDailyGift;
    std::optional<PiggyBankConfig> piggyBankConfig;
    std::optional<RoomOrderConfig> roomOrderConfig;
    std::optional<ChallengeConfig> challengeConfig;
    std::optional<SevenDayRewardManager::SevenDayRewardConfig> sevenDayRewardConfig;
    std::optional<CommonRewards> beginnerAdsGiftConfig;
    std::optional<LevelTreasureManager::LevelTreasureConfig> levelTreasureConfig;
    std::optional<GameWinLittleGameConfig> gameWinLittleGameConfig;
    std::optional<RetryAdsRewardConfig> retryAdsRewardConfig;

    // The rooms released so far: the room count of the release in force
    // (GlobalVars::CurrentStageToRoomConfig), read on every use.
    static int maxRoomCount();

    static constexpr auto jsonFields = platform::json::Fields{
        PJ_FIELD(EditorLanguage),
        PJ_FIELD(DefaultMoney),
        PJ_FIELD(DefaultCoin),
        PJ_FIELD(RoomLevelArray),
        PJ_FIELD(DefaultStageToRoom),
        PJ_FIELD(StageToRoomConfig),
        PJ_FIELD(DefaultStageToRoom_IOS),
        PJ_FIELD(StageToRoomConfig_IOS),
        PJ_FIELD(MaxHeart),
        PJ_FIELD(GetHeartInterval),
        PJ_FIELD(HeartPrice),
        PJ_FIELD(moduleSwitch),
        PJ_FIELD(PreGameBoosterLevel),
        PJ_FIELD(PreGameBoosters),
        PJ_FIELD(InGameBoosterLevel),
        PJ_FIELD(InGameBoosters),
        PJ_FIELD(OpenSettingSailLevel),
        PJ_FIELD(OpenBattlePassLevel),
        PJ_FIELD(OpenSevenDayRewardLevel),
        PJ_FIELD(OpenCollectElementLevel),
        PJ_FIELD(OpenSubscribeLevel),
        PJ_FIELD(OpenLevelTreasureLevel),
        PJ_FIELD(OpenBeginnerAdsGiftLevel),
        PJ_FIELD(CloseBeginnerAdsGiftLevel),
        PJ_FIELD(OpenRateUsLevel),
        PJ_FIELD(purchaseDely),
        PJ_FIELD(boosterPriceConfig),
        PJ_FIELD(purchaseSetting),
        PJ_FIELD(requestContent),
        PJ_FIELD(buildProgressRewardSetting),
        PJ_FIELD(addStepDrawConfig),
        PJ_FIELD(subscriptionConfig),
        PJ_FIELD(championLeagueConfig),
        PJ_FIELD(settingSailSetting),
        PJ_FIELD(battlePassDefaultConfig),
        PJ_FIELD(battlePassDefaultExpConfig),
        PJ_FIELD(collectElementSetting_1),
        PJ_FIELD(collectElementSetting_2),
        PJ_FIELD(endlessRewardsSettingData),
        PJ_FIELD(addStepSettingData),
        PJ_FIELD(beginnerGiftRewardsSettingData),
        PJ_FIELD(aBTestSettingData),
        PJ_FIELD(remoteBundle),
        PJ_FIELD(stepConfigDimension),
        PJ_FIELD(teamConfig),
        PJ_FIELD(rankConfig),
        PJ_FIELD(shopDailyGift),
        PJ_FIELD(piggyBankConfig),
        PJ_FIELD(roomOrderConfig),
        PJ_FIELD(challengeConfig),
        PJ_FIELD(sevenDayRewardConfig),
        PJ_FIELD(beginnerAdsGiftConfig),
        PJ_FIELD(levelTreasureConfig),
        PJ_FIELD(gameWinLittleGameConfig),
        PJ_FIELD(retryAdsRewardConfig),
    };

    // The stages released so far: the count of the release in force
    // (GlobalVars::CurrentStageToRoomConfig); 0 until it has been chosen. Level loading loads the
    // last released stage for any stage beyond (0 sets no upper bound).
    int TotalStageCount() const;

    // The data type name of the settings asset.
    static constexpr const char* TypeName = "TovanestSettingData";
    // Makes the settings asset readable from bundles (data type "TovanestSettingData").
    static void registerType();
};

}  // namespace tovanest
