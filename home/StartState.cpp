/*
 * Takes the game from the bare scene to the login window. OnFirstLoadStart records the scene
 * objects and requests the bundles, OnSubscribeBundleLoaded reacts when the game data and the
 * language arrive, and OnLoadComplete runs the step table from top to bottom. The order of that
 * table matters, because later steps use managers and data that earlier ones set up. Steps reach a
 * manager through its static instance, while this object owns only those it had to create itself.
 * OnUnLoad finally drops the login window and its bundle.
 */
#include "home/StartState.h"

#include <string>

#include "ads_analytics/FireBaseDimension.h"
#include "ads_analytics/GA.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "ads_analytics/VedidEdadedovAnalytics.h"
#include "cloud/CloudLoginManager.h"
#include "cloud/CloudSyncManager.h"
#include "cloud/TovanestSyncAdapter.h"
#include "content/GameBundleManager.h"
#include "events/BattlePassManager.h"
#include "events/ChampionLeagueManager.h"
#include "events/CollectElementManager.h"
#include "events/SettingSailManager.h"
#include "events/SevenDayRewardManager.h"
#include "framework/app/App.h"
#include "framework/app/AppSkin.h"
#include "framework/data/DB.h"
#include "framework/services/GameAudioManager.h"
#include "framework/services/GameDebug.h"
#include "framework/util/GameObjectPool.h"
#include "framework/data/LocalizationManager.h"
#include "framework/data/ModuleSwitch.h"
#include "home/app/TovanestSettingData.h"
#include "home/app/TovanesteApp.h"
#include "furnishing/RoomManager.h"
#include "furnishing/RoomOrderConfig.h"
#include "furnishing/UserRoomManager.h"
#include "home/RemindDotManager.h"
#include "home/TovanestAudioController.h"
#include "home/TovanestSyncGame.h"
#include "home/StoreRestoreNotice.h"
#include "home/StoreWriteNotice.h"
#include "home/UILogin.h"
#include "home/UIMainLoading.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/render/Camera.h"
#include "play/FixStageStepManager.h"
#include "player/GameRewardManager.h"
#include "player/GameUserItemManager.h"
#include "player/GlobalVars.h"
#include "player/HeartManager.h"
#include "player/LocalUser.h"
#include "shop/BeginnerAdsGiftManager.h"
#include "shop/BeginnerMoneyGiftManager.h"
#include "shop/EndlessRewardsManager.h"
#include "shop/PiggyBankManager.h"
#include "shop/ShopDailyGiftManager.h"
#include "shop/VolatileGiftManager.h"
#include "social/AchievementPointManager.h"
#include "social/FilterWord.h"
#include "social/RankManager.h"
#include "social/TeamManager.h"
#include "ui/animation/AgileManager.h"
#include "ui/effects/EffectManager.h"
#include "ui/tutorial/FtueManager.h"
#include "ui/windows/UIWindowManager.h"

namespace tovanest {

namespace {

// These two have names because each is needed again after the list: the game data is recognised
// when it arrives, and the login bundle is unloaded when the state is left.
constexpr const char* kGameDataBundle = "datas/gamedatas";
constexpr const char* kLoginBundle = "ui/ui_login";
// The base bundles, in their order; the current language's bundle follows them. The game's own
// window templates ship in "ui/windows", loaded with them.
constexpr const char* kBaseBundles[] = {
    "effect/shader", "effect/game_animation", kGameDataBundle, "ui/ui_common", "audio/game_sound", "audio/game_music",
    "language/lang_number", "ui/ui_loading", kLoginBundle, "ui/ui_prefab", "ui/windows",
};

// Drops the event when the analytics object does not exist, so the steps can report without
// testing for it; LogSecond does the same for its own service.
void LogFirst(const std::string& event) {
    if (GA* ga = QuilloraPlugin::GA()) ga->LogEvent(event);
}
void LogSecond(const std::string& event) {
    if (FireBaseDimension* firebase = QuilloraPlugin::Firebase()) firebase->LogEvent(event);
}
// False without an application object, so the reports that depend on it are skipped then.
bool PerDay(std::string_view flag) { return App::Instance && App::Instance->StartPerDayLogic(flag); }

// Null both when the object is missing and when it carries no camera.
platform::Camera* CameraOf(const char* objectName) {
    platform::SceneObject* object = platform::Scene::find(objectName);
    return object ? object->getComponent<platform::Camera>() : nullptr;
}

// Makes the manager into `owner` unless one exists already (a world may bring its own).
template <class T>
void Make(std::unique_ptr<T>& owner, T* existing) {
    // Only the ownership is stored here. The manager's constructor has to publish its static
    // instance, as RemindDotManager's does, because the steps look there and not in the owner. If
    // an instance exists already, the owner stays empty and this state will not destroy that
    // manager.
    if (!existing) owner = std::make_unique<T>();
}

}  // namespace

// Constructor and destructor are defined here because the header only forward-declares the
// managers, and a unique_ptr needs the complete type to delete its object.
StartState::StartState() = default;
StartState::~StartState() = default;

void StartState::OnFirstLoadStart() {
    GlobalVars::sceneRoot = platform::Scene::find("Scene");
    GlobalVars::matchRoot = platform::Scene::find("MatchRoot");
    GlobalVars::cameraGame = CameraOf("MatchCamera");
    GlobalVars::cameraMap = CameraOf("SceneCamera");
    GlobalVars::cameraUI = CameraOf("UICamera");
    // The subscriptions have to be in place before the load call that works through them.
    SubscribeBundles();
    LoadSubscribeBundles();
    SetMinLoadTime(0);
}

void StartState::SubscribeBundles() {
    for (const char* bundle : kBaseBundles) SubscribeBundle(bundle);
    // The name depends on the language at this moment, and the arrival check below works it out
    // again.
    SubscribeBundle(LocalizationManager::GetLanguageBundle(LocalizationManager::CurLanguage()));
}

// Bundles are told apart by name alone; the two counts are not used, so the order of arrival makes
// no difference to which branch runs.
void StartState::OnSubscribeBundleLoaded(const std::string& bundle, int, int) {
    if (bundle == kGameDataBundle) {
        if (TovanesteApp* app = TovanesteApp::RealInstance()) app->InitApp();
    }
    // Compares with the language's bundle name as it is now. If the language had changed since the
    // subscription, the arriving bundle would not match and the texts would not be loaded by this
    // call.
    if (bundle == LocalizationManager::GetLanguageBundle(LocalizationManager::CurLanguage())) LocalizationManager::Load();
}

void StartState::LoadTimeEvent() {
    // The build number is part of the key, so each new build counts as a first load again: build
    // 57 looks for "VersionFirstLoadStartState57", finds nothing after an update from 56, stores 1
    // and reports under "FirstLoadTime". Later starts of build 57 report under "LoadTime".
    const std::string key = "VersionFirstLoadStartState" + std::to_string(App::BuildVersionNum());
    std::string event = "LoadTime:StartState:";
    if (!DB::HasKey(key)) {
        DB::SetInt(key, 1);
        event = "FirstLoadTime:StartState:";
    }
    LogFirst(event + std::to_string(TotalLoadTime()));
}

// The load completion, in its fixed order; every manager is made once here.
const StartState::Step StartState::kLoadCompleteSteps[] = {
    {"unload mark", [](StartState& s) { s.UnLoadAfterChangeState(); }},
    {"room catalogue", [](StartState&) { RoomManager::LoadRoomSettingData(); }},
    {"room order", [](StartState&) { RoomOrderConfig::Instance().Init(); }},
    {"sync adapter",
     [](StartState& s) {
         // Written out because Make can only build a manager without constructor arguments, and
         // the adapter takes ownership of a game object for the sync.
         if (!TovanestSyncAdapter::Instance) s.m_syncAdapter = std::make_unique<TovanestSyncAdapter>(std::make_unique<TovanestSyncGame>());
     }},
    {"funnel step", [](StartState&) { QuilloraPlugin::OnceStepTracker("StartState"); }},
    {"load time", [](StartState& s) { s.LoadTimeEvent(); }},
    {"flying icons", [](StartState&) { AgileManager::Init(); }},
    {"audio controller",
     [](StartState&) {
         // A controller that is already installed is kept. This has to stay ahead of the music
         // step further down, which plays through the audio manager.
         if (!GameAudioManager::Audio()) GameAudioManager::Init(std::make_unique<TovanestAudioController>());
     }},
    {"items", [](StartState& s) { Make(s.m_items, GameUserItemManager::Instance); }},
    {"player rooms", [](StartState& s) { Make(s.m_userRooms, UserRoomManager::Instance); }},
    {"effects", [](StartState& s) { Make(s.m_effects, EffectManager::Instance); }},
    // The step tuning is a static class: its attempt window is read (the home loads its tables).
    {"step tuning", [](StartState&) { FixStageStepManager::Init(); }},
    {"endless rewards", [](StartState& s) { Make(s.m_endlessRewards, EndlessRewardsManager::Instance); }},
    {"beginner money gift", [](StartState& s) { Make(s.m_beginnerMoneyGift, BeginnerMoneyGiftManager::Instance); }},
    {"beginner ads gift", [](StartState& s) { Make(s.m_beginnerAdsGift, BeginnerAdsGiftManager::instance); }},
    {"player record", [](StartState&) { LocalUser::Current().LoadUserDatas(); }},
    {"player rooms data",
     [](StartState&) {
         // The manager was made several steps earlier, but its data is read only now, after the
         // player record.
         if (UserRoomManager::Instance) UserRoomManager::Instance->LoadUserRoomData();
     }},
    {"home tutorials",
     [](StartState& s) {
         Make(s.m_ftue, FtueManager::Instance);
         // Goes through the static instance and not m_ftue, which is empty when a manager existed
         // before; the data is loaded in both cases.
         if (FtueManager::Instance) FtueManager::Instance->LoadMapData();
     }},
    {"rewards", [](StartState& s) { Make(s.m_rewards, GameRewardManager::Instance); }},
    {"champion league", [](StartState& s) { Make(s.m_championLeague, ChampionLeagueManager::instance); }},
    {"piggy bank", [](StartState& s) { Make(s.m_piggyBank, PiggyBankManager::Instance); }},
    {"win streak", [](StartState& s) { Make(s.m_settingSail, SettingSailManager::instance); }},
    {"reminder dots", [](StartState& s) { Make(s.m_remindDots, RemindDotManager::Instance); }},
    {"battle pass",
     [](StartState& s) {
         Make(s.m_battlePass, BattlePassManager::instance);
         // Runs for a pass manager made elsewhere as well, not just for one created on the line
         // above.
         if (BattlePassManager::instance) BattlePassManager::instance->InitData();
     }},
    {"timed gifts", [](StartState& s) { Make(s.m_volatileGift, VolatileGiftManager::Instance); }},
    {"teams", [](StartState& s) { Make(s.m_teams, TeamManager::Instance); }},
    {"leaderboards", [](StartState& s) { Make(s.m_ranks, RankManager::Instance); }},
    {"collection event", [](StartState& s) { Make(s.m_collectElement, CollectElementManager::instance); }},
    {"word filter", [](StartState& s) { Make(s.m_filterWord, FilterWord::Instance); }},
    {"shop daily gift", [](StartState& s) { Make(s.m_shopDailyGift, ShopDailyGiftManager::Instance); }},
    {"seven-day reward", [](StartState& s) { Make(s.m_sevenDayReward, SevenDayRewardManager::instance); }},
    {"achievement points", [](StartState& s) { Make(s.m_achievementPoints, AchievementPointManager::instance); }},
    {"hearts", [](StartState&) { HeartManager::LoadHeart(); }},
    {"modal mask",
     [](StartState&) {
         // Without a window manager or the mask prefab the step ends quietly and the start goes
         // on. It stands before the login window step, so the mask is set up by the time the first
         // window is shown.
         UIWindowManager* windows = UIWindowManager::Instance;
         if (!windows) return;
         if (platform::SceneObject* mask = GameObjectPool::Instance().CreatePrefab("UIMask", windows->layerPopUp(),
                                                                                   GameObjectPool::CacheLevel::NoRelease)) {
             windows->InitUIMask(*mask);
         }
     }},
    {"music", [](StartState&) { GameAudioManager::AutoPlayMusic(); }},
    {"field sync", [](StartState&) { CloudSyncManager::SetSyncLocalObject(LocalUser::Current()); }},
    {"cloud login",
     [](StartState&) {
         // The player record has been loaded and handed to the field sync by now, so the login
         // starts with both in place.
         if (CloudLoginManager::Instance) CloudLoginManager::Instance->AutoLogin();
     }},
    {"login day",
     [](StartState&) {
         if (App::Instance) App::Instance->RefreshAppLanuchInfo();
     }},
    {"login window",
     [](StartState& s) {
         if (s.UI.Create<UILogin>()) {
             s.UI.Show<UILogin>();
             // At most one of the two is asked to stay: the write notice is tried only when the
             // restore notice's Show returns false.
             if (!StoreRestoreNotice::Show()) StoreWriteNotice::Show();
         } else {
             // A missing login window is logged but does not stop the table; the reports below
             // still run.
             GameDebug::LogError("StartState", "The login window could not be made");
         }
     }},
    {"stage section", [](StartState&) { LocalUser::Current().LogStageSection(); }},
    {"sound report",
     [](StartState&) {
         // One check covers both events, so sound and music are reported together or not at all.
         if (!PerDay("GameSound")) return;
         LogFirst(App::OpenSFX() ? "Sound:Login:Open" : "Sound:Login:Close");
         LogFirst(App::OpenMusic() ? "Music:Login:Open" : "Music:Login:Close");
     }},
    {"login report",
     [](StartState&) {
         if (PerDay("FirebaseLogin")) LogSecond("login");
     }},
    {"first login report",
     [](StartState&) {
         // Depends on the install state alone and not on the daily check, so it can go out beside
         // the "login" event of the step before.
         if (App::installState == App::InstallState::Install) LogSecond("FirstLogin");
     }},
    {"attribution", [](StartState& s) { s.InitAdjust(); }},
    {"low device report",
     [](StartState&) {
         // The daily check stands last, so it is made only on a low device; on other devices the
         // flag is left untouched.
         if (!App::Instance || !App::Instance->isLowDevice || !PerDay("LogLowDevice")) return;
         LogSecond("LowDeviceUser");
         LogFirst("LowDeviceUser");
     }},
    {"third analytics login",
     [](StartState&) {
         if (VedidEdadedovAnalytics::Instance) VedidEdadedovAnalytics::Instance->OnLogin();
     }},
};

void StartState::OnLoadComplete() {
    for (const Step& step : kLoadCompleteSteps) {
        // The trace follows the step, so the last name told is the last step that returned. A step
        // that found nothing to do and returned early is told as well.
        step.run(*this);
        if (StepTrace) StepTrace(step.name);
    }
}

// Not there yet: the attribution service itself; a start is only logged.
void StartState::InitAdjust() {
    const ModuleSwitch* switches = ModuleSwitch::Instance();
    const AppSkin* skin = App::Skin();
    // The order of the tests matters: the token may be read only after the skin is known to exist,
    // and the short-circuit keeps it that way.
    if (!switches || !switches->Adjust.IsActive() || !skin || skin->AdjustKey_AppToken.empty()) return;
    const char* environment = App::DevelopMode() ? "sandbox" : "production";
    GameDebug::Log("StartState", std::string("Adjust started, environment ") + environment);
}

// The first loading screen has hidden by now: its screen object goes (the application object
// still holds the emptied screen).
void StartState::OnUnLoad() {
    // The window goes before the bundle it came with, and the sweep for unused assets runs last so
    // that it can pick up what both have let go. The other base bundles are not released here.
    UI.Destory<UILogin>();
    if (UIMainLoading::instance) UIMainLoading::instance->Destory();
    UnLoadSubscribeBundle(kLoginBundle);
    platform::Resources::unloadUnusedAssets();
}

}  // namespace tovanest
