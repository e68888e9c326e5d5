/*
 * Ties particle simulation to a runtime's animation phase for as long as the service lives.
 */
#include "platform/particles/ParticleService.h"

#include "platform/particles/ParticleSystem.h"
#include "platform/time/Time.h"

namespace platform {

ParticleService::ParticleService(Runtime& runtime) : m_runtime(runtime) {
    // The callback captures nothing: simulateAll finds the live systems in their own static map.
    m_hook = m_runtime.registerPhaseHook(Phase::Animation, [] { ParticleSystem::simulateAll(Time::deltaTime()); });
}

ParticleService::~ParticleService() { m_runtime.unregisterPhaseHook(m_hook); }

void ParticleService::ensureRunning() {
    if (Runtime* runtime = Runtime::tryCurrent()) runtime->service<ParticleService>();
}

}  // namespace platform
