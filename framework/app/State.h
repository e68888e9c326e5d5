#pragma once

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "framework/services/GameDebug.h"
#include "framework/util/GameObjectPool.h"

namespace tovanest {

class IBundleRequestState;
class UIWindowManager;

// Windows in a screen state's name: every call goes to the window manager, and the windows created
// through the facade are recorded so that the state can destroy them when it unloads. The window
// manager lives in a folder above this one, so the facade is a template over it: a call is
// compiled where it is made, with the window manager's header (ui/windows/UIWindowManager.h).
template <class Manager>
class BasicStateUI {
public:
    using Callback = std::function<void()>;

    template <class T>
    T* Create(std::string_view windowName = "") {
        Manager* manager = TheManager();
        if (!manager) return nullptr;
        std::string name = IsBlank(windowName) ? Manager::template GetWindowName<T>() : std::string(windowName);
        m_uilist.insert(name);
        return manager->template Create<T>(name);
    }
    template <class T>
    T* Get() {
        Manager* manager = TheManager();
        if (!manager) return nullptr;
        const std::string name = Manager::template GetWindowName<T>();
        if (m_uilist.count(name) > 0 || manager->template HasLoad<T>()) return manager->template Get<T>();
        return Create<T>(name);
    }
    template <class T>
    bool IsActive() {
        Manager* manager = TheManager();
        return manager && manager->template IsActive<T>();
    }
    template <class T>
    void Destory() {
        Manager* manager = TheManager();
        if (!manager) return;
        m_uilist.erase(Manager::template GetWindowName<T>());
        manager->template Destory<T>();
    }
    template <class T>
    void Show(Callback callback = {}) {
        if (Manager* manager = TheManager()) manager->Show(Get<T>(), std::move(callback));
    }
    template <class T>
    void ShowWithoutAnim() {
        if (Manager* manager = TheManager()) manager->ShowWithoutAnim(Get<T>());
    }
    template <class T>
    void Hide(Callback callback = {}) {
        if (Manager* manager = TheManager()) manager->Hide(Get<T>(), std::move(callback));
    }
    template <class T>
    void HideWithoutAnim() {
        if (Manager* manager = TheManager()) manager->HideWithoutAnim(Get<T>());
    }
    template <class T>
    T* Pop(Callback callback = {}) {
        Manager* manager = TheManager();
        return manager ? static_cast<T*>(manager->Pop(Get<T>(), std::move(callback))) : nullptr;
    }
    template <class T>
    T* Pop(T* window, Callback callback = {}) {
        Manager* manager = TheManager();
        return manager ? static_cast<T*>(manager->Pop(window, std::move(callback))) : nullptr;
    }
    template <class T>
    T* PopSub(Callback callback = {}) {
        Manager* manager = TheManager();
        return manager ? static_cast<T*>(manager->PopSub(Get<T>(), std::move(callback))) : nullptr;
    }
    void ClosePop(Callback callback = {}) {
        if (Manager* manager = TheManager()) manager->ClosePop(std::move(callback));
    }
    void ClearWindowStack() {
        if (Manager* manager = TheManager()) manager->ClearWindowStack();
    }
    // The window manager's current pop window (a UIWindow*); none without a window manager.
    auto CurrentPop() const {
        Manager* manager = TheManager();
        return manager ? manager->CurrentPop() : nullptr;
    }
    // Destroys every window recorded here that still exists; the record itself stays.
    void Dispose() {
        Manager* manager = Manager::Instance;
        if (!manager) return;
        for (const std::string& name : m_uilist) {
            if (auto* window = manager->Get(name)) window->DestoryWindow();
        }
    }

    const std::set<std::string>& Recorded() const { return m_uilist; }

private:
    static Manager* TheManager() {
        if (!Manager::Instance) GameDebug::LogError("State", "The window manager does not exist yet");
        return Manager::Instance;
    }
    static bool IsBlank(std::string_view name) {
        return std::all_of(name.begin(), name.end(), [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
    }
    std::set<std::string> m_uilist;
};

// One screen of the program. It loads the content bundles it needs, reports when its loading has
// completed, runs its per-frame work and cleans up when the next state replaces it. The
// application's state machine creates, loads and switches states; a state only answers the hooks
// and keeps its load bookkeeping.
class State {
public:
    enum class StateFlow { None = 0, Loading = 1, LoadComplete = 2, WaittingUnLoad = 3, ReLoad = 4, ReLoading = 5 };

    struct StateBundle {
        bool autoLoadAtlas = true;
        std::string bundle;
        std::function<bool()> loadCondition;  // when set and false at load time, not loaded
    };

    // Windows in the state's name (see BasicStateUI).
    using StateUI = BasicStateUI<UIWindowManager>;

    // Pooled scene objects in the state's name: every state has a pool of its own.
    class StateObjectPool {
    public:
        using CacheLevel = GameObjectPool::CacheLevel;
        using FreeMode = GameObjectPool::FreeMode;

        platform::SceneObject* CreatePrefab(std::string_view prefabName, platform::Transform* parent,
                                            CacheLevel cacheLevel = CacheLevel::NoRelease) {
            return m_pool.CreatePrefab(prefabName, parent, cacheLevel);
        }
        platform::SceneObject* CreatePrefab(std::string_view prefabName, CacheLevel cacheLevel = CacheLevel::NoRelease) {
            return m_pool.CreatePrefab(prefabName, nullptr, cacheLevel);
        }
        platform::SceneObject* CreateObject(platform::SceneObject& sourceObj, CacheLevel cacheLevel = CacheLevel::NoRelease) {
            return m_pool.CreateObject(sourceObj, cacheLevel);
        }
        bool IsCacheObject(const platform::SceneObject& obj) const { return m_pool.HasRecord(obj.instanceId()); }
        void PreLoadPrefab(std::string_view prefabName, platform::Transform* parent, int cacheCount,
                           CacheLevel cacheLevel = CacheLevel::NoRelease) {
            m_pool.PreLoadPrefab(prefabName, parent, cacheCount, cacheLevel);
        }
        void PreLoadGameObject(platform::SceneObject& obj, int cacheCount, platform::Transform* parent,
                               CacheLevel cacheLevel = CacheLevel::NoRelease, FreeMode mode = FreeMode::Hide) {
            m_pool.PreLoadGameObject(obj, cacheCount, parent, cacheLevel, mode);
        }
        void FreeToPool(platform::SceneObject& obj, FreeMode mode = FreeMode::Hide) { m_pool.FreeToPool(obj, mode); }
        void Dispose(platform::SceneObject& obj) { m_pool.FreeToDispose(obj); }
        void Dispose() { m_pool.DisposeAll(); }
        void Update() { m_pool.PoolUpdate(); }

    private:
        GameObjectPool m_pool;
    };

    State() = default;
    virtual ~State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    // ---- fields ----
    StateFlow m_flow = StateFlow::None;
    int LoadedCount = 0;
    float m_waitEndTime = 0;
    float m_waitTime = 0;
    float m_startLoadTime = 0;
    float m_endLoadTime = 0;
    int TargetCount = 0;
    bool isFirstLoad = false;
    StateObjectPool Pool;
    StateUI UI;
    bool m_isLoadComplete = false;
    std::vector<std::function<bool()>> m_loadingFinishedCondition;
    std::vector<StateBundle> m_subscribeBundles;

    float TargetTime() const { return m_waitEndTime; }
    float WaitDuration() const { return m_waitTime; }

    // The state's class name (the tag of its traces and logs).
    std::string ClassName() const;

    // ---- driven by the application ----
    void Load(bool isfirstLoad);
    void ReLoad();
    void Unload();
    void Update();
    void FixUpdate();
    void LateUpdate();
    virtual void OnPreLoad(State* /*fromState*/) {}
    virtual void OnLoadStateParameters(State& /*newState*/) {}

    // ---- for the state and its callers ----
    StateFlow GetFlow() const { return m_flow; }
    bool IsLoadComplete() const { return m_isLoadComplete; }
    void ChangeFlow(StateFlow flow);
    void UnLoadAfterChangeState();
    int TotalLoadTime() const;
    static const char* ToString(StateFlow flow);

    // ---- bundle subscription ----
    void SubscribeBundle(std::string_view bundle, bool autoLoadAtlas = true);
    void SubscribeBundleWitchCondition(std::string_view bundle, std::function<bool()> loadCondition, bool autoLoadAtlas = true);
    void UnSubscribeBundle(std::string_view bundle);
    void UnLoadSubscribeBundle(std::string_view bundle, bool unSubscribe = false);
    virtual int LoadSubscribeBundles();

protected:
    virtual void OnReloadComplete() {}
    virtual void OnLoadComplete() {}
    virtual void OnFirstLoadStart() {}
    virtual void OnSecondLoadStart() {}
    virtual void OnUnLoad() {}
    virtual void OnUpdate() {}
    virtual void OnFixUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnLoadingUpdate() {}
    virtual void OnLoadingFixUpdate() {}
    virtual void OnLoadingLateUpdate() {}
    virtual void OnSubscribeBundleLoaded(const std::string& /*bundle*/, int /*targetCount*/, int /*loadedCount*/) {}

    void SetLoadingFinishedCondition(std::function<bool()> condition);
    void SetMinLoadTime(float seconds);
    void CountPreLoad(IBundleRequestState& request);
    void CountLoaded(IBundleRequestState& request);
    void UnLoadAllSubscribeBundle(bool unSubscribe = false);

private:
    void DetectComplete();
    // This load (or reload) asked for its subscribed bundles and had nothing to request (every
    // one skipped or loaded already): it may complete although no request was ever counted.
    bool m_nothingToRequest = false;
};

}  // namespace tovanest
