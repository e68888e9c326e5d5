/*
 * Keeps a record of each pooled copy by its instance id and, for each source object, a queue of
 * free copies. CreateObject reuses the oldest free copy that still exists or instantiates a new
 * one, and FreeToPool queues it again. NoCache copies get no record, so FreeToPool destroys them.
 */
#include "framework/GameObjectPool.h"

#include "platform/device/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

namespace tovanest {

GameObjectPool::~GameObjectPool() = default;

GameObjectPool& GameObjectPool::Instance() {
    static GameObjectPool pool;
    return pool;
}

platform::SceneObject* GameObjectPool::CreatePrefab(std::string_view resourcePath, platform::Transform*, CacheLevel) {
    // Templates come from the loaded bundles, and no bundle source is running yet.
    platform::Log::error(" res " + std::string(resourcePath) + " not exist!");
    return nullptr;
}

platform::SceneObject* GameObjectPool::CreateObject(platform::SceneObject& sourceObj, CacheLevel cacheLevel) {
    if (cacheLevel == CacheLevel::NoCache) return &platform::Scene::instantiate(sourceObj);
    const int source = sourceObj.instanceId();
    auto& queue = m_freeQueues[source];
    while (!queue.empty()) {
        const int id = queue.front();
        queue.pop_front();
        auto it = m_records.find(id);
        // FreeToDispose drops a record without touching the queue, so a queued id may have none.
        // With 21 and 22 queued and 21 disposed, 21 is skipped and 22 is handed out.
        if (it == m_records.end()) continue;
        platform::SceneObject* copy = it->second.Object.get();
        // The copy was destroyed outside the pool, so its record goes too.
        if (!copy) {
            m_records.erase(it);
            continue;
        }
        copy->setActive(true);
        m_usingObjs.insert(id);
        return copy;
    }
    platform::SceneObject& copy = platform::Scene::instantiate(sourceObj);
    m_records[copy.instanceId()] = CacheObject{source, platform::Ref<platform::SceneObject>(copy), cacheLevel, FreeMode::None};
    m_usingObjs.insert(copy.instanceId());
    return &copy;
}

void GameObjectPool::PreLoadPrefab(std::string_view prefabName, platform::Transform* parent, int cacheCount, CacheLevel) {
    if (cacheCount < 1) return;
    CreatePrefab(prefabName, parent, CacheLevel::NoRelease);
}

void GameObjectPool::PreLoadGameObject(platform::SceneObject& obj, int cacheCount, platform::Transform* parent,
                                       CacheLevel cacheLevel, FreeMode mode) {
    if (cacheCount < 1) return;
    // The copies are freed only after all are made. Freed one by one, the first would be handed
    // out again on the next pass, and a count of 3 would leave one copy.
    std::vector<platform::SceneObject*> copies;
    for (int i = 0; i < cacheCount; ++i) {
        platform::SceneObject* copy = CreateObject(obj, cacheLevel);
        if (!copy) continue;
        if (parent) copy->transform().setParent(parent, false);
        copies.push_back(copy);
    }
    for (platform::SceneObject* copy : copies) FreeToPool(*copy, mode);
}

void GameObjectPool::FreeToPool(platform::SceneObject& obj, FreeMode mode) {
    const int id = obj.instanceId();
    auto it = m_records.find(id);
    if (it == m_records.end()) {
        platform::Scene::destroy(obj);
        return;
    }
    const bool hide = mode == FreeMode::Hide || mode == FreeMode::HideReset;
    obj.setActive(!hide);
    it->second.lastFreeMode = mode;
    // Only a copy that was in use is queued. A second free of the same copy would otherwise queue
    // it twice and hand it to two callers.
    if (m_usingObjs.erase(id) > 0) m_freeQueues[it->second.InstanceId].push_back(id);
}

void GameObjectPool::FreeToDispose(platform::SceneObject& obj) {
    const int id = obj.instanceId();
    auto it = m_records.find(id);
    // An object without a record is left alone here, unlike in FreeToPool, which destroys it.
    if (it == m_records.end()) return;
    if (platform::SceneObject* copy = it->second.Object.get()) platform::Scene::destroy(*copy);
    m_usingObjs.erase(id);
    m_records.erase(it);
}

bool GameObjectPool::HasRecord(int instanceId) const { return m_records.count(instanceId) > 0; }

void GameObjectPool::PoolUpdate() {}

// Destroys copies still handed out as well as free ones, so callers must not use theirs
// afterwards.
void GameObjectPool::DisposeAll() {
    for (auto& [id, record] : m_records) {
        if (platform::SceneObject* copy = record.Object.get()) platform::Scene::destroy(*copy);
    }
    m_records.clear();
    m_usingObjs.clear();
    m_freeQueues.clear();
}

}  // namespace tovanest
