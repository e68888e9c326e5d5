/*
 * Runs a timed banner from show to hand-over, with the static m_showBoard telling whether a timed
 * show is still running. OnPreShow either blanks the window or starts the wait, OnUpdate ends the
 * wait once and plays the hide preset, and the end of that preset leads to OpenOffer. The back key
 * and the close button only shorten the wait, so they leave by the same path.
 */
#include "play/UIStepLimit.h"

#include "play/GameLogic.h"
#include "board/MatchConfig.h"
#include "framework/app/App.h"
#include "framework/app/AppExtensions.h"
#include "framework/app/AppSkin.h"
#include "framework/services/GameAudioManager.h"
#include "framework/services/GameDebug.h"
#include "framework/util/Timer.h"
#include "ui/animation/PresetPlayer.h"
#include "board/stage/StageData.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiImage.h"
#include "play/LevelWindow.h"
#include "play/UIAddStep.h"
#include "player/GlobalVars.h"

namespace tovanest {

void UIStepLimit::OnCreate() {
    buttonQuickClose = GetChildComponent<platform::Button>("ButtonQuickClose");
    m_bg = GetChildComponent<platform::UiImage>("ImageBG");
    if (platform::Transform* npc = Find("ImageNPC", transform.get())) m_npc = &npc->gameObject();
    AddClickEvent(buttonQuickClose.get(), [this] { OnBackKey(); });
}

void UIStepLimit::OnPreShow() {
    platform::SceneObject* bg = m_bg ? &m_bg->gameObject() : nullptr;
    // A blank show leaves both times untouched; OnUpdate and OnBackKey ignore it too, so something
    // else has to close the window.
    if (!m_showBoard) {
        if (bg != nullptr) bg->setActive(false);
        if (m_npc) m_npc->setActive(false);
        return;
    }
    const AppSkin* skin = App::Skin();
    if (skin != nullptr && skin->Equals(&AppSkin::Solvane()) && m_bg) {
        // Without stage data the board takes the Normal sprite.
        const auto difficulty = GlobalVars::CurStageData ? GlobalVars::CurStageData->Difficuty : StageData::StageDifficuty::Normal;
        const char* sprite = difficulty == StageData::StageDifficuty::Hard        ? "g_board5_1"
                             : difficulty == StageData::StageDifficuty::SuperHard ? "g_board5_2"
                                                                                  : "g_board5";
        AppExtensions::SetSprite(m_bg.get(), sprite);
    }
    if (bg != nullptr) bg->setActive(true);
    if (m_npc) m_npc->setActive(true);
    PresetPlayer::Play("UIStepLimit_Show", transform ? &transform->gameObject() : nullptr);
    m_duration = MatchConfig::Instance().defaultStartDuration;
    m_startTime = Timer::s_currentGameTime;
}

void UIStepLimit::OnUpdate() {
    // The comparison is strict: with a start at 10.0 and a duration of 1.5, the banner still
    // stands at 11.5 and hides on the first update after it.
    if (!m_showBoard || !(Timer::s_currentGameTime - m_startTime > m_duration)) return;
    // Cleared before the preset plays, or every later update would start the hide again and open
    // another offer. The next timed show needs the flag set anew.
    m_showBoard = false;
    PresetPlayer::Play("UIStepLimit_Hide", transform ? &transform->gameObject() : nullptr, [this] { OpenOffer(); });
}

void UIStepLimit::OnBackKey() {
    // A zero duration lets the next update past the start time begin the hide. Once the hide is
    // playing the flag is down, so further presses do nothing.
    if (m_showBoard) m_duration = 0;
}

void UIStepLimit::OpenOffer() {
    // The banner may have been closed from elsewhere meanwhile (a level left, a retry).
    if (!Activite()) return;
    if (MatchConfig::Instance().addStepConfig.empty()) {
        // Nothing to offer: the level is lost as if the offer had been refused.
        GameDebug::LogError("UIStepLimit", "addStepConfig has no tier: no out-of-moves offer");
        if (UIWindowManager* windows = UIWindowManager::Instance) windows->ClosePop();
        GameAudioManager::UnPause(0.5f);
        if (GameLogic* logic = GameLogic::Instance) logic->GameReallyFail();
        return;
    }
    PopLevelWindow<UIAddStep>();
}

}  // namespace tovanest
