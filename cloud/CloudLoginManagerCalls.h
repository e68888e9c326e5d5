#pragma once

#include "framework/util/StandInCalls.h"

namespace tovanest {

// What the stand-in CloudLoginManager has been asked, for tests: CloudLoginManagerCalls::Of(&manager).
struct CloudLoginManagerCounts {
    int UpdateCount = 0;
    int AutoLoginCount = 0;
    int UploadRequestCount = 0;
};
using CloudLoginManagerCalls = StandInCalls<CloudLoginManagerCounts>;

}  // namespace tovanest
