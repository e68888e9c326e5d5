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
#include "board/GameLogic.h"
#include "framework/util/Timer.h"

namespace tovanest {

void GameArea::SetBowTieDelayDestroyTime(float times) {
    if (times > m_bowTieDelayTime) m_bowTieDelayTime = times;
}

void GameArea::ProcessPostMoveChecks() {
    GameLogic* logic = GameLogic::Instance != nullptr && GameLogic::Instance->gameArea.get() == this ? GameLogic::Instance : nullptr;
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
    const bool atRest = logic != nullptr && logic->m_gameFlow == TGameFlow::EGameState_Playing &&
                        (!logic->FlyBombManager || logic->FlyBombManager->GetFlyBombCount() == 0) && m_bowTieDelayTime <= 0.0f;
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
            moleBox.CheckMoleBox(*this, GameLogic::ObstacleServices());
        }
        --checkMoleBox;
    }
}

namespace {

template <class Visit>
void ForEachPiece(GameArea& area, GameElements element, Visit visit) {
    for (int x = std::max(BoardGeometry::BlockXStart, 0); x <= std::min(BoardGeometry::BlockXEnd, GameArea::Width - 1); ++x) {
        for (int y = std::max(BoardGeometry::BlockYStart, 0); y <= std::min(BoardGeometry::BlockYEnd, GameArea::Height - 1); ++y) {
            GameBlock* piece = area.m_blocks[x][y];
            if (piece != nullptr && piece->Element() == element && piece->curState() != BlockState::Eating) visit(*piece);
        }
    }
}

}  // namespace

void GameLogic::CheckLantern() {
    ForEachPiece(*gameArea, GameElements::Lantern, [](GameBlock& lantern) {
        if (lantern.hp != 1 || lantern.hasinStep) return;
        lantern.hp = 2;
        lantern.PlayAnimation("Ani_CatLight");
        lantern.RefreshBlockSprite();
    });
}

void GameLogic::ChangeBowTieHPState() {
    // With one move left every box opens.
    const bool alternate = gameArea->LeftSteps() > 1;
    ForEachPiece(*gameArea, GameElements::BowTieBox, [alternate](GameBlock& box) {
        box.hp = alternate && box.hp == 1 ? 2 : 1;
        box.RefreshBlockSprite();
    });
}

}  // namespace tovanest
