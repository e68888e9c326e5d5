#pragma once

namespace tovanest {

// The answer of every team operation, handed to its completion once. The numbers are shown to
// other code by value and keep them.
enum class TeamResult : int {
    Success = 0,
    NetworkError = 1,         // a request failed, or the operation lacks the data it needs
    MoneyNotEnough = 2,       // founding with fewer diamonds than the price
    WrongName = 3,            // a blank team name or one shorter than 3 characters
    EmptyContent = 4,         // a blank chat text
    NotFindTeam = 5,          // the player's team record was not found
    TeamFull = 6,             // the team's member count has reached the capacity
    LivesFull = 7,            // accepting a gifted life while the lives are full
    LivesLimit = 8,           // asking for lives while too many gifted lives wait
    LivesInterval = 9,        // asking for lives again too soon
    AlreadySendLives = 10,    // a second life for the same request
    AlreadyClaim = 11,        // a second claim of one battle-pass gift
    JoinResult = 12,          // the join request to this team still waits for an answer
    JoinDisagree = 13,        // the team refused the join request
    LostMember = 14,          // the player is no longer a member (answered by no operation)
    IllegalWord = 15,         // a name, description or chat text holds a listed word
    InBlacklist = 16,         // the player was removed from this team before
    WaitDialogInterval = 17,  // chatting again within the chat interval
};

}  // namespace tovanest
