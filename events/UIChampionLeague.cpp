/*
 * Runs the champion league window: the round's progress bar, the reward boxes and the panel that
 * lists a box's rewards. The league's state stays in ChampionLeagueManager, and RefreshView copies
 * it to the widgets on opening and after a claim. OnPreShow decides whether earned rewards are to
 * be played, and OnShowOver plays them once the window is open. The panel is governed by
 * m_isRewardInfoActive and m_panelTween together, so a running tween is killed before a new one
 * starts and when the window hides.
 */
#include "events/UIChampionLeague.h"

#include <string>

#include "board/hits/GameUitil.h"
#include "events/UIChampionHelp.h"
#include "framework/app/AppExtensions.h"
#include "framework/data/LocalizationManager.h"
#include "framework/services/GameDebug.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/text/Format.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "play/UIStage.h"
#include "player/LocalUser.h"
#include "ui/animation/PresetPlayer.h"
#include "ui/windows/UIWindowManager.h"

namespace tovanest {
namespace {

// Both overloads accept null, so a widget the scene lacks is skipped without a check at the call.
void SetShown(platform::Component* part, bool shown) {
    if (part != nullptr) part->gameObject().setActive(shown);
}

void SetShown(platform::Transform* node, bool shown) {
    if (node != nullptr) node->gameObject().setActive(shown);
}

// Node names count from 1 while the arrays count from 0: Slot("RewardItem", 2) gives
// "RewardItem2", which is kept at index 1.
std::string Slot(const char* name, int n) { return name + std::to_string(n); }

}  // namespace

void UIChampionLeague::OnCreate() {
    slider = GetChildComponent<platform::Slider>("Slider");
    textStage = GetChildComponent<platform::Text>("TextStage");
    textRound = GetChildComponent<platform::Text>("TextRound");
    panelRewardInfo = Find("PanelRewardInfo", transform.get());
    closeTipBtn = GetChildComponent<platform::Button>("CloseTipBtn");
    for (int n = 1; n <= kTiers; ++n) {
        const auto k = static_cast<size_t>(n - 1);
        m_rewardBars[k] = GetChildComponent<platform::UiImage>(Slot("ImageRewardBox", n));
        m_rewardItems[k] = GetChildComponent<platform::UiImage>(Slot("RewardItem", n));
        m_itemAdd[k] = GetChildComponent<platform::UiImage>(Slot("ImageAdd", n));
        m_itemCountTexts[k] = GetChildComponent<platform::Text>(Slot("TextItemCount", n));
        AddClickEvent(GetChildComponent<platform::Button>(Slot("ImageRewardBox", n)), [this, n] { AddRewardBoxClick(n - 1); });
    }
    AddClickEvent("ButtonClose", [this] { OnBackKey(); });
    AddClickEvent("ButtonPlay", [this] { OnClickPlay(); });
    AddClickEvent("ButtonHelp", [] {
        if (UIWindowManager* windows = UIWindowManager::Instance) windows->PopSub<UIChampionHelp>();
    });
    AddClickEvent(closeTipBtn.get(), [this] { HideRewardInfo(); });
}

void UIChampionLeague::OnPreShow() {
    RefreshView();
    m_panelTween.kill();
    SetRewardInfoActive(false);
    ChampionLeagueManager* league = ChampionLeagueManager::instance;
    if (league == nullptr) return;
    league->SetPopDay();
    if (league->NeedSendPersonalRewards(rewardIndexs)) showRewardAnimation = true;
}

void UIChampionLeague::OnShowOver() {
    if (!showRewardAnimation) return;
    showRewardAnimation = false;
    PlayRewardAgile();
}

// Hides the panel at once instead of waiting for a running shrink, so the flag and the node agree
// when the window goes.
void UIChampionLeague::OnPreHide() {
    m_panelTween.kill();
    SetRewardInfoActive(false);
}

void UIChampionLeague::OnBackKey() {
    if (UIWindowManager* windows = UIWindowManager::Instance) windows->ClosePop();
}

void UIChampionLeague::RefreshView() {
    SetShown(closeTipBtn.get(), false);
    const ChampionLeagueManager* league = ChampionLeagueManager::instance;
    if (league == nullptr) return;
    if (platform::Text* text = textStage.get()) {
        text->setText(platform::format(LocalizationManager::GetLocalizationStr("UI_Champion_playbutton"), league->CurrentStage()));
    }
    const int last = ChampionLeagueManager::RoundLength();
    // Both sides are cast to float, since an integer division would leave the bar at 0 until the
    // round was complete.
    if (platform::Slider* bar = slider.get()) bar->setValueWithoutNotify(static_cast<float>(league->PersonalRoundStage()) / static_cast<float>(last));
    if (platform::Text* text = textRound.get()) {
        // Stages count from 1, so 1 is taken off before dividing: with a round length of 10, stage
        // 10 gives 9 / 10 + 1 = 1 and stage 11 gives 10 / 10 + 1 = 2.
        text->setText(LocalizationManager::GetLocalizationStr("UI_Round") + std::to_string((league->CurrentStage() - 1) / last + 1));
    }
    // A taken tier's box is dimmed; an earned one stands out.
    for (int k = 0; k < kTiers; ++k) {
        platform::UiImage* box = m_rewardBars[static_cast<size_t>(k)].get();
        if (box == nullptr) continue;
        // 0 is a tier not yet earned, 1 one earned and waiting to be claimed, 2 one already taken.
        const int state = league->HadPersonalRewards()[static_cast<size_t>(k)];
        box->setColor(state == 2 ? platform::Color{0.55f, 0.55f, 0.6f, 1.0f} : platform::Color{1.0f, 1.0f, 1.0f, 1.0f});
        SetShown(Find("ImageEarned", &box->gameObject().transform()), state == 1);
        // The wins that earn the tier, beside its box.
        if (auto* wins = GetChildComponent<platform::Text>("TextPass", &box->gameObject().transform())) {
            const ChampionLeagueConfig::PersonalReward* tier = ChampionLeagueManager::Tier(k);
            wins->setText(tier != nullptr ? std::to_string(tier->passLevel) : std::string());
        }
    }
}

// Starts the opening animation for each tier in state 1 without waiting for the one before. Each
// run takes one event lock and its callback gives one back, so the two calls must stay paired.
void UIChampionLeague::PlayRewardAgile() {
    const ChampionLeagueManager* league = ChampionLeagueManager::instance;
    if (league == nullptr) return;
    for (int k = 0; k < kTiers; ++k) {
        if (league->HadPersonalRewards()[static_cast<size_t>(k)] != 1) continue;
        LockEvent();
        platform::UiImage* box = m_rewardBars[static_cast<size_t>(k)].get();
        PresetPlayer::Play("OpenPersonalBox", box != nullptr ? &box->gameObject() : nullptr, [this, k] {
            UnLockEvent();
            // The callback runs after the animation, so the manager is fetched again rather than
            // kept from the start.
            ChampionLeagueManager* now = ChampionLeagueManager::instance;
            if (now == nullptr) return;
            if (k == kTiers - 1) now->GetPersonalRewards(kTiers - 1, false);
            // A player whose campaign grew again takes every earned tier, and the league is reset.
            if (!LocalUser::Current().FinishAllStage) now->GetPersonalRewards(-1, true);
            RefreshView();
        });
    }
}

// What a tap does depends on the tier's state and on the panel. With the panel closed, an earned
// tier (1) is claimed at once and any other shows its rewards. With it open, a tap on an unearned
// tier (0) moves the panel to that box, while taps on earned or taken tiers do nothing.
void UIChampionLeague::AddRewardBoxClick(int index) {
    const ChampionLeagueManager* league = ChampionLeagueManager::instance;
    if (league == nullptr || index < 0 || index >= kTiers) return;
    const int state = league->HadPersonalRewards()[static_cast<size_t>(index)];
    if (!m_isRewardInfoActive) {
        if (state == 1) {
            ChampionLeagueManager::instance->GetPersonalRewards(index, false);
            RefreshView();
        } else {
            ShowRewardInfo(index);
        }
    } else if (state == 0) {
        ShowRewardInfo(index);
    }
}

// Money has a fixed picture; every other type is looked up by its gameItem.
std::string UIChampionLeague::GetSprite(const CommonReward& reward) {
    return reward.type == ResType::Money ? std::string("c_item_gems") : GameUitil::GetPurchasedItemImg(reward.gameItem);
}

void UIChampionLeague::ShowRewardInfo(int index) {
    platform::Transform* panel = panelRewardInfo.get();
    if (panel == nullptr) return;
    m_rewardIndex = index;
    SetRewardInfoActive(true);
    panel->setLocalPosition(m_rewardInfoPanelPos1[static_cast<size_t>(index)]);
    // Starting from zero scale makes the panel pop in again when it moves from one box to another.
    panel->setLocalScale({0.0f, 0.0f, 1.0f});
    m_panelTween.kill();
    m_panelTween = platform::Tweens::scale(*panel, {1.0f, 1.0f, 1.0f}, 0.2f).setEase(platform::Ease::OutBack);
    SetShown(closeTipBtn.get(), true);
    // Nothing stands before the first slot, so its plus sign stays hidden and the loop skips it.
    SetShown(m_itemAdd[0].get(), false);
    const ChampionLeagueConfig::PersonalReward* tier = ChampionLeagueManager::Tier(index);
    int freeSlot = -1;
    for (int j = 0; j < kTiers; ++j) {
        const auto slot = static_cast<size_t>(j);
        // A missing tier or a short list yields null, which hides the slot's icon and count and,
        // after the first slot, its plus sign. The first such slot is remembered for the points
        // below.
        const CommonReward* reward = tier != nullptr && slot < tier->Rewards.size() ? &tier->Rewards[slot] : nullptr;
        SetShown(m_rewardItems[slot].get(), reward != nullptr);
        SetShown(m_itemCountTexts[slot].get(), reward != nullptr);
        if (j > 0) SetShown(m_itemAdd[slot].get(), reward != nullptr);
        if (reward == nullptr) {
            if (freeSlot < 0) freeSlot = j;
            continue;
        }
        if (platform::UiImage* icon = m_rewardItems[slot].get()) AppExtensions::SetSprite(icon, GetSprite(*reward));
        if (platform::Text* count = m_itemCountTexts[slot].get()) count->setText("x" + std::to_string(reward->count));
    }
    // The tier's achievement points take the first free slot; with three rewards there is none.
    if (tier != nullptr && tier->MasterPoint > 0 && freeSlot >= 0) {
        // With two rewards, slots 0 and 1 are taken and freeSlot is 2, so the points come third
        // with a plus sign; with no rewards they take slot 0 without one.
        const auto slot = static_cast<size_t>(freeSlot);
        SetShown(m_rewardItems[slot].get(), true);
        SetShown(m_itemCountTexts[slot].get(), true);
        if (freeSlot > 0) SetShown(m_itemAdd[slot].get(), true);
        if (platform::UiImage* icon = m_rewardItems[slot].get()) AppExtensions::SetSprite(icon, "points");
        if (platform::Text* count = m_itemCountTexts[slot].get()) count->setText("x" + std::to_string(tier->MasterPoint));
    }
}

// The button that closes the panel goes at once, but m_isRewardInfoActive stays true until the
// shrink ends, so for those 0.2 s AddRewardBoxClick still treats the panel as open. Without a
// panel node there is no tween to wait for, and the flag is cleared directly.
void UIChampionLeague::HideRewardInfo() {
    platform::Transform* panel = panelRewardInfo.get();
    SetShown(closeTipBtn.get(), false);
    if (panel == nullptr) {
        m_isRewardInfoActive = false;
        return;
    }
    m_panelTween.kill();
    m_panelTween = platform::Tweens::scale(*panel, {0.0f, 0.0f, 1.0f}, 0.2f).setEase(platform::Ease::InBack).onComplete([this] {
        SetRewardInfoActive(false);
    });
}

void UIChampionLeague::SetRewardInfoActive(bool bo) {
    SetShown(panelRewardInfo.get(), bo);
    // The hint beside the boxes gives way to the panel.
    SetShown(Find("TextHint", transform.get()), !bo);
    m_isRewardInfoActive = bo;
}

// ResetStage has to succeed before the stage window opens, so it is called as part of the check.
void UIChampionLeague::OnClickPlay() {
    ChampionLeagueManager* league = ChampionLeagueManager::instance;
    if (league == nullptr || !league->ResetStage()) {
        // No level to play: the league has closed; the window goes and the home shows the campaign.
        GameDebug::LogError("UIChampionLeague", "no league level to start");
        OnBackKey();
        return;
    }
    UIStage::PopStageInfo(false);
}

}  // namespace tovanest
