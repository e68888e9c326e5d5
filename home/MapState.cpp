/*
 * Runs the home screen as an app state, from the detection of active features to the release of
 * its room. A load start goes through MapStart, which covers the screen with the loading window,
 * and then EnterAction, which syncs the cloud record, prepares the room and loads the subscribed
 * bundles. When loading is done, an ordered table of steps fills the home data, queues and checks
 * the pop-ups, and may go on to the first level or the new-room ceremony. The steps share the
 * player record, GlobalVars and the room index, and later ones rely on what earlier ones set.
 */
#include "home/MapState.h"

#include <memory>
#include <utility>
#include <vector>

#include "ads_analytics/AdsAdapter.h"
#include "ads_analytics/GA.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "play/GameLogic.h"
#include "cloud/CloudLoginManager.h"
#include "framework/services/CloudFlag.h"
#include "platform/device/Application.h"
#include "platform/device/SystemInfo.h"
#include "cloud/SocialLoginManager.h"
#include "content/GameBundleManager.h"
#include "events/BattlePassManager.h"
#include "events/ChampionLeagueManager.h"
#include "events/CollectElementManager.h"
#include "events/SettingSailManager.h"
#include "events/SevenDayRewardManager.h"
#include "framework/app/App.h"
#include "framework/app/AppSkin.h"
#include "framework/data/DB.h"
#include "framework/services/GameDebug.h"
#include "framework/data/LocalizationManager.h"
#include "framework/data/ModuleSwitch.h"
#include "home/app/TovanestSettingData.h"
#include "home/app/TovanesteApp.h"
#include "furnishing/FocusBuildingCamera.h"
#include "furnishing/RoomManager.h"
#include "furnishing/RoomOrderConfig.h"
#include "furnishing/UIAcceptRoom.h"
#include "furnishing/UserRoomManager.h"
#include "home/GameState.h"
#include "home/HudManager.h"
#include "home/MapDailyResets.h"
#include "home/MapFtue.h"
#include "home/MapPopManager.h"
#include "home/HomeWindows.h"
#include "home/UIDevelop.h"
#include "home/UILoading.h"
#include "home/UIPreGameTips.h"
#include "board/stage/StageData.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "play/DynamicStage.h"
#include "play/FixStageStepManager.h"
#include "player/GlobalVars.h"
#include "player/LocalUser.h"
#include "player/ScreenStates.h"
#include "shop/BeginnerAdsGiftManager.h"
#include "shop/BeginnerMoneyGiftManager.h"
#include "shop/EndlessRewardsManager.h"
#include "shop/PiggyBankManager.h"
#include "shop/PurchaseManager.h"
#include "shop/ShopDailyGiftManager.h"
#include "shop/SubscribeManager.h"
#include "shop/VolatileGiftManager.h"
#include "social/AchievementPointManager.h"
#include "social/RankManager.h"
#include "social/TeamManager.h"
#include "ui/tutorial/FtueManager.h"
#include "ui/tutorial/UIFtue.h"
#include "ui/windows/UIMessageBox.h"
#include "ui/animation/AgileManager.h"
#include "ui/windows/UIWindowManager.h"

namespace tovanest {

namespace {

// These names are used to subscribe, to unload and to recognise the bundle in
// OnSubscribeBundleLoaded, so all three places must use the same constant.
constexpr const char* kStageBundle = "datas/stage";
constexpr const char* kGameDataBundle = "datas/gamedatas";

// The device's Android API level, from its system text ("Android OS 11 / API-30"); 0 when it
// names none.
int AndroidApiLevel() {
    // The last "API-" in the text is the one read. For "Android OS 11 / API-30" the loop below
    // starts at the 3 and builds 3, then 30.
    const std::string& system = platform::SystemInfo::operatingSystem();
    const size_t at = system.rfind("API-");
    if (at == std::string::npos) return 0;
    int level = 0;
    // The bound on level keeps a long run of digits from overflowing: the last step allowed starts
    // from at most 9999, so the result stays at or below 99999.
    for (size_t i = at + 4; i < system.size() && system[i] >= '0' && system[i] <= '9' && level < 10000; ++i) {
        level = level * 10 + (system[i] - '0');
    }
    return level;
}

// The record is changed before the upload, so the upload is asked for with the new value in place.
// Without a cloud manager the change stays local.
void SetRemoveAds(int value) {
    LocalUser::Current().RemoveADS = value;
    if (CloudLoginManager::Instance) CloudLoginManager::Instance->UploadUserData();
}
constexpr const char* kRoomMask = "Scene/Room/RoomMask";

// Does nothing when the scene holds no such object.
void SetRoomMask(bool active) {
    if (platform::SceneObject* mask = platform::Scene::find(kRoomMask)) mask->setActive(active);
}

// Answers false when there is no app.
bool PerDay(std::string_view flag) { return App::Instance && App::Instance->StartPerDayLogic(flag); }

// A feature bundle loads only while its feature is active.
template <class M>
std::function<bool()> ActiveWhile(M* const& instance) {
    // Captures the manager's static pointer by reference, so each call sees the manager as it is
    // then, even one created after the subscription. A copy would freeze the pointer, perhaps as
    // null. The argument must therefore be a variable that outlives the subscription, as the
    // static instances do.
    return [&instance] { return instance && instance->m_isActive; };
}

}  // namespace

// A room index of -1 means the room the player is viewing. Any other value is taken as it is, with
// no range check.
MapState::MapState(int roomIndex)
    : m_roomIndex(roomIndex == -1 ? LocalUser::Current().CurrentViewRoomIndex : roomIndex) {
    // These two hooks let code that knows only ScreenStates recognise and find the home state.
    // They capture nothing, so setting them again with each new MapState changes nothing.
    ScreenStates::isHome = [](const State* state) { return dynamic_cast<const MapState*>(state) != nullptr; };
    ScreenStates::homeState = []() -> State* { return App::Instance ? App::Instance->GetState<MapState>() : nullptr; };
}

// The trace is called after the step returns, so the last name traced is the last step that
// finished.
void MapState::Run(const Step& step) {
    step.run(*this);
    if (StepTrace) StepTrace(step.name);
}

// ---- feature detection, on every change into this state ----

const MapState::Step MapState::kPreLoadSteps[] = {
    {"rate us", [](MapState&) { GlobalVars::DetectPopRateUs(); }},
    {"add-step gift", [](MapState&) { GlobalVars::DetectAddStepGift(); }},
    {"play time", [](MapState&) { GlobalVars::TryLogPlayTimeEvent(); }},
    {"win streak",
     [](MapState&) {
         // A manager that does not exist is skipped, here and in the steps below, so one missing
         // feature does not stop the rest.
         if (SettingSailManager::instance) SettingSailManager::instance->DetectActive();
     }},
    {"battle pass",
     [](MapState&) {
         if (BattlePassManager::instance) BattlePassManager::instance->DetectActive();
     }},
    {"piggy bank",
     [](MapState&) {
         if (PiggyBankManager::Instance) PiggyBankManager::Instance->DetectActive();
     }},
    {"champion league",
     [](MapState&) {
         if (ChampionLeagueManager::instance) ChampionLeagueManager::instance->DetectActive();
     }},
    {"timed gifts",
     [](MapState&) {
         if (!VolatileGiftManager::Instance) return;
         // Detection comes first, so the package refresh works from the activity just decided.
         VolatileGiftManager::Instance->DetectActive();
         VolatileGiftManager::Instance->RefreshGiftPackage();
     }},
    {"teams",
     [](MapState&) {
         if (TeamManager::Instance) TeamManager::Instance->DetectActive();
     }},
    {"leaderboards",
     [](MapState&) {
         if (RankManager::Instance) RankManager::Instance->DetectActive();
     }},
    {"collection event",
     [](MapState&) {
         if (CollectElementManager::instance) CollectElementManager::instance->DetectActive();
     }},
    {"shop daily gift",
     [](MapState&) {
         if (ShopDailyGiftManager::Instance) ShopDailyGiftManager::Instance->DetectActive();
     }},
    {"subscription",
     [](MapState&) {
         if (SubscribeManager::Instance) SubscribeManager::Instance->DetectActive();
     }},
    {"seven-day reward",
     [](MapState&) {
         if (SevenDayRewardManager::instance) SevenDayRewardManager::instance->DetectActive();
     }},
    {"beginner ads gift",
     [](MapState&) {
         if (BeginnerAdsGiftManager::instance) BeginnerAdsGiftManager::instance->DetectActive();
     }},
    {"beginner money gift",
     [](MapState&) {
         if (BeginnerMoneyGiftManager::Instance) BeginnerMoneyGiftManager::Instance->DetectActive();
     }},
    {"achievement points",
     [](MapState&) {
         if (AchievementPointManager::instance) AchievementPointManager::instance->DetectActive();
     }},
    {"endless rewards",
     [](MapState&) {
         if (EndlessRewardsManager::Instance) EndlessRewardsManager::Instance->DetectActive();
     }},
    {"game mode",
     [](MapState&) {
         // Reads the activity that the champion league step above has just decided. Placed before
         // that step, it would choose the mode from the state of the previous visit.
         const bool league = ChampionLeagueManager::instance && ChampionLeagueManager::instance->m_isActive;
         GameLogic::m_gameMode = league ? GameMode::League : GameMode::Normal;
     }},
};

// Runs the detection table from top to bottom; the order matters for the game mode, which comes
// last.
void MapState::OnPreLoad(State*) {
    for (const Step& step : kPreLoadSteps) Run(step);
}

void MapState::OnLoadStateParameters(State& newState) {
    // Anything but a home state here is a programming error.
    auto& map = dynamic_cast<MapState&>(newState);
    // The old index is saved before it is overwritten, because EnterAction compares the two to
    // find the room to unload. Going from room 2 to room 5 leaves 2 in m_oldRoomIndex and 5 in
    // m_roomIndex.
    m_oldRoomIndex = m_roomIndex;
    m_roomIndex = map.m_roomIndex;
}

// ---- load start ----

void MapState::SubscribeBundles() {
    // The stage bundle is in this list because its arrival makes OnSubscribeBundleLoaded load the
    // tutorial's stage data.
    for (const char* bundle : {kStageBundle, "effect/effects", "ui/ui_ftue", "ui/ui_item", "ui/ui_collect", "ui/ui_hud"}) {
        SubscribeBundle(bundle);
    }
    SubscribeBundle("ui/ui_chapter", false);
    SubscribeBundle("ui/ui_giftboxes", false);
    SubscribeBundle("ui/ui_rateus");
    SubscribeBundleWitchCondition("ui/ui_collectelement", ActiveWhile(CollectElementManager::instance));
    SubscribeBundleWitchCondition("ui/ui_subscription", ActiveWhile(SubscribeManager::Instance), false);
    SubscribeBundleWitchCondition("ui/ui_settingsail", ActiveWhile(SettingSailManager::instance));
    SubscribeBundleWitchCondition("ui/ui_piggybank", ActiveWhile(PiggyBankManager::Instance));
    SubscribeBundleWitchCondition("ui/ui_battlepass", ActiveWhile(BattlePassManager::instance));
    SubscribeBundleWitchCondition("ui/ui_sevendayreward", ActiveWhile(SevenDayRewardManager::instance));
    SubscribeBundleWitchCondition("ui/ui_beginneradsgift", ActiveWhile(BeginnerAdsGiftManager::instance));
    SubscribeBundleWitchCondition("ui/ui_beginnermoneygift", ActiveWhile(BeginnerMoneyGiftManager::Instance));
    SubscribeBundleWitchCondition("ui/ui_endlessreward", ActiveWhile(EndlessRewardsManager::Instance));
}

void MapState::RegisterPreDownloadRules() {
    // The rule answers with a flag and a list of bundle names. With no settings data or an empty
    // list the flag is false.
    GameBundleManager::RegisterPreDownloadRule([] {
        std::vector<std::string> names;
        if (TovanestSettingData* settings = TovanesteApp::SettingData.get()) names = settings->remoteBundle;
        const bool any = !names.empty();
        return std::make_pair(any, std::move(names));
    });
    // Names the bundles of the next room and of the rooms already built. It reads the player's
    // record when the rule is asked, so the list follows the player's progress.
    GameBundleManager::RegisterPreDownloadRule([] {
        std::vector<std::string> names;
        const RoomOrderConfig& order = RoomOrderConfig::Instance();
        auto add = [&](int index, const char* what) {
            const int id = order.GetRoomId(index);
            // Rooms shipped in the package need no download. Any other room adds two bundles: id 7
            // gives "room/room7" and "room/room7_initial". The id comes from the room order and
            // need not equal the index.
            if (order.IsInPackageRoom(id)) return;
            names.push_back("room/room" + std::to_string(id));
            names.push_back("room/room" + std::to_string(id) + "_initial");
            GameDebug::Log("PreloadBundle", std::string(what) + std::to_string(id));
        };
        // With room index 3 available and at least 5 rooms, index 4 is added first, then 0, 1 and
        // 2. The room being built is not added here. When it is the last room, there is no next
        // one to add.
        const int available = LocalUser::Current().AvailableRoomIndex;
        if (available + 1 < TovanestSettingData::maxRoomCount()) add(available + 1, "Add Preload Next Room Bundle: room");
        for (int index = 0; index < available; ++index) add(index, "Add Preload Builded Room Bundle: room");
        // Unlike the rule above, this one answers true even when the list is empty.
        return std::make_pair(true, std::move(names));
    });
}

// The subscriptions must come before MapStart, which may run EnterAction at once and so load
// whatever is subscribed by then.
void MapState::OnFirstLoadStart() {
    SubscribeBundles();
    RegisterPreDownloadRules();
    MapStart(true);
}

// The subscriptions and download rules are left from the first load; registering them here again
// would repeat them.
void MapState::OnSecondLoadStart() { MapStart(false); }

void MapState::MapStart(bool first) {
    TovanesteApp* app = TovanesteApp::RealInstance();
    if (app && app->NeedReloadStageBundle) {
        // Cleared at once, so one request causes one reload.
        app->NeedReloadStageBundle = false;
        // An unloaded stage bundle comes back through its standing subscription. The game data
        // bundle has none, so it is subscribed below for this reload.
        if (GameBundleManager::HasLoaded(kStageBundle)) GameBundleManager::UnLoad(kStageBundle);
        if (GameBundleManager::HasLoaded(kGameDataBundle)) {
            GameBundleManager::UnLoad(kGameDataBundle);
            SubscribeBundle(kGameDataBundle);
        }
        // Dropping the stage makes LoadHomeData read it again; otherwise a stage with the same
        // number would be kept with its old data.
        GlobalVars::CurStageData.reset();
    }
    SetMinLoadTime(1);
    // The loading window is the window manager's, not the state's: the previous state's unload,
    // which runs while it covers the screen, must not take it away.
    UIWindowManager* windows = UIWindowManager::Instance;
    UILoading* loading = windows ? windows->Get<UILoading>() : nullptr;
    if (!loading) {
        // Nothing to cover the change with: it runs uncovered.
        EnterAction(first);
        return;
    }
    // The real work starts when the window has finished showing, so the old room is not taken down
    // in plain sight. The window may hide once this state waits for the previous one to unload.
    loading->SetDuration(1)
        .OnShowOver([this, first] { EnterAction(first); })
        .AutoHideCondition([this] { return GetFlow() == StateFlow::WaittingUnLoad; });
    // The callbacks are set before the window is shown, so its show-over cannot come before there
    // is a handler for it.
    loading->ShowLoading();
    // Holds the load open until the window reports its end. The plain pointer is kept for that
    // long, so the window must live until then.
    SetLoadingFinishedCondition([loading] { return loading->EndShow(); });
}

void MapState::EnterAction(bool first) {
    // On the first load there is no earlier room to release, and an unchanged room stays as it is.
    if (!first && m_roomIndex != m_oldRoomIndex) RoomManager::PrepareUnLoadRoom(m_oldRoomIndex);
    if (App::Instance) App::Instance->UnloadUnusedState();
    LocalUser& user = LocalUser::Current();
    // The room index and build progress are copied before the sync, which may rewrite the record.
    // The user reference goes on reading the live record, so the test below compares before with
    // after.
    const int availableRoom = user.AvailableRoomIndex;
    const float progress =
        UserRoomManager::Instance ? UserRoomManager::Instance->GetCurrentBuildCountProgress(availableRoom) : 0.0f;
    if (CloudLoginManager::Instance && CloudLoginManager::Instance->SyncDataToClient()) {
        // A different room is enough by itself. In the same room, any difference in progress
        // counts: 0.4 before and 0.6 after queues the message, while 0.4 both times does not.
        const bool changed = user.AvailableRoomIndex != availableRoom ||
                             (UserRoomManager::Instance &&
                              UserRoomManager::Instance->GetCurrentBuildCountProgress(user.AvailableRoomIndex) != progress);
        if (changed) {
            // The message is queued rather than shown, because the home screen is still loading.
            // The pop check among the completion steps comes later, and the condition holds
            // whenever it is asked.
            MapPopManager::Add("RoomSyncMessage")
                .SetPriority(MapPopManager::PopPriority::High)
                .SetOrder(1000)
                .SetCondition([] { return true; })
                .SetPop([] {
                    // The state is looked up when the message pops, and without a state or a
                    // message box it is dropped quietly.
                    State* state = App::Instance ? App::Instance->CurentState() : nullptr;
                    UIMessageBox* box = state ? state->UI.Get<UIMessageBox>() : nullptr;
                    if (!box) return;
                    box->SetTitle(LocalizationManager::GetLocalizationStr("UIMessageBox_SyncTitle"))
                        .SetTips(LocalizationManager::GetLocalizationStr("UIMessageBox_SyncTip"))
                        .SetCenterButton(nullptr)
                        .ShowMessage();
                });
        }
        // The sync may have changed the viewed room in the record, so the room this state is
        // loading is written back. NeedPopAcceptRoom reads that field later.
        user.SetCurrentViewRoomIndex(m_roomIndex);
        GameDebug::Log("MapState", "server data has sync to client!");
    }
    RoomManager::PrepareLoadRoom(m_roomIndex);
    LoadSubscribeBundles();
}

// Called for each loaded bundle; the two numbers are not used. Bundles other than these two need
// no follow-up here.
void MapState::OnSubscribeBundleLoaded(const std::string& bundle, int, int) {
    if (bundle == kStageBundle) {
        if (FtueManager::Instance) FtueManager::Instance->LoadStageData();
    } else if (bundle == kGameDataBundle) {
        // The subscription was made for a single reload, so it ends once the bundle has arrived.
        // MapStart makes a new one for the next reload.
        UnSubscribeBundle(kGameDataBundle);
        // When the asset cannot be read, the settings already in use stay.
        if (auto settings = GameBundleManager::GetAsset<TovanestSettingData>(kGameDataBundle, "AppData")) {
            TovanesteApp::SettingData = settings;
        }
    }
}

void MapState::OnReloadComplete() {
    FocusBuildingCamera::RefreshFocusData();
    // Makes the "free assets" step release unused assets at load completion.
    m_isReload = true;
}

// ---- load completion ----

void MapState::LoadHomeData() {
    // Managers are set up with InitData before any RequestData, so a request goes out from a
    // manager that is ready.
    if (ChampionLeagueManager::instance) ChampionLeagueManager::instance->InitData();
    if (VolatileGiftManager::Instance) VolatileGiftManager::Instance->InitData();
    if (TeamManager::Instance) {
        TeamManager::Instance->InitData();
        TeamManager::Instance->RequestData();
    }
    if (RankManager::Instance) {
        RankManager::Instance->InitData();
        RankManager::Instance->RequestData();
    }
    SetRoomMask(false);
    // The HUD and the tutorial window are made once and serve later visits too.
    if (isFirstLoad) {
        HudManager::Create();
        if (UIFtue* ftue = UI.Create<UIFtue>()) {
            if (FtueManager::Instance) {
                // The pointer handed over aims at the adapter interface but shares ownership of
                // the whole window, so the window lives at least as long as the tutorial manager
                // holds it.
                std::shared_ptr<UIWindow> held = ftue->shared_from_this();
                FtueManager::Instance->SetFtue(std::shared_ptr<FtueManager::IFtueAdapter>(held, ftue));
            }
        }
    }
    // The room entry shows the home screen (once), unless it holds it back for the new room's
    // ceremony.
    if (UserRoomManager::Instance) {
        // The last argument holds the home screen back when the ceremony is due. Without a room
        // manager, the branch below makes the same choice itself.
        UserRoomManager::Instance->EnterAvaliableRoom(m_roomIndex, true, NeedPopAcceptRoom());
    } else if (!NeedPopAcceptRoom()) {
        HudManager::Show();
    }
    // Not there yet: the flying-icon camera's home and board adaptation.
    MapFtue::LoadFtue(NeedPopAcceptRoom());
    FixStageStepManager::LoadConfig();
    LocalUser& user = LocalUser::Current();
    // Loads the stage when none is held or when the player has moved on: with stage 11 held and
    // stage 12 available, 12 is loaded. NeedEnterGame later relies on the number and data set
    // here.
    if (!GlobalVars::CurStageData || GlobalVars::CurStageData->StageNum != user.AvailabeStage) {
        GlobalVars::CurStageNum = user.AvailabeStage;
        GlobalVars::CurStageData = StageData::LoadStage(GlobalVars::CurStageNum, 0);
    }
    // While a win effect is still to play, the coin and money refresh is left out.
    if (!HudManager::NeedPlayGameWinEffect()) {
        LocalUser::RefreshAddCoin(0);
        LocalUser::RefreshAddMoney(0);
    }
    MapDailyResets::RefreshDailyReward();
    MapDailyResets::RefreshFinishAllStagePopedCount();
}

void MapState::LoadTimeEvent() {
    // The key carries the build number, so each build logs one first load. Build 120 stores
    // "VersionFirstLoadMapState120" and logs "FirstLoadTime:MapState:"; its later loads log
    // "LoadTime:MapState:". The key is stored even when analytics is missing.
    const std::string key = "VersionFirstLoadMapState" + std::to_string(App::BuildVersionNum());
    std::string event = "LoadTime:MapState:";
    if (!DB::HasKey(key)) {
        DB::SetInt(key, 1);
        event = "FirstLoadTime:MapState:";
    }
    if (GA* ga = QuilloraPlugin::GA()) ga->LogEvent(event + std::to_string(TotalLoadTime()));
}

// The order is part of the logic: home data comes before the steps that read the stage or the
// room, both pop-up registrations come before the pop check, and the step that may leave for a
// level comes near the end.
const MapState::Step MapState::kLoadCompleteSteps[] = {
    {"stage version", [](MapState&) { StageData::LoadStageVersion(); }},
    {"room atlas", [](MapState& s) { RoomManager::LoadRoomAtlas(s.m_roomIndex); }},
    {"home data", [](MapState& s) { s.LoadHomeData(); }},
    {"building camera",
     [](MapState&) {
         // The camera is set up once, but its focus data is refreshed on every completed load,
         // since the room may differ.
         if (!FocusBuildingCamera::IsInit()) FocusBuildingCamera::Init();
         FocusBuildingCamera::RefreshFocusData();
     }},
    {"free assets",
     [](MapState& s) {
         if (s.m_isReload) platform::Resources::unloadUnusedAssets();
     }},
    {"home pop-ups", [](MapState&) { MapPopManager::AddPopInMapState(); }},
    {"after-level pop-ups",
     [](MapState&) {
         // With no previous state the cast gives null, and the after-level pop-ups are not added.
         if (App::Instance && dynamic_cast<GameState*>(App::Instance->PreState())) MapPopManager::AddPopAfterGameState();
     }},
    {"battle pass rewards",
     [](MapState&) {
         if (BattlePassManager::instance) BattlePassManager::instance->TryGetLosedReward();
     }},
    {"pop check", [](MapState&) { MapPopManager::CheckPopWindow(); }},
    {"unload mark", [](MapState& s) { s.UnLoadAfterChangeState(); }},
    {"load time", [](MapState& s) { s.LoadTimeEvent(); }},
    {"start-up box",
     [](MapState& s) {
         if (s.isFirstLoad) UIPreGameTips::Unload();
     }},
    {"purchase tag",
     [](MapState& s) {
         QLPlugin::AdsAdapter* ads = QuilloraPlugin::Ads();
         if (!ads) return;
         // The handlers are added on the first load alone, because adding them again would repeat
         // the record change and upload for each tag. They come before the tagging below, so they
         // are in place for the first tag too.
         if (s.isFirstLoad) {
             // The player's record carries the mark to the cloud.
             ads->OnTagPurchase.add([] { SetRemoveAds(1); });
             ads->OnUnTagPurchase.add([] { SetRemoveAds(0); });
         }
         const bool subscribed = SubscribeManager::Instance && SubscribeManager::Instance->isSubscribed;
         // A purchase or a running subscription is enough. A player with no purchases whose
         // subscription has ended is untagged, and the handler then sets RemoveADS back to 0.
         if (PurchaseManager::TotalPurchase > 0 || subscribed) {
             ads->TagPurchase();
         } else {
             ads->UnTagPurchase();
         }
     }},
    {"ad kit",
     [](MapState&) {
         QLPlugin::AdsAdapter* ads = QuilloraPlugin::Ads();
         // The device's own word on its connection: the kit finds its network itself.
         const bool connected = platform::Application::internetReachability() != platform::NetworkReachability::NotReachable;
         // InitAds makes this happen once per run. Leaving here without a connection keeps the
         // flag unset, so the next load of the home screen tries again.
         if (!ads || GlobalVars::InitAds || !connected) return;
         // The lowest level comes from a cloud flag, 23 by default: level 30 passes, 22 does not.
         // A system text that names no level counts as 0 and so fails the default.
         if (AndroidApiLevel() < CloudFlag::Instance().GetIntFlag("AdsInitAndroidLevel", 23)) return;
         GlobalVars::InitAds = true;
         ads->Init();
     }},
    {"good player",
     [](MapState&) {
         if (DynamicStage::isOpenUser) App::SetUserType(App::UserType::GoodPlay);
     }},
    {"pre-download",
     [](MapState&) {
         // On any other connection nothing is started, and the question is asked again on the next
         // home load.
         if (App::m_netState == App::NetState::Wifi) GameBundleManager::StartPreDownload("");
     }},
    {"social report",
     [](MapState&) {
         // The per-day test stands last, so it is not asked at all while the player is logged out.
         if (!SocialLoginManager::Instance || !SocialLoginManager::Instance->HasLogined() || !PerDay("FacebookDau")) return;
         if (GA* ga = QuilloraPlugin::GA()) ga->LogEvent("SocialLogin:DAU");
     }},
    {"first level or ceremony",
     [](MapState& s) {
         // NeedEnterGame uses up its flag when asked, so it must be asked once per load. A change
         // to the level takes the place of the ceremony.
         if (s.NeedEnterGame()) {
             if (App::Instance) App::Instance->ChangeState(std::make_unique<GameState>());
         } else if (s.NeedPopAcceptRoom()) {
             // The ceremony brings the home screen back as it closes.
             UIAcceptRoom::PlayAccept();
         }
     }},
    {"achievement points",
     [](MapState&) {
         if (!GlobalVars::initIp || !AchievementPointManager::instance) return;
         // Any one of three reasons is enough. A missing "SavedAchievementPointToday" reads as 1,
         // which counts as saved, so a player without the key relies on the per-day test or
         // develop mode.
         if (PerDay("SaveCloudAchievementPoint") || DB::GetInt("SavedAchievementPointToday", 1) != 1 || App::DevelopMode()) {
             AchievementPointManager::instance->SaveCloudObjectPerDay();
         }
     }},
};

// Runs the completion table from top to bottom, in the same frame of calls.
void MapState::OnLoadComplete() {
    for (const Step& step : kLoadCompleteSteps) Run(step);
}

bool MapState::NeedEnterGame() {
    // The flag is cleared whatever the answer turns out to be, so a first level that cannot start
    // now is not tried again from this flag.
    if (!needEnterGame) return false;
    needEnterGame = false;
    const int stage = LocalUser::Current().AvailabeStage;
    // Applies to a fresh install still at stage 1 or below, and needs the stage data that
    // LoadHomeData has loaded for that very stage.
    return App::installState == App::InstallState::Install && stage <= 1 && GlobalVars::CurStageNum == stage &&
           GlobalVars::CurStageData != nullptr;
}

// Changes nothing, because one load asks it several times: to hold back the home screen, for the
// tutorial, and to play the ceremony. The answers must agree, or the screen would be held back
// with no ceremony to bring it back.
bool MapState::NeedPopAcceptRoom() const {
    const AppSkin* skin = App::Skin();
    if (!skin || skin->Index != AppSkin::Solvane().Index) return false;
    const LocalUser& user = LocalUser::Current();
    // The ceremony belongs to the room being built, so looking at another room rules it out.
    if (user.CurrentViewRoomIndex != user.AvailableRoomIndex) return false;
    // Any build progress means the room has already been taken up.
    if (UserRoomManager::Instance && UserRoomManager::Instance->GetCurrentBuildCountProgress(user.AvailableRoomIndex) > 0) {
        return false;
    }
    // The mark is kept per room: room index 2 uses "HasPopedAcceptRoom2". A missing mark counts as
    // not yet shown.
    if (DB::GetInt("HasPopedAcceptRoom" + std::to_string(user.AvailableRoomIndex), 0) == 1) return false;
    const ModuleSwitch* switches = ModuleSwitch::Instance();
    if (!switches || !switches->OpenAUserAcceptRoom.IsActive()) return false;
    // The first room passes even with OpenAcceptRoom off. OpenAUserAcceptRoom, tested above, is
    // needed in both cases.
    return switches->OpenAcceptRoom.IsActive() || user.AvailableRoomIndex == 0;
}

void MapState::OnUpdate() {
    if (TeamManager::Instance) TeamManager::Instance->Update();
    if (RankManager::Instance) RankManager::Instance->Update();
    // The developer's key: Q opens the developer panel, or closes the pop-up over it when it is up.
    if (UIDevelop::Allowed() && platform::Input::getKeyDown(platform::KeyCode::Q)) {
        const UIWindowManager* windows = UIWindowManager::Instance;
        const UIDevelop* panel = windows != nullptr ? windows->Get<UIDevelop>(UIWindowManager::GetWindowName<UIDevelop>()) : nullptr;
        if (panel != nullptr && panel->Activite()) {
            HomeWindows::ClosePop();
        } else {
            UIDevelop::Open();
        }
    }
    // O plays the new-room ceremony over the hidden home screen.
    if (App::DevelopMode() && platform::Input::getKeyDown(platform::KeyCode::O)) {
        // The screen is hidden first, since the ceremony shows it again as it closes.
        HudManager::Hide();
        UIAcceptRoom::PlayAccept();
    }
}

// The level is drawn over a picture of the home scene: the home camera captures it first, and the
// room is released once the picture is taken (at once where nothing can be captured).
void MapState::OnUnLoad() {
    // The home's plays still to come (a purchase's coins leave the counter one by one, 0.2 s
    // apart) go with the home: the level's board waits for every play to end before it takes a
    // move, and would wait on them.
    AgileManager::StopAll();
    // The callback uses this state, so the state must stay alive until the picture is taken. It
    // may also run before PrepareBackground returns.
    GameLogic::PrepareBackground([this] { ReleaseRoom(); });
}

void MapState::ReleaseRoom() {
    // Furniture is cleared before its room is unloaded. The sweep of unused assets comes last,
    // because it can free only what the steps before it have let go of.
    if (UserRoomManager::Instance) UserRoomManager::Instance->ClearFurnitures();
    RoomManager::PrepareUnLoadRoom(m_roomIndex);
    Pool.Dispose();
    platform::Resources::unloadUnusedAssets();
}

}  // namespace tovanest
