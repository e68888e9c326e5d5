#pragma once

#include <string>

#include "platform/json/Record.h"

namespace tovanest {

// The feature switches of the settings object. Each switch is backed by a remote flag, so the
// operators can turn features on and off without a release; the authored `state` is the value
// used while the flag is absent.
class ModuleSwitch {
public:
    struct SwitchItem {
        // The switch's remote flag is "CloudSwitch" + cloudKey; empty means always off.
        std::string cloudKey;
        // The value used when the remote flag is absent.
        bool state = false;

        static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(cloudKey), PJ_FIELD(state)};

        // Off while the developer flag AutoTest is on or when there is no key; otherwise on
        // exactly when the remote int flag (default 1 when `state`, 0 otherwise) is 1. Asked anew
        // at every call.
        bool IsActive() const;
    };

    SwitchItem Ftue;
    SwitchItem Ads;
    SwitchItem Subscription;
    SwitchItem RateUs;
    SwitchItem GoldRate;
    SwitchItem SettingSail;
    SwitchItem FBLogin;
    SwitchItem ChampionLeague;
    SwitchItem DynamicStage;
    SwitchItem IDFATips;
    SwitchItem PiggyBank;
    SwitchItem AddStepGift;
    SwitchItem VolatileGift;
    SwitchItem BattlePass;
    SwitchItem ProtectRookies;
    SwitchItem Team;
    SwitchItem Rank;
    SwitchItem Challenge;
    SwitchItem CollectElement;
    SwitchItem ShopDailyGift;
    SwitchItem MenuMode_Android;
    SwitchItem MenuMode_IOS;
    SwitchItem Adjust;
    SwitchItem SevenDayReward;
    SwitchItem LevelTreasure;
    SwitchItem OpenAcceptRoom;
    SwitchItem OpenAUserAcceptRoom;
    SwitchItem BeginnerAdsGift;
    SwitchItem BeginnerMoneyGift;
    SwitchItem OpenAreaRank;
    SwitchItem ThinkingAnalytics;
    SwitchItem EndlessReward;
    SwitchItem DynFixStageStep;

    static constexpr auto jsonFields = platform::json::Fields{
        PJ_FIELD(Ftue),
        PJ_FIELD(Ads),
        PJ_FIELD(Subscription),
        PJ_FIELD(RateUs),
        PJ_FIELD(GoldRate),
        PJ_FIELD(SettingSail),
        PJ_FIELD(FBLogin),
        PJ_FIELD(ChampionLeague),
        PJ_FIELD(DynamicStage),
        PJ_FIELD(IDFATips),
        PJ_FIELD(PiggyBank),
        PJ_FIELD(AddStepGift),
        PJ_FIELD(VolatileGift),
        PJ_FIELD(BattlePass),
        PJ_FIELD(ProtectRookies),
        PJ_FIELD(Team),
        PJ_FIELD(Rank),
        PJ_FIELD(Challenge),
        PJ_FIELD(CollectElement),
        PJ_FIELD(ShopDailyGift),
        PJ_FIELD(MenuMode_Android),
        PJ_FIELD(MenuMode_IOS),
        PJ_FIELD(Adjust),
        PJ_FIELD(SevenDayReward),
        PJ_FIELD(LevelTreasure),
        PJ_FIELD(OpenAcceptRoom),
        PJ_FIELD(OpenAUserAcceptRoom),
        PJ_FIELD(BeginnerAdsGift),
        PJ_FIELD(BeginnerMoneyGift),
        PJ_FIELD(OpenAreaRank),
        PJ_FIELD(ThinkingAnalytics),
        PJ_FIELD(EndlessReward),
        PJ_FIELD(DynFixStageStep),
    };

    // The switches of the loaded settings object (the asset "AppData" of the game-data bundle);
    // nullptr until that bundle has loaded.
    static ModuleSwitch* Instance();

    // Whether an automated test run is on (the developer flag AutoTest); filled in by the
    // developer flags when they are made. None: no automated test.
    using AutoTestSource = bool (*)();
    static void SetAutoTestSource(AutoTestSource source) { s_autoTest = source; }

private:
    static inline AutoTestSource s_autoTest = nullptr;
};

}  // namespace tovanest
