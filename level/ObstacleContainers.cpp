/*
 * Ties the hit commands to the obstacle records of the board. A level's containers are first
 * copied into a GameArea, and each copied kind that has rules writes its cells there. After that
 * the methods look up the record at a cell of GridEatingCommand::Area, to answer how many hits are
 * left, where its anchor is or whether it refuses a hit, and to pass it the start and the end of a
 * hit. The rest forwards whole-board effects to the same GameArea, or reaches the fly bombs and
 * the hit callback through GameLogic::Instance. Area is a shared static pointer that may be null,
 * so the code tests it before using it.
 */
#include "level/ObstacleContainers.h"

#include <set>

#include "board/FlyBombManager.h"
#include "board/GameArea.h"
#include "board/GameLogic.h"
#include "board/hits/GridEatingCommand.h"
#include "level/obstacles/ObstacleHitServices.h"

namespace tovanest {

// These three kinds keep state on the class, shared by all their boxes and not tied to one
// GameArea. Replacing a board's containers therefore leaves it untouched, and it has to be reset
// by hand. The reset reaches every board alive at that moment.
void ObstacleContainers::ResetSpawnerKinds() {
    StageData::BlueBasket::ResetClassState();
    StageData::Crucible::ResetClassState();
    StageData::SeedBoxData::ResetClassState();
}

// Each kind is assigned first and initialised second, because InitData and InitBlock work on the
// board's own copy. The level is const and is left as it was. The assignments replace whatever the
// area held from an earlier level.
void ObstacleContainers::CopyFromLevel(GameArea& area, const StageData& level) {
    // A level without a kind must not see the closed flag or the counters the last level with
    // that kind left behind.
    ResetSpawnerKinds();

    // Each board container becomes a copy of the level's, in this order, and the copy writes the
    // cells it covers. Kinds whose rules the board does not have yet are copied only: their records
    // count and can be looked up, but write no cells and take no hits.
    area.IceBoxes = level.IceBoxes;
    area.IceBoxes.InitData(area);
    area.Machines = level.Machines;
    area.Machines.InitData(area);
    area.ExplodeBoxs = level.ExplodeBoxs;
    area.ExplodeBoxs.InitData(area);
    area.CupsGroups = level.CupsGroups;
    area.CupsGroups.InitData(area);
    area.ColorMachines = level.ColorMachines;
    area.ColorMachines.InitData(area);
    area.FruitBoxs = level.FruitBoxs;
    // The board's list is built explicitly from the level's field here, as it is for Curtains and
    // Rockets below, where the other kinds are plainly assigned.
    area.HardMachines = StageData::ListHardMachine(level.HardMachines);
    area.HardMachines.InitData(area);
    area.NeonBoxes = level.NeonBoxes;
    area.NeonBoxes.InitData(area);
    area.Bowlings = level.BowlingBoxs;
    area.Bowlings.InitData(area);
    area.JuiceBoxs = level.JuiceBoxs;
    area.JuiceBoxs.InitData(area);
    area.Palettes = level.Palettes;
    area.Palettes.InitData(area);
    area.FourFlowers = level.FourFlowers;
    area.FourFlowers.InitData(area);
    area.Curtains = StageData::ListCurtain(level.Curtains);
    area.Curtains.InitData(area);
    area.GrowGrasses = level.GrowGrasses;
    area.GrowGrasses.InitData(area);
    area.BandTapes = level.BandTapes;
    area.BandTapes.InitData(area);
    area.HardPipes = level.HardPipes;
    area.HardPipes.InitData(area);
    area.LinkGroups = level.LinkGroups;
    area.LinkGroups.InitData(area);
    area.softSweetsData = level.SoftSweetsBoxData;
    area.softSweetsData.InitData(area);
    area.Rockets = StageData::ListRocket(level.Rockets);
    area.Rockets.InitData(area);
    area.moleBox = level.moleBox;
    // FruitBoxs was copied near the top, but it writes its cells here, after all the lists above
    // and just before moleBox. Moving this call up to its assignment would change the order in
    // which cells are written.
    area.FruitBoxs.InitData(area);
    area.moleBox.InitData(area);

    // From here on the level's `target` map is copied and there is no container-wide InitData; the
    // boxes that write cells are walked one by one. The lookups below use the key x + Width * y,
    // so on a board 9 wide the box at (4, 2) has key 4 + 9 * 2 = 22.
    area.BlueBaskets = level.BlueBaskets.target;
    for (const auto& [index, basket] : area.BlueBaskets) basket.InitBlock(area);
    area.IceCages = level.IceCages.target;
    area.Crucibles = level.Crucibles.target;
    for (const auto& [index, crucible] : area.Crucibles) crucible.InitBlock(area);
    // The set keeps each entry once and in rising order: 12, 5, 12 ends up as 5, 12.
    area.GlassBoxes = std::set<int>(level.GlassBoxes.begin(), level.GlassBoxes.end());
    // The clear is needed because emplace leaves an existing key alone: without it, bags of the
    // previous level would stay and win over new ones at the same key. Each bag is built anew from
    // its Weight, and its other members start as the constructor sets them.
    area.FukubukuroData.clear();
    for (const auto& [index, bag] : level.FukubukuroDatas.target) {
        area.FukubukuroData.emplace(index, StageData::FukubukuroData(bag.Weight));
    }
    area.SeedBoxData = level.SeedBox.target;
    // The loop takes the boxes by non-const reference, unlike the two loops above, so InitBlock
    // may change the box as well as the board. It has to run over the area's map for such a change
    // to be kept.
    for (auto& [index, box] : area.SeedBoxData) box.InitBlock(area);
}

// The board works out the cell; this method just fixes the last argument to true for its callers.
Position ObstacleContainers::GetVaildPosition(const GameArea& area, GameElements element, const Position& cell) {
    return area.GetVaildPosition(cell.x, cell.y, element, true);
}

// Finds the record that covers the cell and answers the cell stored in it: if an IceBox record
// with point (3, 4) also covers (4, 5), a question about (4, 5) gives (3, 4). When no record is
// found the case breaks out of the switch and HitCommandBoard answers. Without a board the answer
// is nullopt and HitCommandBoard is not asked.
std::optional<Position> ObstacleContainers::GetRecordAnchor(GameElements element, const Position& cell, bool logic) {
    const GameArea* area = GridEatingCommand::Area;
    if (area == nullptr) return std::nullopt;
    const int x = cell.x;
    const int y = cell.y;
    switch (element) {
        case GameElements::BandTape:
            if (const auto* r = area->BandTapes.GetOrginalBlock(x, y)) return r->point;
            break;
        // The anchor here, the hits in GetRecordHp and the value in RecordHpForDuration all come
        // from GetOrginalBlock for this kind. Keep the three on the same lookup, or they may
        // describe different records.
        case GameElements::HardPipe:
            if (const auto* r = area->HardPipes.GetOrginalBlock(x, y)) return r->point;
            break;
        case GameElements::BowlingBox:
            if (const auto* r = area->Bowlings.GetBowlingBox(x, y)) return r->boxPosition;
            break;
        case GameElements::JuiceBox:
            // With `logic` set the cell stands for itself, and this is answered before any lookup,
            // so it holds even where no box covers the cell. Other callers get the box's point.
            if (logic) return cell;
            if (const auto* r = area->JuiceBoxs.GetBlock(x, y)) return r->point;
            break;
        case GameElements::Machine:
            if (const auto* r = area->Machines.GetBlock(x, y)) return r->point;
            break;
        case GameElements::IceBox:
            if (const auto* r = area->IceBoxes.GetBlock(x, y)) return r->point;
            break;
        case GameElements::ColorMachine:
            if (const auto* r = area->ColorMachines.GetBlock(x, y)) return r->point;
            break;
        case GameElements::ExplodeBox:
            if (const auto* r = area->ExplodeBoxs.GetBlock(x, y)) return r->point;
            break;
        case GameElements::NeonBox:
            if (const auto* r = area->NeonBoxes.GetBlock(x, y)) return r->point;
            break;
        case GameElements::SoftSweets:
            if (const auto* r = area->softSweetsData.GetBlock(x, y)) return r->position;
            break;
        default: break;
    }
    return HitCommandBoard::GetRecordAnchor(element, cell, logic);
}

// Same pattern as GetRecordAnchor: a record found here decides, and a miss goes on to
// HitCommandBoard. CupsGroup and SoftSweets differ, as a miss there answers 0 at once. `forLogic`
// changes the answer for CupsGroup and is otherwise handed on to HitCommandBoard.
std::optional<int> ObstacleContainers::GetRecordHp(GameElements element, const Position& cell, bool forLogic) {
    const GameArea* area = GridEatingCommand::Area;
    if (area == nullptr) return std::nullopt;
    const int x = cell.x;
    const int y = cell.y;
    switch (element) {
        // For BandTape and HardPipe the cover length serves as the number of hits left, so a
        // coverLength of 3 is reported as 3.
        case GameElements::BandTape:
            if (const auto* r = area->BandTapes.GetOrginalBlock(x, y)) return r->coverLength;
            break;
        case GameElements::HardPipe:
            if (const auto* r = area->HardPipes.GetOrginalBlock(x, y)) return r->coverLength;
            break;
        case GameElements::BowlingBox:
            if (const auto* r = area->Bowlings.GetBowlingBox(x, y)) return r->hp;
            break;
        // With hp 3 the answer is 4 while firstHitted is false, and 3 once it is true.
        case GameElements::JuiceBox:
            // The shut cover takes one hit of its own.
            if (const auto* r = area->JuiceBoxs.GetBlock(x, y)) return r->hp + (r->firstHitted ? 0 : 1);
            break;
        case GameElements::Machine:
            if (const auto* r = area->Machines.GetBlock(x, y)) return r->hp;
            break;
        case GameElements::IceBox:
            if (const auto* r = area->IceBoxes.GetBlock(x, y)) return r->hp;
            break;
        case GameElements::ColorMachine:
            if (const auto* r = area->ColorMachines.GetBlock(x, y)) return r->GetCurrentHP();
            break;
        case GameElements::ExplodeBox:
            if (const auto* r = area->ExplodeBoxs.GetBlock(x, y)) return r->GetCurrentHp();
            break;
        case GameElements::NeonBox:
            if (const auto* r = area->NeonBoxes.GetBlock(x, y)) return r->hp;
            break;
        // The answer is a yes or no as 1 or 0, not a count of cups. With three of four cups hit,
        // play gets 0 at a hit cup and 1 at the last one, while the views get 1 everywhere in the
        // group until the fourth is hit.
        case GameElements::CupsGroup:
            // Play asks about the one cup; the views about the whole group.
            if (const auto* r = area->CupsGroups.GetBlock(x, y)) return (forLogic ? r->IsHitted(x, y) : r->AllHitted()) ? 0 : 1;
            return 0;
        // Where no sweets cover the cell the answer is 0, so HitCommandBoard is never asked about
        // this kind while a board is set.
        case GameElements::SoftSweets:
            if (const auto* r = area->softSweetsData.GetBlock(x, y)) return r->hp;
            return 0;
        default: break;
    }
    return HitCommandBoard::GetRecordHp(element, cell, forLogic);
}

// Covers a different set of kinds from GetRecordHp and never asks HitCommandBoard: an unlisted
// kind, an uncovered cell and a missing board all give nullopt. HasRecord is built on this method,
// so adding or removing a case here also changes what HasRecord answers.
std::optional<int> ObstacleContainers::RecordHpForDuration(GameElements element, const Position& eatCell) {
    const GameArea* area = GridEatingCommand::Area;
    if (area == nullptr) return std::nullopt;
    const int x = eatCell.x;
    const int y = eatCell.y;
    switch (element) {
        case GameElements::HardMachine:
            if (const auto* block = area->HardMachines.GetBlock(x, y)) return block->hp;
            break;
        case GameElements::HardPipe:
            if (const auto* r = area->HardPipes.GetOrginalBlock(x, y)) return r->coverLength;
            break;
        case GameElements::FourFlower:
            if (const auto* r = area->FourFlowers.GetBlock(x, y)) return r->GetCurrentHP();
            break;
        case GameElements::Palette:
            if (const auto* r = area->Palettes.GetBlock(x, y)) return r->GetCurrentHP();
            break;
        case GameElements::ExplodeBox:
            if (const auto* r = area->ExplodeBoxs.GetBlock(x, y)) return r->GetCurrentHp();
            break;
        case GameElements::NeonBox:
            if (const auto* r = area->NeonBoxes.GetBlock(x, y)) return r->hp;
            break;
        // BlueBasket, Crucible and SeedBox are found at their key cell alone; a neighbouring cell
        // gives no record. x must lie within 0 to Width - 1, because the key does not separate
        // rows otherwise: with a width of 9, (9, 0) and (0, 1) both give 9.
        case GameElements::BlueBasket:
            if (const auto it = area->BlueBaskets.find(x + GameArea::Width * y); it != area->BlueBaskets.end()) return it->second.hp;
            break;
        case GameElements::Crucible:
            if (const auto it = area->Crucibles.find(x + GameArea::Width * y); it != area->Crucibles.end()) return it->second.hp;
            break;
        case GameElements::SeedBox:
            if (const auto it = area->SeedBoxData.find(x + GameArea::Width * y); it != area->SeedBoxData.end()) return it->second.hp;
            break;
        default: break;
    }
    return std::nullopt;
}

// BowlingBox has no case in RecordHpForDuration, so its container is asked directly whether the
// cell is in range. For the others the presence of a value counts, not its size: a record with hp
// 0 still answers true.
bool ObstacleContainers::HasRecord(GameElements element, const Position& eatCell) {
    const GameArea* area = GridEatingCommand::Area;
    if (area != nullptr && element == GameElements::BowlingBox) return area->Bowlings.IsRange(eatCell.x, eatCell.y);
    return RecordHpForDuration(element, eatCell).has_value();
}

// True means that the record turns the hit away. A record found at the eaten cell has the last
// word, either way; HitCommandBoard is asked when no record is there or the kind has no case.
// Without a board nothing is refused.
bool ObstacleContainers::RecordRefuses(const GridEatingCommand& command) {
    GameArea* area = GridEatingCommand::Area;
    if (area == nullptr) return false;
    const Position cell = command.GetEatPos();
    switch (command.GetElement()) {
        case GameElements::JuiceBox:
            // The record is found by the eaten cell, but the door is tested against the cell the
            // action came from, so the same box can accept one hit and refuse another depending on
            // GetActionPos.
            if (auto* r = area->JuiceBoxs.GetBlock(cell.x, cell.y)) return !r->HasOpenDoor(command.GetActionPos());
            break;
        case GameElements::ColorMachine:
            if (const auto* r = area->ColorMachines.GetBlock(cell.x, cell.y)) return !r->CanHit(command.GetHitByColor());
            break;
        case GameElements::FourFlower:
            if (const auto* r = area->FourFlowers.GetBlock(cell.x, cell.y)) return !r->CanHit(command.GetHitByColor());
            break;
        case GameElements::ExplodeBox:
            if (const auto* r = area->ExplodeBoxs.GetBlock(cell.x, cell.y)) return !r->CanHit(command.GetHitByColor());
            break;
        case GameElements::NeonBox:
            // The colours must be equal: a hit of any colour other than the box's current one is
            // refused, whatever its hit type.
            if (const auto* r = area->NeonBoxes.GetBlock(cell.x, cell.y)) return r->GetCurrentColor() != command.GetHitByColor();
            break;
        case GameElements::BowlingBox:
            // The door alone decides here; neither the hit's colour nor the cell it came from
            // plays a part.
            if (const auto* r = area->Bowlings.GetBowlingBox(cell.x, cell.y)) return !r->IsOpenBowlingDoor();
            break;
        default: break;
    }
    return HitCommandBoard::RecordRefuses(command);
}

// IsClose belongs to the class, so one answer holds for all boxes of the kind and no board is
// needed. ResetSpawnerKinds resets that class state when a level is copied.
bool ObstacleContainers::IsKindClosed(GameElements element) {
    if (element == GameElements::BlueBasket) return StageData::BlueBasket::IsClose;
    if (element == GameElements::Crucible) return StageData::Crucible::IsClose;
    if (element == GameElements::SeedBox) return StageData::SeedBoxData::IsClose;
    return HitCommandBoard::IsKindClosed(element);
}

// Overwrites hp without reading it: a box with 4 and a box with 1 both end at 1, and both answer
// true. Just the record changes here; no cell is written. If no board is set, these three kinds go
// to HitCommandBoard as well.
bool ObstacleContainers::SetSpawnerHpToOne(GameElements element, const Position& cell) {
    GameArea* area = GridEatingCommand::Area;
    if (area != nullptr && element == GameElements::BlueBasket) {
        const auto it = area->BlueBaskets.find(cell.x + GameArea::Width * cell.y);
        // The lookup uses find, since indexing the map would create a box at an empty cell. A miss
        // ends here with false, and HitCommandBoard is not asked. Crucible and SeedBox below work
        // alike.
        if (it == area->BlueBaskets.end()) return false;
        it->second.hp = 1;
        return true;
    }
    if (area != nullptr && element == GameElements::Crucible) {
        const auto it = area->Crucibles.find(cell.x + GameArea::Width * cell.y);
        if (it == area->Crucibles.end()) return false;
        it->second.hp = 1;
        return true;
    }
    if (area != nullptr && element == GameElements::SeedBox) {
        const auto it = area->SeedBoxData.find(cell.x + GameArea::Width * cell.y);
        if (it == area->SeedBoxData.end()) return false;
        it->second.hp = 1;
        return true;
    }
    return HitCommandBoard::SetSpawnerHpToOne(element, cell);
}

// Asked of the class rather than of one basket, so it works without a board; the same goes for
// Crucible below.
bool ObstacleContainers::BlueBasketCheckMatch() { return StageData::BlueBasket::CheckMatch(); }

bool ObstacleContainers::CrucibleCheckMatch() { return StageData::Crucible::CheckMatch(); }

// The choice is made anew at each call: services set on this object win, otherwise those of
// GameLogic are used. Changing m_services between the start and the end of a hit would give the
// two halves different services.
stage::ObstacleHitServices& ObstacleContainers::Services() const {
    return m_services != nullptr ? *m_services : GameLogic::ObstacleServices();
}

// First half of a hit; EatBlockEnd is the second. Whatever the record does with the hit, a kind
// handled here returns at once, so HitCommandBoard sees just the kinds without a case, or every
// kind when no board is set. The refusal test is not repeated here.
void ObstacleContainers::EatBlockStart(const GridEatingCommand& command, int x, int y) {
    GameArea* area = GridEatingCommand::Area;
    // MoleBox, FruitBox and HardMachine are dealt with before the switch and have no case in it.
    // The same split is used in EatBlockEnd.
    if (area != nullptr && command.GetElement() == GameElements::MoleBox) {
        area->moleBox.EatBlockStart(*area, Services(), x, y);
        return;
    }
    if (area != nullptr && command.GetElement() == GameElements::FruitBox) {
        area->FruitBoxs.EatBlockStart(*area, Services(), x, y);
        return;
    }
    if (area != nullptr && command.GetElement() == GameElements::HardMachine) {
        area->HardMachines.EatBlockStart(*area, Services(), x, y, command.GetHitBy());
        return;
    }
    if (area != nullptr) {
        const HitType hitType = command.GetHitBy();
        const TBlockColor color = command.GetHitByColor();
        switch (command.GetElement()) {
            case GameElements::BandTape: area->BandTapes.EatBlockStart(*area, Services(), x, y); return;
            case GameElements::HardPipe: area->HardPipes.EatBlockStart(*area, Services(), x, y); return;
            case GameElements::GrowGrass: area->GrowGrasses.EatBlockStart(Services(), x, y); return;
            case GameElements::BowlingBox: area->Bowlings.EatBlockStart(*area, Services(), x, y, hitType); return;
            case GameElements::JuiceBox: area->JuiceBoxs.EatBlockStart(*area, Services(), x, y); return;
            case GameElements::Machine: area->Machines.EatBlockStart(*area, Services(), x, y); return;
            case GameElements::IceBox: area->IceBoxes.EatBlockStart(*area, Services(), x, y); return;
            case GameElements::ColorMachine: area->ColorMachines.EatBlockStart(*area, Services(), x, y, hitType, color); return;
            case GameElements::FourFlower: area->FourFlowers.EatBlockStart(*area, Services(), x, y, hitType, color); return;
            case GameElements::Palette: area->Palettes.EatBlockStart(*area, Services(), x, y, hitType, color); return;
            case GameElements::ExplodeBox: area->ExplodeBoxs.EatBlockStart(*area, Services(), x, y, hitType, color); return;
            // The hit's colour is not passed on, so this container cannot compare it. That
            // comparison is made in RecordRefuses, which has to be asked before the hit is
            // started.
            case GameElements::NeonBox: area->NeonBoxes.EatBlockStart(*area, Services(), x, y); return;
            case GameElements::CupsGroup: area->CupsGroups.EatBlockStart(*area, Services(), x, y); return;
            // The return stands outside the inner if: a hit at a cell without a basket does
            // nothing, and it must not fall through to HitCommandBoard. Crucible and SeedBox
            // follow the same rule.
            case GameElements::BlueBasket:
                if (const auto it = area->BlueBaskets.find(x + GameArea::Width * y); it != area->BlueBaskets.end()) {
                    it->second.EatBlockStart(*area, Services());
                }
                return;
            case GameElements::Crucible:
                if (const auto it = area->Crucibles.find(x + GameArea::Width * y); it != area->Crucibles.end()) {
                    it->second.EatBlockStart(*area, Services());
                }
                return;
            case GameElements::SeedBox:
                if (const auto it = area->SeedBoxData.find(x + GameArea::Width * y); it != area->SeedBoxData.end()) {
                    it->second.EatBlockStart(*area, Services());
                }
                return;
            case GameElements::Link: area->LinkGroups.EatBlockStart(*area, Services(), x, y); return;
            case GameElements::SoftSweets: area->softSweetsData.EatBlockStart(Services(), x, y); return;
            default: break;
        }
    }
    HitCommandBoard::EatBlockStart(command, x, y);
}

// Receives the kind and the cell but no command, so hit type and colour are no longer available; a
// record that needs them at the end has to keep them from EatBlockStart. Link and SeedBox have a
// case in EatBlockStart but none here, so their end goes to HitCommandBoard.
void ObstacleContainers::EatBlockEnd(GameElements element, int x, int y) {
    GameArea* area = GridEatingCommand::Area;
    if (area != nullptr && element == GameElements::MoleBox) {
        // There is one moleBox per board, and its end is not told which cell was hit.
        area->moleBox.EatBlockEnd();
        return;
    }
    if (area != nullptr && element == GameElements::FruitBox) {
        area->FruitBoxs.EatBlockEnd(*area, Services(), x, y);
        return;
    }
    if (area != nullptr && element == GameElements::HardMachine) {
        area->HardMachines.EatBlockEnd(*area, Services(), x, y);
        return;
    }
    if (area != nullptr) {
        switch (element) {
            case GameElements::BandTape: area->BandTapes.EatBlockEnd(*area, Services(), x, y); return;
            case GameElements::HardPipe: area->HardPipes.EatBlockEnd(*area, Services(), x, y); return;
            case GameElements::GrowGrass: area->GrowGrasses.EatBlockEnd(x, y); return;
            case GameElements::BowlingBox: area->Bowlings.EatBloackEnd(*area, Services(), x, y); return;
            case GameElements::JuiceBox: area->JuiceBoxs.EatBlockEnd(*area, Services(), x, y); return;
            case GameElements::Machine: area->Machines.EatBlockEnd(*area, Services(), x, y); return;
            case GameElements::IceBox: area->IceBoxes.EatBlockEnd(*area, Services(), x, y); return;
            case GameElements::ColorMachine: area->ColorMachines.EatBlockEnd(*area, x, y); return;
            case GameElements::FourFlower: area->FourFlowers.EatBlockEnd(*area, Services(), x, y); return;
            case GameElements::Palette: area->Palettes.EatBlockEnd(*area, Services(), x, y); return;
            case GameElements::ExplodeBox: area->ExplodeBoxs.EatBlockEnd(*area, Services(), x, y); return;
            case GameElements::NeonBox: area->NeonBoxes.EatBlockEnd(x, y); return;
            // No cell is passed, so the end concerns the container as a whole and not one group.
            case GameElements::CupsGroup: area->CupsGroups.EatBlockEnd(); return;
            case GameElements::BlueBasket:
                // As at the start, a cell without a basket is skipped quietly. This also covers a
                // basket that has left the map between the two halves of the hit.
                if (const auto it = area->BlueBaskets.find(x + GameArea::Width * y); it != area->BlueBaskets.end()) {
                    it->second.EatBlockEnd(*area, Services());
                }
                return;
            case GameElements::Crucible:
                if (const auto it = area->Crucibles.find(x + GameArea::Width * y); it != area->Crucibles.end()) {
                    it->second.EatBlockEnd(*area, Services());
                }
                return;
            case GameElements::SoftSweets: area->softSweetsData.EatBlockEnd(*area, Services(), x, y); return;
            default: break;
        }
    }
    HitCommandBoard::EatBlockEnd(element, x, y);
}

// This method and the forwarders below it do nothing when no board is set, so a caller gets no
// sign that the effect was dropped.
void ObstacleContainers::EatLineHorizontal(const Position& cell, const Position& action, float delay) {
    if (GameArea* area = GridEatingCommand::Area) area->EatLineHorizontal(cell, action, delay);
}

void ObstacleContainers::EatLineVertical(const Position& cell, const Position& action, float delay) {
    if (GameArea* area = GridEatingCommand::Area) area->EatLineVertical(cell, action, delay);
}

// The effect name and the two trailing flags are fixed for every bomb started this way; the
// reaches and delays go through unchanged.
void ObstacleContainers::BombSquare(const Position& cell, const Position& action, int reach, int impactReach,
                                    float startDelay, float endDelay) {
    if (GameArea* area = GridEatingCommand::Area) {
        area->BombSquare("EatEffect_Bomb", cell, action, reach, impactReach, startDelay, endDelay, false, true);
    }
}

// The colour is picked when this is called, not when the delay has passed, so changes on the board
// during the delay do not alter the choice. None means that there is no colour to eat, and then no
// effect starts at all.
void ObstacleContainers::RainbowEat(const Position& cell, float delay) {
    GameArea* area = GridEatingCommand::Area;
    if (area == nullptr) return;
    const TBlockColor color = area->GetMaxColor();
    if (color == TBlockColor::None) return;
    area->RainbowEat(color, cell, GameElements::None, delay);
}

void ObstacleContainers::SideMatch(int x, int y, const Position& actionCell, HitType hitType, TBlockColor color,
                                   bool weak) {
    if (GameArea* area = GridEatingCommand::Area) area->SideMatch(x, y, actionCell, hitType, color, weak);
}

void ObstacleContainers::MatchGameZone() {
    if (GameArea* area = GridEatingCommand::Area) area->MatchGameZone();
}

void ObstacleContainers::EatDogFoodStart(int x, int y) {
    if (GameArea* area = GridEatingCommand::Area) area->EatDogFoodStart(x, y);
}

// Unlike the start, the end names no cell, so the caller cannot say here which start it belongs
// to. EatEmitterEnd has the same form.
void ObstacleContainers::EatDogFoodEnd() {
    if (GameArea* area = GridEatingCommand::Area) area->EatDogFoodEnd();
}

void ObstacleContainers::EatEmitterStart(int x, int y) {
    if (GameArea* area = GridEatingCommand::Area) area->EatEmitterStart(x, y);
}

void ObstacleContainers::EatEmitterEnd() {
    if (GameArea* area = GridEatingCommand::Area) area->EatEmitterEnd();
}

// False covers both a board that took no fruit and no board at all; callers cannot tell the two
// apart.
bool ObstacleContainers::TryEatFruit(int x, int y) {
    GameArea* area = GridEatingCommand::Area;
    return area != nullptr && area->TryEatFruit(x, y);
}

// The pointer is handed on as it is: it is not tested for null here, and this method does not
// delete it. PlayBasketJetAnimation treats its command in the same way.
void ObstacleContainers::PlayGenFruit(GridEatingCommand* command) {
    if (GameArea* area = GridEatingCommand::Area) area->PlayGenFruit(command);
}

void ObstacleContainers::PlayBasketJetAnimation(GridEatingCommand* command) {
    if (GameArea* area = GridEatingCommand::Area) area->PlayBasketJetAnimation(command);
}

void ObstacleContainers::ProcessUnderCreamCan(const Position& cell) {
    if (GameArea* area = GridEatingCommand::Area) area->ProcessUnderCreamCan(cell.x, cell.y);
}

// Reports the hit when the running GameLogic owns the very board the hit commands act on; hits on
// any other board stay silent. The callback may be unset, so it is tested before it is called.
void ObstacleContainers::OnHittingSome(GameElements element) {
    GameLogic* logic = GameLogic::Instance;
    if (logic != nullptr && logic->gameArea.get() == GridEatingCommand::Area && logic->OnHittingSome) {
        logic->OnHittingSome(element);
    }
}

namespace {

// The fly bombs of the level that runs the board the hit commands act on.
FlyBombManager* RunningFlyBombs() {
    GameLogic* logic = GameLogic::Instance;
    // Comparing the boards keeps hits on a separate board from starting bombs or changing
    // snapshots in the running level. The manager stays owned by GameLogic, and the result can be
    // null even when the boards match, so callers test it and fetch it again for each call instead
    // of storing it.
    if (logic == nullptr || logic->gameArea.get() != GridEatingCommand::Area) return nullptr;
    return logic->FlyBombManager.get();
}

}  // namespace

// Always passes GameElements::None as the last argument, so bombs started this way are not linked
// to an element.
void ObstacleContainers::StartFlyBombs(const Position& cell, float delay, bool crossHit) {
    if (FlyBombManager* flyBombs = RunningFlyBombs()) flyBombs->StartFlyBombs(cell, delay, crossHit, GameElements::None);
}

// Works on the snapshot held by the fly bomb manager, not on the board's cells. Without a running
// manager the call has no effect.
void ObstacleContainers::ReduceGridSnapshot(int x, int y, GameElements element) {
    if (FlyBombManager* flyBombs = RunningFlyBombs()) flyBombs->SnapShot.ReduceGridSnapshot(x, y, element);
}

// Takes no element, so it addresses the snapshot of the whole cell, where ReduceGridSnapshot names
// one element in it.
void ObstacleContainers::ClearGridSnapshot(int x, int y) {
    if (FlyBombManager* flyBombs = RunningFlyBombs()) flyBombs->SnapShot.ClearGridSnapshot(x, y);
}

}  // namespace tovanest
