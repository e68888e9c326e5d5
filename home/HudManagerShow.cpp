/*
 * Grows the hud's panels in and out and refreshes what they show. Show and Hide take the event
 * lock, start an animation for each panel that needs one and count them; FinishOneAgile is called
 * as each one ends. Update compares the started and finished counts, and once they match it
 * releases the lock and runs the stored callback. A transition therefore completes only if Update
 * keeps being called and each counted animation reports its end once, which PlayPanel takes care
 * of. While the hud is shown, Update also drives the countdown texts and the work of the page in
 * view.
 */
#include <memory>
#include <string>

#include "events/BattlePassManager.h"
#include "events/CollectElementManager.h"
#include "events/UICollectElementTitle.h"
#include "framework/app/AppExtensions.h"
#include "framework/services/GameDebug.h"
#include "framework/util/SafeCall.h"
#include "home/HudManager.h"
#include "home/HudShopBoard.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/RichLabel.h"
#include "platform/ui/Scrollbar.h"
#include "player/GameItem.h"
#include "player/HeartManager.h"
#include "player/InfiniteItemManager.h"
#include "shop/BeginnerMoneyGiftManager.h"
#include "shop/EndlessRewardsManager.h"
#include "social/AchievementPointManager.h"
#include "home/HudLeaderBoard.h"
#include "home/HudTeamBoard.h"
#include "social/TeamManager.h"
#include "ui/animation/AgileDB.h"
#include "ui/widgets/PageSelector.h"
#include "ui/widgets/PageView.h"
#include "ui/animation/UIAgileObject.h"

namespace tovanest {

namespace {

// Compared with a squared distance, so it allows a difference of about 0.00001 in scale.
constexpr float kScaleEpsilon = 1e-10f;

bool ScaleIs(const UIAgileObject& panel, platform::Vector3 scale) {
    const platform::Vector3 d = panel.gameObject().transform().localScale() - scale;
    return d.x * d.x + d.y * d.y + d.z * d.z < kScaleEpsilon;
}

void SetScale(UIAgileObject& panel, platform::Vector3 scale) { panel.gameObject().transform().setLocalScale(scale); }

// Points at the static ref and not at the panel, so the table can be built once and still finds
// whichever panel the ref holds at the time of use.
struct PanelPresets {
    platform::Ref<UIAgileObject>* panel;
    const char* show;
    const char* hide;
};

// The five panels in their fixed order.
const PanelPresets kPanels[] = {{&HudManager::m_left, "HUD_Left_Show", "HUD_Left_Hide"},
                                {&HudManager::m_right, "HUD_Right_Show", "HUD_Right_Hide"},
                                {&HudManager::m_top, "HUD_TopLeft_Show", "HUD_TopLeft_Hide"},
                                {&HudManager::m_mid, "HUD_BottomLeft_Show", "HUD_BottomLeft_Hide"},
                                {&HudManager::m_bottom, "HUD_BottomLeft_Show", "HUD_BottomLeft_Hide"}};

// The collection event's title bar takes part in the panel animations while the event is active
// and the bar is embedded in the main page.
UIAgileObject* TitlePanel() {
    const CollectElementManager* collect = CollectElementManager::instance;
    UICollectElementTitle* title = HudManager::m_UICollectElementTitle;
    // Alive has to pass before the title is dereferenced, as the static pointer can outlast the
    // window.
    if (!collect || !collect->m_isActive || !UICollectElementTitle::Alive(title)) return nullptr;
    return title->transform ? title->transform->gameObject().getComponent<UIAgileObject>() : nullptr;
}

// Skips equal texts, which matters here because Update calls it every frame for the countdowns.
void SetText(platform::RichLabel* label, const std::string& text) {
    if (label && label->text() != text) label->setText(text);
}

void SetShown(platform::SceneObject* obj, bool shown) {
    if (obj && obj->activeSelf() != shown) obj->setActive(shown);
}

template <class C>
void SetShown(const platform::Ref<C>& component, bool shown) {
    if (component) SetShown(&component->gameObject(), shown);
}

bool ButtonShown(const platform::Ref<platform::Button>& button) { return button && button->gameObject().activeSelf(); }

}  // namespace

// Starts an animation and sees to it that onComplete runs even when it cannot play. Show and Hide
// count on that: one missing end would keep the two counts apart and the event lock in place.
void HudManager::PlayPanel(UIAgileObject* panel, std::string_view preset, std::function<void()> onComplete) {
    const AgileDB* db = AgileDB::Instance();
    if (!panel || !db || !db->GetAgile(preset)) {
        GameDebug::LogError(kTag, std::string(preset) + " cannot play: " + (panel ? "no such preset" : "no panel"));
        if (onComplete) onComplete();
        return;
    }
    // A panel still busy with another animation refuses a new one, and its completion would
    // never come.
    if (panel->State == UIAgileObject::AnimState::Playing) {
        GameDebug::LogError(kTag, std::string(preset) + " was refused by " + panel->gameObject().name());
        if (onComplete) onComplete();
        return;
    }
    // Shared between the completion callback and the check after Play, so that onComplete cannot
    // run twice.
    auto done = std::make_shared<bool>(false);
    std::function<void()> once = [done, onComplete = std::move(onComplete)] {
        if (*done) return;
        *done = true;
        if (onComplete) onComplete();
    };
    panel->OnAllComplete(once);
    panel->Play(preset);
    // An animation that ended within Play has already set the flag. If it is neither done nor
    // playing, the panel refused it, and the end is reported here.
    if (!*done && panel->State != UIAgileObject::AnimState::Playing) {
        GameDebug::LogError(kTag, std::string(preset) + " was refused by " + panel->gameObject().name());
        once();
    }
}

// ---- show and hide ----

void HudManager::Show(std::function<void()> callBack) {
    // Panels still growing out would be skipped half-way and then left at no size: the show waits
    // for the hide and grows them in once it has finished.
    if (hudState == HudState::Hide && m_playingAgileCount >= 1 && m_playingAgileCount != m_finishedAgileCount) {
        // The earlier callback runs first because it switches the hud off, and Show then switches
        // it on again. Update has set the counts to 0 by that time, so the second call does not
        // wait once more.
        m_onHideOver = [hidden = std::move(m_onHideOver), callBack = std::move(callBack)]() mutable {
            if (hidden) hidden();
            Show(std::move(callBack));
        };
        return;
    }
    SetActive(true);
    if (!initedPos) {
        // InitPos is put off until the show is over, so it runs with the panels grown in. This is
        // repeated on each show until initedPos is set.
        m_onShowOver = [callBack = std::move(callBack)] {
            if (callBack) callBack();
            InitPos();
        };
    } else {
        m_onShowOver = std::move(callBack);
    }
    if (hudState == HudState::Hide) {
        LockEvent();
        m_playingAgileCount = 0;
        m_finishedAgileCount = 0;
        for (const PanelPresets& entry : kPanels) {
            UIAgileObject* panel = entry.panel->get();
            // Only panels at zero size are grown in; one that is already visible is neither
            // animated nor counted.
            if (!panel || !ScaleIs(*panel, platform::Vector3::zero())) continue;
            // Hide picks out its panels by full size, so the scale has to be back at one for a
            // later hide to find them.
            SetScale(*panel, platform::Vector3::one());
            ++m_playingAgileCount;
            PlayPanel(panel, entry.show, &FinishOneAgile);
        }
        if (UIAgileObject* title = TitlePanel()) {
            ++m_playingAgileCount;
            PlayPanel(title, "HUD_TopLeft_Show", &FinishOneAgile);
        }
        // Update reacts only to a finished count above 0, so with no panel to animate the show has
        // to be completed here.
        if (m_playingAgileCount == 0) {
            UnLockEvent();
            ShowHudPlayingFlow();
            SafeCall::Call(m_onShowOver);
        }
        RefreshData();
        hudState = HudState::Show;
    } else {
        // The hud is already up, so no panel moves; the flow still runs for anything gained in the
        // meantime.
        ShowHudPlayingFlow();
        SafeCall::Call(m_onShowOver);
    }
    RefreshStaticData();
    ResizeSlideBar();
    // The shop, leader board and team pages are filled once, on the first show; later shows only
    // renew the dots through RefreshStaticData.
    if (firstShow) {
        firstShow = false;
        HudShopBoard::Refresh();
        HudLeaderBoard::Refresh(false);
        HudTeamBoard::Refresh();
    }
}

void HudManager::Hide(std::function<void()> callBack) {
    // The hud is switched off only after the caller's callback, so the callback still finds it
    // active.
    m_onHideOver = [callBack = std::move(callBack)] {
        if (callBack) callBack();
        SetActive(false);
    };
    // With the hud not in the shown state there is nothing to animate, and the callback runs
    // immediately.
    if (hudState != HudState::Show) {
        SafeCall::Call(m_onHideOver);
        return;
    }
    LockEvent();
    hudState = HudState::Hide;
    m_playingAgileCount = 0;
    m_finishedAgileCount = 0;
    for (const PanelPresets& entry : kPanels) {
        UIAgileObject* panel = entry.panel->get();
        if (!panel || !ScaleIs(*panel, platform::Vector3::one())) continue;
        ++m_playingAgileCount;
        platform::Ref<UIAgileObject> held = panel;
        PlayPanel(panel, entry.hide, [held] {
            // Set to exactly zero at the end, since Show only grows in panels whose scale is zero.
            if (held) SetScale(*held, platform::Vector3::zero());
            FinishOneAgile();
        });
        // The title bar leaves together with the top panel, and stays if that panel is not being
        // hidden.
        if (entry.panel == &m_top) {
            if (UIAgileObject* title = TitlePanel()) {
                ++m_playingAgileCount;
                PlayPanel(title, "HUD_TopLeft_Hide", &FinishOneAgile);
            }
        }
    }
    if (m_playingAgileCount == 0) {
        UnLockEvent();
        SafeCall::Call(m_onHideOver);
    }
}

void HudManager::SetActive(bool active) {
    if (m_hud && m_hud->activeSelf() != active) m_hud->setActive(active);
}

// Changes only the state and the object's active flag. Panel scales, counts, refreshes and
// callbacks are left alone, so the panels appear at the size they last had.
void HudManager::ShowWithoutAnim() {
    if (hudState != HudState::Hide) return;
    SetActive(true);
    hudState = HudState::Show;
}

void HudManager::HideWithoutAnim() {
    SetActive(false);
    hudState = HudState::Hide;
}

// ---- per frame ----

void HudManager::Update() {
    ++UpdateCount;
    if (!isCreate) return;
    // The finished count has to be above 0, because both counts are 0 when idle and would
    // otherwise match on every frame. With five panels and the title bar, this becomes true at 6
    // of 6.
    const bool finished = m_finishedAgileCount > 0 && m_finishedAgileCount == m_playingAgileCount;
    if (hudState == HudState::Show) {
        if (finished) {
            // Released before the flow starts, since ShowHudPlayingFlow takes the lock again for
            // itself.
            UnLockEvent();
            ShowHudPlayingFlow();
            RefreshTeamHeartDot();
            SafeCall::Call(m_onShowOver);
            m_playingAgileCount = 0;
            m_finishedAgileCount = 0;
        }
        // The room follows the scrolled content on every frame, so it moves along with the pages.
        if (m_content && m_roomTrans) m_roomTrans->setLocalPosition(m_content->localPosition());
        // The countdowns are renewed only for buttons that are visible, which spares the others
        // the formatting.
        if (ButtonShown(buttonBattlePass) && BattlePassManager::instance)
            SetText(textBattlePassTime.get(), BattlePassManager::instance->GetDeltaTime(true));
        if (ButtonShown(buttonEndlessRewards) && EndlessRewardsManager::Instance)
            SetText(textEndlessRewards.get(), EndlessRewardsManager::Instance->GetCdStr());
        if (ButtonShown(buttonBeginnerMoneyGift) && BeginnerMoneyGiftManager::Instance)
            SetText(textBeginnerMoneyGift.get(), BeginnerMoneyGiftManager::Instance->GetCdStr());
        const int page = pageView ? pageView->curIndex : kMainPage;
        // The team chat's own per-frame work arrives with its page.
        if (page == 0) HudShopBoard::OnUpdate();
        if (page == kMainPage) {
            RefreshHeartTime();
            RefreshDoubleItem();
        }
        if (slideBar && slideBar->size() != kSlideBarSize) slideBar->setSize(kSlideBarSize);
    } else if (hudState == HudState::Hide && finished) {
        UnLockEvent();
        // Counted out first: what the callback shows or hides next counts its own panels.
        m_playingAgileCount = 0;
        m_finishedAgileCount = 0;
        SafeCall::Call(m_onHideOver);
    }
}

// ---- refresh groups ----

void HudManager::RefreshData() {
    RefreshSubscription();
    RefreshBattlePass();
    RefreshPiggyBank();
    RefreshCollectElement();
    RefreshSevenDayReward();
    RefreshBeginnerAdsGiftBtn();
    RefreshChampionLeague();
    RefreshEndlessButton();
    RefreshBeginnerMoneyGiftButton();
    SetShown(buttonMasterPoint, AchievementPointManager::instance && AchievementPointManager::instance->isActive);
}

// Runs on every Show, even with the hud already up, whereas Show calls RefreshData only when
// coming from hidden.
void HudManager::RefreshStaticData() {
    HudShopBoard::RefreshDot();
    HudTeamBoard::RefreshDot();
    RefreshBuildBtn();
    RefreshTeamHeartDot();
    if (m_pageSelector) m_pageSelector->StartMove();
}

void HudManager::RefreshHeartTime() {
    // Infinite hearts come before everything else: the remaining time takes the place of the
    // count, and the full mark is hidden.
    if (InfiniteItemManager::HasInfiniteItem(GameItem::Item_InfiniteHeart)) {
        SetText(m_heartTimeText.get(), InfiniteItemManager::GetInfiniteItemTimeString(GameItem::Item_InfiniteHeart));
        SetShown(m_heartInfiniteTag.get(), true);
        SetShown(m_heartCountText, false);
        SetShown(m_heartTimeText, true);
        SetShown(m_heartAddTag.get(), false);
        SetShown(m_heartMax.get(), false);
        return;
    }
    SetShown(m_heartInfiniteTag.get(), false);
    SetShown(m_heartCountText, true);
    // Full hearts show the maximum mark and no timer; otherwise the timer to the next heart is
    // shown in its place.
    if (HeartManager::IsFullHeart()) {
        SetShown(m_heartMax.get(), true);
        SetShown(m_heartTimeText, false);
    } else {
        SetText(m_heartTimeText.get(), HeartManager::GetHeartTimeStr());
        SetShown(m_heartTimeText, true);
        SetShown(m_heartMax.get(), false);
    }
}

void HudManager::RefreshDoubleItem() {
    // m_needShowDoubleDelay keeps the flag hidden even though the item is already running.
    const bool shown = InfiniteItemManager::HasInfiniteItem(GameItem::Item_CollectDouble) && !m_needShowDoubleDelay;
    SetShown(doubleFlag.get(), shown);
    SetShown(doubleMask.get(), shown);
    if (shown) SetText(textDoubleTimeLimit.get(), InfiniteItemManager::GetInfiniteItemTimeString(GameItem::Item_CollectDouble));
}

void HudManager::RefreshTeamHeartDot() {
    const TeamManager* teams = TeamManager::Instance;
    // A missing or inactive team manager counts as no gifts, which hides the dot.
    const int gifts = teams && teams->isActive ? static_cast<int>(teams->receiveLivesMessages.size()) : 0;
    SetShown(m_teamHeartDot.get(), gifts > 0);
    if (gifts > 0) SetText(m_teamHeartCount.get(), std::to_string(gifts));
}

}  // namespace tovanest
