/*
 * Feeds matching pieces to two-cell rockets. ListRocket offers a piece to its rockets in order,
 * and the first that accepts claims it and starts a flight to itself; the landing is counted
 * later. Two counters keep these moments apart: collectedCount rises at the claim and
 * temp_collectCount at the landing.
 */
#include "level/obstacles/Rocket.h"

#include "board/GameArea.h"
#include "board/GameLogic.h"
#include "board/MatchConfig.h"
#include "board/hits/GameUitil.h"
#include "level/obstacles/ObstacleHitServices.h"

namespace tovanest::stage {

void Rocket::InitBlock(GameArea& area) const {
    for (const Position& cell : {point, SecondCell()}) {
        if (!area.HasGridDatas(cell.x, cell.y, false)) continue;
        area.SetLayer(cell.x, cell.y, GameElements::Rocket, 1, TBlockColor::None);
    }
}

bool Rocket::InRange(int x, int y) const {
    const Position second = SecondCell();
    return (x == point.x && y == point.y) || (x == second.x && y == second.y);
}

// Here x and y are the piece's cell, where the flight starts, not the rocket's.
bool Rocket::AddCollect(TBlockColor pieceColor, int x, int y, float delay) {
    // Claims still in the air count as well: with count 3 and three pieces claimed, a fourth is
    // refused even if none has landed.
    if (collectedCount >= count || pieceColor != color) return false;
    ++collectedCount;
    GameLogic* logic = GameLogic::Instance;
    // Held by value, since this rocket may be gone when the flight lands.
    const Position anchor = point;
    // The landing looks the rocket up again: records may have moved or left the list meanwhile.
    auto land = [anchor] {
        GameLogic* current = GameLogic::Instance;
        if (current == nullptr || !current->gameArea) return;
        if (Rocket* rocket = current->gameArea->Rockets.GetBlock(anchor.x, anchor.y)) {
            rocket->OnLanding(GameLogic::ObstacleServices());
        }
    };
    if (logic == nullptr) {
        land();
        return true;
    }
    logic->FlyCollect("RocketCollectElement", "Effect_CollectFly", GameUitil::GetCollectIcon(GameElements::Block, pieceColor),
                      GameUitil::GetEatAudioStr(GameElements::Block, 1), logic->GetTransPos(x, y),
                      logic->GetLayerViewPos(point.x, point.y, GameElements::Rocket), delay,
                      MatchConfig::Instance().CollectAnimationTimeScale, nullptr, land);
    return true;
}

// True for forLogic means enough pieces are claimed; otherwise enough must have landed.
bool Rocket::CollectFinish(bool forLogic) const {
    return forLogic ? collectedCount >= count : temp_collectCount >= count;
}

void Rocket::OnLanding(ObstacleHitServices& services) {
    // Flights can arrive after the rocket is gone, and they must not count.
    if (destoryed) return;
    ++temp_collectCount;
    // With count 3, landings one and two play the sound and refresh the sprites; the third leaves
    // here.
    if (temp_collectCount >= count) {
        // Full: the rocket fires here (its line of bomb hits, its flight effect, and its removal
        // when the first hit starts) — the rocket's own work, built with its firing rules.
        return;
    }
    services.PlaySound("sound_rockethit");
    services.ProcessGridSprites(point.x, point.y);
}

void ListRocket::InitData(GameArea& area) {
    for (const Rocket& rocket : Rockets) rocket.InitBlock(area);
    totalColor6Count = GetColor6NeedCount();
}

int ListRocket::GetColor6NeedCount() const {
    int total = 0;
    for (const Rocket& rocket : Rockets) {
        // Counts pieces not yet claimed, so those in flight are already deducted: needs of 5 and 3
        // with 2 claimed give 6.
        if (rocket.color == TBlockColor::Color6) total += rocket.count - rocket.collectedCount;
    }
    return total;
}

bool ListRocket::InRange(int x, int y) const { return GetBlock(x, y) != nullptr; }

Rocket* ListRocket::GetBlock(int x, int y) {
    for (Rocket& rocket : Rockets) {
        if (rocket.InRange(x, y)) return &rocket;
    }
    return nullptr;
}

const Rocket* ListRocket::GetBlock(int x, int y) const { return const_cast<ListRocket*>(this)->GetBlock(x, y); }

bool ListRocket::AddCollect(int x, int y, TBlockColor color, GameElements element, float delay) {
    if (element != GameElements::Block || Rockets.empty()) return false;
    for (Rocket& rocket : Rockets) {
        // A full rocket or one of another colour refuses, and the piece passes to the next.
        // Stopping at the first taker keeps one piece from counting twice.
        if (rocket.AddCollect(color, x, y, delay)) return true;
    }
    return false;
}

}  // namespace tovanest::stage
