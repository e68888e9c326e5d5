#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/json/Record.h"
#include "platform/text/DateTime.h"
#include "player/CommonReward.h"

namespace tovanest {

// The weekly endless-rewards chain as the settings give it (field endlessRewardsSettingData):
// from stage openLevel on, a window opens on the weekday openWeek at 00:00 and stays open
// `duration` hours; an ad-paid step may be taken again `adsInterval` minutes after the last. Two
// chains: purchaseData (the purchase-based chain) and adsData (the ad-based one), each six normal
// steps and then, round and round, its loop steps.
struct EndlessRewardsSettingData {
    // How a step is taken.
    enum class ClaimType : uint8_t { Free = 0, Ads = 1, Purchase = 2 };

    // One step: its rewards (the window shows three at most) and how it is taken.
    struct RewardItem {
        ClaimType type = ClaimType::Free;
        int purchaseCode = 0;  // Purchase: the store product's code
        std::string adsPoint;  // Ads: the ad placement
        std::vector<CommonReward> rewards;

        static constexpr auto jsonFields =
            platform::json::Fields{PJ_FIELD(type), PJ_FIELD(purchaseCode), PJ_FIELD(adsPoint), PJ_FIELD(rewards)};
    };

    // A chain: the normal steps in order, then the loop steps in a circle.
    struct RewardData {
        std::vector<RewardItem> normalRewards;
        std::vector<RewardItem> loopRewards;

        static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(normalRewards), PJ_FIELD(loopRewards)};
    };

    int openLevel = 0;
    platform::DayOfWeek openWeek = platform::DayOfWeek::Monday;
    int duration = 0;
    int adsInterval = 0;
    RewardData purchaseData;
    RewardData adsData;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(openLevel),   PJ_FIELD(openWeek),     PJ_FIELD(duration),
                                                              PJ_FIELD(adsInterval), PJ_FIELD(purchaseData), PJ_FIELD(adsData)};

    // The record of the settings in force; an empty one (no steps) while there are none.
    static const EndlessRewardsSettingData& Instance();
};

}  // namespace tovanest
