// The home screen's standing pop-ups: what the queue registers when the home screen has loaded
// and when it is entered from a level.

#include "ads_analytics/AdsAdapter.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "events/BattlePassManager.h"
#include "events/ChampionLeagueManager.h"
#include "events/CollectElementManager.h"
#include "events/SettingSailManager.h"
#include "events/SevenDayRewardManager.h"
#include "events/UIBattlePass.h"
#include "events/UIChampionTips.h"
#include "events/UICollectElementHelp.h"
#include "events/UISettingSail.h"
#include "events/UISevenDayReward.h"
#include "framework/app/App.h"
#include "framework/app/State.h"
#include "home/app/TovanestSettingData.h"
#include "home/app/TovanesteApp.h"
#include "furnishing/UIBuild.h"
#include "furnishing/UserRoomManager.h"
#include "home/DebugSwitch.h"
#include "home/MapPopManager.h"
#include "home/UIFinishAllStage.h"
#include "home/UIRateUs.h"
#include "player/GameRewardManager.h"
#include "player/GlobalVars.h"
#include "player/LocalUser.h"
#include "shop/BeginnerMoneyGiftManager.h"
#include "shop/PiggyBankManager.h"
#include "shop/SubscribeManager.h"
#include "shop/UIBeginnerMoneyGift.h"
#include "shop/UIDailyReward.h"
#include "shop/UIPiggyBank.h"
#include "shop/UISubscription.h"

namespace tovanest {

namespace {

using Priority = MapPopManager::PopPriority;

// Opens window T as the current screen's popped window, with no callback.
template <class T>
void Pop() {
    // The current screen is looked up when the pop runs, not when it is registered, so the window
    // opens on whatever state is up by then. With no app or no state nothing opens.
    if (State* state = App::Instance ? App::Instance->CurentState() : nullptr) state->UI.Pop<T>();
}

// A missing DebugSwitch counts as off.
bool AutoTest() { return DebugSwitch::Instance && DebugSwitch::Instance->AutoTest; }

// False when the ads adapter is missing, so its later tests need no null check of their own.
bool DailyAdsReady() {
    const QLPlugin::AdsAdapter* ads = QuilloraPlugin::Ads();
    return GlobalVars::NeedPopUIDailyReward() && ads && ads->IsActive("DailyAds", false) &&
           LocalUser::Current().IsNeedWatchAds();
}

// Due while the event is active and HasFirstShow still answers false.
bool CollectElementIntroDue() {
    const CollectElementManager* collect = CollectElementManager::instance;
    return collect && collect->m_isActive && !collect->HasFirstShow();
}

// Gives the subscriber's daily gift and reveals it in the gift's box.
void SendSubscribeDailyReward() {
    // Each half checks its own manager: without the reward manager the gift is still sent, with no
    // box to reveal it.
    if (SubscribeManager* subscribe = SubscribeManager::Instance) subscribe->SendDailyReward();
    if (GameRewardManager* rewards = GameRewardManager::Instance) {
        // Box id 0 stands in while the settings data is not loaded.
        const int boxId = TovanesteApp::SettingData ? TovanesteApp::SettingData->subscriptionConfig.DailyRewards.iconId : 0;
        rewards->BoxId(boxId)
            .SetTitle(GameRewardManager::ETitle::VipPrivilege)
            .Show(GameRewardManager::WindowMode::Pop);
    }
}

// Both stage bounds are included: stages 3 and 10 pass, 2 and 11 do not. The player must also be
// viewing the room being built, since the count is taken for that room.
bool BuildHintDue() {
    const LocalUser& user = LocalUser::Current();
    return user.AvailabeStage >= 3 && user.AvailabeStage <= 10 && user.CurrentViewRoomIndex == user.AvailableRoomIndex &&
           UserRoomManager::Instance && UserRoomManager::Instance->GetCanBuildCount(user.AvailableRoomIndex) > 0;
}

}  // namespace

void MapPopManager::AddPopInMapState() {
    // Returns before the flag below is set, so a later call with the switch off still registers
    // the full set.
    if (AutoTest()) return;
    // Stands above the guard, so this entry is added on every call that gets here, while those
    // below are added once.
    Add("PopDailyAdsReward").SetPriority(Priority::Normal).SetOrder(-10).SetCondition(DailyAdsReady).SetPop(Pop<UIDailyReward>);
    if (addPopInMapState) return;
    addPopInMapState = true;
    Add("PopCollectElement").SetCondition(CollectElementIntroDue).SetPop(Pop<UICollectElementHelp>);
    // The condition reads Instance each time it is asked, so the manager need not exist yet at
    // registration. The manager conditions below work the same way.
    Add("PopSubscribe")
        .SetCondition([] { return SubscribeManager::Instance && SubscribeManager::Instance->NeedPopTipWindow(); })
        .SetPop(Pop<UISubscription>);
    // High priority, and its pop is an action rather than a plain window: it sends the gift and
    // then shows the box.
    Add("PopSubscribeDailyReward")
        .SetPriority(Priority::High)
        .SetCondition([] { return SubscribeManager::Instance && SubscribeManager::Instance->NeedSendDailyReward(); })
        .SetPop(SendSubscribeDailyReward);
    Add("PopSettingSail")
        .SetCondition([] { return SettingSailManager::instance && SettingSailManager::instance->NeedPopTipWindow(); })
        .SetPop(Pop<UISettingSail>);
    Add("PopBattlePass")
        .SetCondition([] { return BattlePassManager::instance && BattlePassManager::instance->NeedPopTipWindow(); })
        .SetPop(Pop<UIBattlePass>);
    Add("PopPiggyBank")
        .SetCondition([] { return PiggyBankManager::Instance && PiggyBankManager::Instance->NeedPopTipWindow(); })
        .SetPop(Pop<UIPiggyBank>);
    // Opens the same window as the entry above, under its own name and condition, so either can be
    // due without the other.
    Add("PopPiggyBankFull")
        .SetCondition([] { return PiggyBankManager::Instance && PiggyBankManager::Instance->NeedPopFullTipWindow(); })
        .SetPop(Pop<UIPiggyBank>);
    Add("PopSevenDayReward")
        .SetCondition([] { return SevenDayRewardManager::instance && SevenDayRewardManager::instance->NeedPop(); })
        .SetPop(Pop<UISevenDayReward>);
    Add("UIChampionTips")
        .SetCondition([] { return ChampionLeagueManager::instance && ChampionLeagueManager::instance->NeedPopChampionTips(); })
        .SetPop(Pop<UIChampionTips>);
    // Order -9 keeps it next to, but distinct from, the daily reward's -10.
    Add("UIFinishAllStage").SetOrder(-9).SetCondition(GlobalVars::NeedPopUIFinishAllStage).SetPop(Pop<UIFinishAllStage>);
}

// Has no once-only guard: its three entries are added again on each call. MapState calls it after
// AddPopInMapState and before the pop check, when the previous state was a level.
void MapPopManager::AddPopAfterGameState() {
    if (AutoTest()) return;
    Add("PopUIBuild").SetPriority(Priority::High).SetCondition(BuildHintDue).SetPop(Pop<UIBuild>);
    // Either test is enough, and the second is asked when the first fails. Both lead to the same
    // window.
    Add("PopUIRateUs")
        .SetCondition([] { return GlobalVars::NeedPopRateUsFirst() || GlobalVars::NeedPopRateUsSecond(); })
        .SetPop(Pop<UIRateUs>);
    Add("UIBeginnerMoneyGift")
        .SetPriority(Priority::High)
        .SetCondition([] { return BeginnerMoneyGiftManager::Instance && BeginnerMoneyGiftManager::Instance->NeedPop(); })
        .SetPop(Pop<UIBeginnerMoneyGift>);
}

}  // namespace tovanest
