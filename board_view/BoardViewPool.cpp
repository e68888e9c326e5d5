/*
 * Hands out and takes back board views through the object pool of the current app state. Create
 * and Copy differ only in their source, and both attach the copy through KeepLocalUnder. The pool
 * is looked up anew on each call, so no pointer to it outlives a state change. Free and Dispose
 * fall back to destroying the object when no pool can take it.
 */
#include "board_view/BoardViewPool.h"

#include "framework/app/App.h"
#include "framework/util/GameObjectPool.h"
#include "framework/app/State.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace tovanest {

namespace {

State::StateObjectPool* CurrentPool() {
    if (App::Instance == nullptr || App::Instance->CurentState() == nullptr) return nullptr;
    return &App::Instance->CurentState()->Pool;
}

void KeepLocalUnder(platform::SceneObject& copy, platform::Transform* parent) {
    platform::Transform& t = copy.transform();
    // The local values are read before the parent changes and written back after, so the copy ends
    // with the template's values under its new parent.
    const platform::Vector3 position = t.localPosition();
    const platform::Quaternion rotation = t.localRotation();
    const platform::Vector3 scale = t.localScale();
    t.setParent(parent, false);
    t.setLocalPosition(position);
    t.setLocalRotation(rotation);
    t.setLocalScale(scale);
}

}  // namespace

bool BoardViewPool::Available() { return CurrentPool() != nullptr; }

platform::SceneObject* BoardViewPool::Create(std::string_view name, platform::Transform* parent) {
    State::StateObjectPool* pool = CurrentPool();
    if (pool == nullptr) return nullptr;
    platform::SceneObject* copy = pool->CreatePrefab(name, GameObjectPool::CacheLevel::NoRelease);
    if (copy != nullptr) KeepLocalUnder(*copy, parent);
    return copy;
}

platform::SceneObject* BoardViewPool::Copy(platform::SceneObject& source, platform::Transform* parent) {
    State::StateObjectPool* pool = CurrentPool();
    // Unlike Create, a copy of a live object is refused without a parent.
    if (pool == nullptr || parent == nullptr) return nullptr;
    platform::SceneObject* copy = pool->CreateObject(source, GameObjectPool::CacheLevel::NoRelease);
    if (copy != nullptr) KeepLocalUnder(*copy, parent);
    return copy;
}

void BoardViewPool::Free(platform::SceneObject& object, bool reset) {
    if (State::StateObjectPool* pool = CurrentPool()) {
        pool->FreeToPool(object, reset ? GameObjectPool::FreeMode::HideReset : GameObjectPool::FreeMode::Hide);
    } else {
        platform::Scene::destroy(object);
    }
}

void BoardViewPool::Dispose(platform::SceneObject& object) {
    // Only an object the pool knows goes back through it; one made elsewhere is destroyed
    // directly.
    if (State::StateObjectPool* pool = CurrentPool(); pool != nullptr && pool->IsCacheObject(object)) {
        pool->Dispose(object);
    } else {
        platform::Scene::destroy(object);
    }
}

}  // namespace tovanest
