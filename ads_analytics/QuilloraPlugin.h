#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ads_analytics/AttributionService.h"

namespace tovanest {

class FireBaseDimension;
class GA;
namespace QLPlugin {
class AdsAdapter;
}

// The holder of the analytics facades and the ad facade (a static class), and the once-only
// funnel steps every feature reports.
class QuilloraPlugin {
public:
    QuilloraPlugin() = delete;

    // The facades; none until made.
    static tovanest::GA* GA();
    static FireBaseDimension* Firebase();
    static QLPlugin::AdsAdapter* Ads();

    // Makes the first and the second analytics facade when they are missing.
    static void RuntimeInit();
    // Makes the ad facade once (the network's adapter, with the edition's interstitial and rewarded
    // ad units), then reads the placement table and the play counters.
    static void InitAdsAdapter();
    // A funnel step, once per install and only for players who installed this build ("OnceStep_"
    // + name remembers it). Not there yet: the two services' funnel events; a step is only kept in
    // TrackedSteps().
    static void OnceStepTracker(std::string_view name);
    static const std::vector<std::string>& TrackedSteps();
    // The attribution service's install data: the install's media source and campaign
    // ("Organic" when missing).
    static void OnInstallData(const AttributionService::InstallData& data);

    // Drops the facades and the steps of this run.
    static void Reset();
};

}  // namespace tovanest
