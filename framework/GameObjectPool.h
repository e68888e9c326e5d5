#pragma once

#include <deque>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace platform {
class Transform;
}

namespace tovanest {

// Hands out copies of scene objects and takes them back for reuse. Every screen state owns one
// pool; one more is process-wide.
//
// This form pools and reuses copies by their source and honours NoCache; it does not yet reset a
// reused copy's transform to its source, and its sweep reclaims nothing.
class GameObjectPool {
public:
    enum class CacheLevel { NoCache = 0, Cache5min = 1, Cache10min = 2, Cache30min = 3, NoRelease = 4, NoRefrence = 5 };
    enum class FreeMode { None = 0, Hide = 1, Active = 2, HideReset = 3, ActiveReset = 4 };

    GameObjectPool() = default;
    ~GameObjectPool();
    GameObjectPool(const GameObjectPool&) = delete;
    GameObjectPool& operator=(const GameObjectPool&) = delete;

    // The process-wide pool.
    static GameObjectPool& Instance();

    // A copy of the named template of the loaded bundles; none (logged) when no bundle holds it.
    platform::SceneObject* CreatePrefab(std::string_view resourcePath, platform::Transform* parent = nullptr,
                                        CacheLevel cacheLevel = CacheLevel::NoRelease);
    platform::SceneObject* CreateObject(platform::SceneObject& sourceObj, CacheLevel cacheLevel = CacheLevel::NoRelease);
    void PreLoadPrefab(std::string_view prefabName, platform::Transform* parent, int cacheCount,
                       CacheLevel cacheLevel = CacheLevel::NoRelease);
    void PreLoadGameObject(platform::SceneObject& obj, int cacheCount, platform::Transform* parent,
                           CacheLevel cacheLevel = CacheLevel::NoRelease, FreeMode mode = FreeMode::Hide);
    void FreeToPool(platform::SceneObject& obj, FreeMode mode = FreeMode::Hide);
    void FreeToDispose(platform::SceneObject& obj);
    // True when the pool has a record for the copy with this instance id.
    bool HasRecord(int instanceId) const;
    void PoolUpdate();
    void DisposeAll();

private:
    struct CacheObject {
        int InstanceId = 0;  // of the source
        platform::Ref<platform::SceneObject> Object;
        CacheLevel Level = CacheLevel::NoRelease;
        FreeMode lastFreeMode = FreeMode::None;
    };
    std::map<int, CacheObject> m_records;        // by the copy's instance id
    std::set<int> m_usingObjs;                   // copies handed out
    std::map<int, std::deque<int>> m_freeQueues;  // source id -> free copies, oldest first
};

}  // namespace tovanest
