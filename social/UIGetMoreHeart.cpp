/*
 * Drives the lives pop-up. Refresh redraws the window from the hearts held, the unlimited-hearts
 * item and the gifted lives waiting; it runs in OnPreShow and again on ON_HEART_CHANGE, while
 * OnUpdate only rewrites the countdown text. GetBtnType folds those facts and the ad's readiness
 * into a layout number, which RefresehBtn turns into visible buttons. A paid refill and a watched
 * ad both end in Grant, which adds the hearts and closes the window. Gifted lives go through the
 * team manager instead, and PlayInGameAddHeart then animates hearts that are already counted.
 */
#include "social/UIGetMoreHeart.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ads_analytics/AdsAdapter.h"
#include "ads_analytics/FireBaseDimension.h"
#include "ads_analytics/GA.h"
#include "ads_analytics/OutOfHeartManager.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "play/GameLogic.h"
#include "framework/app/App.h"
#include "framework/util/Timer.h"
#include "framework/app/AppSkin.h"
#include "framework/data/DB.h"
#include "framework/data/LocalizationManager.h"
#include "framework/util/MessageCenter.h"
#include "framework/util/MessageName.h"
#include "framework/data/SettingParts.h"
#include "framework/data/SettingValues.h"
#include "player/ScreenStates.h"
#include "platform/ui/RichLabel.h"
#include "play/LevelWindow.h"
#include "play/UIStage.h"
#include "player/GlobalVars.h"
#include "player/HeartManager.h"
#include "player/InfiniteItemManager.h"
#include "player/LocalUser.h"
#include "shop/UIShop.h"
#include "social/PersonalMessage.h"
#include "social/TeamManager.h"
#include "social/TeamResult.h"
#include "social/UIJoinTeam.h"
#include "social/UITeamLives.h"
#include "ui/windows/UIGameTips.h"

namespace tovanest {

namespace {

// Reads 0 without a team manager too, so callers treat "no team data" and "no gifts" alike.
int WaitingGiftedLives() {
    const TeamManager* teams = TeamManager::Instance;
    return teams != nullptr ? static_cast<int>(teams->receiveLivesMessages.size()) : 0;
}

// Without an app this is false, and the window then takes its home screen form.
bool InLevel() { return App::Instance != nullptr && ScreenStates::IsLevel(App::Instance->CurentState()); }

// Takes null, so the result of Object can be passed straight in and a name that is not found is
// skipped.
void SetActive(platform::SceneObject* object, bool active) {
    if (object != nullptr) object->setActive(active);
}

// The first time ever out of hearts, by the level reached.
const char* FirstOutOfHeartsEvent(int stage) {
    // The upper bounds are inclusive and tested from the lowest up: stage 20 gives Lv0_20, stage
    // 21 gives Lv20_30.
    if (stage <= 20) return "NoMoreHeart:Lv0_20";
    if (stage <= 30) return "NoMoreHeart:Lv20_30";
    if (stage <= 40) return "NoMoreHeart:Lv30_40";
    if (stage <= 50) return "NoMoreHeart:Lv40_50";
    if (stage <= 60) return "NoMoreHeart:Lv50_60";
    if (stage <= 70) return "NoMoreHeart:Lv60_70";
    if (stage <= 80) return "NoMoreHeart:Lv70_80";
    // Stages 81 to 90 have no event name; the caller tests for null and sends nothing.
    if (stage <= 90) return nullptr;
    if (stage <= 100) return "NoMoreHeart:Lv90_100";
    return "NoMoreHeart:Lv100";
}

}  // namespace

// With full or unlimited hearts the ad is not considered. Otherwise a waiting gift picks 2 or 3
// and no gift 4 or 5, the lower of each pair when an ad is ready. RefresehBtn tests ranges of
// these numbers, so renumbering here means changing it as well.
int UIGetMoreHeart::GetBtnType(bool fullOrUnlimited, bool gifted, bool adReady) {
    if (fullOrUnlimited) return gifted ? 1 : 0;
    if (gifted) return adReady ? 2 : 3;
    return adReady ? 4 : 5;
}

// Searches below the window's transform at each call and keeps no pointer; null when there is no
// transform or no such name.
platform::SceneObject* UIGetMoreHeart::Object(std::string_view name) const {
    platform::Transform* found = transform ? Find(name, transform.get()) : nullptr;
    return found != nullptr ? &found->gameObject() : nullptr;
}

// Null both for a missing object and for one without a RichLabel, so each caller tests the result
// before writing.
platform::RichLabel* UIGetMoreHeart::Label(std::string_view name) const {
    platform::SceneObject* object = Object(name);
    return object != nullptr ? object->getComponent<platform::RichLabel>() : nullptr;
}

void UIGetMoreHeart::OnCreate() {
    auto close = [] {
        if (UIWindowManager* windows = UIWindowManager::Instance) windows->ClosePop();
    };
    AddClickEvent("ButtonAdsAddHeart", [this] { AddHeartByAds(); });
    AddClickEvent("ButtonClose", close);
    AddClickEvent("UnderBtn", close);
    AddClickEvent("ButtonAddHeart", [this] { RefillWithMoney(); });
    AddClickEvent("ButtonPlay", [] { UIStage::PopStageInfo(false); });
    AddClickEvent("ButtonTeamHeart", [this] { OnClickTeamHeart(); });
    // The grey button still takes the click and answers it with a tip.
    AddClickEvent("ButtonTeamGrey", [] {
        if (UIGameTips* tips = LevelWindow<UIGameTips>()) tips->ShowLocalizationTips("Tip_NoFreeHearts", 2.0f);
    });
    SetActive(Object("LoadingView"), false);
    // The listener is bound to this window, so it has to be removed before the window goes;
    // OnDestroy does that.
    MessageCenter::Instance().AddListener(MessageName::ON_HEART_CHANGE, MessageCenter::MessageNoParam::Bind(this, &UIGetMoreHeart::Refresh));
}

void UIGetMoreHeart::OnDestroy() {
    // Binds the same object and method as OnCreate, so that the removal names the listener added
    // there.
    MessageCenter::Instance().RemoveListener(MessageName::ON_HEART_CHANGE,
                                             MessageCenter::MessageNoParam::Bind(this, &UIGetMoreHeart::Refresh));
}

// Called from a destructor, this reaches this class's own OnDestroy, never a subclass's override.
// After an ordinary destroy it is the second call, so OnDestroy must stay harmless when repeated.
UIGetMoreHeart::~UIGetMoreHeart() { OnDestroy(); }

void UIGetMoreHeart::OnPreShow() {
    Refresh();
    // The reports below are for a count of exactly 0; opening the window with hearts left ends
    // here.
    if (HeartManager::GetHeartCount() != 0) return;
    OutOfHeartManager::ShowOutOfHeart();
    if (GA* ga = QuilloraPlugin::GA()) ga->LogEvent("Heart:UseUp");
    if (FireBaseDimension* firebase = QuilloraPlugin::Firebase()) firebase->LogEvent("Heart_UseUp");
    // The key's spelling is part of the stored data: with another spelling, installs that already
    // have the flag would report their first time again.
    if (DB::GetInt("FirstNoMoreHerat", 0) != 0) return;
    if (const char* event = FirstOutOfHeartsEvent(GlobalVars::CurStageNum)) {
        if (GA* ga = QuilloraPlugin::GA()) ga->LogEvent(event);
    }
    // Set even when the stage had no event name, so a first time at stage 85 uses up the one
    // report and none follows later.
    DB::SetInt("FirstNoMoreHerat", 1);
}

void UIGetMoreHeart::Refresh() {
    if (!transform) return;
    const int waiting = WaitingGiftedLives();
    const AppSkin* skin = App::Skin();
    const bool first = skin != nullptr && skin->Equals(&AppSkin::Solvane());
    platform::SceneObject* group = Object("ButtonGroup");
    if (platform::RichLabel* title = Label("TextTitle")) {
        title->setText(LocalizationManager::GetLocalizationStr(InLevel() ? "UIGetMoreHeart_Title_InGame" : "UIGetMoreHeart_Title"));
    }
    // Only this skin gets its size set here, wider inside a level; with another skin the group
    // keeps the size it has.
    if (first && group != nullptr) group->transform().setSizeDelta({InLevel() ? 720.0f : 610.0f, 502.5f});
    if (InLevel()) {
        // With no gift waiting in a level, both parts keep the state they were in.
        if (waiting > 0) {
            SetActive(Object("GamePart"), true);
            SetActive(Object("MapPart"), false);
            if (platform::RichLabel* count = Label("HeartCountInGame")) count->setText(std::to_string(waiting));
        }
    } else {
        SetActive(Object("GamePart"), false);
        SetActive(Object("MapPart"), true);
        SetActive(Object("ImageTeamHeartDot"), waiting > 0);
        if (platform::RichLabel* count = Label("TextTeamHeartCount"); count != nullptr && waiting > 0) count->setText(std::to_string(waiting));
    }
    // Unlimited hearts are tested first and win over the count, so the branches below are:
    // unlimited, some missing, full. Only the middle one sets the price.
    const bool unlimited = InfiniteItemManager::HasInfiniteItem(GameItem::Item_InfiniteHeart);
    platform::RichLabel* tip = Label("RecoverTime");
    platform::RichLabel* held = Label("CurHeart");
    if (unlimited) {
        if (tip) tip->setText(LocalizationManager::GetLocalizationStr("UIGetMoreHeart_InfiniteHeartTip"));
        SetActive(held ? &held->gameObject() : nullptr, false);
        SetActive(Object("InfiniteImg"), true);
        SetActive(Object("TimeBg"), true);
        SetActive(Object("FullText"), false);
    } else if (!HeartManager::IsFullHeart()) {
        SetActive(Object("InfiniteImg"), false);
        SetActive(held ? &held->gameObject() : nullptr, true);
        if (held) held->setText(std::to_string(HeartManager::GetHeartCount()));
        SetActive(Object("FullText"), false);
        SetActive(Object("TimeBg"), true);
        const SettingValues* data = SettingParts::Get<SettingValues>();
        const int price = data != nullptr ? data->HeartPrice : 400;
        // With a price of 400 and 3 hearts missing this is 1200; the lower bound of 0 keeps a
        // count above the maximum from giving a negative price. RefillWithMoney charges this
        // stored figure, so the player pays what the label showed.
        currentPrice = price * std::max(HeartManager::MaxHeartCount - HeartManager::GetHeartCount(), 0);
        if (platform::RichLabel* text = Label("TextPrice")) text->setText(std::to_string(currentPrice));
        SetActive(tip ? &tip->gameObject() : nullptr, true);
        if (tip) tip->setText(LocalizationManager::GetLocalizationStr("UIGetMoreHeart_NextLives"));
    } else {
        SetActive(Object("InfiniteImg"), false);
        SetActive(tip ? &tip->gameObject() : nullptr, false);
        SetActive(held ? &held->gameObject() : nullptr, true);
        if (held) held->setText(std::to_string(HeartManager::GetHeartCount()));
        SetActive(Object("FullText"), true);
        SetActive(Object("TimeBg"), false);
    }
    const QLPlugin::AdsAdapter* ads = QuilloraPlugin::Ads();
    // Unlimited counts as full here, and a missing ads adapter as no ad ready. The placement name
    // is the one AddHeartByAds shows.
    RefresehBtn(GetBtnType(unlimited || HeartManager::IsFullHeart(), waiting > 0, ads != nullptr && ads->IsActive("AddHeart", true)));
}

// The layouts are 0: play and grey team button; 1: play and team; 2: ad and team; 3: refill and
// team; 4: refill and ad; 5: refill and grey team button. The ad button also needs IsNeedWatchAds,
// so layout 4 can come down to the refill alone.
void UIGetMoreHeart::RefresehBtn(int type) {
    SetActive(Object("ButtonAddHeart"), type >= 3);
    SetActive(Object("ButtonAdsAddHeart"), (type == 2 || type == 4) && LocalUser::Current().IsNeedWatchAds());
    SetActive(Object("ButtonPlay"), type <= 1);
    SetActive(Object("ButtonTeamHeart"), type >= 1 && type <= 3);
    SetActive(Object("ButtonTeamGrey"), type == 0 || type == 5);
}

void UIGetMoreHeart::OnUpdate() {
    platform::RichLabel* time = Label("Time");
    if (time == nullptr) return;
    // The same order as in Refresh, so the text matches the state drawn. With full hearts it is
    // left alone, since Refresh has hidden TimeBg.
    if (InfiniteItemManager::HasInfiniteItem(GameItem::Item_InfiniteHeart)) {
        time->setText(InfiniteItemManager::GetInfiniteItemTimeString(GameItem::Item_InfiniteHeart));
    } else if (!HeartManager::IsFullHeart()) {
        time->setText(HeartManager::GetHeartTimeStr());
    }
}

// The shared end of RefillWithMoney and AddHeartByAds, which both pass at least 1.
void UIGetMoreHeart::Grant(int count, AddHeartBy by) {
    addHeartBy = by;
    // The hearts belong to the player from the moment they are paid for.
    if (count >= 1) HeartManager::AddHeart(count, by == AddHeartBy::Ads ? "Ads" : "Money", true);
    if (UIWindowManager* windows = UIWindowManager::Instance) windows->ClosePop();
}

void UIGetMoreHeart::RefillWithMoney() {
    const int missing = HeartManager::MaxHeartCount - HeartManager::GetHeartCount();
    // Leaves before any diamonds are taken when nothing is missing.
    if (missing < 1) return;
    if (!LocalUser::Current().UseMoney(currentPrice, "Heart")) {
        // Set before the shop opens, so it is in place for whatever happens there. Nothing has
        // been granted on this path.
        GlobalVars::PurchaseSource = "NotMoreHeart";
        if (UIShop* shop = LevelWindow<UIShop>()) UIWindowManager::Instance->PopSub(shop);
        return;
    }
    LocalUser::RefreshUseMoney(currentPrice);
    Grant(missing, AddHeartBy::Money);
}

void UIGetMoreHeart::AddHeartByAds() {
    QLPlugin::AdsAdapter* ads = QuilloraPlugin::Ads();
    if (ads == nullptr) return;
    // The callback holds a plain pointer to the window, so the window object has to outlive the
    // ad. The day's ad count and the heart both wait for this callback.
    ads->ShowAds("AddHeart", [this] {
        LocalUser& user = LocalUser::Current();
        user.SetAdsCountToday(user.AdsCountToday() + 1);
        Grant(1, AddHeartBy::Ads);
    });
}

void UIGetMoreHeart::OnClickTeamHeart() {
    if (InLevel()) {
        AcceptGiftedLives();
        return;
    }
    // On the home screen the button leads to the team's lives, or to joining a team first.
    if (!LocalUser::Current().GetTeamId().empty()) {
        PopLevelWindow<UITeamLives>();
        return;
    }
    // Set before the join window opens, as it tells what opened it.
    if (TeamManager::Instance) TeamManager::Instance->JoinTeamSource = TeamManager::ESource::HELP;
    PopLevelWindow<UIJoinTeam>();
}

void UIGetMoreHeart::AcceptGiftedLives() {
    TeamManager* teams = TeamManager::Instance;
    if (teams == nullptr) return;
    // Takes one full set at most: if the maximum is 5 and 7 gifts wait, 5 are asked for and 2 stay
    // for another click.
    const int n = std::min(static_cast<int>(teams->receiveLivesMessages.size()), HeartManager::MaxHeartCount);
    if (n < 1) return;
    // A copy, because accepting gifts can change the manager's list during the loop; the shared
    // pointers also keep each message alive until its turn is over.
    const std::vector<std::shared_ptr<PersonalMessage>> messages(teams->receiveLivesMessages.begin(),
                                                                teams->receiveLivesMessages.begin() + n);
    int successes = 0;
    int replies = 0;
    TeamResult last = TeamResult::Success;
    SetActive(Object("LoadingView"), true);
    for (const auto& message : messages) {
        teams->AddTeamLives(message, [&](TeamResult result) {
            SetActive(Object("LoadingView"), false);
            ++replies;
            last = result;
            if (result == TeamResult::Success) ++successes;
        }, false);
    }
    if (replies < n) return;
    // One success is enough for the flight: with 3 of 5 accepted, 3 hearts fly and the refusals
    // are not mentioned. A text appears only when none was accepted, and it is the last answer's.
    if (successes > 0) {
        PlayInGameAddHeart(successes);
    } else if (UIGameTips* tips = LevelWindow<UIGameTips>()) {
        tips->ShowTextTips(TeamManager::GetResultContent(last), 2.0f);
    }
}

void UIGetMoreHeart::PlayInGameAddHeart(int count) {
    GameLogic* logic = GameLogic::Instance;
    platform::SceneObject* from = Object("HeartImage");
    platform::SceneObject* to = Object("HeartIcon");
    // Leaves before the lock is taken, so a missing end point costs only the animation; the
    // accepted hearts are already counted.
    if (logic == nullptr || from == nullptr || to == nullptr) return;
    // Released only in the last flight's timer below, so count must be at least 1, or the window
    // would stay locked.
    LockEvent();
    // The labels count from what they show: the waiting lives down, the hearts up.
    platform::RichLabel* waiting = Label("HeartCountInGame");
    platform::RichLabel* held = Label("CurHeart");
    // Both totals already include the accepted lives, so the change is undone for the start. With
    // 3 accepted, 1 still waiting and 5 hearts now, the labels start at 4 and 2 and end at 1 and
    // 5. The pair is shared because the callbacks run after this method has returned.
    auto shown = std::make_shared<std::pair<int, int>>(WaitingGiftedLives() + count, HeartManager::GetHeartCount() - count);
    if (waiting) waiting->setText(std::to_string(shown->first));
    if (held) held->setText(std::to_string(shown->second));
    for (int i = 0; i < count; ++i) {
        // The flights differ only in a value that grows by 0.1 each, so the highest index is taken
        // as the last to finish.
        const bool lastFlight = i == count - 1;
        logic->FlyCollect("CollectElement", "Effect_CollectFly", "c_heart_1", "", from->transform().position(), to->transform().position(),
                          0.1f * static_cast<float>(i), 0.8f,
                          [this, shown] {
                              if (platform::RichLabel* label = Label("HeartCountInGame")) label->setText(std::to_string(--shown->first));
                          },
                          [this, shown, lastFlight] {
                              if (platform::RichLabel* label = Label("CurHeart")) label->setText(std::to_string(++shown->second));
                              if (!lastFlight) return;
                              Timer::AddDelayFunc(0.5f, [this] {
                                  // Unlocked before the test below, so the lock also ends when
                                  // another window is on top by now.
                                  UnLockEvent();
                                  // ClosePop does not say which window it closes; without this
                                  // test a window opened during the wait could be closed instead.
                                  if (UIWindowManager* windows = UIWindowManager::Instance; windows != nullptr && windows->CurrentPop() == this) {
                                      windows->ClosePop();
                                  }
                              });
                          });
    }
}

// Leaves as ButtonClose does, with nothing bought or granted.
void UIGetMoreHeart::OnBackKey() {
    if (UIWindowManager* windows = UIWindowManager::Instance) windows->ClosePop();
}

}  // namespace tovanest
