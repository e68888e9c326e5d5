// The application shell's answers to the window manager, the content manager and the crash
// reports (the start-up and the frame are in TovanesteApp.cpp).
#include "home/app/TovanesteApp.h"

#include <iterator>
#include <memory>
#include <utility>

#include "ads_analytics/ABTestManager.h"
#include "ads_analytics/AdsPlaySetting.h"
#include "ads_analytics/AttributionService.h"
#include "ads_analytics/FireBaseDimension.h"
#include "ads_analytics/GA.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "ads_analytics/VedidEdadedovAnalytics.h"
#include "board/GameArea.h"
#include "play/GameLogic.h"
#include "board/MatchConfig.h"
#include "board/TGameFlow.h"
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
#include "home/GamePopManager.h"
#include "home/GameState.h"
#include "home/HudManager.h"
#include "home/MapPopManager.h"
#include "home/MapState.h"
#include "home/StartState.h"
#include "home/TovanestAudioController.h"
#include "home/UILogin.h"
#include "home/UIMainLoading.h"
#include "home/UIPreGameTips.h"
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

namespace {

// The switch has no default, so a compiler can warn when an enumerator is added. A value outside
// the three cases falls through to "NotReachable".
const char* ReachabilityName(platform::NetworkReachability reachability) {
    switch (reachability) {
        case platform::NetworkReachability::NotReachable: return "NotReachable";
        case platform::NetworkReachability::ReachableViaCarrierDataNetwork: return "ReachableViaCarrierDataNetwork";
        case platform::NetworkReachability::ReachableViaLocalAreaNetwork: return "ReachableViaLocalAreaNetwork";
    }
    return "NotReachable";
}

}  // namespace

// ---- window-manager hooks ----

void TovanesteApp::OnWindowStageChange(UIWindow* window) {
    State* state = CurentState();
    // The tutorial and the reports both depend on the current state, so window changes before the
    // first state are ignored.
    if (!state || !window) return;
    const LocalUser& user = LocalUser::Current();
    switch (window->State) {
        case UIWindowManager::UIWindowState::Showing:
            // The tutorial request is described while the window is still opening and started in
            // the Show case below, when the opening is done. Both must name the same trigger type,
            // or the prepared request would not be the one started.
            FtueManager::Prepare()->ShowUI(window->Name()).Stage(user.AvailabeStage).Trigger(TriggerType::ShowUI);
            break;
        case UIWindowManager::UIWindowState::Show:
            if (FtueManager::Instance) FtueManager::Instance->Start(TriggerType::ShowUI);
            // Reported at Show and not at Showing, so one opening gives one report and a window
            // that never finishes opening gives none.
            ReportShow(*state, *window);
            break;
        case UIWindowManager::UIWindowState::Hiding:
            // Hiding works in the same two parts as showing: prepared here, started in the Hide
            // case. The request also carries the room, which the one for showing does not.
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

// The shows analytics hears of: a retried level start, the out-of-hearts, out-of-moves, shop,
// give-up and win windows, and the win-streak window once a day.
void TovanesteApp::ReportShow(State& state, const UIWindow& window) {
    const std::string& name = window.Name();
    bool report = false;
    if (name == "UIStage") {
        const UIStage* stage = state.UI.Get<UIStage>();
        // A first try at a level is not reported; just a UIStage that exists and is marked as a
        // retry is.
        report = stage && stage->isRetry;
    } else if (name == "UIGetMoreHeart" || name == "UIAddStep" || name == "UIShop" || name == "UIGiveUp" ||
               name == "UIGameWin") {
        report = true;
    } else if (name == "UISettingSail") {
        // A true answer means the window's name was already logged today, which holds the report
        // back. The name is the key, so another window given this rule would be counted on its
        // own.
        report = !MapPopManager::LogEventToday(name);
    }
    if (!report) return;
    // The two services get different spellings of the same event: the shop window is sent as
    // "Show_UIShop" here and as "Show:UIShop" below.
    LogSecond("Show_" + name);
    LogFirst("Show:" + name);
}

// Lets the key through just when the state has finished loading and none of the message box, the
// waiting window and the tutorial overlay is active. Those three must be ended by their own means,
// not skipped with the back key.
bool TovanesteApp::OnShowWindowBackKey() {
    State* state = CurentState();
    if (!state || !state->IsLoadComplete()) return false;
    if (const UIWindowManager* windows = UIWindowManager::Instance) {
        for (const std::string& name :
             {UIWindowManager::GetWindowName<UIMessageBox>(), UIWindowManager::GetWindowName<UIWaiting>()}) {
            // A window that has not been made yet comes back as null and does not block the key.
            const UIWindow* window = windows->Get(name);
            if (window && window->IsActive()) return false;
        }
    }
    // The overlay is looked up through the state's own UI, while the two windows above come from
    // the window manager.
    if (state->UI.IsActive<UIFtue>()) return false;
    return true;
}

// While a tutorial plays only its overlay takes clicks.
bool TovanesteApp::OnClickValidate(UIWindow* window) {
    FtueManager* ftue = FtueManager::Instance;
    // Without a tutorial manager every click passes. The overlay's own buttons pass even while a
    // tutorial plays, or the player could not move it forward. A null window is treated like an
    // ordinary one.
    if (!ftue || dynamic_cast<UIFtue*>(window)) return true;
    return ftue->State() != FtueManager::FtueState::Playing;
}

void TovanesteApp::OnPopWindow() {
    State* state = CurentState();
    // Ignored while the application is between states, and when the current state itself has no
    // pop window, so a pop-up that belongs elsewhere does not reach the home screen.
    if (Flow() != AppFlow::StateNormal || !state || !state->UI.CurrentPop()) return;
    if (dynamic_cast<MapState*>(state)) HudManager::OnPopWindow();
}

void TovanesteApp::OnClosePopWindow(const std::string& closeState) {
    State* state = CurentState();
    // The reverse of the test in OnPopWindow: a pop window that is still there means this was not
    // the last one. The name check drops a close that belongs to a state the game has already
    // left.
    if (!state || state->UI.CurrentPop() || Flow() != AppFlow::StateNormal || closeState != state->ClassName()) return;
    if (!state->IsLoadComplete()) return;
    if (dynamic_cast<MapState*>(state)) {
        HudManager::OnClosePopWindow();
    } else if (dynamic_cast<GameState*>(state)) {
        GameLogic* board = GameLogic::Instance;
        // In a level the end-of-game windows follow just when the board's flow is back at UnStart
        // and one is waiting. Closing a pop-up in the middle of play therefore opens nothing.
        if (board && board->m_gameFlow == TGameFlow::EGameState_UnStart && GamePopManager::NeedPopWindowOnGameEnd()) {
            GamePopManager::PopWindowOnGameEnd();
        }
    }
}

// ---- content-manager events ----

void TovanesteApp::OnBundleComplete(IBundleRequestState& request) {
    // An ordinary load of these two bundles does not count; the flag is for an upgrade that
    // replaces data the game may already have read. It is raised here and not lowered, so several
    // upgrades in a row lead to one reload.
    if (request.GetState() == BundleRequestKind::HotUpgrade &&
        (request.GetBundleName() == "datas/stage" || request.GetBundleName() == "datas/gamedatas")) {
        NeedReloadStageBundle = true;
    }
}

// The first request that failed to load for the game (upgrades and downloads are passed over)
// ends the run: the room order is fixed so that the next start opens a valid room, and a box
// tells the player, whose press quits 0.5 s later.
void TovanesteApp::OnErrorHappen(const std::vector<std::shared_ptr<BundleRequest>>& requests) {
    for (const auto& request : requests) {
        if (!request) continue;
        const BundleRequestKind kind = request->GetState();
        const bool gameLoad =
            kind == BundleRequestKind::CacheLoad || kind == BundleRequestKind::Local || kind == BundleRequestKind::RemoteLoad;
        // A list that holds just upgrades and downloads runs through to the end without a box.
        if (!gameLoad) continue;
        LocalUser& user = LocalUser::Current();
        // A negative LastRoomOrder means there is none to go back to, so -1 becomes 0, while 4
        // stays 4.
        user.SetFixedRoomOrder(user.LastRoomOrder < 0 ? 0 : user.LastRoomOrder);
        ShowConnectionFailure();
        // One failed load is enough: going on would set the room order and ask for the box again
        // for each further request.
        return;
    }
}

// The window system's message box once the early box has been unloaded, the early box before.
// Its button quits the game half a second later.
void TovanesteApp::ShowConnectionFailure() {
    const std::string title = LocalizationManager::GetLocalizationStr("UIMessageBox_FailConnectServerTitle");
    const std::string tips = LocalizationManager::GetLocalizationStr("UI_fail_downloading");
    const std::string ok = LocalizationManager::GetLocalizationStr("UI_Btn_OK");
    // Captures nothing, so it can be copied into either box and called after this method has
    // returned.
    auto quit = [] { Timer::AddDelayFunc(0.5f, [] { platform::AppServices::quit(); }); };
    // Decides between the two boxes: the window system's needs a current state to make it, the
    // early one does not.
    if (UIPreGameTips::Unloaded) {
        State* state = CurentState();
        UIMessageBox* box = state ? state->UI.Get<UIMessageBox>() : nullptr;
        // Gives up when there is no state to supply the box, and also when the box is already
        // open, so that a second failure does not overwrite a message the player is reading.
        if (!box || box->IsActive()) return;
        box->SetTitle(title).SetTips(tips).SetCenterButton(quit, ok).ShowMessage();
        return;
    }
    UIPreGameTips& early = UIPreGameTips::Instance();
    // The same rule for the early box: one that is showing keeps its text and its button.
    if (early.IsShowing()) return;
    early.SetTitle(title).SetTips(tips).SetCenterButton(quit, ok).ShowMessage();
}

// Every download is agreed to at once: the upgrade consent is never asked for.
void TovanesteApp::OnBeforeDownload(IBundleRequestState&, std::function<void()> agree) {
    if (agree) agree();
}

void TovanesteApp::OnGetUpgradeResult(UpgradeResult result) {
    // The three results that bring an upgrade go on; with any other result nothing is sent.
    if (result != UpgradeResult::HotUpgrade && result != UpgradeResult::ForceUpgrade &&
        result != UpgradeResult::ForceAndHotUpgrade) {
        return;
    }
    LogFirst("Bundle_NeedUpgrade");
    LogSecond("Bundle:NeedUpgrade");
    if (FireBaseDimension* firebase = QuilloraPlugin::Firebase()) {
        // The version is read when the result arrives, so the property describes the content
        // installed at that moment, not the one on offer.
        firebase->SetUserProperty("BundleVersion", std::to_string(GameBundleManager::LocalBundleVersionNum()));
    }
}

void TovanesteApp::OnForceUpgradeDownLoadProgress(IBundleRequestState& request, float progress) {
    // Progress is announced for other kinds of request too. Just the forced upgrade may move the
    // bar, because the start-up waits behind the loading screen for that one.
    if (request.GetState() != BundleRequestKind::ForceUpgrade) return;
    // The loading screen can already be gone when a late report comes in, hence the test.
    if (UIMainLoading::instance) UIMainLoading::instance->SetProcess(progress);
}

void TovanesteApp::GameBundleManager_OnHotUpgradeComplete() { GameDebug::Log("GameBundleManager", "HotUpgradeComplete"); }

// Logs and nothing more: the way on to StartState lies in the callbacks that StartGame passes to
// StartForceUpgrade. Changing the state here as well would open it twice.
void TovanesteApp::GameBundleManager_OnForceUpgradeComplete() {
    GameDebug::Log("GameBundleManager", "ForceUpgradeComplete");
}

// ---- crash reports ----

std::map<std::string, std::string> TovanesteApp::CrashExtras() const {
    std::map<std::string, std::string> extras;
    // The first three values need no state, so even a crash early in the start-up carries them.
    extras["AppFrame"] = std::to_string(FrameCount);
    extras["AppFlow"] = ToString(Flow());
    extras["Net"] = ReachabilityName(platform::Application::internetReachability());
    State* state = CurentState();
    if (!state) {
        // Without a state the report ends here with four entries; the keys below are then absent,
        // not empty.
        extras["State"] = "Null";
        return extras;
    }
    extras["State"] = state->ClassName();
    extras["StateFlow"] = State::ToString(state->GetFlow());
    if (UIWindowManager::Instance) {
        if (const UIWindow* pop = UIWindowManager::Instance->CurrentPop()) {
            // The window's name and its active flag share one value: an active shop window gives
            // "UIShop-True".
            extras["PopWindow"] = pop->Name() + "-" + (pop->Activite() ? "True" : "False");
        }
    }
    const LocalUser& user = LocalUser::Current();
    extras["Stage"] = std::to_string(user.AvailabeStage);
    extras["Room"] = std::to_string(user.AvailableRoomIndex);
    // A crash can fall while a level is being built or taken down, so the board and its area are
    // each tested before use. Outside a level the key is left out.
    if (dynamic_cast<GameState*>(state) && GameLogic::Instance && GameLogic::Instance->gameArea) {
        // Joins the name of the board's flow and the number of moves left with a dash, so a board
        // with 12 moves left ends in "-12".
        extras["GameFlow-LeftStep"] = std::string(tovanest::ToString(GameLogic::Instance->m_gameFlow)) + "-" +
                                      std::to_string(GameLogic::Instance->gameArea->LeftSteps());
    }
    return extras;
}

}  // namespace tovanest
