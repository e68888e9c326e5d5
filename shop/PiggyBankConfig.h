#pragma once

#include <vector>

#include "platform/json/Record.h"

namespace tovanest {

// The piggy bank's settings: the stage it opens at, the fill from which it can be bought, and per
// piggy level the diamonds of a full piggy and the won levels that fill it.
struct PiggyBankConfig {
    int openLevel = 30;
    float buyPercent = 0.6f;
    std::vector<int> maxReward{1000, 2000, 6000};
    std::vector<int> needLevel{20, 25, 40};

    static constexpr auto jsonFields =
        platform::json::Fields{PJ_FIELD(openLevel), PJ_FIELD(buyPercent), PJ_FIELD(maxReward), PJ_FIELD(needLevel)};

    static constexpr const char* kFlag = "PiggyBankConfig";

    // Resolved on first use and kept: the remote flag's record when it reads; else the settings'
    // record (logged "远程配置错误" when the flag had text that did not read), else the defaults.
    static const PiggyBankConfig& Instance();
    // Forgets the resolved record (tests).
    static void Reset();
};

}  // namespace tovanest
