/*
 * Starts, stops and polls the particle systems found under one effect object. InitData collects
 * the references that the other methods work on, so it has to run before them and again when
 * effectObj changes. Each use fetches the pointer anew and skips a reference that yields null.
 */
#include "ui/effects/ParticleEffect.h"

namespace tovanest {

void ParticleEffect::InitData() {
    particle.reset();
    particles.clear();
    platform::SceneObject* obj = effectObj.get();
    if (!obj) return;
    // The object is inactive while it is being set up, so inactive systems count too.
    for (platform::ParticleSystem* system : obj->getComponentsInChildren<platform::ParticleSystem>(true)) {
        particles.emplace_back(system);
    }
    particle = platform::Ref<platform::ParticleSystem>(obj->getComponent<platform::ParticleSystem>());
    if (particle == nullptr && !particles.empty()) particle = particles.front();
}

void ParticleEffect::PlayEffect() {
    if (platform::ParticleSystem* system = particle.get()) system->play(true);
}

void ParticleEffect::StopEffect() {
    if (platform::ParticleSystem* system = particle.get()) {
        system->stop(true, platform::ParticleStopBehavior::StopEmitting);
    }
    // When the main system is merely the first one found below the object, other systems may lie
    // outside its branch, so each one gets its own stop.
    for (const auto& ref : particles) {
        if (platform::ParticleSystem* system = ref.get()) system->stop(true, platform::ParticleStopBehavior::StopEmitting);
    }
}

bool ParticleEffect::CanRecovery() {
    // Tested before the delay, so an effect with nothing to play can be recovered even while a
    // delay is pending.
    if (!IsBound() || particle == nullptr) return true;
    if (delay > 0) return false;
    for (const auto& ref : particles) {
        platform::ParticleSystem* system = ref.get();
        if (system && system->gameObject().activeInHierarchy() && system->isPlaying()) return false;
    }
    return true;
}

float ParticleEffect::GetDuration() {
    if (!IsBound()) return 0;
    platform::ParticleSystem* system = particle.get();
    return system ? system->main().duration : 0;
}

EffectBase& ParticleEffect::SetDuration(float duration) {
    // The main system is in the list as well and gets the same values twice, which changes
    // nothing.
    auto apply = [duration](platform::ParticleSystem* system) {
        if (!system) return;
        system->main().duration = duration;
        system->main().startLifetime = platform::ParticleMinMax(duration);
    };
    apply(particle.get());
    for (const auto& ref : particles) apply(ref.get());
    return *this;
}

}  // namespace tovanest
