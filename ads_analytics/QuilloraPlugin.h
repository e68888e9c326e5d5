#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads_analytics/AdParameters.h"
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
    // The ad network the ads run through, as the facade set-up named it.
    static const QLPlugin::AdParameters& AdsPlatform();
    static const QLPlugin::AdParameters& SetAdParameters(QuilloraADS::AdPlatform platform, std::string appid,
                                                         std::string appkey);

    // Makes the first and the second analytics facade when they are missing.
    static void RuntimeInit();
    // Makes the ad facade once (the network's adapter, with the edition's interstitial and rewarded
    // ad units), then reads the placement table and the play counters.
    static void InitAdsAdapter();
    // A first-session funnel step, only for players who installed this build: the design-event
    // facade's once-only step, then the app-analytics facade's. TrackedSteps() lists the steps
    // handed to them in this run.
    static void OnceStepTracker(std::string_view name);
    static const std::vector<std::string>& TrackedSteps();

    // The install's conversion data (a JSON object text) from the attribution kit: the media
    // source and campaign, the start of both analytics services, then OnLoadAFInstallData.
    static void OnLoadAppsFlyerInstallData(std::string_view conversionData);
    // Starts the design-event service, sorts the player into user types and sets its three
    // custom dimensions, then lets the design-event queue drain.
    static void Init_GA_TD();
    // The player's age in days since registration as a bucket ("Day0-5" ... "Day360").
    static std::string GetPlayDays();

    // Raised once the conversion data arrived: the media source and campaign as the data held
    // them (absent: none) and the campaign id ("null" when absent or blank).
    using InstallDataHandler = std::function<void(const std::optional<std::string>& mediaSource,
                                                  const std::optional<std::string>& campaign,
                                                  const std::string& campaignId)>;
    // Subscribes a handler; the answer unsubscribes it.
    static int AddOnLoadAFInstallData(InstallDataHandler handler);
    static void RemoveOnLoadAFInstallData(int id);
    static size_t InstallDataHandlerCount();

    // Both analytics queues' frame step, for whichever facade exists. The application's frame
    // calls the two updates itself, each at its own place.
    static void Update();

    // Drops the facades and the steps of this run.
    static void Reset();
};

}  // namespace tovanest
