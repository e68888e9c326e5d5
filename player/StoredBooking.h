#pragma once

#include <string_view>

#include "platform/prefs/PrefsGroupBody.h"

namespace tovanest {

// One booking of the player's stored state (a win, a furnishing, a room's reward, a booster's
// use, a heart spent or refilled, a reward claimed): every stored write of its body is one group
// of the stored preferences, committed together when the body returns. A crash or kill of the
// process leaves the booking stored whole or not at all, so a restart never finds half of it
// (coins paid without the piece, a reward without the stage it was paid for).
//
// A body that runs inside another booking joins it. Main thread only.
class StoredBooking {
public:
    StoredBooking() = delete;

    // Runs `body` as one booking. True when it was stored whole; false, with a logged error
    // naming `what`, when stored preferences refused one of its writes or its commit: then
    // nothing of it is stored. Any other exception of the body passes through, nothing stored.
    static bool Run(std::string_view what, platform::PrefsGroupBody body);
};

}  // namespace tovanest
