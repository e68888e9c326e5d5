#pragma once

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <vector>

#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace platform {
class Transform;
}

namespace tovanest {

// Hands out copies of scene objects and templates and takes them back for reuse, so pieces,
// effects, flying icons and window templates are not built and destroyed over and over. Every
// screen state owns one pool (swept from the state's per-frame update); `Instance()` is the
// process-wide one, which nobody sweeps.
//
// A copy is either handed out or free (queued behind the other free copies of its source). There
// is no capacity limit: free copies stay until they are disposed of.
//
// Objects are handed out as raw, non-owning pointers: the scene owns every copy.
class GameObjectPool {
public:
    // The caching rule of one copy (values are fixed). Every pooled level but NoRelease may be
    // reclaimed by the sweep once its user hides it; none of them expires free copies.
    enum class CacheLevel { NoCache = 0, Cache5min = 1, Cache10min = 2, Cache30min = 3, NoRelease = 4, NoRefrence = 5 };
    // How a copy is handed back: Hide/HideReset deactivate it, the others leave it active.
    // HideReset restores the source's transforms at the next hand-out, ActiveReset at once.
    enum class FreeMode { None = 0, Hide = 1, Active = 2, HideReset = 3, ActiveReset = 4 };

    // The record of one pooled copy.
    struct CacheObject {
        int InstanceId = 0;                         // of the source the copy was made from
        platform::Ref<platform::SceneObject> Object;  // the copy
        float FreeStartTime = 0;                    // frame time of the last hand-back; 0 while in use
        float UsingStartTime = 0;                   // frame time of the last hand-out; 0 while free
        CacheLevel Level = CacheLevel::NoRelease;   // as created; a reuse keeps it
        FreeMode lastFreeMode = FreeMode::None;
    };

    GameObjectPool() = default;
    ~GameObjectPool();
    GameObjectPool(const GameObjectPool&) = delete;
    GameObjectPool& operator=(const GameObjectPool&) = delete;

    // The process-wide pool.
    static GameObjectPool& Instance();

    // A copy of the template named `resourcePath` in the loaded bundles. When `parent` is given
    // the copy is moved under it in local space at position 0, rotation 0 and scale 1. A missing
    // template logs " res <name> not exist!" and gives nullptr.
    platform::SceneObject* CreatePrefab(std::string_view resourcePath, platform::Transform* parent = nullptr,
                                        CacheLevel cacheLevel = CacheLevel::NoRelease);
    // An active copy of `obj` (a live object or a template's root): the oldest free copy of it
    // when one is still alive, else a new one. Either way it is placed under obj's parent with
    // obj's local values. NoCache copies are not recorded.
    platform::SceneObject* CreateObject(const platform::SceneObject& obj, CacheLevel level = CacheLevel::NoRelease);
    // Builds `cacheCount` distinct copies of the named template (always at NoRelease) under
    // `parent` at position 0, rotation 0 and scale 1, then hands them all back hidden.
    void PreLoadPrefab(std::string_view prefabName, platform::Transform* parent, int cacheCount,
                       CacheLevel cacheLevel = CacheLevel::NoRelease);
    // Builds `cacheCount` distinct copies of `obj` at `cacheLevel`, moves each under `parent`
    // keeping its local values, then hands them all back with `mode`.
    void PreLoadGameObject(const platform::SceneObject& obj, int cacheCount, platform::Transform* parent,
                           CacheLevel cacheLevel = CacheLevel::NoRelease, FreeMode mode = FreeMode::Hide);
    // Hands a copy back. A copy that is free already only gets the mode's active flag; an object
    // this pool did not record (a NoCache copy, a foreign object) is destroyed.
    void FreeToPool(platform::SceneObject& obj, FreeMode mode = FreeMode::Hide);
    void FreeToPool(platform::Transform& trans);
    // True when `obj` is a copy recorded by this pool, handed out or free.
    bool IsCacheObject(const platform::SceneObject& obj) const;
    // The same test by the copy's instance id.
    bool HasRecord(int instanceId) const;
    // Destroys a recorded copy and forgets it; anything else is left alone.
    void FreeToDispose(platform::SceneObject& obj);
    // The sweep, at most twice a second: a pooled copy (not NoRelease) handed out more than a
    // second ago that is no longer active in the hierarchy is handed back hidden; records of
    // destroyed copies are dropped.
    void PoolUpdate();
    // Destroys every recorded copy and empties all records and queues.
    void DisposeAll();

    // Read access for diagnostics and tests.
    size_t FreeCount(const platform::SceneObject& source) const;
    size_t UsingCount() const { return m_usingObjs.size(); }
    size_t RecordCount() const { return m_allCacheObjects.size(); }
    const CacheObject* Record(const platform::SceneObject& copy) const;

private:
    using Record_ = std::shared_ptr<CacheObject>;

    static float Now();
    static void PlaceLike(platform::SceneObject& copy, const platform::SceneObject& source);
    static void CopyLocalValues(platform::Transform& to, const platform::Transform& from);
    static void ResetTransform(platform::Transform& copy, const platform::Transform& source);
    void ResetToSource(CacheObject& record);
    platform::SceneObject* CreatePrefabCopy(std::string_view name, CacheLevel level);

    std::map<int, std::deque<Record_>> m_objectPools;           // source id -> free copies, oldest first
    std::set<int> m_usingObjs;                                   // ids of handed-out copies
    std::map<int, Record_> m_allCacheObjects;                    // copy id -> its record
    std::map<int, platform::Ref<platform::SceneObject>> m_cacheOrignObjs;  // source id -> source
    float m_lastFreeUpdateTime = 0;
    std::vector<Record_> m_autoFrees;  // sweep scratch lists, empty between sweeps
    std::vector<int> m_removeIds;
};

}  // namespace tovanest
