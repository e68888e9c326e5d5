#include "ads_analytics/AdsAdapter.h"

#include "ads_analytics/AdsAdapterCalls.h"

namespace tovanest::QLPlugin {

AdsAdapter::~AdsAdapter() { AdsAdapterCalls::Forget(this); }

void AdsAdapter::ExtendInsertAdPlayTime() { ++AdsAdapterCalls::Of(this).ExtendInsertAdPlayTimeCount; }

}  // namespace tovanest::QLPlugin
