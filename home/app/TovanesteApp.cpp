/*
 * Runs the game's life on top of the application base class: a start-up in two stages, the
 * per-frame work, and the reactions to pause, resume, quit, connectivity and a new login day. Both
 * stages and the frame are tables of steps that RunStep executes in array order, so moving a row
 * changes the order of the work. OnInit walks the first table, which leads to StartState; InitApp
 * walks the second, whose first row loads SettingData. SettingData is then the gate for the rest:
 * until it is set, OnUpdate runs just the first frame row and OnPause returns at once.
 */
#include "home/app/TovanesteApp.h"

#include <iterator>
#include <memory>
#include <utility>

#include "ads_analytics/ABTestManager.h"
#include "ads_analytics/ABTestSettingData.h"
#include "ads_analytics/AnalyticsStream.h"
#include "ads_analytics/AdsPlaySetting.h"
#include "ads_analytics/ApplovinAdapter.h"
#include "ads_analytics/AttributionService.h"
#include "ads_analytics/FireBaseDimension.h"
#include "ads_analytics/GA.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "ads_analytics/VedidEdadedovAnalytics.h"
#include "board/GameArea.h"
#include "board/stage/StageData.h"
#include "board/GameBlockView.h"
#include "play/GameLogic.h"
#include "board/MatchConfig.h"
#include "board/TGameFlow.h"
#include "board_view/PooledBlockView.h"
#include "cloud/CloudLoginManager.h"
#include "cloud/CloudStore.h"
#include "cloud/SocialLoginManager.h"
#include "cloud/SocialNetworkKit.h"
#include "content/BundleRequest.h"
#include "content/BundleRequestSettingData.h"
#include "content/GameBundleManager.h"
#include "events/SettingSailManager.h"
#include "framework/app/AppSkin.h"
#include "framework/services/CloudFlag.h"
#include "framework/util/CountDownManager.h"
#include "framework/services/CrashReport.h"
#include "framework/data/DB.h"
#include "framework/services/FireBaseFlag.h"
#include "framework/services/GameAudioManager.h"
#include "framework/services/GameDebug.h"
#include "framework/services/IpDetector.h"
#include "framework/services/LocalRemoteConfigKit.h"
#include "framework/data/LocalizationManager.h"
#include "framework/data/ModuleSwitch.h"
#include "framework/util/SafeCall.h"
#include "framework/app/State.h"
#include "framework/util/Timer.h"
#include "home/app/TovanestSettingData.h"
#include "furnishing/RoomOrderConfig.h"
#include "home/DebugSwitch.h"
#include "home/GameAnswers.h"
#include "shop/BillingService.h"
#include "home/GamePopManager.h"
#include "home/GameState.h"
#include "play/FixStageStepManager.h"
#include "home/HudManager.h"
#include "home/MapPopManager.h"
#include "home/MapState.h"
#include "home/StartState.h"
#include "home/UILogin.h"
#include "home/UIMainLoading.h"
#include "home/UIPreGameTips.h"
#include "level/kinds/ObstacleKindTable.h"
#include "platform/bundles/TextAsset.h"
#include "platform/device/Application.h"
#include "platform/device/Files.h"
#include "platform/render/Camera.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/services/AppServices.h"
#include "platform/time/Time.h"
#include "platform/tween/TweenEngine.h"
#include "play/UIStage.h"
#include "player/GameUserItemManager.h"
#include "player/GlobalVars.h"
#include "player/HeartManager.h"
#include "player/LocalUser.h"
#include "shop/BeginnerMoneyGiftManager.h"
#include "shop/EndlessRewardsManager.h"
#include "shop/PurchaseManager.h"
#include "shop/VolatileGiftManager.h"
#include "ui/animation/AgileDB.h"
#include "ui/animation/AgileManager.h"
#include "ui/effects/EffectManager.h"
#include "ui/animation/FlowManager.h"
#include "ui/tutorial/FtueManager.h"
#include "ui/effects/NumberEffect.h"
#include "ui/adaptation/ScreenAdaption.h"
#include "ui/tutorial/UIFtue.h"
#include "ui/windows/UIMessageBox.h"
#include "ui/windows/UIWaiting.h"
#include "ui/windows/UIWindowAnimation.h"
#include "ui/widgets/WebImage.h"

namespace tovanest {

// Filled by the "settings" step, dropped again by OnInit and by the destructor of the current
// application. If the asset does not load it stays empty, and the frame gate in OnUpdate stays
// closed.
platform::Ref<TovanestSettingData> TovanesteApp::SettingData;
// The A/B registry reads its tests from the settings object loaded at start.
static const bool kTellsABTests = (ABTestSettingData::instanceSource = []() -> const ABTestSettingData* {
    // SettingData is asked on each call instead of being remembered, because it is loaded long
    // after this static initializer has run and can be reset. The pointer leads into the settings
    // object, so it must not be kept beyond a reset. The comma expression does the assignment and
    // then yields true for the constant.
    return TovanesteApp::SettingData ? &TovanesteApp::SettingData->aBTestSettingData : nullptr;
}, true);

// The second edition's analytics facade reads the player, the purchases and the level data, and
// hears the purchase layer's reports, through the answers filled in here.
static const bool kTellsThirdAnalytics = [] {
    // Static initialization just stores this callback; the player, the purchases and the hearts
    // are read when it is called. Each call therefore returns a fresh snapshot that does not
    // follow later changes.
    VedidEdadedovAnalytics::facts = [] {
        VedidEdadedovAnalytics::Facts facts;
        facts.totalPurchase = static_cast<float>(PurchaseManager::TotalPurchase);
        facts.purchaseCount = PurchaseManager::PurchaseCount;
        facts.curStageNum = GlobalVars::CurStageNum;
        facts.lives = HeartManager::GetHeartCount();
        facts.dataVersion = StageData::DataVersion();
        const LocalUser& user = LocalUser::Current();
        facts.availableStage = user.AvailabeStage;
        facts.coins = user.Coins;
        facts.diamonds = user.Money;
        facts.totalRoom = user.AvailableRoomIndex;
        facts.nickName = user.NickName;
        facts.before100HappenedPurchase = user.Before100HappenedPurchase();
        return facts;
    };
    // Adapts the facade's handler to the purchase layer: an order is cut down to four fields and
    // the extra string is dropped. The returned id is what removeOnBuyAnalytics needs to end the
    // subscription.
    VedidEdadedovAnalytics::addOnBuyAnalytics = [](std::function<void(const VedidEdadedovAnalytics::Order&)> handler) {
        return PurchaseManager::AddOnBuyAnalytics([handler = std::move(handler)](const PurchaseOrder& order, const std::string&) {
            // The state travels as its plain integer, so renumbering the purchase states would
            // change what the analytics handlers receive.
            handler({static_cast<int>(order.state), order.purchaseId, order.price, order.currencyCode});
        });
    };
    VedidEdadedovAnalytics::removeOnBuyAnalytics = [](int id) { PurchaseManager::RemoveOnBuyAnalytics(id); };
    // Before a DebugSwitch exists the answer is false, so logging is off by default.
    VedidEdadedovAnalytics::showLog = [] { return DebugSwitch::Instance && DebugSwitch::Instance->ShowThinkAnalyticsLog; };
    return true;
}();

namespace {

// Shared by the logs at app start, pause and resume, so that one filter shows the whole sequence
// of play-time updates.
constexpr const char* kPlayTimeTag = "QuilloraPlayTime";

}  // namespace

// Without a first analytics service the event is dropped, not queued, so callers need no check of
// their own.
void TovanesteApp::LogFirst(const std::string& event) {
    if (GA* ga = QuilloraPlugin::GA()) ga->LogEvent(event);
}

void TovanesteApp::LogSecond(const std::string& event) {
    if (FireBaseDimension* firebase = QuilloraPlugin::Firebase()) firebase->LogEvent(event);
}

// Defaulted here and not in the header, where the classes behind the unique_ptr members are just
// forward-declared; destroying such a member needs the full type.
TovanesteApp::TovanesteApp() = default;

// The content-manager subscriptions go first, because their lambdas hold this object's address and
// must not be called once its members are being destroyed.
TovanesteApp::~TovanesteApp() {
    for (auto& unsubscribe : m_unsubscribe) unsubscribe();
    // These are process-wide, so just the application that is still current clears them. An older
    // object destroyed after a newer one has registered leaves the newer one's settings and
    // analytics alone.
    if (App::Instance == this) {
        SettingData.reset();
        QuilloraPlugin::Reset();
        AnalyticsStream::Close();
    }
}

// The cast gives null both when there is no application and when the current one is of another App
// type, so callers have a single case to test.
TovanesteApp* TovanesteApp::RealInstance() { return dynamic_cast<TovanesteApp*>(App::Instance); }

// The name is told after the step has returned, so the last name heard is the last step that
// finished. A step that throws is not told.
void TovanesteApp::RunStep(const Step& step) {
    step.run(*this);
    if (StepTrace) StepTrace(step.name);
}

// ---- the first start-up step ----

// Called by App::Init once the launch facts are read and the first ping batch is queued. The
// opens of this build are counted with the launch facts (OnCountOpen), before these steps.
const TovanesteApp::Step TovanesteApp::kInitSteps[] = {
    {"frame rate",
     [](TovanesteApp& app) {
         // Registered in the very first step, since later code finds the application through
         // App::Instance, for example the crash extras by way of RealInstance.
         App::Instance = &app;
         platform::Application::setTargetFrameRate(60);
     }},
    {"log switch", [](TovanesteApp&) { GameDebug::CloseLog = !App::DevelopMode(); }},
    {"install data listener", [](TovanesteApp&) { VedidEdadedovAnalytics::AddOnLoadAFInstallDataListener(); }},
    {"outside services", [](TovanesteApp& app) { app.InitSDK(); }},
    {"remote flags", [](TovanesteApp& app) { app.InitRemoteFlags(); }},
    {"edition names",
     [](TovanesteApp&) {
         // Without a skin both names keep the values they had before.
         if (const AppSkin* skin = App::Skin()) {
             App::Name = skin->Pruduct_Name;
             App::packageName = skin->Package_Name;
         }
     }},
    // The engine keeps its defaults and grows past 200 tweens and 50 sequences as needed.
    {"tweens", [](TovanesteApp&) { platform::TweenEngine::current(); }},
    {"language", [](TovanesteApp& app) { app.InitLanguage(); }},
    {"currency tracking", [](TovanesteApp&) { DB::InitCoreResourcesSyncField({"UserCoin", "UserMoney"}); }},
    {"ip lookup", [](TovanesteApp& app) { app.InitIpLookup(); }},
    {"content", [](TovanesteApp& app) { app.InitContent(); }},
    {"start game", [](TovanesteApp& app) { app.StartGame(); }},
    {"ab property", [](TovanesteApp&) { VedidEdadedovAnalytics::SetUser_AB(App::ABUser); }},
};

// Fills the answers, clears the process-wide state and installs the board hooks before it walks
// kInitSteps. Resetting SettingData also closes the frame gate, so OnUpdate is back to its first
// row until InitApp loads the settings again.
void TovanesteApp::OnInit() {
    // The answers the folders below ask of the game's own come first, before any of them asks.
    GameAnswers::Fill();
    // A fresh run: nothing of a run before (in the same process) is carried over.
    SettingData.reset();
    RoomOrderConfig::ResetInstance();
    Timer::Reset();
    HeartManager::Reset();
    WebImage::InitFilePath();  // the web-image cache folder in the data folder
    // Before any board: the obstacle kinds' rows and the pieces' view.
    ObstacleKindTable::Install();
    // The view is handed over by address, so the pooled singleton has to outlive the boards that
    // draw through it.
    GameBlockView::Install(&PooledBlockView::Instance());
    for (const Step& step : kInitSteps) RunStep(step);
}

// Each install state other than Normal is passed on as true; a Normal start passes false.
void TovanesteApp::OnCountOpen() { GlobalVars::CountVersionOpen(App::installState != InstallState::Normal); }

void TovanesteApp::InitSDK() {
    GameDebug::Log("QLGame", "InitSDK");
    const AppSkin* skin = App::Skin();
    // A developer build writes what the analytics stand-ins receive to the data folder.
    const std::string dataDir = platform::Runtime::current().options().dataDir;
    // Opened before the services below are started, so that their first events are not missed. The
    // check for an empty folder keeps the path from pointing at the root of the file system.
    if (platform::Application::isDevelopmentBuild() && !dataDir.empty()) {
        AnalyticsStream::Open(dataDir + "/" + AnalyticsStream::kFileName);
    }

    CrashReportOptions crash;
    crash.debugMode = App::DevelopMode();
    // A missing skin gives an empty id here and an empty key for the attribution service below;
    // both services are started all the same.
    crash.appId = skin ? skin->BuglyAppId : std::string();
    crash.autoReportErrors = true;
    crash.exceptionHandler = true;
    // The application is looked up when a report is made instead of being captured, because a
    // report can come after this object is gone. In that case the extras are an empty map.
    crash.extras = [] {
        TovanesteApp* app = RealInstance();
        return app ? app->CrashExtras() : std::map<std::string, std::string>{};
    };
    crash.userId = GlobalVars::GetDeviceId();
    CrashReport::Start(std::move(crash));

    // Activation has to follow initialization: a kit that is already initialized is activated at
    // once, otherwise the callback of Init does it.
    if (SocialNetworkKit::IsInitialized()) {
        SocialNetworkKit::ActivateApp();
    } else {
        SocialNetworkKit::Init([] { SocialNetworkKit::ActivateApp(); });
    }

    AttributionService::ActivateComponent("AttributionService");
    // The plugin is set up before the attribution service starts, because that service delivers
    // its install data to the plugin's handler.
    QuilloraPlugin::RuntimeInit();
    AttributionService::Settings attribution;
    attribution.devKey = skin ? skin->AppsFlyerKey : std::string();
    attribution.debugLog = App::DevelopMode();
    attribution.deliverInstallData = true;
    AttributionService::Start(std::move(attribution), &QuilloraPlugin::OnLoadAppsFlyerInstallData);
}

void TovanesteApp::InitRemoteFlags() {
    // The local remote-configuration kit reads the data folder's flag file when there is one; the
    // flags answer from the stored copy of the last completed fetch.
    const std::string dataDir = platform::Runtime::current().options().dataDir;
    // An empty data folder gives an empty path, which the next test rejects. Plain joining would
    // give "/remote_flags.json" and probe the root.
    const std::string flagFile = dataDir.empty() ? std::string() : dataDir + "/" + kRemoteFlagFile;
    if (!flagFile.empty() && platform::Files::exists(flagFile)) {
        RemoteConfigKit::Install(std::make_unique<LocalRemoteConfigKit>(flagFile));
    }
    // Set whether or not a local kit was installed, and after it. The "remote flags" frame step
    // calls CloudFlag::Instance() without a check, so it relies on this line.
    CloudFlag::SetInstance(std::make_unique<FireBaseFlag>());
}

void TovanesteApp::InitLanguage() {
    LocalizationManager::FixCurLanguage();
    const auto systemLanguage = LocalizationManager::ConvertLanguage(platform::Application::systemLanguage());
    // The system language is no more than the default: a language stored under the user key wins,
    // and without one the converted system language is used.
    LocalizationManager::SetCurLanguage(
        static_cast<GameLanguage>(DB::GetInt(LocalizationManager::kUserLanguageKey, static_cast<int>(systemLanguage))));
    UIWindowAnimation::DefaultAnimation = "20211130022507960UIStage";
    // Runs after SetCurLanguage, so that the texts are loaded with the current language already
    // settled.
    LocalizationManager::LoadLocal();
}

void TovanesteApp::InitIpLookup() {
    // Cleared before the request is made. Clearing it afterwards could wipe out the true set by a
    // callback that has already run.
    GlobalVars::initIp = false;
    m_ipDetector = std::make_unique<IpDetector>();
    // The looked-up information itself is ignored here and just the flag is raised. The second
    // lambda lets the detector ask whether an instance still exists. The waiting request is served
    // by the "ip lookup" frame step, which runs once the settings are loaded.
    m_ipDetector->GetUserIpInformation([](const auto&) { GlobalVars::initIp = true; },
                                       [] { return IpDetector::Instance != nullptr; });
}

void TovanesteApp::InitContent() {
    // The server is chosen with the country code known at this moment; nothing here waits for the
    // lookup that the step before has started.
    const auto cdn = BundleRequestSettingData::Instance().GetBestCDN(IpDetector::GetCountryCode());
    GameBundleManager::Init(App::BundleServerType(), cdn.bestCdnUrl, cdn.backupCdnUrls);

    // Every Add below returns a handle, and the handle is the sole means to remove the
    // subscription later. The lambdas capture this, so all of them must be gone before the
    // application is.
    const auto complete = GameBundleManager::OnBundleComplete.Add([this](IBundleRequestState& r) { OnBundleComplete(r); });
    const auto error = GameBundleManager::OnErrorHappen.Add(
        [this](const GameBundleManager::RequestList& requests) { OnErrorHappen(requests); });
    const auto before = GameBundleManager::OnBeforeDownload.Add(
        [this](IBundleRequestState& r, std::function<void()> agree) { OnBeforeDownload(r, std::move(agree)); });
    const auto result = GameBundleManager::OnGetUpgradeResult.Add([this](UpgradeResult r) { OnGetUpgradeResult(r); });
    const auto progress = GameBundleManager::OnBundleProgressChange.Add(
        [this](IBundleRequestState& r, float p) { OnForceUpgradeDownLoadProgress(r, p); });
    const auto hot = GameBundleManager::OnHotUpgradeComplete.Add([this] { GameBundleManager_OnHotUpgradeComplete(); });
    const auto force =
        GameBundleManager::OnForceUpgradeComplete.Add([this] { GameBundleManager_OnForceUpgradeComplete(); });
    // The closure copies the seven handles, so it still has them when the destructor calls it long
    // after this method has returned. A subscription added above needs its Remove in here too, or
    // it would call into a destroyed application.
    m_unsubscribe.push_back([=] {
        GameBundleManager::OnBundleComplete.Remove(complete);
        GameBundleManager::OnErrorHappen.Remove(error);
        GameBundleManager::OnBeforeDownload.Remove(before);
        GameBundleManager::OnGetUpgradeResult.Remove(result);
        GameBundleManager::OnBundleProgressChange.Remove(progress);
        GameBundleManager::OnHotUpgradeComplete.Remove(hot);
        GameBundleManager::OnForceUpgradeComplete.Remove(force);
    });
}

// Puts the loading screen up before any state is asked for, so that it covers both the forced
// upgrade and the change to StartState.
void TovanesteApp::StartGame() {
    QuilloraPlugin::OnceStepTracker("GameStart");

    m_mainLoading = std::make_unique<UIMainLoading>();
    m_mainLoading->Init();
    // The loading screen may go once StartState is the current state and the application's flow is
    // back to normal. While there is no state at all the cast gives null, so the condition holds
    // the screen up.
    m_mainLoading->SetDuration(0.5f)
        .SetCondition([this] { return dynamic_cast<StartState*>(CurentState()) && Flow() == AppFlow::StateNormal; })
        .OnHide([] {
            // The login window is made by the start screen; until it is, there is no button to show.
            if (UIWindowManager* windows = UIWindowManager::Instance) {
                if (UILogin* login = windows->Get<UILogin>(UIWindowManager::GetWindowName<UILogin>())) login->ShowPlayBtn();
            }
        })
        .ShowLoading();

    ScreenAdaption::Instance().RefreshScreen();

    // A pending forced content upgrade runs first when there is a network; either way the start
    // screen follows.
    if (GameBundleManager::DetectForceUpgrade() &&
        platform::Application::internetReachability() != platform::NetworkReachability::NotReachable) {
        // Both callbacks open StartState, so an upgrade that does not succeed cannot keep the
        // player on the loading screen.
        GameBundleManager::StartForceUpgrade([this] { ChangeState(std::make_unique<StartState>()); },
                                             [this](const auto&) { ChangeState(std::make_unique<StartState>()); });
        LogFirst("Bundle:Upgrade_NoTips");
        LogSecond("Bundle_Upgrade_NoTips");
        // The callbacks above change the state themselves. Without this return StartState would
        // also be opened at once, while the upgrade is still under way.
        return;
    }
    ChangeState(std::make_unique<StartState>());
}

// ---- the second start-up step ----

const TovanesteApp::Step TovanesteApp::kInitAppSteps[] = {
    {"settings",
     [](TovanesteApp& app) {
         // Must stay the first row: the A/B step at the end of this table reads its tests through
         // this object, and its arrival opens the frame gate. A failed load is logged and the
         // remaining rows still run.
         SettingData = GameBundleManager::GetAsset<TovanestSettingData>("datas/gamedatas", "AppData");
         if (!SettingData) GameDebug::LogError(app.ClassName(), "The settings data \"AppData\" did not load");
         // A missing asset or a text that does not parse leaves the current MatchConfig in place,
         // so this part is optional.
         if (auto text = GameBundleManager::GetAsset<platform::TextAsset>("datas/gamedatas", "MatchConfig")) {
             if (auto config = MatchConfig::FromJson(text->text())) MatchConfig::SetInstance(*config);
         }
     }},
    {"animation data",
     [](TovanesteApp&) {
         AgileDB::Load();
         GlobalVars::InitStageToRoomConfig();
     }},
    {"windows", [](TovanesteApp& app) { app.InitWindows(); }},
    {"countdowns",
     [](TovanesteApp& app) {
         // The test lets InitApp run again without replacing the manager, whose address others may
         // hold through its static Instance. Load, by contrast, is repeated on each run.
         if (!app.m_countDown) app.m_countDown = std::make_unique<CountDownManager>();
         app.m_countDown->Load();
     }},
    {"cloud",
     [](TovanesteApp& app) {
         // Both objects are made at most once for each application, so a second InitApp keeps a
         // login that is in progress.
         if (!app.m_cloudStore) app.m_cloudStore = std::make_unique<CloudStore>();
         if (!app.m_cloudLogin) app.m_cloudLogin = std::make_unique<CloudLoginManager>();
     }},
    {"step sequencer",
     [](TovanesteApp& app) {
         if (!app.m_flows) app.m_flows = std::make_unique<FlowManager>();
     }},
    {"play time",
     [](TovanesteApp&) {
         // Called here and on each resume, while OnPause calls RefreshPlayTime. Keep the calls
         // paired, or a stretch of time is counted wrongly.
         GlobalVars::RefreshCheckPlayTime();
         GameDebug::Log(kPlayTimeTag, "Set play time success! On App Start");
     }},
    {"ads and purchases",
     [](TovanesteApp&) {
         // The adapter has to exist before QuilloraPlugin::Ads() is asked for it a few lines
         // below.
         QuilloraPlugin::InitAdsAdapter();
         // A developer build scripts the billing and the ad network stand-ins from the data
         // folder's files.
         const std::string dataDir = platform::Runtime::current().options().dataDir;
         // Guards both script paths: with an empty data folder they would start at the root, so
         // neither is used.
         const bool scripted = platform::Application::isDevelopmentBuild() && !dataDir.empty();
         const std::string script = dataDir + "/" + BillingService::kScriptFile;
         if (scripted && platform::Files::exists(script)) BillingService::Current().LoadScript(script);
         const std::string adsScript = dataDir + "/" + QLPlugin::AdMediationKit::kScriptFile;
         // Null when there is no adapter or when it is of another kind; the ad script is then
         // passed over.
         auto* network = dynamic_cast<QLPlugin::ApplovinAdapter*>(QuilloraPlugin::Ads());
         if (scripted && network != nullptr && platform::Files::exists(adsScript)) network->Kit().LoadScript(adsScript);
         // Comes after the billing script, so that loading the purchases in a developer build
         // already meets the scripted billing.
         PurchaseManager::Load(nullptr);
     }},
    {"tutorial switch",
     [](TovanesteApp&) {
         // Without a switch table the tutorial is off; it opens just when the table exists and its
         // Ftue entry is active.
         const ModuleSwitch* switches = ModuleSwitch::Instance();
         FtueManager::IsOpen = switches && switches->Ftue.IsActive();
     }},
    {"ab tests",
     [](TovanesteApp& app) {
         // Needs the "settings" row to have run, because the registry's source returns null until
         // SettingData is set.
         ABTestManager::Init();
         // Tests the static Instance and not the member, so no second facade is made when one
         // already exists elsewhere.
         if (!VedidEdadedovAnalytics::Instance) app.m_thirdAnalytics = std::make_unique<VedidEdadedovAnalytics>();
     }},
};

// No row can stop this loop, so the later rows run even when the settings did not load and must
// cope with a null SettingData.
void TovanesteApp::InitApp() {
    for (const Step& step : kInitAppSteps) RunStep(step);
}

void TovanesteApp::InitWindows() {
    // A second call would replace the manager and bind the hooks again, so the first one is kept.
    if (m_windows) return;
    m_windows = std::make_unique<UIWindowManager>();
    // A scene without the UI root is logged and the set-up goes on; a missing camera is passed
    // over without a log.
    if (platform::SceneObject* root = platform::Scene::find("UI")) {
        m_windows->InitLayer(root->transform());
    } else {
        GameDebug::LogError(ClassName(), "The scene has no UI root");
    }
    if (platform::SceneObject* camera = platform::Scene::find("UICamera")) {
        m_windows->SetCamera(camera->getComponent<platform::Camera>());
    }
    // The hooks are bound to this object and are not unbound here. That holds because the
    // application owns the manager, so the two end together.
    m_windows->OnWindowStateChange += Delegate<void(UIWindow*)>::Bind(this, &TovanesteApp::OnWindowStageChange);
    m_windows->OnShowWindowBackKey += Delegate<bool()>::Bind(this, &TovanesteApp::OnShowWindowBackKey);
    m_windows->OnClosePopWindow += Delegate<void(const std::string&)>::Bind(this, &TovanesteApp::OnClosePopWindow);
    m_windows->OnPopWindow += Delegate<void()>::Bind(this, &TovanesteApp::OnPopWindow);
    m_windows->OnClickValidate += Delegate<bool(UIWindow*)>::Bind(this, &TovanesteApp::OnClickValidate);
    UIWindowManager::DefaultClickSound = "sound_button1";
}

// ---- the frame ----

// The game's per-frame work (step 4 of the application's frame), in its fixed order. The first
// step runs every frame; the others only once the game data has loaded.
const TovanesteApp::Step TovanesteApp::kFrameSteps[] = {
    {"first analytics queue",
     [](TovanesteApp&) {
         // This row has to stay at index 0: OnUpdate runs it by position even before the settings
         // are loaded, so that events logged during start-up can be sent.
         if (GA* ga = QuilloraPlugin::GA()) ga->Update();
     }},
    {"windows",
     [](TovanesteApp&) {
         if (UIWindowManager::Instance) UIWindowManager::Instance->Update();
     }},
    {"tutorial",
     [](TovanesteApp&) {
         if (FtueManager::Instance) FtueManager::Instance->Update();
     }},
    {"remote flags", [](TovanesteApp&) { CloudFlag::Instance().Update(); }},
    {"first loading screen",
     [](TovanesteApp&) {
         if (UIMainLoading::instance) UIMainLoading::instance->OnUpdate();
     }},
    {"ip lookup",
     [](TovanesteApp& app) {
         if (app.m_ipDetector) app.m_ipDetector->Update();
     }},
    {"audio", [](TovanesteApp&) { GameAudioManager::Update(); }},
    {"timers",
     [](TovanesteApp&) {
         // The clocks move before the timers are checked, so a timer that falls due within this
         // frame's time fires now and not one frame late.
         Timer::AdvanceClocks(platform::Time::deltaTime());
         Timer::Update();
     }},
    {"number counters", [](TovanesteApp&) { NumberEffect::OnUpdate(); }},
    {"second analytics queue",
     [](TovanesteApp&) {
         // Unlike the first service's queue, this one waits for the settings.
         if (FireBaseDimension* firebase = QuilloraPlugin::Firebase()) firebase->Update();
     }},
    {"countdowns",
     [](TovanesteApp&) {
         if (CountDownManager::Instance) CountDownManager::Instance->Update();
     }},
    {"flying icons", [](TovanesteApp&) { AgileManager::Update(); }},
    {"effects",
     [](TovanesteApp&) {
         if (EffectManager::Instance) EffectManager::Instance->Update();
     }},
    {"items",
     [](TovanesteApp&) {
         if (GameUserItemManager::Instance) GameUserItemManager::Instance->Update();
     }},
    {"hearts",
     [](TovanesteApp&) {
         // The hearts are kept in static members, so there is no instance to test; the LoadedHeart
         // flag keeps the update away until they have been loaded.
         if (HeartManager::LoadedHeart) HeartManager::Update();
     }},
    {"cloud login",
     [](TovanesteApp&) {
         if (CloudLoginManager::Instance) CloudLoginManager::Instance->Update();
         if (SocialLoginManager::Instance) SocialLoginManager::Instance->Update();
     }},
    {"step sequences",
     [](TovanesteApp&) {
         if (FlowManager::Instance) FlowManager::Instance->Update();
     }},
    {"rewards chain",
     [](TovanesteApp&) {
         if (EndlessRewardsManager::Instance) EndlessRewardsManager::Instance->Update();
         if (BeginnerMoneyGiftManager::Instance) BeginnerMoneyGiftManager::Instance->Update();
     }},
    {"home screen", [](TovanesteApp&) { HudManager::Update(); }},
};

void TovanesteApp::OnUpdate() {
    RunStep(kFrameSteps[0]);
    // Nothing more until the game data has loaded: windows, timers and countdowns wait.
    if (!SettingData) return;
    // Starts at 1 because row 0 has already run above; from 0 the first analytics queue would be
    // updated twice in a frame.
    for (size_t i = 1; i < std::size(kFrameSteps); ++i) RunStep(kFrameSteps[i]);
}

// ---- pause, resume and quit ----

void TovanesteApp::OnPause(int) {
    // The play-time step of InitApp comes after the settings step, so a pause this early leaves
    // the play time alone.
    if (!SettingData) return;
    GlobalVars::RefreshPlayTime();
    GameDebug::Log(kPlayTimeTag, "Set play time success! OnPause");
    // A paused app may be killed without another frame: what waits for the next save goes now.
    if (GameUserItemManager::Instance) GameUserItemManager::Instance->SavePending();
}

void TovanesteApp::OnResume(int) {
    GlobalVars::RefreshCheckPlayTime();
    GameDebug::Log(kPlayTimeTag, "Set play time success! OnResume");
    State* state = CurentState();
    // Sound comes back just for a state that has finished loading. A resume in the middle of a
    // load, or before there is a state, leaves the audio as it is.
    if (SettingData && state && state->IsLoadComplete()) GameAudioManager::UnPause(0);
}

void TovanesteApp::OnQuit() {
    // Saved before the analytics check, whose early return would otherwise skip the save when
    // there is no facade.
    if (GameUserItemManager::Instance) GameUserItemManager::Instance->SavePending();
    VedidEdadedovAnalytics* third = VedidEdadedovAnalytics::Instance;
    if (!third) return;
    // Game modes other than these two send nothing on quit.
    switch (GameLogic::m_gameMode) {
        case GameMode::Normal: third->Track_logout(); break;
        case GameMode::League: third->Track_champion_progress(GlobalVars::CurStageNum, "Quit", ""); break;
    }
}

// ---- connectivity and login days ----

void TovanesteApp::OnConnectNet(NetState net, bool isFirst) {
    const std::string netName = ToString(net);
    const std::string quality = ToString(GetNetQuality());
    GameDebug::Log("TovanestApp", "NetQuality:" + quality);
    if (isFirst) {
        GameDebug::Log("TovanesteApp", "Connect Net! " + netName);
        LogFirst("Net:" + netName);
        // Bound to the first connection, so that a network that drops and returns does not start
        // the version check again.
        App::StartCoroutineWork(GameBundleManager::DetectVersion());
    }
    // Sent on every connection. The first one therefore logs two events, "Net:" with the network's
    // name and this one with the quality added.
    LogFirst("Net:Quality:" + netName + ":" + quality);
}

void TovanesteApp::OnPing(NetState net, const std::string& pingTag, float pingDuration) {
    // Does not go through LogFirst, which has no parameter for the duration sent along as the
    // event's value.
    if (GA* ga = QuilloraPlugin::GA()) ga->LogEvent("Ping:" + std::string(ToString(net)) + ":" + pingTag, pingDuration);
}

// The resets run once however many days have passed. With sapceDays at 3 the counters are cleared
// a single time, and the gift manager alone is told the 3.
void TovanesteApp::OnLoginDayChange(int sapceDays) {
    // Zero or a negative count is not a new day, so a second login on the same day keeps the day's
    // counters.
    if (sapceDays <= 0) return;
    QLPlugin::AdsPlaySetting::RefreshPerDay();
    if (SettingSailManager::instance) SettingSailManager::instance->ClearData();
    if (VolatileGiftManager::Instance) VolatileGiftManager::Instance->SetUserLeaveDays(sapceDays);
    DB::SetInt("TotalPlayTime", 0);
    DB::SetInt("LogPlayTimeTag", 0);
    LocalUser::Current().RefreshTodayAdsCount();
}

// ---- deferred unexpected-flow actions ----

void TovanesteApp::AddUnExpectFlow(std::function<void()> action) { m_unExceptFlow.push_back(std::move(action)); }

// Runs one action for each call, so a caller that wants the queue emptied has to call again.
void TovanesteApp::ExecUpExceptFlow() {
    if (m_unExceptFlow.empty()) return;
    const size_t newest = m_unExceptFlow.size() - 1;
    // The action stays in the queue while it runs, and the queue may grow during the call. Pushing
    // at the end of a deque leaves references to its elements valid, so the running function is
    // not moved.
    SafeCall::Call(m_unExceptFlow[newest]);
    // Erases by the remembered position, not the last one. With three actions newest is 2; if
    // action 2 pushes another, the new one sits at 3, survives this erase and moves down to 2 for
    // the next call. The size test covers a queue that became shorter during the call.
    if (newest < m_unExceptFlow.size()) m_unExceptFlow.erase(m_unExceptFlow.begin() + static_cast<long>(newest));
}

}  // namespace tovanest
