#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "framework/app/RemoteServerType.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Ref.h"
#include "platform/text/SystemRandom.h"

namespace tovanest {

class AppLoader;
class AppSkin;
class State;

// The application object: reads the launch facts at start, owns the screen-state machine, runs
// the per-frame loop that drives the whole program, keeps the queues of next-frame actions and
// resumable routines, answers once-per-day questions and checks connectivity by pinging.
// Everything game-specific lives in a subclass, which fills the virtual hooks.
class App {
public:
    enum class InstallState { Normal = 0, Install = 1, Upgrade = 2 };
    enum class NetState { None = 0, Mobile = 1, Wifi = 2, Dectect = 3 };
    enum class AppFlow { None = 0, StageChanging = 1, StateReload = 2, StateReloading = 3, StateNormal = 4 };
    // Bit flags.
    enum class UserType : int {
        Normal = 1,
        GoodPlay = 2,
        Purchased = 4,
        AdvertisePurchase = 8,
        AdvertiseHighValueAction = 16,
        AdvertiseHighValueRoas = 32,
        HighValue = 64,
    };
    enum class NetQuality { None, Good, Normal, Slow, VerySlow };

    App();
    virtual ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // ---- instance fields ----
    bool isLowDevice = false;
    int m_OpenHighQuality = 0;
    int64_t FrameCount = 0;
    platform::SystemRandom Seed;

    // ---- process-wide facts (statics) ----
    static App* Instance;                      // not owned: the entry component owns the app
    static platform::Ref<AppLoader> m_loader;  // the entry component
    static bool isVersionNewUser;
    static InstallState installState;
    static int PlayMinutes;
    static int LT;
    static NetState m_netState;
    static NetState m_pingState;
    static AppFlow m_appflow;
    static int m_userType;  // UserType bits
    static std::string packageName;
    static std::string Name;
    static std::string MediaSource;
    static std::string Campaign;
    static int AIChurn;
    static int AIPurchase;
    static int m_pauseCount;
    static int LastVersionNum;
    static int InstallVersion;
    static int LastLoginDay;
    static int TotalLoginCount;
    static int TodayLoginCount;
    static int ContinuousLoginCount;
    static int OpenAppCount;
    static constexpr const char* LAST_LOGIN_DAY = "LastLoginDay";
    static constexpr const char* TOTAL_LOGIN_COUNT = "TotalLoginCount";
    static constexpr const char* TODAY_LOGIN_COUNT = "TodayLoginCount";
    static constexpr const char* CONTINUOUS_LOGIN_COUNT = "ContinuousLoginCount";
    static bool m_useSFX;
    static bool m_useMusic;
    static bool developMode;
    static RemoteServerType bundleServerType;
    static int ABUser;
    // A developer's choice of A/B group for this run (-1: none): a developer build stores it as the
    // player's group; any other build logs an error and keeps the drawn one.
    static int ForcedABUser;
    static int DebugDimension;
    static float m_lastPingTime;
    static float m_startPingTime;
    static float m_pingDuration;
    static bool m_continueWork;
    static bool m_nexFrame;

    // The ping targets of the connectivity check, tag and address.
    struct PingSite {
        std::string tag;
        std::string url;
    };
    static std::vector<PingSite> PingSites;

    // ---- properties ----
    // The build's edition record; none (with an error) while no entry component is known.
    static const AppSkin* Skin();
    static std::string Version();
    static int BuildVersionNum();
    static bool IsEditorMode();
    static bool IsDevelopPackage();
    static bool DebugLowDevice();
    static bool DisableGameObjectPoolFlag();
    // A developer build: the entry component's DevelopPackage or the platform's development build.
    static bool DeveloperBuild();
    static bool DevelopMode() { return developMode; }
    static void SetDevelopMode(bool on);
    static RemoteServerType BundleServerType() { return bundleServerType; }
    static void SetBundleServerType(RemoteServerType type);
    static bool OpenSFX() { return m_useSFX; }
    static void SetOpenSFX(bool on);
    static bool OpenMusic() { return m_useMusic; }
    static void SetOpenMusic(bool on);
    bool OpenHighQuality() const;
    void SetOpenHighQuality(bool on);
    NetState Net() const { return m_netState; }
    State* CurentState() const { return m_state; }
    State* PreState() const { return m_preState; }
    State* TargetState() const { return m_targetState; }
    AppFlow Flow() const { return m_appflow; }

    // ---- operations ----
    void Init(AppLoader& loader);
    void Update();
    void FixUpdate();
    void LateUpdate();

    // Asks for a change to a new state object (normally freshly constructed).
    void ChangeState(std::unique_ptr<State> state);
    // Asks the current state to load again with the parameters carried by `state`.
    void ReloadState(std::unique_ptr<State> state);

    // The state object of class T (the class must have been entered).
    template <class T>
    T* GetState() const {
        auto it = m_stateMap.find(std::type_index(typeid(T)));
        return it == m_stateMap.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    template <class T>
    void UnLoad() {
        if (T* state = GetState<T>()) UnloadState(*state);
    }
    void UnloadUnusedState();

    static void ExecNextFrame(std::function<void()> action);
    static void StartCoroutineWork(platform::Routine routine);

    bool StartPerDayLogic(std::string_view flag);
    void RefreshAppLanuchInfo();
    static int GetLT(int playMinutes);
    static bool IsUserType(UserType type);
    static void SetUserType(UserType type);
    static void ClearUserType(UserType type);
    static void AddHighValueUserScore(std::string_view reason);
    NetQuality GetNetQuality() const;

    void Pause(bool pause);
    void Quit();

    // Member names as analytics and traces print them.
    static const char* ToString(NetState state);
    static const char* ToString(AppFlow flow);
    static const char* ToString(NetQuality quality);
    static std::string UserTypeNames(int bits);

    // The application's class name, the tag of its refusals and traces.
    virtual std::string ClassName() const { return "App"; }

protected:
    // ---- hooks (all empty here) ----
    virtual void OnConnectNet(NetState /*net*/, bool /*isFirst*/) {}
    virtual void OnPing(NetState /*net*/, const std::string& /*pingTag*/, float /*pingDuration*/) {}
    virtual void OnLoginDayChange(int /*sapceDays*/) {}
    virtual void OnTodayLogin() {}
    virtual void OnContinuousLogin(bool /*interrupt*/) {}
    virtual void OnInit() {}
    // The subclass's own counters of a start. Init calls it before OnInit, inside the one commit
    // of the start's launch facts (OpenAppCount, the login day), so they never disagree.
    virtual void OnCountOpen() {}
    virtual void OnUpdate() {}
    virtual void OnFixUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnPause(int /*pauseCount*/) {}
    virtual void OnResume(int /*resumeCount*/) {}
    virtual void OnQuit() {}

private:
    friend class AppLoader;

    // The stored login facts a start found (before counting it) and the day it counted.
    struct LoginDay {
        bool pending = false;  // counted and stored, not yet announced by RefreshAppLanuchInfo
        int day = 0;
        int gap = 0;  // days since the last login day, 0 to 364
        int lastLoginDay = 0;
        int totalLoginCount = 0;
        int todayLoginCount = 0;
        int continuousLoginCount = 0;
    };
    // Counts this login in the stored login facts.
    static LoginDay StoreLoginDay();
    // Reads and stores the launch facts of this start (Init runs it as one group of writes).
    void StoreLaunchFacts(const AppLoader& loader);

    void ResetProcessFacts();
    void AppFlowStep();
    void RunNextFrameActions();
    void StartQueuedRoutines();
    void DetectNet();
    platform::Routine Ping(PingSite site);
    void UnloadState(State& state);

    State* m_state = nullptr;
    State* m_targetState = nullptr;
    State* m_preState = nullptr;
    std::unique_ptr<State> m_freshTarget;  // a target not yet entered in the state map
    std::map<std::type_index, std::unique_ptr<State>> m_stateMap;
    std::set<std::type_index> m_stateLoadFlag;
    LoginDay m_login;

    static std::vector<platform::Routine> m_coroutineWorks;
    static std::vector<std::function<void()>> m_nextFrameAction;
};

}  // namespace tovanest
