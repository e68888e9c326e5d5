#pragma once

#include <vector>

#include "platform/particles/ParticleSystem.h"
#include "platform/scene/Ref.h"
#include "ui/effects/EffectBase.h"

namespace tovanest {

// An effect made of the particle systems of its object's hierarchy.
class ParticleEffect : public EffectBase {
public:
    platform::Ref<platform::ParticleSystem> particle;                // the main system
    std::vector<platform::Ref<platform::ParticleSystem>> particles;  // every system, the object's own included

    platform::ParticleSystem* Particle() const { return particle.get(); }

    // The object's own system is the main one; without one, the first system below it.
    void InitData() override;
    void PlayEffect() override;
    // Stops emitting everywhere; live particles finish their lives.
    void StopEffect() override;
    // False while a delay is pending or while any system is active and playing.
    bool CanRecovery() override;
    float GetDuration() override;
    // Every system's cycle duration and constant start lifetime become `duration`.
    EffectBase& SetDuration(float duration) override;
};

}  // namespace tovanest
