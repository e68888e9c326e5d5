#include "ads_analytics/FireBaseDimension.h"

#include "framework/CloudFlag.h"

namespace tovanest {

void FireBaseDimension::Update() {
    if (m_fetchStarted) return;
    state = RemoteConfigKit::Current().DependencyStatus();
    if (state != 0) return;
    m_fetchStarted = true;
    CloudFlag::Instance().LoadServerFlag("", {});
}

}  // namespace tovanest
