// What the level does to the board's pieces between moves: lanterns relight, bow-tie boxes open
// or close (the board's post-move countdowns call these), and a piece eaten by a creation flight
// turns into what landed on it.

#include <algorithm>
#include <functional>
#include <string>

#include "board/BoardGeometry.h"
#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "board/GameRule.h"
#include "play/GameLogic.h"

namespace tovanest {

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


void GameLogic::EatBlockFlyCreationElement(platform::Vector3 from, platform::Vector3 to, int x, int y, GameElements element,
                                           TBlockColor color, const std::string& sprite, const std::string& preset,
                                           std::function<void()> action) {
    if (!GameArea::CheckPosAvailable(x, y)) return;
    GameBlock* piece = gameArea->m_blocks[x][y];
    if (piece == nullptr) return;
    const TBlockColor eatenColor = piece->color;
    const int pieceId = piece->id;
    // The cell looks empty while the new piece flies in.
    piece->SetElement(GameElements::None, true);
    FlyCollect(preset, "Effect_CollectFly", sprite, "", from, to, 0.0f, 1.0f, nullptr,
               [this, piece, pieceId, x, y, element, color, eatenColor, action = std::move(action)] {
                   // The eaten piece counts as a plain piece of its own colour.
                   AddCollect(x, y, GameElements::Block, eatenColor, -1.0f, nullptr);
                   if (piece->id == pieceId) {
                       piece->color = color;
                       piece->SetElement(element, true);
                       piece->hp = GameRule::GetElementMaxHp(element);
                       piece->RefreshBlockSprite();
                   }
                   if (action) action();
               });
}

}  // namespace tovanest
