/*
 * Carries a rocket from collecting to firing. An eaten piece is offered to the list, the first
 * rocket with room claims it, and an icon flies to that rocket; the last landing sends a line of
 * delayed bomb hits across the board, and the first of them to start removes the record. Claims
 * and landings are counted apart, because pieces may be claimed while others are in the air.
 * Landings and hits happen later, so they hold the anchor cell instead of a pointer and look the
 * record up again.
 */
#include "board/stage/Rocket.h"

#include <cmath>
#include <string>

#include "board/GameArea.h"
#include "board/BoardHost.h"
#include "board/MatchConfig.h"
#include "board/hits/GridEatingCommand.h"
#include "board/hits/GameUitil.h"
#include "board/stage/ObstacleHitServices.h"

namespace tovanest::stage {

void Rocket::InitBlock(GameArea& area) const {
    for (const Position& cell : {point, SecondCell()}) {
        // A footprint cell that the board does not define is passed over; the other one still gets
        // its slot.
        if (!area.HasGridDatas(cell.x, cell.y, false)) continue;
        area.SetLayer(cell.x, cell.y, GameElements::Rocket, 1, TBlockColor::None);
    }
}

bool Rocket::InRange(int x, int y) const {
    const Position second = SecondCell();
    return (x == point.x && y == point.y) || (x == second.x && y == second.y);
}

bool Rocket::AddCollect(TBlockColor pieceColor, int x, int y, float delay) {
    // Claims are tested, not landings: with count 3 and three icons still in the air, a fourth
    // piece is refused and stays free for another rocket or a goal.
    if (collectedCount >= count || pieceColor != color) return false;
    ++collectedCount;
    BoardHost* logic = BoardHost::Current();
    const Position anchor = point;
    // The landing looks the rocket up again: records may have moved or left the list meanwhile.
    auto land = [anchor] {
        BoardHost* current = BoardHost::Current();
        if (current == nullptr || !current->HostedArea()) return;
        if (Rocket* rocket = current->HostedArea()->Rockets.GetBlock(anchor.x, anchor.y)) {
            rocket->OnLanding(*current->HostedArea(), BoardHost::ObstacleServices());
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

bool Rocket::CollectFinish(bool forLogic) const {
    return forLogic ? collectedCount >= count : temp_collectCount >= count;
}

// Claims stop at count, so the flights reach the limit just once. With count 3, the first two
// landings play the hit sound and redraw the cell, and the third fires.
void Rocket::OnLanding(GameArea& area, ObstacleHitServices& services) {
    if (destoryed) return;
    ++temp_collectCount;
    if (temp_collectCount >= count) {
        OnCollectFinish(area, services);
        return;
    }
    services.PlaySound("sound_rockethit");
    services.ProcessGridSprites(point.x, point.y);
}

float Rocket::GetDelayTime(int i) { return std::sqrt(static_cast<float>(i) / 9.0f) + 0.43f; }

// Rows grow downward, so up is dy -1. The line starts at the anchor: a rocket firing down or right
// also hits its second cell, while one firing up or left moves away from it.
void Rocket::OnCollectFinish(GameArea& area, ObstacleHitServices& services) const {
    int dx = 0;
    int dy = 0;
    switch (dir) {
        case TDirection::EDir_Up: dy = -1; break;
        case TDirection::EDir_Right: dx = 1; break;
        case TDirection::EDir_Down: dy = 1; break;
        case TDirection::EDir_Left: dx = -1; break;
        default: break;
    }
    // The loop ends only at the board's edge, so without a direction it would stay on the anchor
    // forever.
    if (dx != 0 || dy != 0) {
        for (int i = 0;; ++i) {
            const int x = point.x + dx * i;
            const int y = point.y + dy * i;
            if (x < 0 || x >= GameArea::Width || y < 0 || y >= GameArea::Height) break;
            SendEatCommand(area, x, y, GetDelayTime(i));
        }
    }
    PlayCollectEffect(services);
    // The rocket's slots remain until the first hit starts, at least 0.43 s from now, so the
    // resting icon is hidden to leave just the flying one on show.
    services.HideViewChild(point.x, point.y, GameElements::Rocket, "Icon");
}

void Rocket::SendEatCommand(GameArea& area, int x, int y, float delay) const {
    GridEatingCommand* command = area.CreateEatCommand(x, y, point.x, point.y, GameElements::None);
    // Each hit that is made carries the removal callback, so when the anchor cell yields no
    // command a later cell of the line still takes the rocket away.
    if (command == nullptr || command == GridEatingCommand::UnAvailableCommand()) return;
    const Position anchor = point;
    // The record is looked up again on the board the hit acts on: it leaves the list at the first
    // start, and later starts find nothing to remove.
    command->OnCompleteStart([anchor](GridEatingCommand*) {
        GameArea* board = GridEatingCommand::Area;
        if (board == nullptr) return;
        if (Rocket* rocket = board->Rockets.GetBlock(anchor.x, anchor.y)) rocket->DestroyBlock(*board);
    });
    command->ClearGrid(true)->StartDelay(delay)->SetHitBy(HitType::Bomb)->Start();
}

void Rocket::PlayCollectEffect(ObstacleHitServices& services) const {
    // The flight effect starts between the rocket's two cells, turned to the firing direction and
    // showing the rocket of its colour.
    float angle = 0.0f;
    // Up keeps angle 0: the effect points up when unturned, and positive angles turn it to the
    // left.
    switch (dir) {
        case TDirection::EDir_Right: angle = -90.0f; break;
        case TDirection::EDir_Down: angle = 180.0f; break;
        case TDirection::EDir_Left: angle = 90.0f; break;
        default: break;
    }
    services.PlayTurnedBoardEffect("Effect_RocketFly", point.x, point.y, IsVertical() ? 1 : 2, IsVertical() ? 2 : 1, angle,
                                   "Icon", "rocket" + std::to_string(static_cast<int>(color)));
    services.PlaySound("sound_rocketfly");
}

void Rocket::DestroyBlock(GameArea& area) {
    if (destoryed) return;
    destoryed = true;
    // Both cells are copied before the erase, after which no member of this record may be touched.
    const Position anchor = point;
    const Position second = SecondCell();
    for (const Position& cell : {anchor, second}) {
        if (area.HasGridDatas(cell.x, cell.y, false)) area.ClearLayer(cell.x, cell.y, GameElements::Rocket);
    }
    auto& rockets = area.Rockets.Rockets;
    for (auto it = rockets.begin(); it != rockets.end(); ++it) {
        if (&*it != this) continue;
        // Later records move down one place, so pointers to them no longer fit. The defaulted move
        // assignment keeps their counts and flag; the copy assignment would set their progress
        // back to 0.
        rockets.erase(it);  // this record is gone from here on
        break;
    }
    // Must follow the erase, so that the rebuilt colours no longer include this rocket's demand.
    area.RefreshCollectBlockColors();
}

void ListRocket::InitData(GameArea& area) {
    for (const Rocket& rocket : Rockets) rocket.InitBlock(area);
    totalColor6Count = GetColor6NeedCount();
}

int ListRocket::GetColor6NeedCount() const {
    int total = 0;
    for (const Rocket& rocket : Rockets) {
        // Claimed pieces are already deducted, even those still flying: a count of 5 with 2
        // claimed adds 3.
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

// Dropping const is harmless here, as the other overload only searches and changes nothing.
const Rocket* ListRocket::GetBlock(int x, int y) const { return const_cast<ListRocket*>(this)->GetBlock(x, y); }

bool ListRocket::AddCollect(int x, int y, TBlockColor color, GameElements element, float delay) {
    if (element != GameElements::Block || Rockets.empty()) return false;
    // One piece feeds one rocket. With two rockets of the same colour needing 2 each, the first
    // takes two pieces and the third goes to the second rocket.
    for (Rocket& rocket : Rockets) {
        if (rocket.AddCollect(color, x, y, delay)) return true;
    }
    return false;
}

}  // namespace tovanest::stage
