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
    ~AdsAdapter();

    const std::string InterstitialId;
    const std::string RewardedId;

    // Whether the placement could show an ad now (with `track`, the ask is also reported). Not
    // there yet: the placements' rules and the network; a placement is ready when ReadyPlacements
    // names it, and nothing is reported.
    bool IsActive(std::string_view logicPoint, bool /*track*/) const {
        return std::find(ReadyPlacements.begin(), ReadyPlacements.end(), logicPoint) != ReadyPlacements.end();
    }
    std::vector<std::string> ReadyPlacements;

    // Shows the rewarded ad of the placement and says whether it started; `onRewarded` runs once
    // the player has watched it to its end (never when no ad showed). Not there yet: the network;
    // every request is kept in AdRequests, an ad shows when ReadyPlacements names its placement
    // (kept in ShownPlacements) and is watched at once, unless HoldAds keeps it in PendingAd for a
    // test to finish (WatchPendingAd) or drop.
    bool ShowAds(std::string_view logicPoint, std::function<void()> onRewarded = {}) {
        AdRequests.emplace_back(logicPoint);
        if (!IsActive(logicPoint, false)) return false;
        ShownPlacements.emplace_back(logicPoint);
        if (HoldAds) {
            PendingAd = std::move(onRewarded);
            return true;
        }
        if (onRewarded) onRewarded();
        return true;
    }
    std::vector<std::string> ShownPlacements;
    void WatchPendingAd() {
        if (auto watched = std::exchange(PendingAd, nullptr)) watched();
    }
    std::vector<std::string> AdRequests;
    // Shows an interstitial ad at the placement when one is ready. Not there yet: the network;
    // the asks are kept in InterstitialRequests.
    bool ShowInterstitial(std::string_view logicPoint) {
        InterstitialRequests.emplace_back(logicPoint);
        return IsActive(logicPoint, false);
    }
    std::vector<std::string> InterstitialRequests;
    bool HoldAds = false;
    std::function<void()> PendingAd;

    // Tells the ad network whether the player is a paying one. Not there yet: the network; the
    // tag is only kept.
    void TagPurchase() { PurchaseTagged = true; }
    void UnTagPurchase() { PurchaseTagged = false; }
    bool PurchaseTagged = false;

    // Restarts the interstitial ad's waiting time. Not there yet: the interstitial pacing; the
    // restarts are only counted.
    void ExtendInsertAdPlayTime();
};

}  // namespace tovanest::QLPlugin
