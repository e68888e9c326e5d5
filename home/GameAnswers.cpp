/*
 * Connects the lower folders' static callbacks to the home screen, the pop-up queues, the
 * developer flags and the app. Fill assigns small lambdas and passes on the makers of three
 * windows; the work happens later, when a lower folder calls its callback. Because the lambdas
 * look up their managers at the time of the call, Fill can run before those managers exist. Where
 * a lambda checks for a missing one, it drops the request or answers with a neutral value.
 */
#include "home/GameAnswers.h"

#include "events/CollectElementManager.h"
#include "events/SevenDayRewardManager.h"
#include "events/UISettingSail.h"
#include "furnishing/RoomTutorials.h"
#include "home/BattlePassHomeHooks.h"
#include "home/BoardHooksHome.h"
#include "home/DebugSwitch.h"
#include "home/GamePopManager.h"
#include "home/HomeConsentPopUp.h"
#include "home/MapFtue.h"
#include "home/app/TovanestSettingData.h"
#include "home/app/TovanesteApp.h"
#include "play/BoardHooksPlay.h"
#include "play/LevelDebugSwitches.h"
#include "play/LevelListeners.h"
#include "play/WindowsAbove.h"
#include "home/HudManager.h"
#include "home/MapPopManager.h"
#include "shop/EndlessRewardsManager.h"
#include "shop/PiggyBankManager.h"
#include "shop/UIEndlessRewards.h"
#include "shop/SubscribeManager.h"
#include "shop/UIBeginnerAdsGift.h"
#include "shop/UIBeginnerMoneyGift.h"
#include "shop/PurchaseListeners.h"
#include "shop/UIShop.h"
#include "social/UIGetMoreHeart.h"
#include "ui/windows/UIWindowManager.h"

namespace tovanest {

namespace {

// The window T of the window manager, made from its template when missing (the makers run only
// while there is a manager).
template <class T>
UIWindow* Make() {
    return UIWindowManager::Instance->Get<T>();
}

template <class T>
void FillWindow() {
    // Hands over the address of the maker and not a window, so registering needs no window manager
    // yet.
    WindowsAbove::Fill(UIWindowManager::GetWindowName<T>(), &Make<T>);
}

}  // namespace

void GameAnswers::Fill() {
    BoardHooksPlay::Fill();
    BoardHooksHome::Fill();
    LevelListeners::popWindowsOnGameEnd = [](UIWindow* win) {
        // The window is queued before the queue is popped, so it competes with those already
        // waiting: with one in slot 2, the new window in slot 5 stays behind and slot 2 opens. A
        // null window adds nothing and just opens the next one.
        if (win != nullptr) GamePopManager::SetPopWindowOnGameEnd(win, GamePopManager::kGameWinOrder);
        if (GamePopManager::NeedPopWindowOnGameEnd()) GamePopManager::PopWindowOnGameEnd();
    };
    LevelDebugSwitches::autoLose = [] { return DebugSwitch::AutoLose; };
    FillWindow<UIShop>();
    FillWindow<UIGetMoreHeart>();
    FillWindow<UISettingSail>();
    PurchaseListeners::addUnExpectFlow = [](std::function<void()> action) {
        // Without a running app the action is dropped, not kept for later.
        if (TovanesteApp* app = TovanesteApp::RealInstance()) app->AddUnExpectFlow(std::move(action));
    };
    PiggyBankManager::refreshHud = [] { HudManager::RefreshData(); };
    SubscribeManager::refreshHud = [] { HudManager::RefreshSubscription(); };
    // The beginner gifts' windows: the ads gift's button after an ad, the offer's after a purchase.
    UIBeginnerAdsGift::refreshHud = [] { HudManager::RefreshBeginnerAdsGiftBtn(); };
    UIBeginnerMoneyGift::refreshHud = [] { HudManager::RefreshBeginnerMoneyGiftButton(); };
    SevenDayRewardManager::refreshHud = [] { HudManager::RefreshSevenDayReward(); };
    CollectElementManager::refreshHud = [] { HudManager::RefreshData(); };
    // The collection event's two kinds share one record type: it asks for them by kind.
    CollectElementManager::settingSource = [](CollectElementManager::EType type) -> const CollectElementSetting* {
        TovanestSettingData* settings = TovanesteApp::SettingData.get();
        if (settings == nullptr) return nullptr;
        switch (type) {
            case CollectElementManager::EType::CollectPurple: return &settings->collectElementSetting_1;
            case CollectElementManager::EType::CollectFlyBomb: return &settings->collectElementSetting_2;
        }
        // Reached by a kind outside the two cases; the caller gets null, as it does while the
        // settings are not loaded.
        return nullptr;
    };
    CollectElementManager::setDelayShowDouble = [] { HudManager::SetDelayShowDouble(); };
    // Instance is tested on each call because the component may be created after Fill; until then
    // the flag reads as off.
    PiggyBankManager::piggyUserB = [] { return DebugSwitch::Instance.get() != nullptr && DebugSwitch::Instance->PiggyUserB; };
    EndlessRewardsManager::openEndless = [] { return DebugSwitch::Instance.get() != nullptr ? DebugSwitch::Instance->OpenEndless : 0; };
    EndlessRewardsManager::registerPop = [] {
        // The condition is constantly true, so it never holds the pop-up back; whether it is
        // offered depends on registerPop being called.
        MapPopManager::Add("UIEndlessReward")
            .SetPriority(MapPopManager::PopPriority::High)
            .SetOrder(10)
            .SetCondition([] { return true; })
            .SetPop([] {
                if (UIWindowManager* windows = UIWindowManager::Instance) windows->Pop<UIEndlessRewards>();
            });
    };
    RoomTutorials::loadFtue = [](bool needPopAcceptRoom) { MapFtue::LoadFtue(needPopAcceptRoom); };
    HomeConsentPopUp::Fill();
    BattlePassHomeHooks::Fill();
}

}  // namespace tovanest
