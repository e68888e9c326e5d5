#pragma once

#include <string>

#include "platform/json/Record.h"

namespace tovanest::QLPlugin {

// One ad placement's rules, as the placement table holds them: its kind (0 interstitial,
// 2 rewarded), its name, the stages and player days it works in, its cool-down and its play
// limits (0 or less: none).
struct AdLogicUnit {
    int type = 0;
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
};

}  // namespace tovanest::QLPlugin
