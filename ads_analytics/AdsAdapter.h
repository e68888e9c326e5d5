#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tovanest::QLPlugin {

// The ad facade windows call to show rewarded and interstitial ads at named placements.
// Not there yet: the ad network and the placements; only the edition's ad unit ids it was made
// with.
class AdsAdapter {
public:
    AdsAdapter(std::string interstitialId, std::string rewardedId)
        : InterstitialId(std::move(interstitialId)), RewardedId(std::move(rewardedId)) {}

    const std::string InterstitialId;
    const std::string RewardedId;

    // Whether the placement could show an ad now (with `track`, the ask is also reported). Not
    // there yet: the placements' rules and the network; a placement is ready when ReadyPlacements
    // names it, and nothing is reported.
    bool IsActive(std::string_view logicPoint, bool /*track*/) const {
        return std::find(ReadyPlacements.begin(), ReadyPlacements.end(), logicPoint) != ReadyPlacements.end();
    }
    std::vector<std::string> ReadyPlacements;

    // Tells the ad network whether the player is a paying one. Not there yet: the network; the
    // tag is only kept.
    void TagPurchase() { PurchaseTagged = true; }
    void UnTagPurchase() { PurchaseTagged = false; }
    bool PurchaseTagged = false;
    // Shows the placement's ad when it can and says whether it started; onComplete runs after a
    // rewarded video was watched (never when no ad showed). Not there yet: the network; an ad
    // shows when ReadyPlacements names its placement, is recorded in ShownPlacements, and is
    // watched to its end at once.
    bool ShowAds(std::string_view logicPoint, const std::function<void()>& onComplete = {}) {
        if (!IsActive(logicPoint, false)) return false;
        ShownPlacements.emplace_back(logicPoint);
        if (onComplete) onComplete();
        return true;
    }
    std::vector<std::string> ShownPlacements;
};

}  // namespace tovanest::QLPlugin
