#pragma once

#include <string>
#include <utility>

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
};

}  // namespace tovanest::QLPlugin
