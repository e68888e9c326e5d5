/*
 * Brings up the game's services in stages and then steps them once per frame. OnInit prepares
 * flags, language, the IP lookup and content, and StartGame enters the start screen. InitApp
 * follows once the game data is there, filling SettingData and creating the windows and
 * countdowns; CreateStartManagers adds audio, effects and tutorials. OnUpdate does nothing until
 * SettingData is set, so InitApp is what lets the frame work begin. The managers are owned here,
 * but much of the code reaches them through their static Instance.
 */
#include "framework/TovanesteApp.h"

#include <memory>

#include "ads_analytics/FireBaseDimension.h"
#include "board/MatchConfig.h"
#include "content/BundleRequestSettingData.h"
#include "content/GameBundleManager.h"
#include "framework/AppSkin.h"
#include "framework/CloudFlag.h"
#include "framework/CountDownManager.h"
#include "framework/DB.h"
#include "framework/FireBaseFlag.h"
#include "framework/GameAudioManager.h"
#include "framework/GameDebug.h"
#include "framework/IpDetector.h"
#include "framework/LocalRemoteConfigKit.h"
#include "framework/LocalizationManager.h"
#include "framework/ModuleSwitch.h"
#include "framework/SafeCall.h"
#include "framework/State.h"
#include "framework/Timer.h"
#include "framework/TovanestSettingData.h"
#include "home/StartState.h"
#include "home/TovanestAudioController.h"
#include "platform/bundles/TextAsset.h"
#include "platform/device/Application.h"
#include "platform/device/Files.h"
#include "platform/render/Camera.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "player/GlobalVars.h"
#include "player/LocalUser.h"
#include "ui/AgileDB.h"
#include "ui/AgileManager.h"
#include "ui/EffectManager.h"
#include "ui/FtueManager.h"
#include "ui/UIFtue.h"
#include "ui/UIWindowAnimation.h"
#include "ui/UIWindowManager.h"

namespace tovanest {

namespace {

// The window tutorials: a window beginning to show or hide prepares its tutorial, one that has
// shown or hidden starts it. Nothing while there is no screen state.
void OnWindowStageChange(UIWindow* window) {
    if (!window || !App::Instance || !App::Instance->CurentState()) return;
    const LocalUser& user = LocalUser::Current();
    switch (window->State) {
        case UIWindowManager::UIWindowState::Showing:
            FtueManager::Prepare()->ShowUI(window->Name()).Stage(user.AvailabeStage).Trigger(TriggerType::ShowUI);
            break;
        case UIWindowManager::UIWindowState::Show:
            // Start gets only the trigger; the window name and the stage were handed over by
            // Prepare in the stage before, so the two stages depend on their order.
            if (FtueManager::Instance) FtueManager::Instance->Start(TriggerType::ShowUI);
            break;
        case UIWindowManager::UIWindowState::Hiding:
            FtueManager::Prepare()
                ->Room(user.AvailableRoomIndex)
                .HideUI(window->Name())
                .Stage(user.AvailabeStage)
                .Trigger(TriggerType::HideUI);
            break;
        case UIWindowManager::UIWindowState::Hide:
            if (FtueManager::Instance) FtueManager::Instance->Start(TriggerType::HideUI);
            break;
        default: break;
    }
}

// While a tutorial plays only its overlay takes clicks.
bool OnClickValidate(UIWindow* window) {
    FtueManager* ftue = FtueManager::Instance;
    // Without a tutorial manager all clicks pass. The overlay is recognised by its type, so it
    // stays clickable during play.
    if (!ftue || dynamic_cast<UIFtue*>(window)) return true;
    return ftue->State() != FtueManager::FtueState::Playing;
}

}  // namespace

platform::Ref<TovanestSettingData> TovanesteApp::SettingData;

TovanesteApp::TovanesteApp() = default;

TovanesteApp::~TovanesteApp() {
    // SettingData is static. Only the current application clears it, so an older object destroyed
    // late does not wipe its successor's data.
    if (App::Instance == this) SettingData.reset();
}

// The cast also gives null when the current application is of another type.
TovanesteApp* TovanesteApp::RealInstance() { return dynamic_cast<TovanesteApp*>(App::Instance); }

void TovanesteApp::OnInit() {
    App::Instance = this;
    platform::Application::setTargetFrameRate(60);
    GameDebug::CloseLog = !App::DevelopMode();
    // Static data left from an earlier application object would let OnUpdate run before InitApp,
    // so it is dropped here.
    SettingData.reset();
    Timer::Reset();

    // Remote flags: the local remote-configuration kit reads the data folder's flag file when
    // there is one; the flags answer from the stored copy of the last completed fetch.
    const std::string dataDir = platform::Runtime::current().options().dataDir;
    // An empty data folder gives an empty path and skips the check below, so no file is looked for
    // at the root. A folder "data" gives "data/remote_flags.json".
    const std::string flagFile = dataDir.empty() ? std::string() : dataDir + "/" + kRemoteFlagFile;
    if (!flagFile.empty() && platform::Files::exists(flagFile)) {
        RemoteConfigKit::Install(std::make_unique<LocalRemoteConfigKit>(flagFile));
    }
    m_firebase = std::make_unique<FireBaseDimension>();
    CloudFlag::SetInstance(std::make_unique<FireBaseFlag>());
    if (const AppSkin* skin = App::Skin()) {
        App::Name = skin->Pruduct_Name;
        App::packageName = skin->Package_Name;
    }

    LocalizationManager::FixCurLanguage();
    const auto systemLanguage = LocalizationManager::ConvertLanguage(platform::Application::systemLanguage());
    // The player's stored language wins, and the converted system language is only the fallback
    // for when none is stored. The texts are loaded after this choice.
    LocalizationManager::SetCurLanguage(
        static_cast<GameLanguage>(DB::GetInt(LocalizationManager::kUserLanguageKey, static_cast<int>(systemLanguage))));
    UIWindowAnimation::DefaultAnimation = "20211130022507960UIStage";
    LocalizationManager::LoadLocal();

    DB::InitCoreResourcesSyncField({"UserCoin", "UserMoney"});

    // Reset before the request starts, because the success callback sets it; a reset afterwards
    // could wipe an answer that came at once.
    GlobalVars::initIp = false;
    m_ipDetector = std::make_unique<IpDetector>();
    m_ipDetector->GetUserIpInformation([](const auto&) { GlobalVars::initIp = true; },
                                       [] { return IpDetector::Instance != nullptr; });

    // Content comes first, since StartGame asks GameBundleManager whether a forced upgrade is
    // pending.
    InitContent();
    StartGame();
}

// Any install state other than Normal is passed on as true.
void TovanesteApp::OnCountOpen() { GlobalVars::CountVersionOpen(App::installState != InstallState::Normal); }

void TovanesteApp::InitContent() {
    // The country code is read once, at this moment. An answer of the IP lookup that arrives later
    // does not change the addresses chosen here.
    const auto cdn = BundleRequestSettingData::Instance().GetBestCDN(IpDetector::GetCountryCode());
    GameBundleManager::Init(App::BundleServerType(), cdn.bestCdnUrl, cdn.backupCdnUrls);
    GameBundleManager::OnBundleComplete.Add([this](IBundleRequestState& request) {
        // Only background upgrades of these two bundles set the flag. A forced upgrade does not,
        // and StartGame runs it before entering the start screen.
        if (request.GetState() == BundleRequestKind::HotUpgrade &&
            (request.GetBundleName() == "datas/stage" || request.GetBundleName() == "datas/gamedatas")) {
            NeedReloadStageBundle = true;
        }
    });
    GameBundleManager::OnBeforeDownload.Add([](IBundleRequestState&, std::function<void()> agree) {
        // Agrees at once, so a download begins without asking the player.
        if (agree) agree();
    });
    GameBundleManager::OnHotUpgradeComplete.Add([] { GameDebug::Log("GameBundleManager", "HotUpgradeComplete"); });
    GameBundleManager::OnForceUpgradeComplete.Add([] { GameDebug::Log("GameBundleManager", "ForceUpgradeComplete"); });
}

void TovanesteApp::StartGame() {
    // A pending forced content upgrade runs first when there is a network; either way the start
    // screen follows.
    if (GameBundleManager::DetectForceUpgrade() &&
        platform::Application::internetReachability() != platform::NetworkReachability::NotReachable) {
        GameBundleManager::StartForceUpgrade([this] { ChangeState(std::make_unique<StartState>()); },
                                             [this](const auto&) { ChangeState(std::make_unique<StartState>()); });
        // The callbacks enter the start screen when the upgrade ends. Without this return it would
        // also be entered below while the upgrade is still running.
        return;
    }
    ChangeState(std::make_unique<StartState>());
}

// A failed load of the settings data is only logged: SettingData stays empty and OnUpdate keeps
// returning early, although the rest of this method still runs.
void TovanesteApp::InitApp() {
    SettingData = GameBundleManager::GetAsset<TovanestSettingData>("datas/gamedatas", "AppData");
    if (!SettingData) GameDebug::LogError(ClassName(), "The settings data \"AppData\" did not load");
    if (auto text = GameBundleManager::GetAsset<platform::TextAsset>("datas/gamedatas", "MatchConfig")) {
        // A missing or unreadable MatchConfig leaves the present instance in place.
        if (auto config = MatchConfig::FromJson(text->text())) MatchConfig::SetInstance(*config);
    }
    AgileDB::Load();
    InitWindows();
    m_countDown = std::make_unique<CountDownManager>();
    m_countDown->Load();
    const ModuleSwitch* switches = ModuleSwitch::Instance();
    // Without switch data the tutorials stay off.
    FtueManager::IsOpen = switches && switches->Ftue.IsActive();
}

void TovanesteApp::InitWindows() {
    m_windows = std::make_unique<UIWindowManager>();
    if (platform::SceneObject* root = platform::Scene::find("UI")) {
        m_windows->InitLayer(root->transform());
    } else {
        GameDebug::LogError(ClassName(), "The scene has no UI root");
    }
    if (platform::SceneObject* camera = platform::Scene::find("UICamera")) {
        m_windows->SetCamera(camera->getComponent<platform::Camera>());
    }
    // The hooks are attached as soon as the manager exists. This one is bound to the application
    // object, which owns the manager.
    m_windows->OnShowWindowBackKey += Delegate<bool()>::Bind(this, &TovanesteApp::OnShowWindowBackKey);
    m_windows->OnWindowStateChange += &OnWindowStageChange;
    m_windows->OnClickValidate += &OnClickValidate;
    UIWindowManager::DefaultClickSound = "sound_button1";
}

// The back key reaches windows only once the screen has loaded.
bool TovanesteApp::OnShowWindowBackKey() {
    State* state = CurentState();
    return state && state->IsLoadComplete();
}

// Each manager is created only if it is missing, so a second pass through the start screen keeps
// the running ones. The tutorial map data is loaded only together with a new tutorial manager.
void TovanesteApp::CreateStartManagers() {
    if (!GameAudioManager::Audio()) GameAudioManager::Init(std::make_unique<TovanestAudioController>());
    if (!m_effects) m_effects = std::make_unique<EffectManager>();
    if (!m_ftue) {
        m_ftue = std::make_unique<FtueManager>();
        m_ftue->LoadMapData();
    }
}

// The game's per-frame work, in its fixed order. Until the settings data has loaded nothing but
// the start-up work runs: windows, timers and countdowns do not advance.
void TovanesteApp::OnUpdate() {
    if (!SettingData) return;
    // The managers appear at different stages, windows in InitApp but effects and tutorials only
    // in CreateStartManagers, so each is tested before its update.
    if (UIWindowManager::Instance) UIWindowManager::Instance->Update();
    if (FtueManager::Instance) FtueManager::Instance->Update();
    CloudFlag::Instance().Update();
    if (m_ipDetector) m_ipDetector->Update();
    GameAudioManager::Update();
    // The clocks move first, so a timer that falls due within this frame's delta can fire in this
    // frame and not in the next.
    Timer::AdvanceClocks(platform::Time::deltaTime());
    Timer::Update();
    if (m_firebase) m_firebase->Update();
    if (CountDownManager::Instance) CountDownManager::Instance->Update();
    AgileManager::Update();
    if (EffectManager::Instance) EffectManager::Instance->Update();
}

void TovanesteApp::OnResume(int) {
    State* state = CurentState();
    // A resume while the data or the screen is still loading leaves the sound as it is.
    if (SettingData && state && state->IsLoadComplete()) GameAudioManager::UnPause(0);
}

void TovanesteApp::OnConnectNet(NetState net, bool isFirst) {
    GameDebug::Log("TovanestApp", std::string("NetQuality:") + ToString(GetNetQuality()));
    // Later reconnects are only logged through the quality line above; the content version is
    // checked on the first connection alone.
    if (!isFirst) return;
    GameDebug::Log("TovanesteApp", std::string("Connect Net! ") + ToString(net));
    App::StartCoroutineWork(GameBundleManager::DetectVersion());
}

void TovanesteApp::AddUnExpectFlow(std::function<void()> action) { m_unExceptFlow.push_back(std::move(action)); }

// Runs one action per call. With three waiting, index 2 runs and is removed, while 0 and 1 stay
// for later calls. The index is compared with the size again because the action may have changed
// the list.
void TovanesteApp::ExecUpExceptFlow() {
    if (m_unExceptFlow.empty()) return;
    const size_t newest = m_unExceptFlow.size() - 1;
    SafeCall::Call(m_unExceptFlow[newest]);
    if (newest < m_unExceptFlow.size()) m_unExceptFlow.erase(m_unExceptFlow.begin() + static_cast<long>(newest));
}

}  // namespace tovanest
