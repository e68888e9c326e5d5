/*
 * Plain data for one reward code, tied to JSON through its field list, with defaults that stand
 * until a value is assigned.
 */
#pragma once

#include <string>
#include <vector>

#include "framework/util/DateTimeJson.h"
#include "platform/json/Record.h"
#include "platform/text/DateTime.h"

namespace tovanest {

// A reward code of the server's game information (numbers of both kinds fixed).
struct CloudReward {
    // The numbers are shared with the server's data, so a new kind needs an unused number and
    // existing ones must not shift.
    enum class RewardCodeType { EverybodyCanGet = 0, GetOneTime = 1 };
    enum class RewardCodeGives { Gold = 0, Heart = 1, Prop = 2, JumpStage = 3, CP = 4, OpenDev = 5 };

    std::string RewardCode;
    std::string Name;
    RewardCodeType CodeType = RewardCodeType::EverybodyCanGet;
    RewardCodeGives RewardType = RewardCodeGives::Gold;
    std::string Value1;
    std::string Value2;
    platform::DateTime StartTime;
    platform::DateTime EndTime;
    std::vector<std::string> UserIds;
    int UseVersion = 0;
    // This list is separate from the declarations above, so a new member has to be added here too
    // before it counts as a JSON field.
    static constexpr auto jsonFields = platform::json::Fields{
        PJ_FIELD(RewardCode), PJ_FIELD(Name),      PJ_FIELD(CodeType), PJ_FIELD(RewardType), PJ_FIELD(Value1),
        PJ_FIELD(Value2),     PJ_FIELD(StartTime), PJ_FIELD(EndTime),  PJ_FIELD(UserIds),    PJ_FIELD(UseVersion)};
};

}  // namespace tovanest
