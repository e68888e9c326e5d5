#pragma once

#include <array>
#include <string>

#include "board/MatchConfig.h"
#include "platform/scene/Vector3.h"
#include "platform/scene/Ref.h"
#include "ui/windows/UIWindow.h"

namespace platform {
class Button;
class CanvasGroup;
class RichLabel;
class SceneObject;
class UiImage;
}  // namespace platform

namespace tovanest {

// The out-of-moves offer: continue the same level with the tier of extra moves its diamond
// purchases so far have reached (capped at the last tier of the match settings' `addStepConfig`),
// with one move for a rewarded ad (from level 81, twice a level, never for a player who paid
// early), or through the add-step wheel; closing it loses the level.
//
// Paid moves are granted in the same step as the diamonds are taken, so a hide that never ends
// cannot take the diamonds and keep the moves. Without any tier configured there is nothing to
// offer: the window logs it and the level is lost.
class UIAddStep : public UIWindow {
public:
    static constexpr int kTierGroups = 5;
    static constexpr int kGoalSlots = 4;

    // The ad moves a level may take, and the moves of one ad.
    int m_eachGameAdsAddStep = 2;
    int m_CurrentStepCount = 1;
    // Ad moves taken in this level.
    int m_AdsAddStepCount = 0;
    // The tier offered now.
    AddStepConfig currentConfig;

    platform::Ref<platform::Button> m_add5stepBtn;
    platform::Ref<platform::Button> m_addStepDrawBtn;
    platform::Ref<platform::Button> m_addStepAdsBtn;
    platform::Ref<platform::Button> closeBtn;
    platform::Ref<platform::RichLabel> m_diamondText;
    platform::Ref<platform::RichLabel> m_drawCost;
    platform::Ref<platform::RichLabel> m_adsAddStepCount;
    platform::Ref<platform::RichLabel> m_tip;
    platform::Ref<platform::UiImage> m_titleImg;
    platform::Ref<platform::UiImage> m_midBg;
    platform::Ref<platform::UiImage> m_bg;
    platform::Ref<platform::UiImage> m_addStepAdsRedDotCount;
    std::array<platform::Ref<platform::SceneObject>, kTierGroups> m_addstepRewardGroup;
    struct CollectTargetItem {
        platform::Ref<platform::SceneObject> trans;
        platform::Ref<platform::RichLabel> count;
        platform::Ref<platform::UiImage> img;
    };
    std::array<CollectTargetItem, kGoalSlots> collectTargetItems;
    platform::Ref<platform::SceneObject> idleEffect;
    platform::Ref<platform::CanvasGroup> m_canvasGroup;
    platform::Ref<platform::CanvasGroup> m_returnTipText;
    platform::Ref<platform::SceneObject> m_buttonMask;
    platform::Ref<platform::SceneObject> m_mask;
    platform::Ref<platform::SceneObject> m_gameMask;

    // The tier a level with `purchases` diamond purchases of moves so far is offered: that many
    // tiers on, capped at the last one; -1 without tiers.
    static int TierIndex(int purchases, int tierCount);
    // Sets the ad moves taken back to none; called whenever a level's board is cleared.
    void ClearDataEachGame() { m_AdsAddStepCount = 0; }
    // Whether the one-move ad button shows now.
    bool AdsButtonShown() const;
    // The world position of the diamond button, where the bought moves' icon starts its flight.
    platform::Vector3 AddStepBtnPos() const;
    // The wheel's opener: it gets whether the spin was paid by an ad. It pops the level's wheel
    // window `UIAddStepDraw`; with none set, the wheel button takes nothing and logs it.
    static void OpenAddStepDraw(bool adsMode);
    static inline std::function<void(bool adsMode)> OpenWheel = &UIAddStep::OpenAddStepDraw;

    // The buttons' actions.
    void AddStep();
    void AddStepByVideo();
    void DrawStepByVideo();
    void OnClose();
    // A tap on the full-window mask: fades the offer out to show the board through a hole the
    // size of the level's cells, or back in.
    void TogglePeek();

protected:
    void OnCreate() override;
    void OnPreShow() override;
    void OnPreHide() override;
    void OnBackKey() override;

private:
    void RefreshButtons();
    void RefreshLook();
    void RefreshGoals();
    void ShowBoardMask();
    void FadeMasks(float alpha, bool hideAfter);
    platform::SceneObject* Object(std::string_view name);
};

}  // namespace tovanest
