#pragma once

#include <string>

#include "platform/json/Record.h"
#include "player/CommonReward.h"
#include "player/ResType.h"

namespace tovanest {

// Teams: the opening stage, sizes, prices, life requests and rewards. The settings object holds
// one; the remote flag "TeamConfig" may replace it with a JSON record whose absent fields keep
// these defaults.
struct TeamConfig {
    int teamOpenLevel = 21;
    int teamCapacity = 20;
    int teamListLength = 15;
    // Diamonds spent to found a team.
    int createTeamPrice = 50;
    // Minutes between two lives requests of one player.
    int livesInterval = 240;
    // The most gifted lives that may wait untaken before a new request is refused.
    int livesLimit = 10;
    // Paid once, after the first team the player ever joins.
    CommonReward joinReward{ResType::Coin, GameItem::ItemPreGame_Rainbow, 50, 0};
    // Paid for each life sent to a team-mate.
    CommonReward helpReward{ResType::Coin, GameItem::ItemPreGame_Rainbow, 5, 0};
    // What a team-mate claims when a member buys the battle pass.
    CommonReward battlePassGift{ResType::Money, GameItem::ItemPreGame_Rainbow, 10, 0};
    // The stem of the team badges' sprite names, and how many badges there are.
    std::string logoHead = "team_logo_";
    int logoCount = 10;

    static constexpr auto jsonFields = platform::json::Fields{
        PJ_FIELD(teamOpenLevel),  PJ_FIELD(teamCapacity), PJ_FIELD(teamListLength), PJ_FIELD(createTeamPrice),
        PJ_FIELD(livesInterval),  PJ_FIELD(livesLimit),   PJ_FIELD(joinReward),     PJ_FIELD(helpReward),
        PJ_FIELD(battlePassGift), PJ_FIELD(logoHead),     PJ_FIELD(logoCount)};

    static constexpr const char* kFlag = "TeamConfig";

    // Resolved on first use and kept for the process: the remote flag's record when the flag has
    // text that reads; else the settings' record (logged "团队数据配置错误" under "TeamConfig"
    // when the flag had text that did not read), else the defaults.
    static const TeamConfig& Instance();
    // Forgets the resolved record (tests).
    static void Reset();

    bool operator==(const TeamConfig&) const = default;
};

}  // namespace tovanest
