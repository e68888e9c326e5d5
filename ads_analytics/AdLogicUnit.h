#pragma once

#include <string>

#include "ads_analytics/AdType.h"
#include "ads_analytics/ShowResult.h"
#include "platform/json/Record.h"

namespace tovanest::QLPlugin {

// One ad placement's rules, as the placement table holds them: its kind, its name, the stages and
// player days it works in, its cool-down and its play limits (0 or less: none). A field left out
// of the table reads 0 or empty: an interstitial without limits.
struct AdLogicUnit {
    QuilloraADS::AdType type = QuilloraADS::AdType::Insert;
    std::string nickName;
    std::string logicPoint;
    int stageStart = 0;
    int stageEnd = 0;
    int watchCD = 0;
    int perDayCount = 0;
    int perOpenCount = 0;
    int perStageCount = 0;
    int showSpace = 0;
    int lt = 0;
    std::string extendData;

    static constexpr auto jsonFields = platform::json::Fields{
        PJ_FIELD(type),          PJ_FIELD(nickName),      PJ_FIELD(logicPoint), PJ_FIELD(stageStart),
        PJ_FIELD(stageEnd),      PJ_FIELD(watchCD),       PJ_FIELD(perDayCount), PJ_FIELD(perOpenCount),
        PJ_FIELD(perStageCount), PJ_FIELD(showSpace),     PJ_FIELD(lt),          PJ_FIELD(extendData)};

    // Whether an ad may show at this placement now: the first rule that fails decides (caps,
    // active day, own cool-down, stage window, spacing, the common interstitial cool-down, and
    // last whether the ad facade has an ad of the kind ready). Each refusal is a debug line.
    ShowResult Validate() const;
    // The placement's own cool-down on this device: a device of 1 GB or less waits ten minutes
    // after an interstitial, whatever the table says (the table itself is left as loaded).
    int WatchCoolDown() const;
    // The edition's ad unit of the kind; empty (logged) for a kind without one.
    std::string GetAdUnitId() const;
};

}  // namespace tovanest::QLPlugin
