/*
 * Counts its own updates and logs the runtime's frame number at a fixed interval.
 */
#include "app/StartHeartbeat.h"

#include <string>

#include "platform/device/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"

namespace tovanest {

void StartHeartbeat::registerType() {
    platform::ComponentRegistry::registerComponent<StartHeartbeat>("StartHeartbeat");
}

void StartHeartbeat::update() {
    // Incrementing first puts the first line at update 60, not at update 1.
    if (++m_frames % kInterval != 0) return;
    platform::Log::info("Heartbeat: frame " + std::to_string(platform::Time::frameCount()));
}

}  // namespace tovanest
