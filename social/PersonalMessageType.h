#pragma once

namespace tovanest {

// The kinds of direct message between two players, stored as their numbers in "messageType".
enum class PersonalMessageType : int {
    GiveLives = 0,  // one life for a team-mate's request; "fromMessage": the request's id
    Blacklist = 1,  // the addressee was removed from a team; "content": the team's id
};

}  // namespace tovanest
