#pragma once

namespace tovanest {

// The kinds of team chat entry, stored as their numbers in "messageType" of a team message.
enum class TeamMessageType : int {
    Dialog = 0,               // chat text; "content" is the text
    RequestLives = 1,         // "content": limit and lives given so far, joined by "|"
    RequestJoin = 2,          // a join request to a closed team; "content": a JoinMessageState name
    JoinTip = 3,              // a player became a plain member
    LeaveTip = 4,             // a member left by the leave operation
    KickOutTip = 5,           // a member was removed; "content": the removed member's name
    SendBattlePassGift = 6,   // a member bought the battle pass
    ClaimBattlePassGift = 7,  // "content": the buyer's user id; "fromMessage": the gift entry's id
};

}  // namespace tovanest
