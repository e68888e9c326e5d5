#pragma once

#include "framework/util/StandInCalls.h"

namespace tovanest {

// What the login manager has been asked, for tests: CloudLoginManagerCalls::Of(&manager). Every
// upload request counts, also one the manager drops (not logged in, one already pending).
struct CloudLoginManagerCounts {
    int UpdateCount = 0;
    int AutoLoginCount = 0;
    int UploadRequestCount = 0;
};
using CloudLoginManagerCalls = StandInCalls<CloudLoginManagerCounts>;

}  // namespace tovanest
