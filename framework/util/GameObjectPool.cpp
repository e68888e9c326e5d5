/*
 * Hands out copies of scene objects and takes them back for reuse, with a separate queue of free
 * copies for each source, keyed by the source's instance id. A pooled copy has one shared record,
 * listed in m_allCacheObjects under the copy's own id whether it is free or in use. CreateObject
 * moves a record from its queue to the in-use set and FreeToPool moves it back; PoolUpdate does
 * the same for copies that were hidden but not handed back. NoCache copies have no record, so
 * FreeToPool destroys them.
 */
#include "framework/util/GameObjectPool.h"

#include <string>

#include "framework/services/IBundleSource.h"
#include "platform/device/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

namespace tovanest {

namespace {

// The sweep looks at the pool at most this often, and reclaims copies handed out longer ago.
constexpr float kSweepInterval = 0.5f;
constexpr float kReclaimAfter = 1.0f;

bool Hides(GameObjectPool::FreeMode mode) {
    return mode == GameObjectPool::FreeMode::Hide || mode == GameObjectPool::FreeMode::HideReset;
}

// With a parent this replaces the placement taken from the source; without one the copy stays as
// it was placed.
void PlaceUnder(platform::SceneObject& copy, platform::Transform* parent) {
    if (!parent) return;
    copy.transform().setParent(parent, false);
    copy.transform().setLocalScale(platform::Vector3::one());
    copy.transform().setLocalPosition(platform::Vector3::zero());
    copy.transform().setLocalRotation(platform::Quaternion::identity());
}

}  // namespace

GameObjectPool::~GameObjectPool() = default;

GameObjectPool& GameObjectPool::Instance() {
    static GameObjectPool pool;
    return pool;
}

float GameObjectPool::Now() { return platform::Time::time(); }

void GameObjectPool::CopyLocalValues(platform::Transform& to, const platform::Transform& from) {
    to.setLocalScale(from.localScale());
    to.setLocalPosition(from.localPosition());
    to.setLocalRotation(from.localRotation());
}

// Under the source's parent (keeping the world position when it moves), then the source's local
// scale, position and rotation.
void GameObjectPool::PlaceLike(platform::SceneObject& copy, const platform::SceneObject& source) {
    platform::SceneObject* parent = source.parent();
    // Moved before the local values are written, because keeping the world position rewrites them.
    // A source without a parent leaves the copy where it is, which for a reused one can be under
    // the parent of its last use.
    if (parent && copy.parent() != parent) copy.transform().setParent(&parent->transform(), true);
    CopyLocalValues(copy.transform(), source.transform());
}

// Matches the copy to its source by child index. A source without children gives the copy its
// local values and own active flag; otherwise only the descendants are matched and the copy's
// root keeps its own.
void GameObjectPool::ResetTransform(platform::Transform& copy, const platform::Transform& source) {
    if (source.childCount() == 0) {
        CopyLocalValues(copy, source);
        copy.gameObject().setActive(source.gameObject().activeSelf());
        return;
    }
    for (size_t i = 0; i < source.childCount(); ++i) {
        // Children the copy has beyond those of the source are left alone; a missing one ends the
        // matching at this level.
        if (i >= copy.childCount()) {
            platform::Log::error("GameObjectPool: the copy " + copy.gameObject().name() +
                                 " no longer has the children of its source");
            return;
        }
        platform::Transform& copyChild = copy.getChild(i);
        const platform::Transform& sourceChild = source.getChild(i);
        CopyLocalValues(copyChild, sourceChild);
        copyChild.gameObject().setActive(sourceChild.gameObject().activeSelf());
        if (sourceChild.childCount() > 0) ResetTransform(copyChild, sourceChild);
    }
}

void GameObjectPool::ResetToSource(CacheObject& record) {
    platform::SceneObject* copy = record.Object.get();
    auto it = m_cacheOrignObjs.find(record.InstanceId);
    if (!copy || it == m_cacheOrignObjs.end()) return;
    if (platform::SceneObject* source = it->second.get()) ResetTransform(copy->transform(), source->transform());
}

platform::SceneObject* GameObjectPool::CreateObject(const platform::SceneObject& obj, CacheLevel level) {
    if (level == CacheLevel::NoCache) {
        platform::SceneObject& copy = platform::Scene::instantiate(obj);
        PlaceLike(copy, obj);
        copy.setActive(true);
        return &copy;
    }

    const int key = obj.instanceId();
    auto pool = m_objectPools.find(key);
    if (pool == m_objectPools.end()) {
        pool = m_objectPools.emplace(key, std::deque<Record_>{}).first;
        m_cacheOrignObjs[key] = platform::Ref<platform::SceneObject>(const_cast<platform::SceneObject*>(&obj));
    }

    Record_ record;
    auto& queue = pool->second;
    while (!queue.empty()) {
        Record_ front = queue.front();
        queue.pop_front();
        if (platform::SceneObject* copy = front->Object.get()) {
            PlaceLike(*copy, obj);
            record = std::move(front);
            break;
        }
        // A copy destroyed while it waited: forget it.
        for (auto it = m_allCacheObjects.begin(); it != m_allCacheObjects.end(); ++it) {
            // Searched by identity, because the table is keyed by the copy's id and the record's
            // InstanceId is that of the source.
            if (it->second == front) {
                m_allCacheObjects.erase(it);
                break;
            }
        }
    }

    if (!record) {
        record = std::make_shared<CacheObject>();
        record->InstanceId = key;
        // Set only here: a reused copy keeps the level it was first made with, so one preloaded as
        // NoRelease stays out of the sweep whatever level later calls ask for.
        record->Level = level;
        platform::SceneObject& copy = platform::Scene::instantiate(obj);
        record->Object = platform::Ref<platform::SceneObject>(copy);
        PlaceLike(copy, obj);
        m_allCacheObjects[copy.instanceId()] = record;
    }

    platform::SceneObject& copy = *record->Object;
    record->UsingStartTime = Now();
    m_usingObjs.insert(copy.instanceId());
    record->FreeStartTime = 0;
    // Active before the reset, so that for a childless source the source's own active flag, copied
    // by ResetTransform, has the last word.
    copy.setActive(true);
    // HideReset puts the reset off until the copy is used again; clearing the mode keeps it from
    // running twice.
    if (record->lastFreeMode == FreeMode::HideReset) {
        ResetToSource(*record);
        record->lastFreeMode = FreeMode::None;
    }
    return &copy;
}

platform::SceneObject* GameObjectPool::CreatePrefabCopy(std::string_view name, CacheLevel level) {
    platform::Ref<platform::Template> prefab = IBundleSource::Current().GetPrefab(name);
    if (prefab == nullptr) {
        platform::Log::error(" res " + std::string(name) + " not exist!");
        return nullptr;
    }
    // The direct route leaves out PlaceLike and setActive, so the copy stays as instantiate made
    // it.
    if (level == CacheLevel::NoCache) return &platform::Scene::instantiate(*prefab);
    // The template's root serves as the source, so calls share a queue as long as GetPrefab gives
    // a template with the same root.
    return CreateObject(prefab->root(), level);
}

platform::SceneObject* GameObjectPool::CreatePrefab(std::string_view resourcePath, platform::Transform* parent,
                                                    CacheLevel cacheLevel) {
    platform::SceneObject* copy = CreatePrefabCopy(resourcePath, cacheLevel);
    if (copy) PlaceUnder(*copy, parent);
    return copy;
}

void GameObjectPool::PreLoadPrefab(std::string_view prefabName, platform::Transform* parent, int cacheCount,
                                   CacheLevel) {
    if (cacheCount < 1) return;
    // All copies are taken before the first is handed back; otherwise each round would get the
    // same one again. Copies already free are used first, so with 2 of them a count of 5 makes 3
    // new ones.
    std::vector<platform::SceneObject*> copies;
    for (int i = 0; i < cacheCount; ++i) {
        platform::SceneObject* copy = CreatePrefab(prefabName, parent, CacheLevel::NoRelease);
        if (!copy) break;  // missing template: logged once
        copies.push_back(copy);
    }
    for (platform::SceneObject* copy : copies) FreeToPool(*copy, FreeMode::Hide);
}

void GameObjectPool::PreLoadGameObject(const platform::SceneObject& obj, int cacheCount, platform::Transform* parent,
                                       CacheLevel cacheLevel, FreeMode mode) {
    if (cacheCount < 1) return;
    std::vector<platform::SceneObject*> copies;
    for (int i = 0; i < cacheCount; ++i) {
        platform::SceneObject* copy = CreateObject(obj, cacheLevel);
        if (parent) copy->transform().setParent(parent, false);
        copies.push_back(copy);
    }
    for (platform::SceneObject* copy : copies) FreeToPool(*copy, mode);
}

// Three cases: a recorded copy in use goes to the back of its source's queue, one already free
// only gets its active flag set, and an object the pool does not know is destroyed.
void GameObjectPool::FreeToPool(platform::SceneObject& obj, FreeMode mode) {
    const int id = obj.instanceId();
    auto known = m_allCacheObjects.find(id);
    if (m_usingObjs.count(id) > 0) {
        m_usingObjs.erase(id);
        if (known == m_allCacheObjects.end()) return;
        CacheObject& record = *known->second;
        record.UsingStartTime = 0;
        record.lastFreeMode = mode;
        record.FreeStartTime = Now();
        if (platform::SceneObject* copy = record.Object.get()) {
            if (Hides(mode)) {
                copy->setActive(false);
            } else {
                copy->setActive(true);
                // Done at once, since the copy stays visible while it waits.
                if (mode == FreeMode::ActiveReset) ResetToSource(record);
            }
            m_objectPools[record.InstanceId].push_back(known->second);
        }
        return;
    }
    if (known != m_allCacheObjects.end()) {
        // Free already: it is queued once; only its active flag follows the mode.
        if (platform::SceneObject* copy = known->second->Object.get()) copy->setActive(!Hides(mode));
        return;
    }
    if (!obj.isDestroyed()) platform::Scene::destroy(obj);
}

void GameObjectPool::FreeToPool(platform::Transform& trans) { FreeToPool(trans.gameObject(), FreeMode::Hide); }

bool GameObjectPool::IsCacheObject(const platform::SceneObject& obj) const { return HasRecord(obj.instanceId()); }

bool GameObjectPool::HasRecord(int instanceId) const { return m_allCacheObjects.count(instanceId) > 0; }

// Unlike FreeToPool it leaves objects without a record alone. A free copy's record stays in its
// queue, where CreateObject drops it on reaching it and FreeCount counts it until then.
void GameObjectPool::FreeToDispose(platform::SceneObject& obj) {
    const int id = obj.instanceId();
    auto it = m_allCacheObjects.find(id);
    if (it == m_allCacheObjects.end()) return;
    if (platform::SceneObject* copy = it->second->Object.get()) platform::Scene::destroy(*copy);
    m_usingObjs.erase(id);
    m_allCacheObjects.erase(it);
}

void GameObjectPool::PoolUpdate() {
    const float now = Now();
    if (m_usingObjs.empty() || now - m_lastFreeUpdateTime <= kSweepInterval) return;
    m_lastFreeUpdateTime = now;

    // Ids and records are only collected here, since erasing from m_usingObjs during the loop, as
    // FreeToPool does, would invalidate the iterator.
    for (int id : m_usingObjs) {
        auto it = m_allCacheObjects.find(id);
        if (it == m_allCacheObjects.end()) {
            m_removeIds.push_back(id);
            continue;
        }
        const CacheObject& record = *it->second;
        // The age runs from the hand-out, not from the hiding: a copy taken at 10.0 can be
        // reclaimed by the first sweep after 11.0, and one in use for 20 seconds by the first
        // sweep that finds it hidden.
        if (record.UsingStartTime <= 0 || now - record.UsingStartTime <= kReclaimAfter) continue;
        const platform::SceneObject* copy = record.Object.get();
        // Tested before the level, so records of destroyed NoRelease copies are forgotten too.
        if (!copy) {
            m_removeIds.push_back(id);
        } else if (record.Level != CacheLevel::NoRelease && !copy->activeInHierarchy()) {
            m_autoFrees.push_back(it->second);
        }
    }
    // Only the records of destroyed copies are forgotten; the reclaimed ones go back to their
    // queues through the ordinary hand-back.
    for (int id : m_removeIds) {
        m_usingObjs.erase(id);
        m_allCacheObjects.erase(id);
    }
    m_removeIds.clear();
    std::vector<Record_> frees;
    frees.swap(m_autoFrees);
    for (const Record_& record : frees) {
        if (platform::SceneObject* copy = record->Object.get()) FreeToPool(*copy, FreeMode::Hide);
    }
}

// Destroys copies still in use as well as free ones; the sources and NoCache copies are left
// alone.
void GameObjectPool::DisposeAll() {
    for (auto& [id, record] : m_allCacheObjects) {
        if (platform::SceneObject* copy = record->Object.get()) platform::Scene::destroy(*copy);
    }
    m_allCacheObjects.clear();
    m_cacheOrignObjs.clear();
    m_usingObjs.clear();
    m_objectPools.clear();
    m_autoFrees.clear();
    m_removeIds.clear();
}

size_t GameObjectPool::FreeCount(const platform::SceneObject& source) const {
    auto it = m_objectPools.find(source.instanceId());
    return it == m_objectPools.end() ? 0 : it->second.size();
}

// Takes a copy, whereas FreeCount takes a source. The pointer belongs to the pool and should not
// be kept once the record can be dropped.
const GameObjectPool::CacheObject* GameObjectPool::Record(const platform::SceneObject& copy) const {
    auto it = m_allCacheObjects.find(copy.instanceId());
    return it == m_allCacheObjects.end() ? nullptr : it->second.get();
}

}  // namespace tovanest
