/*
 * Shows the first six steps of the endless reward chain, of which only the front one can be
 * claimed. RefreshView copies the manager's steps into the rows, and OnUpdate keeps the chain's
 * countdown and the ad rows current. A click passes the checks in OnClickClaim, then the manager's
 * claim, then OnClaimComplete, which runs the reveal and the clips that bring in the next step.
 * That sequence is a chain of callbacks, most of them wrapped by Guard so that they do nothing
 * once the window is gone.
 */
#include "shop/UIEndlessRewards.h"

#include <memory>
#include <utility>

#include "ads_analytics/AdsAdapter.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "framework/app/AppExtensions.h"
#include "framework/data/LocalizationManager.h"
#include "framework/util/Timer.h"
#include "platform/anim/Animation.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "player/GameRewardManager.h"
#include "player/LocalUser.h"
#include "shop/PurchaseManager.h"
#include "ui/windows/UIGameTips.h"
#include "ui/windows/UIWindowManager.h"

namespace tovanest {

namespace {

using ClaimType = EndlessRewardsManager::ClaimType;

// Played on the claimed row first, before the rewards are revealed.
constexpr const char* kClickClip = "Endless_Button_click";
// Follows the reveal; the rows are refreshed with the next steps when its length has passed.
constexpr const char* kClaimClip = "Endless_ClaimRewards";
// Runs after that refresh, and its end releases the lock taken by LockEvent.
constexpr const char* kAddNewClip = "Endless_AddNew";
// Resting clip, started once the whole claim sequence is over.
constexpr const char* kIdleClip = "UIEndlessRewards_Idle";

// Works for any part type that has a gameObject, and skips an empty reference, so a template may
// leave parts out.
template <class T>
void SetShown(const platform::Ref<T>& part, bool shown) {
    if (T* target = part.get()) target->gameObject().setActive(shown);
}

// Writes only a changed value, which matters because ApplyAdsState comes through here on every
// update during a cooldown.
void SetText(const platform::Ref<platform::Text>& text, const std::string& value) {
    if (platform::Text* label = text.get(); label != nullptr && label->text() != value) label->setText(value);
}

void Tip(const char* key) {
    UIWindowManager* windows = UIWindowManager::Instance;
    if (UIGameTips* tips = windows ? windows->Get<UIGameTips>() : nullptr) tips->ShowLocalizationTips(key, 2.0f);
}

// The track flag asks the adapter to report the offer as shown, so repeated polling passes false.
// No adapter counts as not ready.
bool AdReady(const std::string& point, bool track) {
    const QLPlugin::AdsAdapter* ads = QuilloraPlugin::Ads();
    return ads != nullptr && ads->IsActive(point, track);
}

// An empty string means that no cooldown is running, and callers test for just that. A missing
// manager gives the same answer.
std::string AdsCountDown() {
    const EndlessRewardsManager* chain = EndlessRewardsManager::Instance;
    return chain ? chain->GetAdsCountDown() : std::string();
}

}  // namespace

void UIEndlessRewards::OnCreate() {
    m_buttonMask = GetChildComponent<platform::Button>("ButtonMask");
    m_buttonClose = GetChildComponent<platform::Button>("ButtonClose");
    m_textCd = GetChildComponent<platform::Text>("TextCd");
    if (platform::Text* title = GetChildComponent<platform::Text>("Title")) title->setText(LocalizationManager::GetLocalizationStr("UIEndlessRewards_Title"));
    m_animation = transform ? transform->gameObject().getComponent<platform::Animation>() : nullptr;
    AddClickEvent(m_buttonMask.get(), [this] { Close(); });
    AddClickEvent(m_buttonClose.get(), [this] { Close(); });
    platform::Transform* panel = Find("PanelItem", transform.get());
    for (int i = 0; i < 6; ++i) {
        UIItem& item = m_items[static_cast<size_t>(i)];
        platform::Transform* row = Find("Item" + std::to_string(i + 1), panel);
        item.m_index = i;
        item.m_transform = row;
        // A row missing from the template keeps its references empty; the helpers then skip it
        // during refreshes.
        if (row == nullptr) continue;
        item.m_imageBg = GetChildComponent<platform::UiImage>("ImageBg", row);
        item.m_imgCheck = GetChildComponent<platform::UiImage>("Image_Check", row);
        for (int k = 0; k < 3; ++k) {
            UIReward& slot = item.m_rewards[static_cast<size_t>(k)];
            platform::Transform* reward = Find("Reward" + std::to_string(k + 1), row);
            slot.m_transform = reward;
            if (reward == nullptr) continue;
            slot.m_imageIcon = GetChildComponent<platform::UiImage>("ImageIcon", reward);
            slot.m_textCount = GetChildComponent<platform::Text>("TextCount", reward);
            slot.m_imageInfinite = GetChildComponent<platform::UiImage>("ImageInfinite", reward);
        }
        item.m_buttonClaim = GetChildComponent<platform::Button>("ButtonClaim", row);
        item.m_textPrice = GetChildComponent<platform::Text>("TextPrice", row);
        item.m_imageLocked = GetChildComponent<platform::UiImage>("ImageLocked", row);
        item.m_imageAds = GetChildComponent<platform::UiImage>("ImageAds", row);
        item.m_layoutGroup = GetChildComponent<platform::HorizontalLayoutGroup>("Layout", row);
        item.m_buttonCountDown = GetChildComponent<platform::Button>("ButtonCountDown", row);
        item.m_textCountDown = GetChildComponent<platform::Text>("TextCountDown", row);
        item.m_textAdsDisable = GetChildComponent<platform::Text>("TextAdsDisable", row);
        item.m_lockEffect = GetChildComponent<platform::ParticleSystem>("UIEffect_Endless_Unlock", row);
        // Stopped here so that the burst waits for OnClaimComplete to play it on an unlock.
        if (platform::ParticleSystem* effect = item.m_lockEffect.get()) effect->stop();
        AddClickEvent(item.m_buttonClaim.get(), [this, i] { OnClickClaim(i); });
        // The count-down button leads to the same handler, so a click during a cooldown gets the
        // tip that explains the wait.
        AddClickEvent(item.m_buttonCountDown.get(), [this, i] { OnClickClaim(i); });
    }
}

void UIEndlessRewards::OnPreShow() { RefreshView(true); }

void UIEndlessRewards::OnBackKey() {
    if (UIWindowManager* windows = UIWindowManager::Instance) windows->ClosePop();
}

void UIEndlessRewards::Close() {
    // Forgetting the tracked ad points lets the next refresh report each of them again.
    m_adsTracks.clear();
    OnBackKey();
}

// Maps step i of the chain to row i and hides rows past its end. The flag says whether the lock
// pictures are set too; after a claim it is false, because the unlock sequence handles the first
// row's lock itself.
void UIEndlessRewards::RefreshView(bool refreshLockState) {
    const EndlessRewardsManager* chain = EndlessRewardsManager::Instance;
    if (chain == nullptr) return;
    const std::vector<RewardItem>& steps = chain->GetRewardItems();
    for (int i = 0; i < 6; ++i) {
        UIItem& item = m_items[static_cast<size_t>(i)];
        if (i >= static_cast<int>(steps.size())) {
            SetShown(item.m_transform, false);
            continue;
        }
        SetShown(item.m_transform, true);
        const RewardItem& step = steps[static_cast<size_t>(i)];
        bool track = false;
        // An ad point is reported once until the set is cleared: if two rows share a point, only
        // the first of them is tracked, and later refreshes track neither.
        if (step.type == ClaimType::Ads && !m_adsTracks.contains(step.adsPoint)) {
            m_adsTracks.insert(step.adsPoint);
            track = true;
        }
        RefreshItem(item, step, i, refreshLockState, track);
    }
}

// Redraws a whole row from its step and stores the step in the row, where OnUpdate, ApplyAdsState
// and OnClaimComplete read it later.
void UIEndlessRewards::RefreshItem(UIItem& item, const RewardItem& step, int index, bool lockState, bool track) {
    item.m_refreshedAds = false;
    item.m_index = index;
    item.m_rewardItem = step;
    if (platform::UiImage* bg = item.m_imageBg.get()) AppExtensions::SetSprite(bg, index == 0 ? "endlessgift_bg1_bg" : "endlessgift_bg1_bg2");
    SetShown(item.m_imgCheck, false);
    // Three or more rewards are packed closer than one or two.
    if (platform::HorizontalLayoutGroup* layout = item.m_layoutGroup.get()) layout->setSpacing(step.rewards.size() < 3 ? -10.0f : -20.0f);
    for (size_t k = 0; k < item.m_rewards.size(); ++k) {
        UIReward& slot = item.m_rewards[k];
        // Rewards beyond the row's slots are not drawn, and slots beyond the rewards are hidden.
        const bool shown = k < step.rewards.size();
        SetShown(slot.m_transform, shown);
        if (!shown) continue;
        const CommonReward& reward = step.rewards[k];
        const std::string icon = reward.GetIconStr(false);
        if (platform::UiImage* image = slot.m_imageIcon.get()) {
            AppExtensions::SetSprite(image, icon);
            const float scale = GetIconScale(icon);
            image->gameObject().transform().setLocalScale({scale, scale, 1.0f});
        }
        SetText(slot.m_textCount, reward.GetCountStr());
        // A reward with a time limit carries the infinity mark.
        SetShown(slot.m_imageInfinite, reward.timeLimit > 0);
    }
    // Purchase and free steps share one layout and differ only in the text: the store price or the
    // word for free. Ad steps depend on the cooldown and are left to ApplyAdsState.
    switch (step.type) {
        case ClaimType::Purchase:
        case ClaimType::Free:
            SetShown(item.m_buttonCountDown, false);
            SetShown(item.m_buttonClaim, true);
            SetShown(item.m_imageAds, false);
            SetShown(item.m_textPrice, true);
            SetText(item.m_textPrice, step.type == ClaimType::Free ? LocalizationManager::GetLocalizationStr("UI_Free")
                                                                    : PurchaseManager::GetStorePurchaseString(step.purchaseCode));
            break;
        case ClaimType::Ads: ApplyAdsState(item, track); break;
    }
    if (index == 0 && m_animation) m_animation->rewind(kClickClip);
    // Only the first row goes without a lock, matching OnClickClaim, which refuses the others.
    if (lockState) SetShown(item.m_imageLocked, index != 0);
}

// The ad row's buttons: the claim button with the ad icon while an ad can show, else the
// count-down button with the cooldown or "out of ads" text.
void UIEndlessRewards::ApplyAdsState(UIItem& item, bool track) {
    const std::string cooldown = AdsCountDown();
    const bool needAds = LocalUser::Current().IsNeedWatchAds();
    if (cooldown.empty()) {
        // AdReady stands first on purpose of order: the tracking call is made even when needAds is
        // false, which a swapped condition would skip.
        const bool ready = AdReady(item.m_rewardItem.adsPoint, track) && needAds;
        SetShown(item.m_buttonClaim, ready);
        SetShown(item.m_imageAds, ready);
        SetShown(item.m_textPrice, false);
        SetShown(item.m_buttonCountDown, !ready);
        if (!ready) {
            SetShown(item.m_textCountDown, false);
            SetShown(item.m_textAdsDisable, true);
            SetText(item.m_textAdsDisable, LocalizationManager::GetLocalizationStr("Endless_Button_Outof"));
        }
        // Marks the row as settled, so OnUpdate leaves it alone until a cooldown runs or
        // RefreshItem clears the flag.
        item.m_refreshedAds = true;
        return;
    }
    SetShown(item.m_buttonClaim, false);
    SetShown(item.m_buttonCountDown, true);
    // During a cooldown the button shows the remaining time, or the "out of" text for a player for
    // whom IsNeedWatchAds is false; one label replaces the other.
    SetShown(item.m_textCountDown, needAds);
    SetShown(item.m_textAdsDisable, !needAds);
    if (needAds) SetText(item.m_textCountDown, cooldown);
    else SetText(item.m_textAdsDisable, LocalizationManager::GetLocalizationStr("Endless_Button_Outof"));
}

void UIEndlessRewards::OnUpdate() {
    const EndlessRewardsManager* chain = EndlessRewardsManager::Instance;
    if (chain == nullptr) return;
    if (platform::Text* cd = m_textCd.get()) {
        const std::string left = chain->GetCdStr();
        if (cd->text() != left) cd->setText(left);
    }
    for (UIItem& item : m_items) {
        if (item.m_rewardItem.type != ClaimType::Ads) continue;
        // While a cooldown runs, ad rows are rewritten on each update and their flag is cleared,
        // so the first update after it ends applies the ready state once and then stops. Tracking
        // stays off here, or every update would report an offer.
        if (AdsCountDown().empty()) {
            if (!item.m_refreshedAds) ApplyAdsState(item, false);
        } else {
            ApplyAdsState(item, false);
            item.m_refreshedAds = false;
        }
    }
}

void UIEndlessRewards::OnClickClaim(int row) {
    EndlessRewardsManager* chain = EndlessRewardsManager::Instance;
    // The row is checked against the chain's present length, not the six rows, as the chain may be
    // shorter.
    if (chain == nullptr || row < 0 || row >= static_cast<int>(chain->GetRewardItems().size())) return;
    if (row != 0) {
        Tip("UI_EndlessRewards_CantClaim");
        return;
    }
    const RewardItem& step = chain->GetRewardItems().front();
    // The checks run from cooldown to daily need to ad readiness, and the first that fails picks
    // the tip. Purchase and free steps go straight to the claim.
    if (step.type == ClaimType::Ads) {
        if (!AdsCountDown().empty()) return Tip("UI_WatchVideo_CD_2");
        if (!LocalUser::Current().IsNeedWatchAds()) return Tip("UI_WatchVideo_Outof");
        if (!AdReady(step.adsPoint, false)) return Tip("UI_WatchVideo_Disable");
    }
    chain->ClaimRewards(0, [this](PurchaseOrder::OrderState state) { OnClaimComplete(state); });
}

void UIEndlessRewards::OnClaimComplete(PurchaseOrder::OrderState state) {
    if (state != PurchaseOrder::OrderState::Complete) return;
    // Paired with the UnLockEvent after the add-new clip. AfterClip carries on at once when a clip
    // is missing, so an incomplete template still reaches the release.
    LockEvent();
    GameRewardManager* rewards = GameRewardManager::Instance;
    UIItem& first = m_items[0];
    auto afterReveal = [this] {
        AfterClip(kClaimClip, [this] {
            // The first row now shows the next step. Its lock is put on by hand just below, so
            // that it can be seen coming off half a second later together with the unlock effect.
            RefreshView(false);
            UIItem& top = m_items[0];
            SetShown(top.m_imageLocked, true);
            Timer::AddDelayFunc(0.5f, Guard([this] {
                UIItem& row = m_items[0];
                SetShown(row.m_imageLocked, false);
                if (platform::ParticleSystem* effect = row.m_lockEffect.get()) effect->play();
            }));
            if (m_animation) m_animation->rewind(kClaimClip);
            AfterClip(kAddNewClip, [this] {
                UnLockEvent();
                PlayClip(kIdleClip);
            });
        });
    };
    PlayClip(kClickClip);
    // Without a reward manager there is no reveal to wait for, and the sequence moves straight to
    // the claim clip.
    if (rewards == nullptr) {
        afterReveal();
        return;
    }
    // A reveal that ends while its slots are still being handed over (nothing to play) moves on
    // only once they are all hidden, so the refresh that follows shows the new first step whole.
    auto handingOver = std::make_shared<bool>(true);
    // Two flags cover both orders of events. If the reveal ends inside the loop, the callback only
    // sets endedEarly and the last line continues; if it ends later, handingOver is already false
    // and the callback continues itself. They are shared because the callback can outlive this
    // call.
    auto endedEarly = std::make_shared<bool>(false);
    rewards->OnAllComplete(Guard([handingOver, endedEarly, afterReveal] {
        if (*handingOver) *endedEarly = true;
        else afterReveal();
    }));
    // Reads the step stored in the row: the refresh has not run yet, so it still describes the
    // rewards on screen. Both limits are needed, as a step may have more rewards than slots or
    // fewer.
    for (size_t k = 0; k < first.m_rewardItem.rewards.size() && k < first.m_rewards.size(); ++k) {
        UIReward& slot = first.m_rewards[k];
        if (platform::Transform* reward = slot.m_transform.get()) {
            // The slot's object is handed to the reveal first and hidden in the row afterwards.
            rewards->ShowByIdleAnim(reward->gameObject(), true);
            reward->gameObject().setActive(false);
        }
    }
    *handingOver = false;
    if (*endedEarly) afterReveal();
}

// Wraps an action so that it is dropped once the window has been destroyed. It holds a weak
// reference, so a pending timer does not keep the window alive.
std::function<void()> UIEndlessRewards::Guard(std::function<void()> action) {
    return [window = weak_from_this(), action = std::move(action)] {
        if (!window.expired()) action();
    };
}

// A missing animation or clip is passed over silently.
void UIEndlessRewards::PlayClip(std::string_view clip) {
    if (platform::Animation* animation = m_animation.get(); animation && animation->getClip(clip)) animation->play(clip);
}

// Plays a clip and runs the next step after the clip's length, measured by a timer and not by an
// event from the animation. When the animation or clip is missing, the step runs immediately,
// inside this call.
void UIEndlessRewards::AfterClip(std::string_view clip, std::function<void()> then) {
    platform::Animation* animation = m_animation.get();
    platform::Ref<platform::AnimationClip> held = animation ? animation->getClip(clip) : nullptr;
    if (!held) {
        then();
        return;
    }
    animation->play(clip);
    Timer::AddDelayFunc(held->length(), Guard(std::move(then)));
}

}  // namespace tovanest
