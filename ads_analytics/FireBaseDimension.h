#pragma once

#include "framework/RemoteConfigKit.h"

namespace tovanest {

// The facade of the second analytics service. So far it does what the remote flags need of it:
// it holds the dependency status the remote-configuration kit reports and, once that status says
// ready, starts the remote-flag fetch once. Its event queue is not there yet.
class FireBaseDimension {
public:
    // 7 until the kit has reported; 0 once it is ready; another number when it cannot run.
    int state = RemoteConfigKit::kStatusUnreported;

    void Update();

private:
    bool m_fetchStarted = false;
};

}  // namespace tovanest
