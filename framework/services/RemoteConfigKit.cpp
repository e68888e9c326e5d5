/*
 * Holds the one installed kit and creates a LocalRemoteConfigKit on demand.
 */
#include "framework/services/RemoteConfigKit.h"

#include "framework/services/LocalRemoteConfigKit.h"

namespace tovanest {

namespace {
std::unique_ptr<RemoteConfigKit>& InstalledKit() {
    static std::unique_ptr<RemoteConfigKit> kit;
    return kit;
}
}  // namespace

// Destroys the kit held before, so a reference from Current() must not be kept across this call.
void RemoteConfigKit::Install(std::unique_ptr<RemoteConfigKit> kit) { InstalledKit() = std::move(kit); }

RemoteConfigKit& RemoteConfigKit::Current() {
    auto& kit = InstalledKit();
    if (!kit) kit = std::make_unique<LocalRemoteConfigKit>();
    return *kit;
}

}  // namespace tovanest
