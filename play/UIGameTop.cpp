/*
 * Drives the bar around the board during a level: moves left, collect goals, coins, the
 * timed-stage clock and the settings fold-out. Widgets are looked up by name once on creation and
 * kept as references that may be empty, so the refresh code tests them before use. Showing the
 * window redraws everything from the game logic, after which step messages, goal updates and the
 * per-frame update change single parts. A timed stage swaps the moves and goals for a clock and a
 * reward count, and the two layouts are switched in one place. The state of each goal slot is kept
 * beside its widgets, so it stays correct even where a widget is absent.
 */
#include "play/UIGameTop.h"

#include <cstdlib>
#include <string>

#include "ads_analytics/GA.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "board/GameArea.h"
#include "play/GameLogic.h"
#include "board/hits/GameUitil.h"
#include "framework/app/App.h"
#include "framework/app/AppExtensions.h"
#include "framework/app/AppSkin.h"
#include "framework/services/GameAudioManager.h"
#include "framework/services/GameDebug.h"
#include "ui/effects/GameExtensions.h"
#include "framework/util/MessageCenter.h"
#include "framework/util/MessageName.h"
#include "framework/util/Timer.h"
#include "ui/animation/PresetPlayer.h"
#include "board/stage/StageData.h"
#include "platform/anim/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/RichLabel.h"
#include "platform/ui/UiImage.h"
#include "play/LevelWindow.h"
#include "play/UIGiveUp.h"
#include "player/GlobalVars.h"
#include "ui/animation/AgileManager.h"
#include "ui/animation/Mode2Agile.h"

namespace tovanest {

namespace {

void SetLabel(platform::RichLabel* label, int value) {
    if (label != nullptr) label->setText(std::to_string(value));
}

// Lets callers pass a widget that the current layout may not have; without an image nothing
// happens.
void SetSpriteOf(platform::UiImage* image, const std::string& sprite) {
    if (image != nullptr) AppExtensions::SetSprite(image, sprite);
}

// Plays a preset on the object, with a completion; the completion runs at once without one.
void PlayPreset(const char* preset, platform::Transform* on, std::function<void()> done = {}) {
    // A missing transform becomes a null object for the player, so a completion that carries state
    // changes is still handed over.
    PresetPlayer::Play(preset, on != nullptr ? &on->gameObject() : nullptr, std::move(done));
}

bool TimeStage(const GameLogic& logic) {
    // False also while there is no game area yet, so callers can ask before the board exists.
    return logic.gameArea && logic.gameArea->StageType == StageData::StageType::TimeReward;
}

}  // namespace

platform::Transform* UIGameTop::Child(std::string_view name, platform::Transform* under) const {
    // Searches the whole window unless a parent is given; the parent matters for names that occur
    // more than once, such as the stars.
    platform::Transform* root = under != nullptr ? under : transform.get();
    return root != nullptr ? UIWindow::Find(name, root) : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Life

void UIGameTop::OnCreate() {
    BindTopBar();
    BindBoosterBar();
    MessageCenter::Instance().AddListener(MessageName::ON_STEPS_CHANGE,
                                          MessageCenter::Message::Bind(this, &UIGameTop::OnStepChange));
}

void UIGameTop::OnDestroy() {
    // The listener is bound from the same object and method as in OnCreate so that it matches the
    // registered one. Left registered, it would be called on a destroyed window.
    MessageCenter::Instance().RemoveListener(MessageName::ON_STEPS_CHANGE,
                                             MessageCenter::Message::Bind(this, &UIGameTop::OnStepChange));
    if (m_tween.isActive()) m_tween.kill();
}

void UIGameTop::BindTopBar() {
    normalBoard = Child("NormalBoard");
    m_moneyCount = ChildComponent<platform::RichLabel>("GoldText");
    m_stepNum = ChildComponent<platform::RichLabel>("StepNum");
    verList = Child("VerticalList");
    for (int i = 0; i < SlotCount; ++i) {
        const auto s = static_cast<std::size_t>(i);
        // Names count from 1 and slots from 0, so slot 0 is bound to "CollectTarget1".
        platform::Transform* slot = Child("CollectTarget" + std::to_string(i + 1));
        // A layout with fewer slots leaves all references of this slot empty, which the refresh
        // methods accept.
        if (slot == nullptr) continue;
        m_collectImg[s] = slot->gameObject().getComponent<platform::UiImage>();
        m_targetCountNum[s] = ChildComponent<platform::RichLabel>("CollectNum", slot);
        m_collectFinished[s] = Child("CollectFinish", slot);
        m_collectTrans[s] = slot;
        m_anim[s] = slot->gameObject().getComponent<platform::Animation>();
    }
    iconCoin = Child("GoldTrans");
    if (iconCoin) moneyAnim = iconCoin->gameObject().getComponent<platform::Animation>();
    // The low-moves loop sits on the number's own object, so it can only be found once the number
    // has been bound.
    if (m_stepNum) lowStepAnim = m_stepNum->gameObject().getComponent<platform::Animation>();
    rewardBoard = Child("RewardBoard");
    textStageDuration = ChildComponent<platform::RichLabel>("DurationNum");
    imageRewardIcon = ChildComponent<platform::UiImage>("RewardIcon");
    textRewardNum = ChildComponent<platform::RichLabel>("RewardText");
    imageTimeSlider = ChildComponent<platform::UiImage>("ImageTimeSlider");
    imageTimeLine = Child("ImageTimeLine");
    rewardStartBoard = Child("StartTimeStageBoard");
    if (rewardStartBoard) rewardStartBtn = ChildComponent<platform::Button>("StartBtn", rewardStartBoard.get());
    settingBoard = Child("SettingBoard");
    buttonSetting = ChildComponent<platform::Button>("SettingBtn");
    buttonQuit = ChildComponent<platform::Button>("QuitBtn");
    buttonMusic = ChildComponent<platform::Button>("MusicBtn");
    buttonSound = ChildComponent<platform::Button>("SoundBtn");
    // The same object is looked up twice, as a button for clicks and as an image whose sprite
    // RefreshBtn swaps.
    imageMusic = ChildComponent<platform::UiImage>("MusicBtn");
    imageSound = ChildComponent<platform::UiImage>("SoundBtn");
    m_frontPart = Child("FrontObjs");
    m_settingMask = Child("Mask_Setting");
    m_settingMaskBtn = ChildComponent<platform::Button>("Mask_Setting");
    targetBoardImg = ChildComponent<platform::UiImage>("TargetBoard");
    stepBoardImg = ChildComponent<platform::UiImage>("StepBg");
    topBgImg = ChildComponent<platform::UiImage>("BoardTop");
    bottomImg = ChildComponent<platform::UiImage>("BoosterContent");
    for (int n = 0; n < 2; ++n) {
        const std::string star = "Star" + std::to_string(n + 1);
        // Both boards use the names Star1 and Star2, so each star is searched under its own board.
        // A search of the whole window could not tell them apart.
        if (platform::Transform* steps = Child("StepBg")) moveStars[static_cast<std::size_t>(n)] = ChildComponent<platform::UiImage>(star, steps);
        if (platform::Transform* goals = Child("TargetBoard")) targetStars[static_cast<std::size_t>(n)] = ChildComponent<platform::UiImage>(star, goals);
    }
    for (int i = 0; i < SlotCount; ++i) {
        itemShadow[static_cast<std::size_t>(i)] = ChildComponent<platform::UiImage>("Shadow" + std::to_string(i + 1));
    }

    if (buttonSetting) AddClickEvent(buttonSetting.get(), [this] { OnClickSetting(); });
    if (m_settingMaskBtn) AddClickEvent(m_settingMaskBtn.get(), [this] { HideSetting(); });
    if (buttonQuit) AddClickEvent(buttonQuit.get(), [this] { OnClickQuit(); });
    if (buttonMusic) AddClickEvent(buttonMusic.get(), [this] { OnClickMusic(); });
    if (buttonSound) AddClickEvent(buttonSound.get(), [this] { OnClickSound(); });
    if (rewardStartBtn) AddClickEvent(rewardStartBtn.get(), [this] { OnClickStartTimeStage(); });
}

void UIGameTop::OnPreShow() {
    RefreshGameInfo();
    RefreshBtn();
    RefreshItem();
    RefreshBoardColor();
    GameLogic* logic = GameLogic::Instance;
    // The start prompt is shown only for a timed stage whose run has not begun, so showing the bar
    // again during a run does not bring it back.
    SetActive(rewardStartBoard.get(), logic != nullptr && TimeStage(*logic) && !logic->IsStartTimeReward);
    SetActive(m_mask.get(), false);
    SetActive(m_settingMask.get(), false);
}

void UIGameTop::OnShowOver() {
    if (transform) transform->setAnchoredPosition({0.0f, 0.0f});
    // Read after the window has been placed at its final position; taken earlier, the stored point
    // could still belong to the entrance.
    if (m_stepNum) StepTransformPos = m_stepNum->transform().position();
}

void UIGameTop::OnUpdate() {
    for (std::size_t s = 0; s < m_slots.size(); ++s) {
        const platform::Animation* bump = m_anim[s].get();
        // The end of a bump is found by polling the animation. Clearing the flag lets the next
        // goal update play it again. Slots without an animation are not cleared here;
        // EndSlotAnimation does that for them.
        if (m_slots[s].animationPlaying && bump != nullptr && !bump->isPlaying()) m_slots[s].animationPlaying = false;
    }
    GameLogic* logic = GameLogic::Instance;
    if (logic == nullptr || !logic->m_bAvailable || !TimeStage(*logic)) return;
    if (textStageDuration) textStageDuration->setText(GetStageDurationStr());
    const int total = GlobalVars::CurStageData ? GlobalVars::CurStageData->StageDuration : 0;
    // The share of time left, with 0 when the stage has no duration, which avoids a division by
    // zero. With 15 of 60 seconds left it is 0.25.
    const float f = total > 0 ? logic->TimeStageDuration / static_cast<float>(total) : 0.0f;
    if (imageTimeSlider) imageTimeSlider->setFillAmount(f);
    const bool firstEdition = App::Skin() == AppSkin::Solvane();
    // The line turns with the slider: a share of 0.25 is 90 degrees, and the Solvane skin adds
    // another 90 for a total of 180.
    if (imageTimeLine) imageTimeLine->setLocalEulerAngles({0.0f, 0.0f, f * 360.0f + (firstEdition ? 90.0f : 0.0f)});
}

// ---------------------------------------------------------------------------------------------
// Moves, goals, coins

void UIGameTop::RefreshGameInfo() {
    GameLogic* logic = GameLogic::Instance;
    if (logic == nullptr || !logic->gameArea) return;
    GameArea& area = *logic->gameArea;
    // While the number is locked neither this nor OnStepChange touches it, so whoever holds the
    // lock controls what is shown.
    if (!m_lockStepNum) SetLabel(m_stepNum.get(), area.LeftSteps());
    // Brings back the goal list and hides the coin before the slots are filled, in case the coin
    // view was left on.
    SwitchCoinAndTarget(false);
    for (int i = 0; i < SlotCount; ++i) {
        const auto s = static_cast<std::size_t>(i);
        const auto& goal = area.CollectTargets[s];
        platform::Transform* slot = m_collectTrans[s].get();
        if (!goal || goal->target == GameElements::None) {
            // An unused goal hides its slot and leaves the slot's stored view as it was.
            SetActive(slot, false);
            continue;
        }
        SetActive(slot, true);
        SetSpriteOf(m_collectImg[s].get(), GameUitil::GetCollectIcon(goal->target, goal->color));
        CollectSlotView& view = m_slots[s];
        view.finishShown = logic->CollectItemIsFinished(i);
        view.numberShown = !view.finishShown;
        // Counts from the settled numbers of the goal, while RefreshCollectTarget counts from the
        // temp pair that it raises itself.
        view.number = goal->targetNum - goal->currentNum;
        SetActive(m_collectFinished[s].get(), view.finishShown);
        SetActiveOf(m_targetCountNum[s].get(), view.numberShown);
        if (view.numberShown) SetLabel(m_targetCountNum[s].get(), view.number);
    }
    // The two layouts exclude each other: everything for moves and goals is active exactly when
    // the reward board is not.
    const bool timed = TimeStage(*logic);
    SetActive(verList.get(), !timed);
    SetActiveOf(m_stepNum.get(), !timed);
    SetActive(normalBoard.get(), !timed);
    SetActive(rewardBoard.get(), timed);
    if (timed) {
        if (textStageDuration) textStageDuration->setText(GetStageDurationStr());
        RefreshRewardCount();
        if (imageTimeSlider) imageTimeSlider->setFillAmount(1.0f);
        if (imageTimeLine) imageTimeLine->setLocalEulerAngles({0.0f, 0.0f, 90.0f});
    }
    // Ends a warning loop left from before, so a refreshed bar starts with the number at normal
    // size.
    StopLowStepLoop();
}

// Handles one unit at a time: either one more piece collected or one more piece demanded. A caller
// that reports several units has to call once for each.
void UIGameTop::RefreshCollectTarget(int index, bool isAddCollect) {
    GameLogic* logic = GameLogic::Instance;
    if (!ValidSlot(index) || logic == nullptr || !logic->gameArea) {
        GameDebug::LogError("UIGameTop", "RefreshCollectTarget: no goal slot " + std::to_string(index));
        return;
    }
    const auto s = static_cast<std::size_t>(index);
    auto& goal = logic->gameArea->CollectTargets[s];
    if (!goal) {
        GameDebug::LogError("UIGameTop", "RefreshCollectTarget: empty goal slot " + std::to_string(index));
        return;
    }
    if (isAddCollect) {
        GameAudioManager::PlaySound("sound_collect");
        // Only the temp counters move here. A goal with temp target 20 and temp current 7 goes to
        // 8 and shows 12 left.
        ++goal->temp_currentNum;
    } else {
        ++goal->temp_targetNum;
    }
    CollectSlotView& view = m_slots[s];
    // Whether the goal is done is asked of the game logic and not derived from the number computed
    // below.
    if (logic->CollectItemIsFinished(index)) {
        view.numberShown = false;
        view.finishShown = true;
        GameAudioManager::PlaySound("sound_collect_finished");
    } else {
        view.numberShown = true;
        view.finishShown = false;
        view.number = goal->temp_targetNum - goal->temp_currentNum;
    }
    SetActive(m_collectFinished[s].get(), view.finishShown);
    if (platform::RichLabel* label = m_targetCountNum[s].get()) {
        label->gameObject().setActive(view.numberShown);
        // The label rolls to the new value in 0.3 seconds; view.number already holds the final
        // value while the text is still changing.
        if (view.numberShown) GameExtensions::DONumber(label, static_cast<float>(view.number), 0.3f);
    }
    // Pieces arriving during a running bump do not restart it, so a quick series gives one bump
    // and not a jitter. The flag and the counter are kept even without an animation.
    if (!view.animationPlaying) {
        view.animationPlaying = true;
        ++view.animationPlays;
        if (platform::Animation* bump = m_anim[s].get()) bump->play();
    }
}

void UIGameTop::EndSlotAnimation(int index) {
    if (ValidSlot(index)) m_slots[static_cast<std::size_t>(index)].animationPlaying = false;
}

void UIGameTop::OnStepChange(const std::vector<std::any>& /*args*/) {
    GameLogic* logic = GameLogic::Instance;
    if (m_lockStepNum || logic == nullptr || !logic->gameArea) return;
    const int n = logic->gameArea->LeftSteps();
    // Below six moves each change plays the warning. Which of the two presets runs depends on
    // whether the level is in its playing state.
    if (n <= 5) PlayStepPreset(logic->m_gameFlow == TGameFlow::EGameState_Playing);
    platform::RichLabel* label = m_stepNum.get();
    if (label == nullptr) return;
    // The difference is measured against the text on screen, not against a stored value, so a
    // number still rolling continues from where it stands. Text that is not a number counts as 0.
    const int shown = std::atoi(label->text().c_str());
    const int d = std::abs(shown - n);
    if (d >= 2) {
        // Larger jumps roll for a tenth of a second per move: from 12 to 15 takes 0.3 seconds. A
        // change of one is set at once.
        GameExtensions::DONumber(label, static_cast<float>(n), static_cast<float>(d) * 0.1f);
    } else {
        SetLabel(label, n);
    }
}

bool UIGameTop::LowStepLoopPlaying() const {
    // With an animation bound its real state is reported; the flag stands in only when there is
    // none.
    return lowStepAnim ? lowStepAnim->isPlaying() : m_lowStepLoop;
}

void UIGameTop::StopLowStepLoop() {
    m_lowStepLoop = false;
    if (lowStepAnim) lowStepAnim->stop();
    // Stopping can leave the number at whatever size the loop had reached, so the scale is put
    // back to 1.
    if (m_stepNum) m_stepNum->transform().setLocalScale({1.0f, 1.0f, 1.0f});
}

void UIGameTop::PlayStepPreset(bool playing) {
    platform::Transform* number = m_stepNum ? &m_stepNum->transform() : nullptr;
    if (playing) {
        // The loop is stopped first so that it does not work on the number together with the
        // one-shot preset. It starts again from the preset's completion, which also sets the flag
        // used when no animation is bound.
        StopLowStepLoop();
        PlayPreset("StepNum_Minus", number, [this] {
            m_lowStepLoop = true;
            if (lowStepAnim) lowStepAnim->play();
        });
    } else {
        // Plays the preset once without starting the loop, and its completion returns the number
        // to normal size. A loop already running is not stopped here.
        PlayPreset("StepNum_Minus1", number, [this] {
            if (m_stepNum) m_stepNum->transform().setLocalScale({1.0f, 1.0f, 1.0f});
        });
    }
}

void UIGameTop::SwitchCoinAndTarget(bool showCoin) {
    // Both scales are reset first, so the presets below start from full size whatever an earlier
    // switch left behind.
    if (verList) verList->setLocalScale({1.0f, 1.0f, 1.0f});
    if (iconCoin) iconCoin->setLocalScale({1.0f, 1.0f, 1.0f});
    if (showCoin) {
        if (GameLogic* logic = GameLogic::Instance) SetLabel(m_moneyCount.get(), logic->m_finishRewardCoin);
        // The coin is activated before its preset is played on it.
        SetActive(iconCoin.get(), true);
        PlayPreset("UIGameLeft_HideTarget", verList.get());
        PlayPreset("UIGameLeft_ShowCoin", iconCoin.get());
    } else {
        PlayPreset("UIGameLeft_ShowTarget", verList.get());
        SetActive(iconCoin.get(), false);
    }
}

void UIGameTop::OnGetMoney() {
    if (GameLogic* logic = GameLogic::Instance) SetLabel(m_moneyCount.get(), logic->m_finishRewardCoin);
    if (platform::Animation* bump = moneyAnim.get()) {
        // Stopping first makes the bump start over when coins arrive faster than it can finish.
        bump->stop();
        bump->play();
    }
}

platform::Vector3 UIGameTop::GetCollectPosition(int index) const {
    // An index outside the slots yields a default position, so a caller that needs a real target
    // has to check the index itself.
    if (!ValidSlot(index)) return {};
    const auto slot = static_cast<std::size_t>(index);
    // A bound transform wins over the stored position. The value from SetCollectPosition is used
    // only while the slot has no transform.
    if (platform::Transform* trans = m_collectTrans[slot].get()) return trans->position();
    return m_collectPositions[slot];
}

platform::Transform* UIGameTop::GetCollectTrans(int index) const {
    return ValidSlot(index) ? m_collectTrans[static_cast<std::size_t>(index)].get() : nullptr;
}

platform::Vector3 UIGameTop::GetRewardPosition() const {
    // Same preference as for the goal slots: the live icon first, the stored point only when there
    // is no icon.
    return imageRewardIcon ? imageRewardIcon->transform().position() : m_rewardPosition;
}

void UIGameTop::SetCollectPosition(int index, platform::Vector3 position) {
    if (ValidSlot(index)) m_collectPositions[static_cast<std::size_t>(index)] = position;
}

void UIGameTop::SetCollectTrans(int index, platform::Transform* trans) {
    // The new transform also becomes the source for GetCollectPosition, replacing the slot bound
    // at creation. The slot's image, label and animation stay the old ones.
    if (ValidSlot(index)) m_collectTrans[static_cast<std::size_t>(index)] = platform::Ref<platform::Transform>(trans);
}

void UIGameTop::RefreshRewardCount() {
    if (GameLogic::Instance == nullptr) return;
    // The shown amount is kept apart from the logic's value, so the two can differ until the next
    // refresh.
    m_shownRewardCoin = GameLogic::Instance->m_stageRewardCoin;
    SetLabel(textRewardNum.get(), m_shownRewardCoin);
}

std::string UIGameTop::GetStageDurationStr() {
    const GameLogic* logic = GameLogic::Instance;
    const float left = logic != nullptr ? logic->TimeStageDuration : 0.0f;
    // Time is cut down to whole seconds, not rounded: 12.7 seconds left gives 12700 milliseconds
    // and shows "12". Without game logic the result is "0".
    const auto milliseconds = static_cast<long long>(left * 1000.0f);
    return std::to_string(milliseconds / 1000);
}

// ---------------------------------------------------------------------------------------------
// Look and settings

void UIGameTop::RefreshBtn() {
    SetSpriteOf(imageSound.get(), App::OpenSFX() ? "g_btn_sound_on" : "g_btn_sound_off");
    SetSpriteOf(imageMusic.get(), App::OpenMusic() ? "g_btn_music_on" : "g_btn_music_off");
}

void UIGameTop::RefreshBoardColor() {
    std::string s;
    if (GlobalVars::CurStageData) {
        // The suffix picks the sprite set, and a normal stage or no stage data uses the plain
        // names. On a hard stage the settings button becomes "c_setting_btn_1".
        switch (GlobalVars::CurStageData->Difficuty) {
            case StageData::StageDifficuty::Hard: s = "_1"; break;
            case StageData::StageDifficuty::SuperHard: s = "_2"; break;
            case StageData::StageDifficuty::Normal: break;
        }
    }
    SetSpriteOf(topBgImg.get(), topImgStr + s);
    SetSpriteOf(bottomImg.get(), bottomImgStr + s);
    for (auto& star : moveStars) SetSpriteOf(star.get(), starShortStr + s);
    for (auto& star : targetStars) SetSpriteOf(star.get(), starLongStr + s);
    for (auto& shadow : itemShadow) SetSpriteOf(shadow.get(), shadowStr + s);
    // Only this skin recolours the inner boards and the settings button; other skins keep the
    // sprites they have.
    if (App::Skin() == AppSkin::Solvane()) {
        SetSpriteOf(targetBoardImg.get(), topInsideImgStr + s);
        SetSpriteOf(stepBoardImg.get(), topInsideImgStr + s);
        if (buttonSetting) SetSpriteOf(buttonSetting->gameObject().getComponent<platform::UiImage>(), "c_setting_btn" + s);
    }
}

void UIGameTop::OnClickSetting() {
    // Closing is allowed at any time, but opening is refused once the stage is finished.
    if (m_showSetting) {
        HideSetting();
    } else if (GameLogic::Instance == nullptr || !GameLogic::Instance->IsStageFinish()) {
        ShowSetting();
    }
}

// Not there yet: the fold-out's turn, scale and slide tweens; the buttons take their end places
// at once.
void UIGameTop::ShowSetting() {
    m_showSetting = true;
    platform::Transform* front = m_frontPart.get();
    if (front != nullptr && settingBoard && buttonSetting) {
        // Parents and sibling positions are saved before either object moves, because the move
        // changes both. HideSetting needs them to put the objects back.
        m_settingBoardParent = settingBoard->parent();
        m_settingBoardSibling = settingBoard->siblingIndex();
        m_settingBtnParent = buttonSetting->transform().parent();
        m_settingBtnSibling = buttonSetting->transform().siblingIndex();
        settingBoard->setParent(front);
        buttonSetting->transform().setParent(front);
    }
    if (buttonSetting) buttonSetting->transform().setLocalScale({1.0f, 1.0f, 1.0f});
    const std::array<platform::Button*, 3> buttons{buttonMusic.get(), buttonSound.get(), buttonQuit.get()};
    const std::array<float, 3> heights{-30.0f, -190.0f, -350.0f};
    // Only the height is set and each button keeps its own horizontal place. The heights step down
    // by 160: -30, -190, -350.
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (buttons[i] == nullptr) continue;
        platform::Transform& t = buttons[i]->transform();
        t.setLocalScale({1.0f, 1.0f, 1.0f});
        t.setAnchoredPosition({t.anchoredPosition().x, heights[i]});
    }
    ShowSettingMask();
}

void UIGameTop::HideSetting() {
    if (buttonSetting) buttonSetting->transform().setLocalScale({0.61f, 0.61f, 1.0f});
    for (platform::Button* button : {buttonMusic.get(), buttonSound.get(), buttonQuit.get()}) {
        if (button == nullptr) continue;
        platform::Transform& t = button->transform();
        t.setLocalScale({0.5f, 0.5f, 1.0f});
        t.setAnchoredPosition({t.anchoredPosition().x, 130.0f});
    }
    // The restore waits for the mask to finish hiding. Until then m_showSetting stays true, so a
    // click on the settings button in that time hides again and cannot open.
    HideSettingMask([this] {
        m_showSetting = false;
        if (buttonSetting && m_settingBtnParent) {
            // The parent comes first, since a sibling index has a meaning only among the children
            // of the right parent. An empty saved parent means nothing was moved, and the step is
            // skipped.
            buttonSetting->transform().setParent(m_settingBtnParent.get());
            buttonSetting->transform().setSiblingIndex(m_settingBtnSibling);
        }
        if (settingBoard && m_settingBoardParent) {
            settingBoard->setParent(m_settingBoardParent.get());
            settingBoard->setSiblingIndex(m_settingBoardSibling);
        }
    });
}

void UIGameTop::ShowSettingMask() {
    SetActive(m_settingMask.get(), true);
    PlayPreset("Dialog_MaskShow", m_settingMask.get());
}

void UIGameTop::HideSettingMask(std::function<void()> action) {
    // The action moves into the completion, so it outlives this call. It runs before the mask is
    // switched off.
    PlayPreset("Dialog_MaskHide", m_settingMask.get(), [this, action = std::move(action)] {
        if (action) action();
        SetActive(m_settingMask.get(), false);
    });
}

void UIGameTop::OnClickQuit() {
    // Unless the stage is finished the player is asked whether to give the level up; the fold-out
    // closes in every case.
    const GameLogic* logic = GameLogic::Instance;
    // The question opens before the fold-out starts to close, and closing does not wait for the
    // answer.
    if (logic != nullptr && logic->gameArea != nullptr && !logic->IsStageFinish()) PopLevelWindow<UIGiveUp>();
    HideSetting();
}

void UIGameTop::OnClickMusic() {
    // The state is read before the switch, so the logged event names the action just taken: music
    // that was on logs "Close".
    const bool on = App::OpenMusic();
    if (on) {
        GameAudioManager::CloseMusic();
    } else {
        GameAudioManager::OpenMusic();
    }
    if (GA* ga = QuilloraPlugin::GA()) ga->LogEvent(on ? "Music:Action:Close" : "Music:Action:Open");
    RefreshBtn();
}

void UIGameTop::OnClickSound() {
    const bool on = App::OpenSFX();
    App::SetOpenSFX(!on);  // stores "SoundOpen" with the switch
    if (GA* ga = QuilloraPlugin::GA()) ga->LogEvent(on ? "Sound:Action:Close" : "Sound:Action:Open");
    // Comes after the switch because the icon is chosen from the stored setting.
    RefreshBtn();
}

// The prompt hides; a second later the level flow starts the time run.
void UIGameTop::OnClickStartTimeStage() {
    SetActive(rewardStartBoard.get(), false);
    // The delayed call captures nothing and looks the game logic up when it fires, so it does not
    // depend on this window still existing. If the level is gone by then, nothing starts.
    Timer::AddDelayFunc(1.0f, [] {
        if (GameLogic* logic = GameLogic::Instance) logic->StartRewardGame();
    });
}

}  // namespace tovanest
