#pragma once

#include <array>

#include "events/ChampionLeagueManager.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Vector3.h"
#include "platform/tween/Tween.h"
#include "ui/windows/UIWindow.h"

namespace platform {
class Button;
class Slider;
class Text;
class Transform;
class UiImage;
}  // namespace platform

namespace tovanest {

// The champion league's window: the league stage on the play button, the round and its progress
// toward the three personal tiers, the tier boxes, and a reward panel beside a tapped box. A box
// whose tier is earned claims it when tapped (the reveal opens over the window); any other shows
// what the tier pays. Opening the window marks the day's tips as seen; a tier earned since the
// last opening plays its box's opening, and the last tier's opening pays every earned tier and
// starts a new round. Opened by the home screen's league button, the tips' play button and the
// home pop-up "PopChampionLeague".
class UIChampionLeague : public UIWindow {
public:
    static constexpr int kTiers = ChampionLeagueManager::kTiers;
    // Where the reward panel stands beside tier k's box (the boxes' holder's local units).
    static inline const std::array<platform::Vector3, kTiers> m_rewardInfoPanelPos1{
        platform::Vector3{230.0f, 104.0f, 0.0f}, platform::Vector3{230.0f, 238.0f, 0.0f}, platform::Vector3{230.0f, 382.0f, 0.0f}};

    std::array<platform::Ref<platform::UiImage>, kTiers> m_rewardBars;
    std::array<platform::Ref<platform::UiImage>, kTiers> m_rewardItems;
    std::array<platform::Ref<platform::UiImage>, kTiers> m_itemAdd;
    std::array<platform::Ref<platform::Text>, kTiers> m_itemCountTexts;
    platform::Ref<platform::Slider> slider;
    platform::Ref<platform::Text> textStage;
    platform::Ref<platform::Text> textRound;
    platform::Ref<platform::Transform> panelRewardInfo;
    platform::Ref<platform::Button> closeTipBtn;
    bool m_isRewardInfoActive = false;
    int m_rewardIndex = -1;
    std::array<int, kTiers> rewardIndexs{};
    bool showRewardAnimation = false;

    void RefreshView();
    // The boxes of earned tiers open; the last tier's opening claims every earned tier.
    void PlayRewardAgile();
    // Tier `index`'s box was tapped.
    void AddRewardBoxClick(int index);
    void ShowRewardInfo(int index);
    void HideRewardInfo();
    void SetRewardInfoActive(bool bo);
    // "c_item_gems" for diamonds, else the item's icon.
    static std::string GetSprite(const CommonReward& reward);
    void ShowCompetitionBoard() {}
    void ShowPersonalBoard() {}

protected:
    void OnCreate() override;
    void OnPreShow() override;
    void OnShowOver() override;
    void OnPreHide() override;
    void OnBackKey() override;

private:
    void OnClickPlay();
    platform::Tween m_panelTween;
};

}  // namespace tovanest
