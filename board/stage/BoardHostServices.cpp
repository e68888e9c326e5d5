#include "board/BoardHost.h"
#include "board/stage/ObstacleHitServices.h"

namespace tovanest {

// Defined beside the obstacle records' services, whose neutral set it answers without a host.
stage::ObstacleHitServices& BoardHost::ObstacleServices() {
    static stage::ObstacleHitServices neutral;
    BoardHost* host = Current();
    return host != nullptr ? host->HostedServices() : neutral;
}

}  // namespace tovanest
