#pragma once

#include <any>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "board/GameTopBar.h"
#include "board/Position.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/Vector3.h"
#include "platform/tween/Tween.h"
#include "player/GameItem.h"
#include "ui/windows/UIWindow.h"

namespace platform {
class Animation;
class Button;
class Canvas;
class RichLabel;
class Text;
class UiImage;
}  // namespace platform

namespace tovanest {

// The in-level top bar, open over the board for a whole level: the moves left, the goal slots
// (number still to collect, or a tick once met), the coins of a won level, a timed level's clock
// and reward, the settings fold-out, the plates tinted by the level's difficulty, and the screen
// points the credit flights aim at. Its lower half is the booster bar (play/UIGameTopBoosters.cpp):
// four slots, selection mode with the dimming around the board, and the spending of a booster
// that took effect on a tapped cell.
//
// Children are found by name when the window is created; a window bound to an object without
// them (a bare test object) keeps its counters, marks and booster logic and draws nothing.
class UIGameTop : public UIWindowManager::UIWindow, public GameTopBar {
public:
    static constexpr int SlotCount = 4;

    // ---- top bar ----
    // Moves, goals and the time plate redrawn from the level.
    void RefreshGameInfo();
    // With isAddCollect a unit has arrived (sound "sound_collect", the goal's shown count rises),
    // else the goal's shown target rises. Then a finished goal hides its number and shows its mark
    // ("sound_collect_finished"); an open one counts to what is still missing. The slot's
    // animation plays unless it is already playing.
    void RefreshCollectTarget(int index, bool isAddCollect) override;
    // "ON_STEPS_CHANGE": follows the moves left unless the counter is locked. At 5 or fewer the
    // warning preset plays ("StepNum_Minus" in play, then the warning loop; "StepNum_Minus1"
    // otherwise); a change of 2 or more counts over 0.1 s per move.
    void OnStepChange(const std::vector<std::any>& args);
    void LockStepNum() { m_lockStepNum = true; }
    void UnlockStepNum() override { m_lockStepNum = false; }
    bool StepNumLocked() const { return m_lockStepNum; }
    // Swaps the goal list for the coin counter (showCoin) or back.
    void SwitchCoinAndTarget(bool showCoin);
    // A reward coin arrived: the coin counter shows the level's coins and bumps.
    void OnGetMoney();
    platform::Transform* GetCoinTrans() const { return iconCoin.get(); }
    // World position of goal slot index's icon (its transform's when one is set); zero for a slot
    // outside 0..3.
    platform::Vector3 GetCollectPosition(int index) const override;
    // The icon's transform, or none.
    platform::Transform* GetCollectTrans(int index) const override;
    // World position of the reward icon of a timed level.
    platform::Vector3 GetRewardPosition() const override;
    void SetCollectPosition(int index, platform::Vector3 position);
    void SetCollectTrans(int index, platform::Transform* trans);
    void SetRewardPosition(platform::Vector3 position) { m_rewardPosition = position; }
    // Shows the coins credited so far in a timed level.
    void RefreshRewardCount() override;
    // Whole seconds left of the timed level.
    static std::string GetStageDurationStr();
    // Runs the action at once.
    void PlayTimeEndEffect(const std::function<void()>& action) {
        if (action) action();
    }
    // A hook for the move counter's effect; does nothing.
    void PlayStepEffect() override {}
    // Music and sound button sprites from the application's switches.
    void RefreshBtn();
    // The plates' sprites by the level's difficulty.
    void RefreshBoardColor();
    void ShowSetting();
    void HideSetting();
    bool SettingShown() const { return m_showSetting; }

    // ---- booster bar ----
    // Redraws the four slots: lock, count badge or plus sign, count.
    void RefreshItem();
    // A tap on slot index (force: after a purchase from it).
    void OnClickBooster(int index, bool force);
    // Selection mode on or off (nothing when it already is).
    void OnUseItem(bool isUsing);
    // Applies the selected booster to the tapped cell; one is spent when it took effect.
    void SelectTarget(int x, int y) override;
    // The cells the board handed over, in order.
    const std::vector<Position>& SelectedTargets() const { return m_selectedTargets; }
    bool IsUsingItem() const { return m_isUsingItem; }
    bool IsItemUsed() const { return m_isItemUsed; }
    int CurrentIndex() const { return currentIndex; }
    // The shuffle's confirm button.
    void OnClickResort();
    void ShowMask(bool full);
    // Lays the masks out again when the stage or the kind of mask changed.
    void UIAreaMask();
    void HideMask(std::function<void()> action);
    // Mask layouts made so far.
    int MaskLayouts() const { return m_maskLayouts; }
    void PlayHideBottom();
    void PlayShowBottom();
    // The booster of slot index from the settings, or None.
    static GameItem SlotBooster(int index);
    // The slot stays locked while the player's stage is below its unlock stage.
    static bool SlotLocked(int index);

    // What a goal slot shows.
    struct CollectSlotView {
        bool numberShown = true;
        bool finishShown = false;
        int number = 0;            // the number the counter runs to
        int animationPlays = 0;    // slot animations started
        bool animationPlaying = false;
    };
    const CollectSlotView& SlotView(int index) const { return m_slots.at(static_cast<std::size_t>(index)); }
    // Ends the slot's animation (its clip has played).
    void EndSlotAnimation(int index);
    int ShownRewardCoin() const { return m_shownRewardCoin; }
    // The low-moves warning loop runs.
    bool LowStepLoopPlaying() const;

    // ---- fields: top bar ----
    platform::Ref<platform::Transform> normalBoard;
    platform::Ref<platform::RichLabel> m_moneyCount;
    platform::Ref<platform::RichLabel> m_stepNum;
    std::array<platform::Ref<platform::RichLabel>, SlotCount> m_targetCountNum{};
    std::array<platform::Ref<platform::UiImage>, SlotCount> m_collectImg{};
    std::array<platform::Ref<platform::Transform>, SlotCount> m_collectFinished{};
    platform::Ref<platform::Transform> iconCoin;
    platform::Ref<platform::Transform> verList;
    std::array<platform::Ref<platform::Animation>, SlotCount> m_anim{};  // the goal slots' bump
    platform::Ref<platform::Animation> moneyAnim;                         // the coin counter's bump
    platform::Ref<platform::Animation> lowStepAnim;                       // the low-moves warning loop
    platform::Ref<platform::Transform> rewardBoard;
    platform::Ref<platform::RichLabel> textStageDuration;
    platform::Ref<platform::UiImage> imageRewardIcon;
    platform::Ref<platform::RichLabel> textRewardNum;
    platform::Ref<platform::UiImage> imageTimeSlider;
    platform::Ref<platform::Transform> imageTimeLine;
    platform::Ref<platform::Button> rewardStartBtn;
    platform::Ref<platform::Transform> rewardStartBoard;
    platform::Ref<platform::Transform> settingBoard;
    platform::Ref<platform::Button> buttonSetting, buttonQuit, buttonMusic, buttonSound;
    platform::Ref<platform::UiImage> imageMusic, imageSound;
    bool m_showSetting = false;
    platform::Ref<platform::Transform> m_frontPart;
    platform::Ref<platform::Transform> m_settingMask;
    platform::Ref<platform::Button> m_settingMaskBtn;
    platform::Ref<platform::UiImage> targetBoardImg, stepBoardImg, topBgImg, bottomImg;
    std::array<platform::Ref<platform::UiImage>, 2> moveStars{};
    std::array<platform::Ref<platform::UiImage>, 2> targetStars{};
    std::array<platform::Ref<platform::UiImage>, SlotCount> itemShadow{};
    std::string topImgStr = "g_banner1";
    std::string topInsideImgStr = "g_board4";
    std::string bottomImgStr = "g_board6";
    std::string starShortStr = "g_board_decorate";
    std::string starLongStr = "g_board_decorate1";
    std::string shadowStr = "g_board6_shadow";
    bool m_lockStepNum = false;
    platform::Vector3 StepTransformPos{};

    // ---- fields: booster bar ----
    platform::Ref<platform::Transform> m_mask;
    platform::Ref<platform::Transform> game_Mask;
    platform::Ref<platform::Canvas> maskCanvas;
    std::array<platform::Ref<platform::Button>, SlotCount> maskButtons{};
    std::array<platform::Ref<platform::Button>, SlotCount> m_itemBtn{};
    std::array<platform::Ref<platform::UiImage>, SlotCount> m_countBg{};
    std::array<platform::Ref<platform::Transform>, SlotCount> m_itemImg{};
    std::array<platform::Ref<platform::Transform>, SlotCount> m_lockImg{};
    std::array<platform::Ref<platform::RichLabel>, SlotCount> m_itemCount{};
    bool m_isItemUsed = false;
    bool m_isUsingItem = false;
    int currentIndex = 0;
    int lastStage = -1;  // none yet: the first selection always lays the masks out
    bool lastFullMask = false;
    platform::Ref<platform::Transform> m_infoBoard;
    platform::Ref<platform::UiImage> m_infoIcon;
    platform::Ref<platform::Text> m_infoName;
    platform::Ref<platform::Text> m_infoContent;
    platform::Ref<platform::Button> m_resortBtn;
    platform::Ref<platform::Transform> m_boardBottom;
    platform::Ref<platform::SceneObject> m_slotCopy;
    platform::Tween m_tween;

protected:
    void OnCreate() override;
    void OnPreShow() override;
    void OnShowOver() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    // Shows or hides the object of a transform or of a component; nothing for none.
    static void SetActive(platform::Transform* trans, bool active) {
        if (trans != nullptr) trans->gameObject().setActive(active);
    }
    template <class C>
    static void SetActiveOf(C* component, bool active) {
        if (component != nullptr) component->gameObject().setActive(active);
    }
    static bool ValidSlot(int index) { return index >= 0 && index < SlotCount; }
    // Quiet look-up below `under` (the window's root when none).
    platform::Transform* Child(std::string_view name, platform::Transform* under = nullptr) const;
    template <class T>
    T* ChildComponent(std::string_view name, platform::Transform* under = nullptr) const {
        platform::Transform* found = Child(name, under);
        return found ? found->gameObject().template getComponent<T>() : nullptr;
    }
    void BindTopBar();
    void BindBoosterBar();
    void PlayStepPreset(bool playing);
    void StopLowStepLoop();
    void OnClickSetting();
    void OnClickQuit();
    void OnClickMusic();
    void OnClickSound();
    void OnClickStartTimeStage();
    void OnClickMask();
    void ShowSettingMask();
    void HideSettingMask(std::function<void()> action);

    std::array<platform::Vector3, SlotCount> m_collectPositions{};
    std::array<platform::Ref<platform::Transform>, SlotCount> m_collectTrans{};
    platform::Vector3 m_rewardPosition{};
    std::array<CollectSlotView, SlotCount> m_slots{};
    int m_shownRewardCoin = 0;
    bool m_lowStepLoop = false;
    int m_maskLayouts = 0;
    std::vector<Position> m_selectedTargets;
    platform::Ref<platform::Transform> m_settingBoardParent, m_settingBtnParent;
    int m_settingBoardSibling = 0, m_settingBtnSibling = 0;
};

}  // namespace tovanest
