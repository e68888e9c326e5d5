// The level flow's per-frame step as far as the board needs it: the whole-board effects (the
// rainbow's colour sweep and the reshuffle) and the pause before a reshuffle.

#include "board/GameArea.h"
#include "board/GameLogic.h"
#include "board/MatchConfig.h"
#include "framework/Timer.h"

namespace tovanest {

// Not there yet: the other states of the level flow (pre-level items, the end of the level with
// its rewards, the loss and its windows); in those states this step does nothing.
void GameLogic::ProcessState() {
    const float t = Timer::s_currentGameTime - m_curStateStartTime;
    switch (m_gameFlow) {
        case TGameFlow::EGameState_ResortAnim:
            if (t > MatchConfig::Instance().ShowNoPossibleExhangeTextTime) {
                SetSpecialEffectState(TSpecialEffect::EResortEffect, 0.0f, 0.0f);
            }
            break;
        case TGameFlow::EGameState_EffectTime:
            if (m_effectStep != TSpecialEffectStep::WaittingToEnd) {
                if (m_curSpecialEffect == TSpecialEffect::EResortEffect) {
                    EffectStateResort();
                } else if (m_curSpecialEffect == TSpecialEffect::EEatAColor) {
                    EffectRainbow(t);
                }
                break;
            }
            if (!(t > m_effectStateDuration)) break;
            if (m_curSpecialEffect == TSpecialEffect::EResortEffect && !m_resortSuccess) {
                m_failReason = TGameFailReason::CanNotRestore;
                EnterFlow(TGameFlow::EGameState_GameFaile);
            } else {
                EnterFlow(TGameFlow::EGameState_Playing);
                // The deal may have made ready matches.
                if (m_curSpecialEffect == TSpecialEffect::EResortEffect) gameArea->MatchGameZone();
            }
            gameArea->DropDown();
            m_curSpecialEffect = TSpecialEffect::ENone;
            break;
        default: break;
    }
}

void GameLogic::EnterFlow(TGameFlow flow) {
    m_gameFlow = flow;
    m_curStateStartTime = Timer::s_currentGameTime;
}

}  // namespace tovanest
