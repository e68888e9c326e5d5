/*
 * Carries an effect from binding to playing. InitEffect binds and hides the object, the setters
 * then configure it, and Play either starts it or queues it on the manager, whose Update later
 * calls Play again. Starting puts the effect in the manager's lists, which keep it alive and from
 * which it is recycled. Play needs the effect to be owned by a shared_ptr, because it hands out
 * shared_from_this.
 */
#include "ui/effects/EffectBase.h"

#include <stdexcept>
#include <utility>

#include "framework/app/AppExtensions.h"
#include "framework/services/GameAudioManager.h"
#include "framework/services/GameDebug.h"
#include "platform/device/Log.h"
#include "ui/effects/EffectManager.h"

namespace tovanest {

void EffectBase::InitEffect(platform::SceneObject* obj) {
    if (!obj) return;
    effectObj = platform::Ref<platform::SceneObject>(obj);
    audio.clear();
    delay = 0;
    offset = platform::Vector3();
    onStart = nullptr;
    // The object is hidden before the kind reads its components and stays so through the setters
    // until StartNow activates it.
    obj->setActive(false);
    InitData();
}

EffectBase& EffectBase::SetTarget(platform::Transform& targetNode, bool asChildOfTarget, bool keepWorldPos) {
    platform::SceneObject* obj = effectObj.get();
    if (!obj) {
        platform::Log::error("effect prefab is empty！");
        return *this;
    }
    target = platform::Ref<platform::Transform>(targetNode);
    asChild = asChildOfTarget;
    platform::Transform& node = obj->transform();
    if (asChild) {
        node.setParent(&targetNode, keepWorldPos);
        // The offset is read here, so for a child SetOffset has to come before SetTarget. A child
        // that keeps its world position ignores the offset.
        if (!keepWorldPos) node.setLocalPosition(offset);
    } else {
        // Under the same parent both local positions share one space, so the target's position
        // plus offset is valid here and in SyncPosition. With the target at x 10 and an offset of
        // 3 the object sits at 13; a later SetOffset takes effect at the next SyncPosition.
        node.setParent(targetNode.parent(), false);
        node.setLocalPosition(targetNode.localPosition() + offset);
    }
    const int layer = targetNode.gameObject().layer();
    if (obj->layer() != layer) AppExtensions::SetLayer(obj, layer);
    return *this;
}

EffectBase& EffectBase::SetPosition(platform::Vector3 position) {
    if (platform::SceneObject* obj = effectObj.get()) obj->transform().setPosition(position);
    return *this;
}

EffectBase& EffectBase::SetLocalPosition(platform::Vector3 position) {
    if (platform::SceneObject* obj = effectObj.get()) obj->transform().setLocalPosition(position);
    return *this;
}

EffectBase& EffectBase::SetRotation(platform::Vector3 eulerDegrees) {
    if (platform::SceneObject* obj = effectObj.get()) obj->transform().setLocalEulerAngles(eulerDegrees);
    return *this;
}

EffectBase& EffectBase::SetScale(platform::Vector3 scale) {
    if (platform::SceneObject* obj = effectObj.get()) obj->transform().setLocalScale(scale);
    return *this;
}

EffectBase& EffectBase::SetAudio(std::string name) {
    audio = std::move(name);
    return *this;
}

EffectBase& EffectBase::SetDelay(float seconds) {
    delay = seconds;
    return *this;
}

EffectBase& EffectBase::SetOffset(platform::Vector3 value) {
    offset = value;
    return *this;
}

EffectBase& EffectBase::OnStart(Callback callback) {
    onStart = std::move(callback);
    return *this;
}

EffectBase& EffectBase::SetCallBack(Callback callback, float execTime) {
    if (execTime < 0) throw std::invalid_argument("execTime 不能小于0!");
    if (!callback) return *this;
    EffectManager* manager = EffectManager::Instance;
    if (!manager) {
        GameDebug::LogError("EffectManager", "no effect manager: the callback is dropped");
        return *this;
    }
    // The run time is fixed now: at game time 20 with a delay of 1.5 and an execTime of 2 the
    // callback is due at 23.5, whatever SetDelay is given afterwards.
    manager->callbacks.push_back({EffectManager::Now() + execTime + delay, std::move(callback)});
    return *this;
}

EffectBase& EffectBase::SetLayer(int layer) {
    if (platform::SceneObject* obj = effectObj.get()) AppExtensions::SetLayer(obj, layer);
    return *this;
}

void EffectBase::Play() {
    if (!IsBound()) return;
    // The manager zeroes the delay before it calls Play again, so a delayed effect takes this
    // branch the second time instead of queueing once more.
    if (delay == 0) {
        StartNow();
        return;
    }
    EffectManager* manager = EffectManager::Instance;
    if (!manager) {
        GameDebug::LogError("EffectManager", "no effect manager: a delayed effect cannot wait");
        return;
    }
    startTime = EffectManager::Now() + delay;
    manager->delayEffects.push_back(shared_from_this());
}

void EffectBase::StartNow() {
    platform::SceneObject* obj = effectObj.get();
    if (!obj) return;
    obj->setActive(true);
    if (EffectManager* manager = EffectManager::Instance) {
        // An entry already held for this object stays in place, so playing again does not register
        // it twice. Follower entries are added on each play, and Recycle removes them together.
        manager->currentEffects.try_emplace(obj->instanceId(), shared_from_this());
        if (!asChild) manager->siblingEffects.push_back(shared_from_this());
    } else {
        GameDebug::LogError("EffectManager", "no effect manager: the effect is never recycled");
    }
    if (!audio.empty()) GameAudioManager::PlaySound(audio);
    // By now the object is active and registered; what the callback changes on the object is in
    // place before PlayEffect runs.
    if (onStart) onStart();
    PlayEffect();
}

void EffectBase::Stop() {
    // Only playback ends here; the object returns to the pool once a sweep finds CanRecovery true.
    if (IsBound()) StopEffect();
}

void EffectBase::SyncPosition() {
    platform::SceneObject* obj = effectObj.get();
    platform::Transform* node = target.get();
    if (!obj || !node) return;
    obj->transform().setLocalPosition(node->localPosition() + offset);
}

}  // namespace tovanest
