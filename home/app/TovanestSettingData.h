#pragma once

#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "ads_analytics/ABTestSettingData.h"
#include "events/BattlePassConfig.h"
#include "events/BattlePassExpConfig.h"
#include "events/ChampionLeagueConfig.h"
#include "events/CollectElementSetting.h"
#include "events/LevelTreasureManager.h"
#include "events/SettingSailSetting.h"
#include "events/SevenDayRewardManager.h"
#include "framework/data/SettingValues.h"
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

// The game's designer-tuned settings: the plain values (SettingValues) and one record per feature.
// It ships as the data asset "AppData" (type "TovanestSettingData") of the game-data bundle
// "datas/gamedatas"; a field the asset lacks keeps the default below. Fields held as
// std::optional have no value unless the asset gives one. The settings in force are
// TovanesteApp::SettingData; the folders below this one read their parts of it through
// SettingParts.
class TovanestSettingData : public SettingValues {
public:
    TovanestSettingData();

    BoosterPriceConfig boosterPriceConfig;
    PurchaseSetting purchaseSetting;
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

    // The part of this object of the given type (SettingValues or a feature's record read below
    // this folder); none for another type or an optional record the settings lack.
    void* Part(std::type_index part);
};

}  // namespace tovanest
