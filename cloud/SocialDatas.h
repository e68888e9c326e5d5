#pragma once

#include <vector>

#include "cloud/SocialMe.h"
#include "cloud/SocialUser.h"

namespace tovanest {

// The social platform's picture of the player and their friends, for the rest of the game: one
// object for the process, made by its static initialiser. The lists start empty; a platform's
// friend request fills the in-game list, and the social sign-in hands a non-empty one to the
// cloud once per run. Main thread only.
class SocialDatas {
public:
    static SocialDatas Instance;

    SocialMe Me;
    std::vector<SocialUser> FriendsOutsideGameList;
    std::vector<SocialUser> FriendsInsideGameList;
};

inline SocialDatas SocialDatas::Instance;

}  // namespace tovanest
