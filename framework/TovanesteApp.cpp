#include "framework/TovanesteApp.h"

#include <memory>

#include "ads_analytics/FireBaseDimension.h"
#include "board/MatchConfig.h"
#include "content/BundleRequest.h"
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
#include "framework/SafeCall.h"
#include "framework/State.h"
#include "framework/Timer.h"
#include "framework/TovanestSettingData.h"
#include "home/StartState.h"
#include "home/TovanestAudioController.h"
#include "home/UIPreGameTips.h"
#include "platform/bundles/TextAsset.h"
#include "platform/device/Application.h"
#include "platform/device/Files.h"
#include "platform/render/Camera.h"
#include "platform/services/AppServices.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "player/GlobalVars.h"
#include "ui/AgileDB.h"
#include "ui/AgileManager.h"
#include "ui/EffectManager.h"
#include "ui/FlowManager.h"
#include "ui/NumberEffect.h"
#include "ui/ScreenAdaption.h"
#include "ui/UIMessageBox.h"
#include "ui/UIWaiting.h"
#include "ui/UIWindowAnimation.h"
#include "ui/UIWindowManager.h"
#include "ui/WebImage.h"

namespace tovanest {

platform::Ref<TovanestSettingData> TovanesteApp::SettingData;

TovanesteApp::TovanesteApp() = default;

TovanesteApp::~TovanesteApp() {
    if (App::Instance == this) SettingData.reset();
    if (m_errorHandler != 0) GameBundleManager::OnErrorHappen.Remove(m_errorHandler);
}

TovanesteApp* TovanesteApp::RealInstance() { return dynamic_cast<TovanesteApp*>(App::Instance); }

void TovanesteApp::OnInit() {
    App::Instance = this;
    platform::Application::setTargetFrameRate(60);
    GameDebug::CloseLog = !App::DevelopMode();
    SettingData.reset();
    Timer::Reset();

    // Remote flags: the local remote-configuration kit reads the data folder's flag file when
    // there is one; the flags answer from the stored copy of the last completed fetch.
    const std::string dataDir = platform::Runtime::current().options().dataDir;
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
    LocalizationManager::SetCurLanguage(
        static_cast<GameLanguage>(DB::GetInt(LocalizationManager::kUserLanguageKey, static_cast<int>(systemLanguage))));
    UIWindowAnimation::DefaultAnimation = "20211130022507960UIStage";
    LocalizationManager::LoadLocal();

    DB::InitCoreResourcesSyncField({"UserCoin", "UserMoney"});

    GlobalVars::initIp = false;
    m_ipDetector = std::make_unique<IpDetector>();
    m_ipDetector->GetUserIpInformation([](const auto&) { GlobalVars::initIp = true; },
                                       [] { return IpDetector::Instance != nullptr; });

    WebImage::InitFilePath();  // the web-image cache folder in the data folder

    InitContent();
    StartGame();
}

void TovanesteApp::OnCountOpen() { GlobalVars::CountVersionOpen(App::installState != InstallState::Normal); }

void TovanesteApp::InitContent() {
    const auto cdn = BundleRequestSettingData::Instance().GetBestCDN(IpDetector::GetCountryCode());
    GameBundleManager::Init(App::BundleServerType(), cdn.bestCdnUrl, cdn.backupCdnUrls);
    GameBundleManager::OnBundleComplete.Add([this](IBundleRequestState& request) {
        if (request.GetState() == BundleRequestKind::HotUpgrade &&
            (request.GetBundleName() == "datas/stage" || request.GetBundleName() == "datas/gamedatas")) {
            NeedReloadStageBundle = true;
        }
    });
    m_errorHandler = GameBundleManager::OnErrorHappen.Add(
        [this](const GameBundleManager::RequestList& requests) { OnErrorHappen(requests); });
    GameBundleManager::OnBeforeDownload.Add([](IBundleRequestState&, std::function<void()> agree) {
        if (agree) agree();
    });
    GameBundleManager::OnHotUpgradeComplete.Add([] { GameDebug::Log("GameBundleManager", "HotUpgradeComplete"); });
    GameBundleManager::OnForceUpgradeComplete.Add([] { GameDebug::Log("GameBundleManager", "ForceUpgradeComplete"); });
}

void TovanesteApp::StartGame() {
    ScreenAdaption::Instance().RefreshScreen();
    // A pending forced content upgrade runs first when there is a network; either way the start
    // screen follows.
    if (GameBundleManager::DetectForceUpgrade() &&
        platform::Application::internetReachability() != platform::NetworkReachability::NotReachable) {
        GameBundleManager::StartForceUpgrade([this] { ChangeState(std::make_unique<StartState>()); },
                                             [this](const auto&) { ChangeState(std::make_unique<StartState>()); });
        return;
    }
    ChangeState(std::make_unique<StartState>());
}

void TovanesteApp::InitApp() {
    SettingData = GameBundleManager::GetAsset<TovanestSettingData>("datas/gamedatas", "AppData");
    if (!SettingData) GameDebug::LogError(ClassName(), "The settings data \"AppData\" did not load");
    if (auto text = GameBundleManager::GetAsset<platform::TextAsset>("datas/gamedatas", "MatchConfig")) {
        if (auto config = MatchConfig::FromJson(text->text())) MatchConfig::SetInstance(*config);
    }
    AgileDB::Load();
    InitWindows();
    m_countDown = std::make_unique<CountDownManager>();
    m_countDown->Load();
    m_flows = std::make_unique<FlowManager>();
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
    m_windows->OnShowWindowBackKey += Delegate<bool()>::Bind(this, &TovanesteApp::OnShowWindowBackKey);
    UIWindowManager::DefaultClickSound = "sound_button1";
}

// The back key reaches windows only once the screen has loaded, and not while the message box or
// the waiting overlay is up.
bool TovanesteApp::OnShowWindowBackKey() {
    State* state = CurentState();
    if (!state || !state->IsLoadComplete()) return false;
    if (const UIWindowManager* windows = UIWindowManager::Instance) {
        for (const std::string& name :
             {UIWindowManager::GetWindowName<UIMessageBox>(), UIWindowManager::GetWindowName<UIWaiting>()}) {
            const UIWindow* window = windows->Get(name);
            if (window && window->IsActive()) return false;
        }
    }
    return true;
}

// Only the first request of a kind that loads content counts; upgrades and downloads have their
// own handling.
void TovanesteApp::OnErrorHappen(const std::vector<std::shared_ptr<BundleRequest>>& requests) {
    for (const auto& request : requests) {
        const BundleRequestKind kind = request->GetState();
        if (kind != BundleRequestKind::CacheLoad && kind != BundleRequestKind::Local &&
            kind != BundleRequestKind::RemoteLoad) {
            continue;
        }
        // The player's room order is fixed here first (LocalUser::SetFixedRoomOrder) once the
        // player record exists, so that the next start opens a valid room: not there yet.
        ShowConnectionFailure();
        return;
    }
}

// The window system's message box once the early box has been unloaded, the early box before.
// Its button quits the game half a second later.
void TovanesteApp::ShowConnectionFailure() {
    const std::string title = LocalizationManager::GetLocalizationStr("UIMessageBox_FailConnectServerTitle");
    const std::string tips = LocalizationManager::GetLocalizationStr("UI_fail_downloading");
    const std::string ok = LocalizationManager::GetLocalizationStr("UI_Btn_OK");
    auto quit = [] { Timer::AddDelayFunc(0.5f, [] { platform::AppServices::quit(); }); };
    if (UIPreGameTips::Unloaded) {
        State* state = CurentState();
        UIMessageBox* box = state ? state->UI.Get<UIMessageBox>() : nullptr;
        if (!box || box->IsActive()) return;
        box->SetTitle(title).SetTips(tips).SetCenterButton(quit, ok).ShowMessage();
        return;
    }
    UIPreGameTips& early = UIPreGameTips::Instance();
    if (early.IsShowing()) return;
    early.SetTitle(title).SetTips(tips).SetCenterButton(quit, ok).ShowMessage();
}

void TovanesteApp::CreateStartManagers() {
    AgileManager::Init();
    if (!GameAudioManager::Audio()) GameAudioManager::Init(std::make_unique<TovanestAudioController>());
    if (!m_effects) m_effects = std::make_unique<EffectManager>();
}

// The game's per-frame work, in its fixed order. Until the settings data has loaded nothing but
// the start-up work runs: windows, timers and countdowns do not advance.
void TovanesteApp::OnUpdate() {
    if (!SettingData) return;
    if (UIWindowManager::Instance) UIWindowManager::Instance->Update();
    CloudFlag::Instance().Update();
    if (m_ipDetector) m_ipDetector->Update();
    GameAudioManager::Update();
    Timer::AdvanceClocks(platform::Time::deltaTime());
    Timer::Update();
    NumberEffect::OnUpdate();
    if (m_firebase) m_firebase->Update();
    if (CountDownManager::Instance) CountDownManager::Instance->Update();
    AgileManager::Update();
    if (EffectManager::Instance) EffectManager::Instance->Update();
    if (FlowManager::Instance) FlowManager::Instance->Update();
}

void TovanesteApp::OnResume(int) {
    State* state = CurentState();
    if (SettingData && state && state->IsLoadComplete()) GameAudioManager::UnPause(0);
}

void TovanesteApp::OnConnectNet(NetState net, bool isFirst) {
    GameDebug::Log("TovanestApp", std::string("NetQuality:") + ToString(GetNetQuality()));
    if (!isFirst) return;
    GameDebug::Log("TovanesteApp", std::string("Connect Net! ") + ToString(net));
    App::StartCoroutineWork(GameBundleManager::DetectVersion());
}

void TovanesteApp::AddUnExpectFlow(std::function<void()> action) { m_unExceptFlow.push_back(std::move(action)); }

void TovanesteApp::ExecUpExceptFlow() {
    if (m_unExceptFlow.empty()) return;
    const size_t newest = m_unExceptFlow.size() - 1;
    SafeCall::Call(m_unExceptFlow[newest]);
    if (newest < m_unExceptFlow.size()) m_unExceptFlow.erase(m_unExceptFlow.begin() + static_cast<long>(newest));
}

}  // namespace tovanest
