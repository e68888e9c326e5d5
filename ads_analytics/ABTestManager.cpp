#include "ads_analytics/ABTestManager.h"

#include "ads_analytics/ABTestManagerCalls.h"

namespace tovanest {

void ABTestManager::Init() { ++ABTestManagerCalls::InitCount; }

}  // namespace tovanest
