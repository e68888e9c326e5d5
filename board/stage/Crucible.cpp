/*
 * Drives one-cell spawners that turn a run of hits into a batch of goal pieces. EatBlockStart
 * counts hp down and raises IsCreationPumpkin at zero; EatBlockEnd refills hp and hands over to
 * GenBlockStart, which picks cells and sends the flights, or closes. The closed flag and the
 * counters are static, so one crucible's production can close them all.
 */
#include "board/stage/Crucible.h"

#include <algorithm>
#include <string>

#include "board/BoardGeometry.h"
#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "board/hits/GridCommandContainer.h"
#include "board/hits/GridEatingCommand.h"
#include "board/hits/HitCommandBoard.h"
#include "board/stage/ObstacleHitServices.h"

namespace tovanest::stage {

namespace {

constexpr int kFullHp = 3;

// The pumpkin goal's slot, or -1.
int PumpkinSlot(const GameArea& area) { return area.GetCollectTargetIndex(GameElements::Pumpkin, TBlockColor::None); }

int PumpkinTarget(const GameArea& area) {
    // A missing goal counts as a target of 0, which NeedClose takes as already reached.
    const int slot = PumpkinSlot(area);
    if (slot < 0 || !area.CollectTargets[static_cast<std::size_t>(slot)]) return 0;
    return area.CollectTargets[static_cast<std::size_t>(slot)]->targetNum;
}

}  // namespace

void Crucible::InitBlock(GameArea& area) const {
    // This resets state shared by every crucible, so running it in mid-level would reopen closed
    // ones and lose the counts.
    ResetClassState();
    area.SetLayer(position.x, position.y, GameElements::Crucible, 1, TBlockColor::None);
}

void Crucible::EatBlockStart(GameArea& area, ObstacleHitServices& services) {
    // While a production is due, further hits are ignored until EatBlockEnd has refilled hp.
    if (IsCreationPumpkin || IsClose || hp <= 0) return;
    --hp;
    services.PlaySound("sound_hitphonograph");
    // From hp 3, the first two hits play the jump and the third raises the flag, leaving hp at 0
    // until the hit ends.
    if (hp < 1) IsCreationPumpkin = true;
    else services.PlayCellAnimation(position.x, position.y, "Ani_Phonograph_Jump");
    area.SetLayer(position.x, position.y, GameElements::Crucible, hp, TBlockColor::None);
    services.ProcessGridSprites(position.x, position.y);
}

void Crucible::EatBlockEnd(GameArea& area, ObstacleHitServices& services) {
    if (!IsCreationPumpkin) return;
    hp = kFullHp;
    area.SetLayer(position.x, position.y, GameElements::Crucible, hp, TBlockColor::None);
    services.ProcessGridSprites(position.x, position.y);
    // Another crucible may have closed the kind since this hit started; hp is then refilled but
    // nothing is produced.
    if (!IsClose) GenBlockStart(area, services);
}

void Crucible::GenBlock(GameArea& area, ObstacleHitServices& services) {
    // Starts a due production without refilling hp. GenBlockStart clears the flag, so a second
    // call does nothing.
    if (!IsClose && IsCreationPumpkin) GenBlockStart(area, services);
}

void Crucible::GenBlockStart(GameArea& area, ObstacleHitServices& services) {
    IsCreationPumpkin = false;
    services.PlayCellAnimation(position.x, position.y, "Ani_Phonograph_Spray");
    if (NeedClose(area) || PumpkinSlot(area) < 0) {
        Close(area, services);
        return;
    }
    // Every production makes up to three, whatever is still missing.
    const int count = std::min(PumpkinTarget(area), GenBlockLength);
    // The cap is the whole target, not the rest of it: a target of 2 gives 2, while a target of 20
    // gives 3 even with 19 made.
    if (count < 1) {
        Close(area, services);
        return;
    }
    const std::vector<int> chosen = FindRandomPost(area, count);
    // Units that find no cell are credited on the spot: with one free cell for a count of 3, two
    // are credited here and one flies.
    if (static_cast<int>(chosen.size()) < count) {
        for (int missing = static_cast<int>(chosen.size()); missing < count; ++missing) {
            ++m_gatherCount;
            services.AddCollect(position.x, position.y, GameElements::Pumpkin, TBlockColor::None, -1.0f);
        }
        if (NeedClose(area)) Close(area, services);
    }
    // The flights go out even if the kind has just closed, since the cells were chosen for this
    // production.
    for (const int index : chosen) {
        const Position cell = GameArea::GetGamePos(index);
        services.FlyCreation(area, position.x, position.y, cell.x, cell.y, GameElements::Pumpkin, TBlockColor::None,
                             "pumpkin2", "BlueBasket_Fly", [] { ++m_fieldCount; });
        ++m_gatherCount;
        if (NeedClose(area)) Close(area, services);
    }
}

std::vector<int> Crucible::FindRandomPost(GameArea& area, int count) {
    m_genPos.clear();
    m_tempPos.clear();
    for (int y = BoardGeometry::BlockYStart; y <= BoardGeometry::BlockYEnd; ++y) {
        for (int x = BoardGeometry::BlockXStart; x <= BoardGeometry::BlockXEnd; ++x) {
            const GameBlock* block = area.GetBlock(Position(x, y));
            // Only plain pieces that can be swapped qualify, and the next test drops cells that
            // already have a valid command waiting.
            if (block == nullptr || !block->ExchangeAble(x, y) || block->Element() != GameElements::Block) continue;
            if (GameArea::m_gridCommand[x][y].GetValidBlockCommand() != nullptr) continue;
            // Packs the cell into one number that GetGamePos unpacks: with a Width of 9, (4, 2)
            // becomes 22.
            m_tempPos.push_back(x + GameArea::Width * y);
        }
    }
    while (!m_tempPos.empty() && static_cast<int>(m_genPos.size()) < count) {
        const int i = area.m_gameRandom.Range(0, static_cast<int>(m_tempPos.size()));
        m_genPos.push_back(m_tempPos[static_cast<std::size_t>(i)]);
        // Removing the drawn entry keeps a cell from being chosen twice. When the candidates run
        // out the result is shorter than count.
        m_tempPos.erase(m_tempPos.begin() + i);
    }
    return m_genPos;
}

bool Crucible::NeedClose(const GameArea& area) {
    const int slot = PumpkinSlot(area);
    // A finished goal closes the crucibles whatever m_gatherCount says.
    if (slot >= 0 && area.CollectTargets[static_cast<std::size_t>(slot)] &&
        area.CollectTargets[static_cast<std::size_t>(slot)]->IsFinished()) {
        return true;
    }
    return m_gatherCount >= PumpkinTarget(area);
}

void Crucible::Close(GameArea& area, ObstacleHitServices& services) {
    // GenBlockStart may ask for closing after several flights in a row; this lets the end
    // animation play once.
    if (IsClose) return;
    IsClose = true;
    for (const auto& [index, crucible] : area.Crucibles) {
        GridEatingCommand::Services().ClearGridSnapshot(crucible.position.x, crucible.position.y);
        services.PlayCellAnimation(crucible.position.x, crucible.position.y, "Ani_Phonograph_End");
    }
}

}  // namespace tovanest::stage
