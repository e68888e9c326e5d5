#pragma once

namespace tovanest {

// A member's role in a team, stored as its number in "memberType".
enum class MemberType : int {
    Member = 0,
    Leader = 1,
    CoLeader = 2,
};

}  // namespace tovanest
