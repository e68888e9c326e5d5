// The obstacles that change once per move after its hits have played out: chess pieces climb,
// lanterns relight, bow-tie boxes open or close and mole boxes heal. A move arms a countdown for
// each kind on the board; the board tick counts them down and fires each check in its turn.
// Lanterns, bow-tie boxes and mole boxes also wait for the shared delay that the move's long
// effects set, so that they do not change under an explosion that still runs.

#include <algorithm>

#include "board/BoardGeometry.h"
#include "board/FlyBombManager.h"
#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "board/BoardHost.h"
#include "framework/util/Timer.h"

namespace tovanest {

void GameArea::SetBowTieDelayDestroyTime(float times) {
    if (times > m_bowTieDelayTime) m_bowTieDelayTime = times;
}

void GameArea::ProcessPostMoveChecks() {
    BoardHost* logic = BoardHost::Of(this);
    if (hasChess && logic != nullptr) {
        logic->ChessJump(false);
        if (checkChessStep == 1) {
            checkChessStep = 0;
            logic->CheckChess();
        }
    }
    // The chess countdown runs on every frame, whatever the board is doing (and rests below 1 once
    // it has fired).
    if (checkChessStep > -1) --checkChessStep;

    if (hasLantern || hasBowTie || hasMoleBox) m_bowTieDelayTime -= Timer::s_deltaGameTime;
    const bool atRest = logic != nullptr && logic->GetGameFlow() == TGameFlow::EGameState_Playing &&
                        (!logic->HostedFlyBombs() || logic->HostedFlyBombs()->GetFlyBombCount() == 0) && m_bowTieDelayTime <= 0.0f;
    if (!atRest) return;
    if (hasLantern) {
        if (checkLantern == 1) {
            logic->CheckLantern();
            hasLantern = false;
            m_bowTieDelayTime = 0.0f;
            checkLantern = 0;
        }
        --checkLantern;
    }
    if (hasBowTie) {
        if (checkBowTie == 1) {
            logic->ChangeBowTieHPState();
            hasBowTie = false;
            m_bowTieDelayTime = 0.0f;
            checkBowTie = 0;
        }
        --checkBowTie;
    }
    if (hasMoleBox) {
        if (checkMoleBox == 1) {
            checkMoleBox = 0;
            hasMoleBox = false;
            m_bowTieDelayTime = 0.0f;
            moleBox.CheckMoleBox(*this, BoardHost::ObstacleServices());
        }
        --checkMoleBox;
    }
}

}  // namespace tovanest
