#include "ui/effects/EffectManager.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "framework/app/App.h"
#include "framework/services/GameDebug.h"
#include "framework/util/GameObjectPool.h"
#include "framework/app/State.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

namespace tovanest {

namespace {
constexpr float kSweepInterval = 0.2f;  // seconds between two recycle sweeps

State* CurrentState() { return App::Instance ? App::Instance->CurentState() : nullptr; }
}  // namespace

EffectManager::EffectManager() = default;

EffectManager::~EffectManager() = default;

float EffectManager::Now() { return platform::Time::time(); }

platform::SceneObject* EffectManager::TakeFromPool(std::string_view name) {
    State* state = CurrentState();
    if (!state) {
        GameDebug::LogError("EffectManager", "no current state to take the effect " + std::string(name) + " from");
        return nullptr;
    }
    return state->Pool.CreatePrefab(name, GameObjectPool::CacheLevel::NoRelease);
}

void EffectManager::Update() {
    const float now = Now();

    // Delayed effects whose time has come start now (last to first).
    for (size_t i = delayEffects.size(); i-- > 0;) {
        if (i >= delayEffects.size()) continue;  // a start callback emptied the list
        std::shared_ptr<EffectBase> effect = delayEffects[i];
        if (!(effect->startTime < now)) continue;
        delayEffects.erase(delayEffects.begin() + static_cast<std::ptrdiff_t>(i));
        effect->delay = 0;
        effect->Play();
    }

    // Followers track their targets.
    for (size_t i = 0; i < siblingEffects.size(); ++i) {
        std::shared_ptr<EffectBase> effect = siblingEffects[i];
        effect->SyncPosition();
    }

    // Timed callbacks (last to first); each leaves the list before it runs.
    for (size_t i = callbacks.size(); i-- > 0;) {
        if (i >= callbacks.size()) continue;  // a callback emptied the list
        if (now - callbacks[i].execTime < 0) continue;
        std::function<void()> callback = std::move(callbacks[i].callback);
        callbacks.erase(callbacks.begin() + static_cast<std::ptrdiff_t>(i));
        if (callback) callback();
    }

    // Recycle sweep.
    if (now - m_lastUpdateTime > kSweepInterval && !currentEffects.empty()) {
        m_lastUpdateTime = now;
        removeIds.clear();
        for (auto& [id, effect] : currentEffects) {
            if (effect->CanRecovery()) removeIds.push_back(id);
        }
        for (int id : removeIds) {
            auto it = currentEffects.find(id);
            if (it == currentEffects.end()) continue;
            std::shared_ptr<EffectBase> effect = std::move(it->second);
            currentEffects.erase(it);
            Recycle(*effect);
        }
        removeIds.clear();
    }
}

void EffectManager::RecoveryEffect() {
    callbacks.clear();
    delayEffects.clear();
    std::map<int, std::shared_ptr<EffectBase>> current;
    current.swap(currentEffects);
    for (auto& [id, effect] : current) Recycle(*effect);
}

void EffectManager::Recycle(EffectBase& effect) {
    platform::SceneObject* obj = effect.effectObj.get();
    // Every follower entry that moves this object goes: the effect itself (also when it was played
    // more than once) and any other effect bound to the same copy, so nothing drags the copy
    // around once the pool hands it to someone else.
    std::erase_if(siblingEffects, [&](const std::shared_ptr<EffectBase>& follower) {
        if (follower.get() == &effect) return true;
        return obj && follower->effectObj.get() == obj;
    });
    if (!obj) return;
    obj->setActive(false);
    if (State* state = CurrentState()) {
        state->Pool.FreeToPool(*obj, GameObjectPool::FreeMode::Hide);
    } else {
        // No state pool to take it back: it is nobody's copy any more.
        platform::Scene::destroy(*obj);
    }
}

}  // namespace tovanest
