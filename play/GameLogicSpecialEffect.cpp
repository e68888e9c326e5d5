/*
 * Puts a special effect into play with a duration and a start delay, and ends the rainbow one. The
 * fields set at the start are shared state: the rainbow step compares the time it is handed with
 * the stored duration, then clears the board's hit marks and moves the step on.
 */
#include "board/BoardGeometry.h"
#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "play/GameLogic.h"
#include "framework/util/Timer.h"

namespace tovanest {

void GameLogic::SetSpecialEffectState(TSpecialEffect special, float duration, float startDelay) {
    // During EndEatingSpecial the flow and its start time stay as they are, and only the effect's
    // own fields are replaced.
    if (m_gameFlow != TGameFlow::EGameState_EndEatingSpecial) {
        m_gameFlow = TGameFlow::EGameState_EffectTime;
        m_curStateStartTime = Timer::s_currentGameTime;
    }
    m_effectStateDuration = duration;
    m_effectStartDelay = startDelay;
    m_curSpecialEffect = special;
    m_effectStep = TSpecialEffectStep::UnStart;
}

void GameLogic::EffectRainbow(float timePast) {
    if (!(timePast > m_effectStateDuration)) return;
    if (gameArea != nullptr) {
        // What the board does to its pieces when a drop ends: the effect's marks come off.
        for (int x = BoardGeometry::BlockXStart; x <= BoardGeometry::BlockXEnd; ++x) {
            for (int y = BoardGeometry::BlockYStart; y <= BoardGeometry::BlockYEnd; ++y) {
                if (GameBlock* piece = gameArea->m_blocks[x][y]) piece->hitBy = HitType::None;
            }
        }
    }
    m_effectStep = TSpecialEffectStep::WaittingToEnd;
}

}  // namespace tovanest
