// Chess pieces climb: after each move the top chess piece of a column swaps places with the piece
// above it, one cell at a time, once nothing below it in its column is about to disappear.

#include <algorithm>
#include <vector>

#include "board/BoardGeometry.h"
#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "play/GameLogic.h"
#include "board/GameRule.h"
#include "ui/animation/AgileManager.h"
#include "ui/animation/Mode1Agile.h"

namespace tovanest {

namespace {

// These four bounds clip the level's used rectangle to the board arrays, so loops over them can
// index `m_blocks` directly. A start of -1, for example, becomes 0.
int FirstColumn() { return std::max(BoardGeometry::BlockXStart, 0); }
int LastColumn() { return std::min(BoardGeometry::BlockXEnd, GameArea::Width - 1); }
int TopRow() { return std::max(BoardGeometry::BlockYStart, 0); }
int BottomRow() { return std::min(BoardGeometry::BlockYEnd, GameArea::Height - 1); }

bool IsChess(const GameBlock* piece) { return piece != nullptr && piece->Element() == GameElements::Chess; }

// What a piece holds, apart from its view and identity.
struct Content {
    GameElements element;
    TBlockColor color;
    int hp;
};

Content ContentOf(const GameBlock& piece) { return {piece.Element(), piece.color, piece.hp}; }

// Changes only what the piece holds. Its id stays, and its picture is out of date until the view
// is refreshed.
void Take(GameBlock& piece, const Content& content) {
    piece.SetElement(content.element, false);
    piece.color = content.color;
    piece.hp = content.hp;
}

}  // namespace

// Only queues the pieces that may climb; the board is left as it is until `ChessJump` works
// through the queue.
void GameLogic::CheckChess() {
    GameArea& area = *gameArea;
    const auto pieceLayer = static_cast<GameLayer>(area.GetElementLayerIndex(GameElements::Block));
    for (int x = FirstColumn(); x <= LastColumn(); ++x) {
        for (int y = TopRow(); y <= BottomRow(); ++y) {
            if (!area.HasGridDatas(x, y, false)) continue;
            GameBlock* piece = area.m_blocks[x][y];
            if (!IsChess(piece) || !piece->ExchangeAble(x, y)) continue;
            // Only the top chess piece of a stack climbs.
            if (GameArea::CheckPosAvailable(x, y - 1) && IsChess(area.m_blocks[x][y - 1])) continue;
            // Looks at every cell below, down to the board's last row, and stops at the first one
            // that holds the climb back.
            bool blocked = false;
            for (int below = y + 1; below < GameArea::Height && !blocked; ++below) {
                // Takes the topmost element down to the piece layer. A grid element on top falls
                // through both branches and does not block.
                const GameElements top = area.GetElementPriority(x, below, GameLayer::Layer10, pieceLayer, false);
                if (top == GameElements::None) {
                    // A cell with nothing in it still blocks while a hit is pending there.
                    blocked = area.HasEatCommand(x, below);
                } else if (!GameRule::IsGridElement(top, area.ElementLayerIndex)) {
                    const GameBlock* other = area.m_blocks[x][below];
                    // A busy piece blocks only on its last hit point: with `hp` 1 it is about to
                    // go, with `hp` 2 it will remain.
                    blocked = other != nullptr && other->curState() != BlockState::Normal && other->hp < 2;
                }
            }
            // The id is stored beside the pointer so that `ChessJump` can tell if the block object
            // has since come to stand for another piece.
            if (!blocked) m_needJumpChess.push_back({piece, piece->id});
        }
    }
}

// In the top row, y - 1 is off the board, so the answer is no. Another chess piece above also
// refuses the swap.
bool GameLogic::ChessPosCanJump(int x, int y) const {
    const GameArea& area = *gameArea;
    if (!GameArea::CheckPosAvailable(x, y - 1)) return false;
    const GameBlock* above = area.m_blocks[x][y - 1];
    return above != nullptr && !above->IsImpacting() && above->Element() != GameElements::Chess && above->ExchangeAble(x, y - 1);
}

// Works in two passes: the first picks cells without changing the board, the second swaps. Each
// choice is thus made on the board as it stood before any climb.
void GameLogic::ChessJump(bool forceClear) {
    GameArea& area = *gameArea;
    std::vector<Position> chosen;
    for (auto it = m_needJumpChess.begin(); it != m_needJumpChess.end();) {
        GameBlock* piece = it->block;
        // These entries are dropped for good, because the piece was replaced, released or is busy.
        if (piece == nullptr || piece->id != it->id || !piece->IsInUse() || piece->curState() != BlockState::Normal) {
            it = m_needJumpChess.erase(it);
            continue;
        }
        // An impact passes, so the entry stays queued for a later call.
        if (piece->IsImpacting()) {
            ++it;
            continue;
        }
        Position cell = Position::UnAvailablePos;
        for (int x = FirstColumn(); x <= LastColumn(); ++x)
            for (int y = TopRow(); y <= BottomRow(); ++y)
                if (area.m_blocks[x][y] != nullptr && area.m_blocks[x][y]->id == piece->id) cell = Position(x, y);
        // A piece that cannot rise now keeps its place in the queue, as does a second entry for a
        // cell already chosen.
        if (cell == Position::UnAvailablePos || !ChessPosCanJump(cell.x, cell.y) ||
            std::find(chosen.begin(), chosen.end(), cell) != chosen.end()) {
            ++it;
            continue;
        }
        chosen.push_back(cell);
        it = m_needJumpChess.erase(it);
    }

    for (const Position& cell : chosen) {
        GameBlock* fromBlock = area.m_blocks[cell.x][cell.y];
        GameBlock* toBlock = area.m_blocks[cell.x][cell.y - 1];
        // `ChessPosCanJump` does not look at the upper piece's state, so it is tested here. The
        // entry has already left the queue, so a skipped piece climbs only after `CheckChess`
        // queues it again.
        if (fromBlock == nullptr || toBlock == nullptr || toBlock->curState() != BlockState::Normal) continue;
        // Both pieces stay out of the Normal state until their flights end, which keeps
        // `ChessJump` from picking them again meanwhile.
        fromBlock->curState(BlockState::ChangingElement);
        toBlock->curState(BlockState::ChangingElement);
        // Both contents are copied before either is overwritten, or one would be lost.
        const Content chess = ContentOf(*fromBlock);
        const Content upper = ContentOf(*toBlock);
        // The chess piece rises by one cell: the two pieces exchange what they hold.
        Take(*fromBlock, upper);
        // The block objects keep their cells. With chess at (2, 5), the object at (2, 4) now holds
        // the chess and the one at (2, 5) holds the other content.
        Take(*toBlock, chess);
        // The callbacks run later and compare these ids, so they leave a block alone if it has
        // been reused by then.
        const int fromId = fromBlock->id;
        const int toId = toBlock->id;
        // Not there yet: the doubles of the two pieces' views that the flights carry, which come
        // with the board presentation; the flights keep their schedule without them.
        auto* chessFlight = AgileManager::Mode1("ChessMove");
        chessFlight->SetStartPos(GetTransPos(cell.x, cell.y));
        chessFlight->Sound("sound_chess");
        // The lower block is redrawn with its new content and hidden until the other flight brings
        // that content down to it.
        chessFlight->OnStart([start = WhileOpen([fromBlock, fromId] {
                                  if (fromBlock->id != fromId) return;
                                  fromBlock->RefreshPrefab();
                                  fromBlock->RefreshBlockSprite();
                                  fromBlock->SetVisible(false);
                              })](platform::SceneObject*) { start(); });
        // The chess has arrived, so the upper block, which now holds it, is shown and freed. The
        // drop runs even if the id no longer matches.
        chessFlight->OnAllComplete(WhileOpen([toBlock, toId] {
            if (toBlock->id == toId) {
                toBlock->curState(BlockState::Normal);
                toBlock->SetVisible(true);
            }
            Instance->gameArea->DropDown();
        }));
        chessFlight->Play();

        auto* otherFlight = AgileManager::Mode1("ChessMove_Block");
        otherFlight->SetStartPos(GetTransPos(cell.x, cell.y - 1));
        // The displaced piece sets off 0.2 after the chess piece.
        otherFlight->Delay(0.2f);
        otherFlight->OnStart([start = WhileOpen([toBlock, toId] {
                                  if (toBlock->id != toId) return;
                                  toBlock->RefreshPrefab();
                                  toBlock->RefreshBlockSprite();
                                  toBlock->SetVisible(false);
                              })](platform::SceneObject*) { start(); });
        otherFlight->OnAllComplete(WhileOpen([fromBlock, fromId] {
            if (fromBlock->id == fromId) {
                fromBlock->curState(BlockState::Normal);
                fromBlock->SetVisible(true);
            }
            // Matching is tried after the lower block is back to Normal, since the piece that came
            // down may complete a match in its new cell.
            Instance->gameArea->MatchGameZone();
        }));
        otherFlight->Play();
    }
    // Discards the entries still waiting; without the flag they are tried again on the next call.
    if (forceClear) m_needJumpChess.clear();
}

}  // namespace tovanest
