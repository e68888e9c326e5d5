#pragma once

#include "framework/util/StandInCalls.h"

namespace tovanest {

// What the stand-in SocialLoginManager has been asked, for tests: SocialLoginManagerCalls::Of(&manager).
struct SocialLoginManagerCounts {
    int UpdateCount = 0;
    int LoginCount = 0;
    // Times the in-game friends were handed to the cloud's social layer.
    int FriendsHandedOver = 0;
};
using SocialLoginManagerCalls = StandInCalls<SocialLoginManagerCounts>;

}  // namespace tovanest
