#include "board/BoardHost.h"
#include "level/obstacles/ObstacleHitServices.h"

namespace tovanest {

// Not there yet: defined beside the obstacle records' services, whose neutral set it answers
// without a host; it moves down into board/ with them.
stage::ObstacleHitServices& BoardHost::ObstacleServices() {
    static stage::ObstacleHitServices neutral;
    BoardHost* host = Current();
    return host != nullptr ? host->HostedServices() : neutral;
}

}  // namespace tovanest
