/*
 * Runs the application from start to end: Init gathers the stored launch facts in one commit, and
 * Update then drives the frames. ChangeState and ReloadState only record a request; AppFlowStep
 * carries it out over later frames, keeping one object per state class in m_stateMap for re-entry.
 * ExecNextFrame and StartCoroutineWork fill static queues that Update drains, and DetectNet sends
 * its pings through the same routine queue. Many facts are static and outlive an App object, so
 * Init has to come first, to reset them and to set m_loader, which the property getters read.
 * RefreshAppLanuchInfo later announces the login day that Init stored.
 */
#include "framework/app/App.h"

#include <cmath>
#include <sstream>
#include <stdexcept>
#include <typeinfo>

#include "framework/services/IBundleSource.h"
#include "framework/util/AnimationExtensions.h"
#include "framework/app/AppLoader.h"
#include "framework/app/AppSkin.h"
#include "framework/services/CrashANR.h"
#include "framework/app/DeviceInfo.h"
#include "framework/services/GameDebug.h"
#include "framework/app/State.h"
#include "platform/device/Application.h"
#include "platform/device/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/text/Culture.h"
#include "platform/text/DateTime.h"
#include "platform/text/Numbers.h"
#include "platform/time/Time.h"
#include "platform/web/Web.h"

namespace tovanest {

using platform::Prefs;

App* App::Instance = nullptr;
platform::Ref<AppLoader> App::m_loader;
bool App::isVersionNewUser = false;
App::InstallState App::installState = App::InstallState::Normal;
int App::PlayMinutes = 0;
int App::LT = 1;
App::NetState App::m_netState = App::NetState::None;
App::NetState App::m_pingState = App::NetState::None;
App::AppFlow App::m_appflow = App::AppFlow::None;
int App::m_userType = static_cast<int>(App::UserType::Normal);
std::string App::packageName;
std::string App::Name;
std::string App::MediaSource;
std::string App::Campaign;
int App::AIChurn = 0;
int App::AIPurchase = 0;
int App::m_pauseCount = 0;
int App::LastVersionNum = 0;
int App::InstallVersion = 0;
int App::LastLoginDay = 0;
int App::TotalLoginCount = 0;
int App::TodayLoginCount = 0;
int App::ContinuousLoginCount = 0;
int App::OpenAppCount = 0;
bool App::m_useSFX = true;
bool App::m_useMusic = true;
bool App::developMode = false;
RemoteServerType App::bundleServerType = RemoteServerType::Release;
int App::ABUser = 0;
int App::ForcedABUser = -1;
int App::DebugDimension = 0;
// Zero means no ping has been answered since Init; DetectNet then skips its 300-second wait.
float App::m_lastPingTime = 0;
// Above zero while a round of pings is under way; zero lets DetectNet consider a new one.
float App::m_startPingTime = 0;
float App::m_pingDuration = 0;
bool App::m_continueWork = false;
bool App::m_nexFrame = false;
std::vector<App::PingSite> App::PingSites;
std::vector<platform::Routine> App::m_coroutineWorks;
std::vector<std::function<void()>> App::m_nextFrameAction;


namespace {

// The engine clock the connectivity check measures with.
float clockNow() { return platform::Time::realTimeSinceStart(); }

// The day number carries no year, which is why StoreLoginDay wraps the difference at the turn of
// the year.
int today() { return platform::DateTime::now().dayOfYear(); }

std::vector<App::PingSite> defaultPingSites() {
    return {{"google", "https://www.google.com"}, {"fb", "https://www.facebook.com"}, {"bing", "https://www.bing.com"}};
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> parts;
    if (text.empty()) return parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, '\n')) parts.push_back(part);
    // getline yields nothing after a final line break, so the empty last part is added by hand:
    // "a\n" gives "a" and "". Joining the parts with '\n' then restores the same text.
    if (!text.empty() && text.back() == '\n') parts.emplace_back();
    return parts;
}

// The app's states are being destroyed with it.
bool s_closing = false;

}  // namespace

// Defined here and not in the header because the unique_ptr members need the complete State class
// to destroy their objects.
App::App() = default;

App::~App() {
    // Another app may have taken over Instance in its own Init; its pointer must survive the end
    // of this one.
    if (Instance == this) Instance = nullptr;
    // The states go first, while the app is still whole: their unloading may ask for the edition,
    // whose entry component is already gone when the app ends with it.
    s_closing = true;
    // The raw pointers are cleared before the owners below destroy the objects, so a state asking
    // for CurentState or TargetState while it is being destroyed gets null, not a dying object.
    m_state = nullptr;
    m_targetState = nullptr;
    m_freshTarget.reset();
    m_stateMap.clear();
    s_closing = false;
}

// ---- properties ----

const AppSkin* App::Skin() {
    // The pointer handed out is borrowed from the entry component, and callers have to cope with
    // null.
    AppLoader* loader = m_loader.get();
    if (!loader) {
        // While the app ends with its entry component there is no edition left to ask for.
        if (!s_closing) GameDebug::LogError("App", "m_loader is null! Please check code init order!");
        return nullptr;
    }
    return &loader->Skin;
}

// Without an entry component these getters fall back to fixed answers: an empty version, build
// number 1 and false for the flags.
std::string App::Version() { return m_loader ? m_loader->Version : std::string(); }
int App::BuildVersionNum() { return m_loader ? m_loader->BuildVersionNum : 1; }
bool App::IsEditorMode() { return m_loader && m_loader->IsEditorMode; }
bool App::IsDevelopPackage() { return m_loader && m_loader->DevelopPackage; }
bool App::DebugLowDevice() { return m_loader && m_loader->DebugLowDevice; }
bool App::DisableGameObjectPoolFlag() { return m_loader && m_loader->DisableGameObjectPoolFlag; }

bool App::DeveloperBuild() { return IsDevelopPackage() || platform::Application::isDevelopmentBuild(); }

// In a develop package the mode stays as Init set it. Elsewhere switching off is accepted in any
// build, while switching on needs a developer build, the same condition Init applies to the stored
// switch.
void App::SetDevelopMode(bool on) {
    if (IsDevelopPackage()) return;
    if (on && !DeveloperBuild()) {
        GameDebug::LogError(Instance ? Instance->ClassName() : "App", "Develop mode is only for developer builds");
        return;
    }
    developMode = on;
    Prefs::setInt("DevelopMode", on ? 1 : 0);
}

// The stored choice is read back by Init only when develop mode is on; otherwise the next start
// takes the entry component's server type again.
void App::SetBundleServerType(RemoteServerType type) {
    bundleServerType = type;
    Prefs::setInt("BundleServerType", static_cast<int>(type));
}

void App::SetOpenSFX(bool on) {
    m_useSFX = on;
    Prefs::setInt("SoundOpen", on ? 1 : 0);
}

void App::SetOpenMusic(bool on) {
    m_useMusic = on;
    Prefs::setInt("MusicOpen", on ? 1 : 0);
}

// A device not rated low has high quality regardless of the switch; a low one needs the player's
// explicit 1.
bool App::OpenHighQuality() const { return !isLowDevice || m_OpenHighQuality == 1; }

void App::SetOpenHighQuality(bool on) {
    m_OpenHighQuality = on ? 1 : 0;
    Prefs::setInt("OpenHighQualityAtlas", m_OpenHighQuality);
}

// ---- start-up ----

void App::ResetProcessFacts() {
    // These are statics, so values left by an earlier app in the same process would leak into this
    // start. Clearing the queues also means that an action or routine queued before Init is
    // dropped.
    m_appflow = AppFlow::None;
    m_netState = NetState::None;
    m_pingState = NetState::None;
    m_pauseCount = 0;
    m_lastPingTime = 0;
    m_startPingTime = 0;
    m_pingDuration = 0;
    m_coroutineWorks.clear();
    m_nextFrameAction.clear();
    m_continueWork = false;
    m_nexFrame = false;
    // A list filled in before Init is kept; the defaults only replace an empty one.
    if (PingSites.empty()) PingSites = defaultPingSites();
}

// The order matters: m_loader is set before DeveloperBuild reads it, Instance before the hooks can
// run, and PlayMinutes is computed in StoreLaunchFacts before GetLT uses it. OnInit comes after
// all launch facts are in place.
void App::Init(AppLoader& loader) {
    ResetProcessFacts();
    m_loader = platform::Ref<AppLoader>(loader);
    platform::Culture::setCurrent(platform::Culture::invariant());

    // A stored switch turns develop mode on only in a developer build: a release build never
    // opens its logging, server choice or developer panel from stored data.
    developMode = loader.DevelopPackage || (DeveloperBuild() && Prefs::getInt("DevelopMode", 0) == 1);

    bundleServerType = loader.BundleServerType;
    if (developMode) {
        bundleServerType = static_cast<RemoteServerType>(
            Prefs::getInt("BundleServerType", static_cast<int>(loader.BundleServerType)));
    }

    Instance = this;
    CrashANR::TrySolveSpANR();

    // Everything this start stores about itself is one commit: the A/B group, the install facts,
    // the switches, the registration day and the counters of the start (the opens of the app and
    // of this build, the login day). A start that dies halfway has stored none of it, so the next
    // start is still a new player (never an upgrade from version 0) and the counters agree.
    Prefs::transact([&] { StoreLaunchFacts(loader); });

    LT = GetLT(PlayMinutes);
    // This only queues the pings; they are started by the first Update, in StartQueuedRoutines.
    DetectNet();
    OnInit();

    GameDebug::DebugTrace(ClassName(), "End Init: LT = " + std::to_string(LT) +
                                           " OpenCount = " + std::to_string(OpenAppCount) +
                                           " LowDevice = " + (isLowDevice ? "True" : "False") +
                                           " UserType = " + UserTypeNames(m_userType));
}

// Runs inside the transaction opened by Init, and later steps read keys that earlier ones have
// just written, so the order of the blocks must be kept. The A/B group comes first, then the
// install facts, switches, user type, registration day, device rating and counters.
void App::StoreLaunchFacts(const AppLoader& loader) {
    if (ForcedABUser >= 0 && DeveloperBuild()) {
        ABUser = ForcedABUser;
        Prefs::setInt("UserAB", ABUser);
    } else if (Prefs::hasKey("UserAB")) {
        ABUser = Prefs::getInt("UserAB");
    } else {
        // Drawn once and stored, so that later starts take the branch above and the player stays
        // in the same group.
        ABUser = Seed.next() % 2;
        Prefs::setInt("UserAB", ABUser);
    }
    if (ForcedABUser >= 0 && !DeveloperBuild()) {
        platform::Log::error("--ab-group is only for developer builds; the player's group stays " + std::to_string(ABUser));
    }

    const int build = loader.BuildVersionNum;
    if (Prefs::getInt("GameInstalled", 0) != 0) {
        const int client = Prefs::getInt("ClientVersion", 0);
        // Any difference in build number counts as an upgrade, a lower number too. With 10300
        // stored and build 10402 starting, LastVersion becomes 10300, ClientVersion 10402 and
        // VersionNewUser 0. The next start of 10402 is Normal and leaves LastVersion at 10300.
        if (client == build) {
            installState = InstallState::Normal;
        } else {
            Prefs::setInt("LastVersion", client);
            Prefs::setInt("ClientVersion", build);
            Prefs::setInt("VersionNewUser", 0);
            installState = InstallState::Upgrade;
        }
    } else {
        installState = InstallState::Install;
        Prefs::setInt("GameInstalled", 1);
        // Stays 1 through later starts of the same build and drops to 0 at the first upgrade.
        Prefs::setInt("VersionNewUser", 1);
        Prefs::setInt("InstallVersion", build);
        Prefs::setInt("ClientVersion", build);
        Prefs::setInt("LastVersion", build);
    }

    m_useSFX = Prefs::getInt("SoundOpen", 1) == 1;
    // Writing the value back gives the key an explicit entry from the first start on, even if the
    // player never touches the switch.
    Prefs::setInt("SoundOpen", m_useSFX ? 1 : 0);
    m_useMusic = Prefs::getInt("MusicOpen", 1) == 1;
    Prefs::setInt("MusicOpen", m_useMusic ? 1 : 0);

    // Read after the install branch above, so a first start sees its own build number here and not
    // the defaults.
    LastVersionNum = Prefs::getInt("LastVersion", build);
    InstallVersion = Prefs::getInt("InstallVersion", 0);
    isVersionNewUser = Prefs::getInt("VersionNewUser", 0) == 1;

    if (Prefs::hasKey("App_UserType")) {
        m_userType = Prefs::getInt("App_UserType");
    } else {
        m_userType = static_cast<int>(UserType::Normal);
        Prefs::setInt("App_UserType", m_userType);
    }

    const platform::DateTime now = platform::DateTime::now();
    // Starting from now makes PlayMinutes 0 on a first start and also when the stored day cannot
    // be used.
    platform::DateTime registered = now;
    if (Prefs::hasKey("RegDay")) {
        const std::string text = Prefs::getString("RegDay");
        int64_t ticks = 0;
        // The range is checked along with the parse, so a number outside 0 to MaxTicks never
        // reaches the DateTime constructor and is handled like unreadable text.
        if (platform::tryParseInt64(text, ticks) && ticks >= 0 && ticks <= platform::DateTime::MaxTicks) {
            registered = platform::DateTime(ticks, platform::DateTimeKind::Local);
        } else {
            // Keep the stored text: a later build may read it; count from now meanwhile.
            GameDebug::LogError(ClassName(), "RegDay is not a tick count: " + text);
        }
    } else {
        Prefs::setString("RegDay", std::to_string(now.ticks()));
    }
    // The cast drops the part of a minute. A device clock set back before the registration day
    // makes this negative, which GetLT maps to 1.
    PlayMinutes = static_cast<int>((now - registered).totalMinutes());

    const auto performance = DeviceInfo::Instance().Performance;
    isLowDevice = performance == DeviceInfo::PerformanceLevel::Low ||
                  performance == DeviceInfo::PerformanceLevel::VeryLow || loader.DebugLowDevice;

    // Applies to players who upgraded from build 10402 or lower; a fresh install is excluded by
    // isVersionNewUser. Once the key exists the test fails, so a stored value is not overwritten
    // on later starts.
    if (!isVersionNewUser && !Prefs::hasKey("FixRoomAB") && LastVersionNum <= 10402) Prefs::setInt("FixRoomAB", 1);

    m_netState = NetState::None;
    // The stored number excludes this start, hence the 1 added: the first start counts as 1.
    OpenAppCount = Prefs::getInt("OpenAppCount", 0) + 1;
    Prefs::setInt("OpenAppCount", OpenAppCount);
    OnCountOpen();
    // Announced later, when the start screen calls RefreshAppLanuchInfo.
    m_login = StoreLoginDay();
}

// Turns minutes since registration into a day number starting at 1, with 1440 minutes to a day.
// 1500 minutes give d = 1.04, which lies between 1 and 2, so the result is 2. An exact 2880 gives
// d = 2.0 and also returns 2, because the lower k is tried first. Values under one day or above
// 720 days match no k and return 1.
int App::GetLT(int playMinutes) {
    const float d = static_cast<float>(playMinutes) / 1440.0f;
    for (int k = 2; k <= 720; ++k) {
        if (static_cast<float>(k - 1) <= d && d <= static_cast<float>(k)) return k;
    }
    return 1;
}

// ---- the frame ----

void App::Update() {
    ++FrameCount;
    RunNextFrameActions();
    AppFlowStep();
    OnUpdate();
    AnimationExtensions::Update();
    // During a change both the loading target and the old state are updated; the comparison keeps
    // one object from being updated twice in a frame.
    if (m_targetState && m_targetState != m_state) m_targetState->Update();
    if (m_state) m_state->Update();
    StartQueuedRoutines();
    IBundleSource::Current().Update();
    DetectNet();
}

void App::FixUpdate() {
    OnFixUpdate();
    if (m_targetState && m_targetState != m_state) m_targetState->FixUpdate();
    if (m_state) m_state->FixUpdate();
}

void App::LateUpdate() {
    OnLateUpdate();
    if (m_targetState && m_targetState != m_state) m_targetState->LateUpdate();
    if (m_state) m_state->LateUpdate();
}

void App::RunNextFrameActions() {
    if (!m_nexFrame) return;
    // The length is read again before every action: one queued meanwhile runs in this pass.
    for (size_t i = 0; i < m_nextFrameAction.size(); ++i) {
        // The action is copied out before it runs: if it calls ExecNextFrame, the vector may
        // reallocate and would move the function object while it is executing.
        std::function<void()> action = m_nextFrameAction[i];
        if (action) action();
        // Releases whatever the action captured right away instead of holding it until the whole
        // pass is over.
        m_nextFrameAction[i] = nullptr;
    }
    // Cleared after the loop, so actions appended during the pass have already run and are not
    // lost.
    m_nextFrameAction.clear();
    m_nexFrame = false;
}

void App::StartQueuedRoutines() {
    if (!m_continueWork) return;
    while (!m_coroutineWorks.empty()) {
        // The routine leaves the queue before it is started, so work queued during the start
        // appends to a consistent vector and is picked up by this same loop.
        platform::Routine routine = std::move(m_coroutineWorks.front());
        m_coroutineWorks.erase(m_coroutineWorks.begin());
        if (AppLoader* loader = m_loader.get()) {
            platform::startRoutine(*loader, std::move(routine));
        } else {
            // The routine is dropped here, not kept for a later frame.
            GameDebug::LogError(ClassName(), "No entry component to run a routine on");
        }
    }
    m_continueWork = false;
}

// Static, so it can be called without an app at hand; the action waits until an Update runs.
// Queued from inside another next-frame action, it runs in the same pass.
void App::ExecNextFrame(std::function<void()> action) {
    m_nextFrameAction.push_back(std::move(action));
    m_nexFrame = true;
}

void App::StartCoroutineWork(platform::Routine routine) {
    m_coroutineWorks.push_back(std::move(routine));
    m_continueWork = true;
}

// ---- state changes ----

namespace {
std::string className(const State& state) { return state.ClassName(); }
// Whether two states are of the same class.
bool sameClass(const State& a, const State& b) { return typeid(a) == typeid(b); }
}  // namespace

// Only records the request; the loading starts in the next AppFlowStep. It refuses null, a state
// of the current class, a second change while one is under way, and a change during a reload. A
// refused state object is destroyed on return, so callers must not keep a pointer to it.
void App::ChangeState(std::unique_ptr<State> state) {
    if (!state) {
        GameDebug::LogError(ClassName(), "ChangeState needs a state object");
        return;
    }
    const std::string requested = className(*state);
    if (m_state && sameClass(*m_state, *state)) {
        GameDebug::LogError(ClassName(), "Can't change " + requested +
                                             " twice! if you want to reload state please call <color = green>App.Instance.ReloadState</color>");
        return;
    }
    if (m_targetState) {
        GameDebug::LogError(ClassName(), "Can't change to" + requested + "! because <color = green>" +
                                             className(*m_targetState) + "</color> is changing!");
        return;
    }
    if (m_appflow == AppFlow::StateReload || m_appflow == AppFlow::StateReloading) {
        GameDebug::LogError(ClassName(), "Can't change to" + requested + "! because <color = green>" +
                                             (m_state ? className(*m_state) : std::string()) + "</color> is reloading!");
        return;
    }
    // The raw pointer is taken before the move, which leaves the unique_ptr argument empty.
    // m_freshTarget owns the object until AppFlowStep hands it to the map or discards it.
    m_targetState = state.get();
    m_freshTarget = std::move(state);
    m_appflow = AppFlow::StageChanging;
}

// The passed object serves only as a carrier of parameters and is destroyed when the call ends;
// the current state object stays and is loaded again by the next AppFlowStep.
void App::ReloadState(std::unique_ptr<State> state) {
    if (!state) {
        GameDebug::LogError(ClassName(), "ReloadState needs a state object");
        return;
    }
    const std::string requested = className(*state);
    // Without a current state there is nothing to reload.
    if (!m_state || !sameClass(*m_state, *state)) {
        GameDebug::LogError(ClassName(), "Can't reload " + requested + " because " + requested +
                                             " not the current state! if you want to change state please call <color = green>App.Instance.ChangeState</color>");
        return;
    }
    if (m_appflow == AppFlow::StateReload || m_appflow == AppFlow::StateReloading) {
        GameDebug::LogError(ClassName(), "Can't change to" + requested + "! because <color = green>" +
                                             className(*m_state) + "</color> is reloading!");
        return;
    }
    m_appflow = AppFlow::StateReload;
    // The parameters are handed over now, since the carrier will be gone by the time ReLoad runs.
    m_state->OnLoadStateParameters(*state);
}

// Advances the change or reload by one step per frame. A change goes from StageChanging to
// StateNormal once the target has loaded. A reload goes from StateReload to StateReloading in one
// frame and is checked for completion from the next frame on.
void App::AppFlowStep() {
    if (m_appflow == AppFlow::StageChanging && m_targetState) {
        // A flow of None means the target has not begun loading, so its set-up below is done
        // before Load.
        if (m_targetState->m_flow == State::StateFlow::None) {
            // typeid of the dereferenced pointer yields the concrete class, the same key GetState
            // looks up.
            const std::type_index type(typeid(*m_targetState));
            auto mapped = m_stateMap.find(type);
            if (mapped != m_stateMap.end() && mapped->second.get() != m_targetState) {
                // The class was entered before, so the kept object is reused and only takes the
                // new parameters. They must be copied before the reset below, which destroys the
                // fresh object they come from.
                mapped->second->OnLoadStateParameters(*m_targetState);
                m_targetState = mapped->second.get();
                m_freshTarget.reset();
            } else if (m_freshTarget) {
                // Ownership moves to the map while the object stays at its address, so
                // m_targetState remains valid.
                m_stateMap[type] = std::move(m_freshTarget);
            }
            if (m_state && m_state != m_targetState) m_targetState->OnPreLoad(m_state);
            // insert reports true only when the class was not yet in the set, so Load learns
            // whether this is the first load of that class in this app.
            const bool first = m_stateLoadFlag.insert(type).second;
            m_targetState->Load(first);
        }
        // Tested in the same step as Load, so a state that finishes at once becomes current
        // without waiting a frame.
        if (m_targetState->IsLoadComplete() && m_targetState->m_flow == State::StateFlow::Loading) {
            // The old state is only remembered, not destroyed: m_stateMap still owns it.
            m_preState = m_state;
            m_state = m_targetState;
            m_targetState = nullptr;
            m_appflow = AppFlow::StateNormal;
        }
    } else if (m_appflow == AppFlow::StateReload && m_state) {
        m_appflow = AppFlow::StateReloading;
        m_state->ReLoad();
    } else if (m_appflow == AppFlow::StateReloading && m_state) {
        // Either flow value ends the reload; the second covers a state that has already moved past
        // LoadComplete when this step looks.
        if (m_state->m_flow == State::StateFlow::LoadComplete || m_state->m_flow == State::StateFlow::WaittingUnLoad) {
            m_appflow = AppFlow::StateNormal;
        }
    }
}

// Frees the old state while its successor is still loading. It does nothing unless a change is
// under way, the target is in Loading and the current state is waiting to be unloaded. The object
// itself stays in m_stateMap.
void App::UnloadUnusedState() {
    if (m_appflow != AppFlow::StageChanging || !m_targetState || m_targetState->m_flow != State::StateFlow::Loading) return;
    if (!m_state || m_state == m_targetState || m_state->m_flow != State::StateFlow::WaittingUnLoad) return;
    GameDebug::DebugTrace(className(*m_state), "StartUnload");
    m_state->Unload();
    GameDebug::DebugTrace(className(*m_state), "EndUnload");
}

void App::UnloadState(State& state) { state.Unload(); }

// ---- connectivity ----

void App::DetectNet() {
    const float now = clockNow();
    // A round without an answer is given up after 30 seconds. While no ping has ever been
    // answered, m_lastPingTime is 0 and a new round starts in this same call.
    if (m_startPingTime > 0 && now - m_startPingTime > 30.0f) m_startPingTime = 0;
    if (m_startPingTime > 0) return;
    // After an answer at 100 seconds the next round starts once the clock has passed about 400.
    if (m_lastPingTime != 0 && now - m_lastPingTime <= 300.0f) return;
    m_pingState = NetState::Dectect;
    // The small addition keeps the value above zero even when the clock reads 0, since zero stands
    // for no round under way.
    m_startPingTime = now + 0.0001f;
    for (const PingSite& site : PingSites) StartCoroutineWork(Ping(site));
}

// The site is taken by value because the routine outlives the loop in DetectNet that creates it;
// its own copy stays valid across the wait. The first answer of a round sets the network state,
// and later ones only report their own duration through OnPing.
platform::Routine App::Ping(PingSite site) {
    // If another site has answered before this routine starts, the question is settled and no
    // request is sent.
    if (m_pingState != NetState::Dectect) co_return;
    const float ownStart = clockNow() + 0.0001f;
    auto request = platform::Web::get(site.url);
    request->send();
    co_await request;
    // Only an answer that is not an HTTP error counts; a request that got no answer at all is
    // an unanswered ping, not a sign of a network.
    const bool answered = request->result() == platform::WebResult::Success;
    if (answered) {
        const float now = clockNow();
        if (m_pingState == NetState::Dectect) {
            // Read before m_lastPingTime is written below; afterwards the first answer could not
            // be told from later ones.
            const bool isFirst = m_lastPingTime == 0;
            // Has to come before the start time is zeroed. This is the time from the start of the
            // round, whereas OnPing gets the time from this request's own start.
            m_pingDuration = now - m_startPingTime;
            m_startPingTime = 0;
            // A web answer proves a connection, and the platform then tells which kind it is.
            // Leaving Dectect here is what makes the round's later answers skip this block.
            switch (platform::Application::internetReachability()) {
                case platform::NetworkReachability::ReachableViaCarrierDataNetwork: m_pingState = NetState::Mobile; break;
                case platform::NetworkReachability::ReachableViaLocalAreaNetwork: m_pingState = NetState::Wifi; break;
                default: m_pingState = NetState::None; break;
            }
            m_netState = m_pingState;
            if (Instance) Instance->OnConnectNet(m_netState, isFirst);
        }
        if (Instance) Instance->OnPing(m_netState, site.tag, now - ownStart);
        m_lastPingTime = now + 0.0001f;
    }
    request->dispose();
}

// Upper bounds are inclusive: 3 seconds is Good, 3.5 Normal, 10 Slow and 10.2 VerySlow. None means
// that no duration has been measured since Init.
App::NetQuality App::GetNetQuality() const {
    if (m_pingDuration > 0 && m_pingDuration <= 3) return NetQuality::Good;
    if (m_pingDuration > 3 && m_pingDuration <= 5) return NetQuality::Normal;
    if (m_pingDuration > 5 && m_pingDuration <= 10) return NetQuality::Slow;
    if (m_pingDuration > 10) return NetQuality::VerySlow;
    return NetQuality::None;
}

// ---- login days ----

App::LoginDay App::StoreLoginDay() {
    LoginDay login;
    login.day = today();
    // Seeds a first login with today as the last day, total 1, today 0 and continuous 1. The gap
    // is then 0, and only today's count rises, to 1.
    if (!Prefs::hasKey(LAST_LOGIN_DAY)) Prefs::setInt(LAST_LOGIN_DAY, login.day);
    if (!Prefs::hasKey(TOTAL_LOGIN_COUNT)) Prefs::setInt(TOTAL_LOGIN_COUNT, 1);
    if (!Prefs::hasKey(TODAY_LOGIN_COUNT)) Prefs::setInt(TODAY_LOGIN_COUNT, 0);
    if (!Prefs::hasKey(CONTINUOUS_LOGIN_COUNT)) Prefs::setInt(CONTINUOUS_LOGIN_COUNT, 1);

    login.pending = true;
    login.lastLoginDay = Prefs::getInt(LAST_LOGIN_DAY);
    login.totalLoginCount = Prefs::getInt(TOTAL_LOGIN_COUNT);
    login.todayLoginCount = Prefs::getInt(TODAY_LOGIN_COUNT);
    login.continuousLoginCount = Prefs::getInt(CONTINUOUS_LOGIN_COUNT);
    // Wraps over the turn of the year: last login on day 365 and today day 1 give 1 - 365 + 365 =
    // 1, the next day. Within a year, day 10 after day 8 gives 367 % 365 = 2. The second addition
    // and remainder keep the result from being negative.
    login.gap = ((login.day - login.lastLoginDay + 365) % 365 + 365) % 365;
    if (login.gap == 0) {
        Prefs::setInt(TODAY_LOGIN_COUNT, login.todayLoginCount + 1);
        return login;
    }
    Prefs::setInt(CONTINUOUS_LOGIN_COUNT, login.gap == 1 ? login.continuousLoginCount + 1 : 1);
    Prefs::setInt(LAST_LOGIN_DAY, login.day);
    Prefs::setInt(TOTAL_LOGIN_COUNT, login.totalLoginCount + 1);
    // A new day forgets the flags StartPerDayLogic has collected, so its once-a-day work may run
    // again.
    Prefs::deleteKey("EveryDayFlag");
    Prefs::setInt(TODAY_LOGIN_COUNT, 1);
    return login;
}

void App::RefreshAppLanuchInfo() {
    // The first call of a start announces the login day Init stored with the start's counters;
    // any later call counts one more login of the day.
    if (!m_login.pending) Prefs::transact([&] { m_login = StoreLoginDay(); });
    // Works on a copy with pending already cleared, so a hook that calls this method again counts
    // a new login and does not disturb the values used here.
    const LoginDay login = m_login;
    m_login.pending = false;

    LastLoginDay = login.lastLoginDay;
    TotalLoginCount = login.totalLoginCount;
    TodayLoginCount = login.todayLoginCount + 1;
    ContinuousLoginCount = login.continuousLoginCount;
    if (login.gap == 0) {
        OnTodayLogin();
        return;
    }
    if (login.gap == 1) {
        // OnContinuousLogin is called before the three assignments further down, so the hook still
        // sees the previous login day and total. OnLoginDayChange and OnTodayLogin see the updated
        // ones.
        ContinuousLoginCount += 1;
        OnContinuousLogin(false);
    } else {
        ContinuousLoginCount = 1;
        OnContinuousLogin(true);
    }
    LastLoginDay = login.day;
    TotalLoginCount += 1;
    TodayLoginCount = 1;
    OnLoginDayChange(login.gap);
    OnTodayLogin();
}

// Answers true once per flag and day, and records the flag as it does so; a caller that gets true
// must do the work then. It needs LastLoginDay to be today, so it returns false until
// RefreshAppLanuchInfo has set it, and after midnight until the next refresh. A flag must not
// contain a line break, which separates the stored flags.
bool App::StartPerDayLogic(std::string_view flag) {
    std::vector<std::string> flags = splitLines(Prefs::getString("EveryDayFlag"));
    if (LastLoginDay != today()) return false;
    for (const std::string& known : flags) {
        if (known == flag) return false;
    }
    flags.emplace_back(flag);
    std::string joined;
    for (size_t i = 0; i < flags.size(); ++i) {
        if (i > 0) joined += '\n';
        joined += flags[i];
    }
    Prefs::setString("EveryDayFlag", joined);
    return true;
}

// ---- user types and scores ----

bool App::IsUserType(UserType type) { return (m_userType & static_cast<int>(type)) != 0; }

// Normal and the other types exclude each other: setting Normal clears the rest, and setting
// another type clears Normal but keeps its fellows. From 1 (Normal), GoodPlay gives 2, and
// Purchased after that gives 6. The store is written when the type's own bit is newly set.
void App::SetUserType(UserType type) {
    if (type == UserType::Normal) {
        m_userType &= ~(static_cast<int>(UserType::GoodPlay) | static_cast<int>(UserType::AdvertisePurchase) |
                        static_cast<int>(UserType::AdvertiseHighValueAction) |
                        static_cast<int>(UserType::AdvertiseHighValueRoas) | static_cast<int>(UserType::Purchased) |
                        static_cast<int>(UserType::HighValue));
    } else {
        m_userType &= ~static_cast<int>(UserType::Normal);
    }
    if (!IsUserType(type)) {
        m_userType |= static_cast<int>(type);
        Prefs::setInt("App_UserType", m_userType);
    }
}

void App::ClearUserType(UserType type) {
    if (!IsUserType(type)) return;
    m_userType &= ~static_cast<int>(type);
    Prefs::setInt("App_UserType", m_userType);
}

// Each reason has its own mark, so repeating one adds nothing. "Purchase" followed by "BattlePass"
// brings the stored score to 3 + 7 = 10, and a second "Purchase" leaves it there.
void App::AddHighValueUserScore(std::string_view reason) {
    const std::string key = "AddedHighValueScore" + std::string(reason);
    if (Prefs::getInt(key, 0) == 1) return;
    // The reason's mark and its score are one commit: a reason is never marked without its score.
    Prefs::transact([&] {
        Prefs::setInt(key, 1);
        int score = 0;
        if (reason == "Purchase") score = 3;
        else if (reason == "AddStep") score = 4;
        else if (reason == "BattlePass") score = 7;
        else if (reason == "UseBooster") score = 4;
        if (score == 0) {
            platform::Log::error("Reason for adding high value user score can not be empty!!!");
            return;
        }
        Prefs::setInt("HighValueUserScore", Prefs::getInt("HighValueUserScore", 0) + score);
    });
}

// ---- pause and quit ----

void App::Pause(bool pause) {
    if (pause) {
        ++m_pauseCount;
        OnPause(m_pauseCount);
    } else {
        OnResume(m_pauseCount);
    }
}

void App::Quit() { OnQuit(); }

// ---- names ----

const char* App::ToString(NetState state) {
    switch (state) {
        case NetState::None: return "None";
        case NetState::Mobile: return "Mobile";
        case NetState::Wifi: return "Wifi";
        case NetState::Dectect: return "Dectect";
    }
    // Reached only by a value cast from outside the enum. With no default label in the switch,
    // compilers can warn when a new enumerator is left out.
    return "None";
}

const char* App::ToString(AppFlow flow) {
    switch (flow) {
        case AppFlow::None: return "None";
        case AppFlow::StageChanging: return "StageChanging";
        case AppFlow::StateReload: return "StateReload";
        case AppFlow::StateReloading: return "StateReloading";
        case AppFlow::StateNormal: return "StateNormal";
    }
    return "None";
}

const char* App::ToString(NetQuality quality) {
    switch (quality) {
        case NetQuality::None: return "None";
        case NetQuality::Good: return "Good";
        case NetQuality::Normal: return "Normal";
        case NetQuality::Slow: return "Slow";
        case NetQuality::VerySlow: return "VerySlow";
    }
    return "None";
}

// Lists the set bits in table order: 6 gives "GoodPlay, Purchased". If no known bit is set, the
// number itself is returned, so 0 gives "0" and the trace is never blank.
std::string App::UserTypeNames(int bits) {
    static const std::pair<UserType, const char*> kNames[] = {
        {UserType::Normal, "Normal"},
        {UserType::GoodPlay, "GoodPlay"},
        {UserType::Purchased, "Purchased"},
        {UserType::AdvertisePurchase, "AdvertisePurchase"},
        {UserType::AdvertiseHighValueAction, "AdvertiseHighValueAction"},
        {UserType::AdvertiseHighValueRoas, "AdvertiseHighValueRoas"},
        {UserType::HighValue, "HighValue"},
    };
    std::string names;
    for (const auto& [type, name] : kNames) {
        if ((bits & static_cast<int>(type)) == 0) continue;
        if (!names.empty()) names += ", ";
        names += name;
    }
    return names.empty() ? std::to_string(bits) : names;
}

}  // namespace tovanest
