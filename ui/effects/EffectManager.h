#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include "framework/util/Singleton.h"
#include "platform/device/Log.h"
#include "ui/effects/EffectBase.h"

namespace platform {
class SceneObject;
}

namespace tovanest {

// A timed callback of the effects layer.
struct EffectCallback {
    float execTime = 0;  // game time at which it runs
    std::function<void()> callback;
};

// The single scheduler of visual effects. It makes effects from named templates (copies taken
// from the current state's object pool), starts delayed effects when their time has come, moves
// followers with their targets, runs timed callbacks, and every 0.2 s hands the objects of
// finished effects back to the current state's pool. All times are game time.
//
// Created once (a second construction throws "重复的单例!") and updated once per frame by the
// game application.
class EffectManager : public Singleton<EffectManager> {
public:
    static inline EffectManager*& Instance = s_instance;

    EffectManager();
    ~EffectManager();
    EffectManager(const EffectManager&) = delete;
    EffectManager& operator=(const EffectManager&) = delete;

    // A new effect of kind T bound to a copy of the template `name` from the current state's
    // pool. An empty name logs "Particle name is empty" and gives the effect unbound, as does a
    // template that no loaded bundle holds (logged by the pool).
    template <class T>
    std::shared_ptr<T> CreateEffect(std::string_view name) {
        static_assert(std::is_base_of_v<EffectBase, T>, "effects derive from EffectBase");
        auto effect = std::make_shared<T>();
        if (name.empty()) {
            platform::Log::error("Particle name is empty");
            return effect;
        }
        effect->InitEffect(TakeFromPool(name));
        return effect;
    }

    // Once per frame: delayed effects, followers, timed callbacks, then the recycle sweep.
    void Update();
    // Drops every timed callback and delayed effect and recycles every current effect at once.
    void RecoveryEffect();

    // ---- containers (read-only) ----
    const std::map<int, std::shared_ptr<EffectBase>>& CurrentEffects() const { return currentEffects; }
    const std::vector<std::shared_ptr<EffectBase>>& DelayEffects() const { return delayEffects; }
    const std::vector<std::shared_ptr<EffectBase>>& SiblingEffects() const { return siblingEffects; }
    const std::vector<EffectCallback>& Callbacks() const { return callbacks; }

private:
    friend class EffectBase;

    static platform::SceneObject* TakeFromPool(std::string_view name);
    static float Now();
    // Deactivates an effect's object and hands it back to the current state's pool, and stops
    // every follower that moves that object.
    void Recycle(EffectBase& effect);

    std::map<int, std::shared_ptr<EffectBase>> currentEffects;  // by the object's instance id
    std::vector<std::shared_ptr<EffectBase>> delayEffects;
    std::vector<std::shared_ptr<EffectBase>> siblingEffects;
    std::vector<EffectCallback> callbacks;
    std::vector<int> removeIds;  // scratch list of the sweep
    float m_lastUpdateTime = 0;  // game time of the last sweep
};

}  // namespace tovanest
