// Board services that obstacles use to change other cells: the under-cream a broken can spreads,
// the flight of a piece a blue basket turned into colour 6 and the creation flight of the crucible
// (the free-cell lists are in board/GameAreaFreeCells.cpp).

#include <algorithm>
#include <functional>
#include <string>

#include "board/BoardGeometry.h"
#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "board/BoardHost.h"
#include "board/GameRule.h"
#include "board/GameTopBar.h"
#include "board/hits/GameUitil.h"
#include "board/hits/GridEatingCommand.h"
#include "ui/animation/AgileManager.h"

namespace tovanest {

namespace {

BoardHost* LogicOf(const GameArea& area) {
    BoardHost* logic = BoardHost::Current();
    return logic != nullptr && logic->HostedArea() == &area ? logic : nullptr;
}

}  // namespace

bool GameArea::CreamSlotTaken(int x, int y) const {
    // Another element in the slot under-cream would be written to (ice shares its layer) is kept:
    // overwriting it would lose it, and with it a goal that counts it.
    const auto* slot = Slot(x, y, GameElements::UnderCream);
    return slot != nullptr && slot->element != GameElements::None && slot->element != GameElements::UnderCream;
}

void GameArea::ProcessUnderCreamCan(int x, int y) {
    BoardHost* logic = LogicOf(*this);
    for (int cx = x - 1; cx <= x + 1; ++cx) {
        for (int cy = y - 1; cy <= y + 1; ++cy) {
            if (!CheckPosAvailable(cx, cy) || !HasGridDatas(cx, cy, false)) continue;
            const GameBlock* piece = m_blocks[cx][cy];
            const bool seed = HasGridElement(cx, cy, GameElements::GameAreaSeed) ||
                              (piece != nullptr && piece->Element() == GameElements::GameAreaSeed);
            const bool receives = HasGridElement(cx, cy, GameElements::Emitter) ||
                                  (!HasGridElement(cx, cy, GameElements::UnderCream) && !HasUnEliminateElement(cx, cy) && !seed);
            if (!receives || CreamSlotTaken(cx, cy)) continue;
            const int slot = GetCollectTargetIndex(GameElements::UnderCream, TBlockColor::None);
            if (slot >= 0 && CollectTargets[static_cast<std::size_t>(slot)]) {
                ++CollectTargets[static_cast<std::size_t>(slot)]->targetNum;
                if (logic != nullptr) {
                    if (GameTopBar* top = logic->TopBar()) top->RefreshCollectTarget(slot, false);
                }
            }
            SetLayer(cx, cy, GameElements::UnderCream, 1, TBlockColor::None);
            if (logic != nullptr) logic->ProcessGridSprites(cx, cy);
        }
    }
}

void GameArea::PlayBasketJetAnimation(GridEatingCommand* command) {
    if (command == nullptr) return;
    GameBlock* piece = command->Block();
    const int pieceId = piece != nullptr ? piece->id : 0;
    auto arrive = [piece, pieceId] {
        if (piece != nullptr && piece->id == pieceId) piece->RefreshBlockSprite();
    };
    BoardHost* logic = LogicOf(*this);
    if (logic == nullptr) {
        arrive();
        return;
    }
    static const std::string kPreset = "BlueBasket_Fly";
    // The hit ends after the piece has arrived.
    command->TimeExpand(AgileManager::GetPresetDuration(kPreset) + 0.02f);
    const Position from = command->GetActionPos();
    const Position to = command->GetEatPos();
    logic->FlyCollect(kPreset, "Effect_CollectFly", GameUitil::GetElementImgStr(GameElements::Block, TBlockColor::Color6, 1), "",
                      logic->GetTransPos(from.x, from.y), logic->GetTransPos(to.x, to.y), 0.0f, 1.0f, nullptr,
                      [arrive] { arrive(); });
}

}  // namespace tovanest
