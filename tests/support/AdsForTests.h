#pragma once

#include <string>
#include <vector>

#include "ads_analytics/AdLogicUnit.h"
#include "ads_analytics/AdsPlaySetting.h"
#include "ads_analytics/ApplovinAdapter.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "ads_analytics/VedidEdadedovAnalytics.h"
#include "player/GlobalVars.h"

namespace testsupport {

// The named placements show their ads, and no others: each gets a unit without limits in the ad
// facade's table (an interstitial where its name holds "Insert", else a rewarded ad), the ad kit is
// started (its stand-in filling every load and playing every ad through), ads of both kinds are
// ready and the interstitials' common wait is over. The ads switch is the game data's (its bundle
// must be loaded). Needs the facade made.
inline void ReadyAds(const std::vector<std::string>& placements) {
    using namespace tovanest;
    auto* ads = static_cast<QLPlugin::ApplovinAdapter*>(QuilloraPlugin::Ads());
    if (ads == nullptr) return;
    ads->Setting.logicUnits.clear();
    for (const std::string& name : placements) {
        QLPlugin::AdLogicUnit unit;
        unit.logicPoint = name;
        unit.type = name.find("Insert") != std::string::npos ? QuilloraADS::AdType::Insert : QuilloraADS::AdType::Video;
        ads->Setting.logicUnits.push_back(unit);
    }
    QLPlugin::AdMediationKit& kit = ads->Kit();
    if (!kit.Started()) ads->Init();
    kit.script.fillsLoads = true;
    kit.script.playsThrough = true;
    kit.SetReady(QLPlugin::AdMediationKit::Format::Interstitial, QLPlugin::AdsPlaySetting::adInsertId, true);
    kit.SetReady(QLPlugin::AdMediationKit::Format::Rewarded, QLPlugin::AdsPlaySetting::adVideoId, true);
    GlobalVars::InitAds = true;
    QLPlugin::AdsPlaySetting::SetLastShowAdTime(-1.0e6f);
}

// The placements whose ads completed, in order (the third analytics service's ad reports).
inline std::vector<std::string> CompletedAds() {
    std::vector<std::string> placements;
    for (const auto& event : tovanest::VedidEdadedovAnalytics::Events) {
        if (event.name != "ads_reward" && event.name != "ads_insert") continue;
        for (const auto& [key, value] : event.properties) {
            if (key == "ads_type") placements.push_back(value);
        }
    }
    return placements;
}

}  // namespace testsupport
