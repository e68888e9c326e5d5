// Fruit and chess pieces leaving through the fruit exits, and the fruit a fruit box makes.

#include <algorithm>
#include <functional>

#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "board/BoardHost.h"
#include "board/GameRule.h"
#include "board/hits/GameUitil.h"
#include "board/hits/GridEatingCommand.h"
#include "framework/services/GameAudioManager.h"

namespace tovanest {

bool GameArea::TryEatFruit(int x, int y) {
    if (!CheckPosAvailable(x, y)) return false;
    GameBlock* piece = m_blocks[x][y];
    GameElements top = GetElementPriority(x, y, GameLayer::Layer10, GameLayer::Layer1, false);
    if (top == GameElements::None) top = piece != nullptr ? piece->Element() : GameElements::None;
    // Something under the piece does not keep it on the board.
    if (piece != nullptr && GameRule::GetElementLayer(top) < GameRule::GetElementLayer(piece->Element())) top = piece->Element();
    if (piece == nullptr || (top != GameElements::Chess && top != GameElements::Fruit)) return false;
    if (std::find(FruitExitMap.begin(), FruitExitMap.end(), x + Width * y) == FruitExitMap.end()) return false;

    if (BoardHost* logic = BoardHost::Current(); logic != nullptr && logic->HostedArea() == this) {
        // The piece may be freed and reused before its flight starts: only hide it while it is
        // still the piece that left.
        const int pieceId = piece->id;
        logic->AddCollect(x, y, top, piece->color, 0.0f, [piece, pieceId] {
            if (piece->id == pieceId) piece->SetVisible(false);
        });
    }
    piece->curState(BlockState::Destory);
    return true;
}

void GameArea::PlayGenFruit(GridEatingCommand* command) {
    if (command == nullptr || command->Block() == nullptr) return;
    GameBlock* piece = command->Block();
    const Position cell = command->GetEatPos();
    const Position box = command->GetActionPos();
    const int pieceId = piece->id;
    // The new fruit arrives: it takes its look and may leave at once through an exit.
    auto arrive = [this, piece, pieceId, cell] {
        if (piece->id != pieceId) return;
        piece->SetElement(GameElements::Fruit, true);
        piece->RefreshBlockSprite();
        GameAudioManager::PlaySound("sound_fruitbox_gen");
        TryEatFruit(cell.x, cell.y);
    };
    BoardHost* logic = BoardHost::Current();
    if (logic == nullptr || logic->HostedArea() != this) {
        arrive();
        return;
    }
    logic->FlyCollect("FruitBox_Fly", "Effect_CollectFly", GameUitil::GetElementImgStr(GameElements::Fruit, TBlockColor::None, 1), "",
                      logic->GetBigTransPos(box.x, box.y, 2, 2), logic->GetTransPos(cell.x, cell.y), 0.0f, 1.0f, nullptr,
                      [arrive] { arrive(); });
}

}  // namespace tovanest
