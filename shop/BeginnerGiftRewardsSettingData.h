#pragma once

#include <vector>

#include "platform/json/Record.h"
#include "player/CommonReward.h"

namespace tovanest {

// The beginner money gift's offers, from the game data: the stage from which they open and the
// chain's three offers by number (0 the first, 1 the one after a purchase, 2 the one after the
// first ran out).
struct BeginnerGiftRewardsSettingData {
    // One paid offer: the percentage it shows, the crossed-out price (none when 0), the store
    // product's purchase code and what it gives.
    struct RewardItem {
        int discount = 0;
        float oldPrice = 0;
        int purchaseCode = 0;
        std::vector<CommonReward> rewards;

        static constexpr auto jsonFields =
            platform::json::Fields{PJ_FIELD(discount), PJ_FIELD(oldPrice), PJ_FIELD(purchaseCode), PJ_FIELD(rewards)};
    };

    static constexpr int kOfferCount = 3;

    int openLevel = 0;
    std::vector<RewardItem> purchaseData;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(openLevel), PJ_FIELD(purchaseData)};

    // The record of the settings in force; an empty one while there are none.
    static const BeginnerGiftRewardsSettingData& Instance();
    // The chain indexes offers 0 to 2: a list with fewer cannot run it.
    bool HasAllOffers() const { return static_cast<int>(purchaseData.size()) >= kOfferCount; }
};

}  // namespace tovanest
