#pragma once

#include <string>

#include "platform/json/Record.h"

namespace tovanest {

// One country of the country leaderboard: its code (upper case) and its base score.
struct CountryRankItem {
    int point = 0;
    std::string code;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(point), PJ_FIELD(code)};
};

}  // namespace tovanest
