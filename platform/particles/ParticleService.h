#pragma once

#include "platform/scene/Runtime.h"

namespace platform {

// The particle systems' per-runtime hook: advances every system in the animation phase. Made on
// first use (Runtime::service<ParticleService>()) when a system is enabled or played.
class ParticleService {
public:
    explicit ParticleService(Runtime& runtime);
    ~ParticleService();
    ParticleService(const ParticleService&) = delete;
    ParticleService& operator=(const ParticleService&) = delete;

    // Makes sure the current runtime (if any) advances particle systems.
    static void ensureRunning();

private:
    Runtime& m_runtime;
    Runtime::HookId m_hook = 0;
};

}  // namespace platform
