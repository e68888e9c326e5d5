/*
 * Copies a level's obstacle containers onto the board, then answers questions about their records
 * and routes hits to them. The record methods look up the element's KindRecordRules and call the
 * matching hook when the kind has one; otherwise they give a neutral answer or fall back to
 * HitCommandBoard. The board they act on is the shared pointer GridEatingCommand::Area, which must
 * be set before a hit can reach a container. The remaining methods pass effects and piece handling
 * on to that GameArea, or to the running level through BoardHost.
 */
#include "board/ObstacleContainers.h"

#include <set>

#include "board/FlyBombManager.h"
#include "board/GameArea.h"
#include "board/BoardHost.h"
#include "board/hits/GridEatingCommand.h"
#include "board/kinds/ObstacleKinds.h"
#include "board/stage/ObstacleHitServices.h"

namespace tovanest {

// These kinds keep the state per class and not per record, so assigning a new level's records
// would leave it as it was.
void ObstacleContainers::ResetSpawnerKinds() {
    StageData::BlueBasket::ResetClassState();
    StageData::Crucible::ResetClassState();
    StageData::SeedBoxData::ResetClassState();
}

void ObstacleContainers::CopyFromLevel(GameArea& area, const StageData& level) {
    // A level without a kind must not see the closed flag or the counters the last level with
    // that kind left behind.
    ResetSpawnerKinds();

    // Each board container becomes a copy of the level's, in this order, and the copy writes the
    // cells it covers. Kinds whose rules the board does not have yet are copied only: their records
    // count and can be looked up, but write no cells and take no hits.
    area.IceBoxes = level.IceBoxes;
    // Each InitData has to follow its own assignment: it works on the board's container, which
    // until then still holds the previous content.
    area.IceBoxes.InitData(area);
    area.Machines = level.Machines;
    area.Machines.InitData(area);
    area.ExplodeBoxs = level.ExplodeBoxs;
    area.ExplodeBoxs.InitData(area);
    area.CupsGroups = level.CupsGroups;
    area.CupsGroups.InitData(area);
    area.ColorMachines = level.ColorMachines;
    area.ColorMachines.InitData(area);
    // Assigned here, but its InitData waits until just before moleBox's, so its footprint is
    // written after those of the kinds in between.
    area.FruitBoxs = level.FruitBoxs;
    // The board's list is built from the level's through a conversion, as for Curtains and Rockets
    // below, where the other kinds are plainly assigned.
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
    area.FruitBoxs.InitData(area);
    area.moleBox.InitData(area);

    // From here on the level keeps its records in a map under `target`. The map is assigned whole,
    // and InitBlock then runs per record instead of one InitData per container.
    area.BlueBaskets = level.BlueBaskets.target;
    for (const auto& [index, basket] : area.BlueBaskets) basket.InitBlock(area);
    area.IceCages = level.IceCages.target;
    area.Crucibles = level.Crucibles.target;
    for (const auto& [index, crucible] : area.Crucibles) crucible.InitBlock(area);
    // Building a set drops repeated entries, so a cell index listed twice in the level counts
    // once.
    area.GlassBoxes = std::set<int>(level.GlassBoxes.begin(), level.GlassBoxes.end());
    // Needed because emplace leaves an existing key alone: without it, a bag of the previous level
    // at the same index would survive.
    area.FukubukuroData.clear();
    for (const auto& [index, bag] : level.FukubukuroDatas.target) {
        // The new record is made from the weight alone; nothing else in the level's record is
        // carried over.
        area.FukubukuroData.emplace(index, StageData::FukubukuroData(bag.Weight));
    }
    area.SeedBoxData = level.SeedBox.target;
    for (auto& [index, box] : area.SeedBoxData) box.InitBlock(area);
}

// Works on the area passed in and not on GridEatingCommand::Area, so it can be asked before the
// hit commands are given a board.
Position ObstacleContainers::GetVaildPosition(const GameArea& area, GameElements element, const Position& cell) {
    return area.GetVaildPosition(cell.x, cell.y, element, true);
}

namespace {

// A hook left unset in the returned rules tests false, which is how the methods below tell whether
// a kind handles a question itself.
const KindRecordRules& RecordsOf(GameElements element) { return ObstacleKinds::Of(element).records; }

}  // namespace

// The hook's answer is final even when it is empty; the plain board is asked only if the kind has
// no anchor hook.
std::optional<Position> ObstacleContainers::GetRecordAnchor(GameElements element, const Position& cell, bool logic) {
    const GameArea* area = GridEatingCommand::Area;
    if (area == nullptr) return std::nullopt;
    if (const auto anchor = RecordsOf(element).anchor) return anchor(*area, cell.x, cell.y, logic);
    return HitCommandBoard::GetRecordAnchor(element, cell, logic);
}

std::optional<int> ObstacleContainers::GetRecordHp(GameElements element, const Position& cell, bool forLogic) {
    const GameArea* area = GridEatingCommand::Area;
    if (area == nullptr) return std::nullopt;
    if (const auto hp = RecordsOf(element).hp) return hp(*area, cell.x, cell.y, forLogic);
    return HitCommandBoard::GetRecordHp(element, cell, forLogic);
}

// Has no fallback to the plain board: a kind without a durationHp hook gives an empty answer, and
// HasRecord relies on that.
std::optional<int> ObstacleContainers::RecordHpForDuration(GameElements element, const Position& eatCell) {
    const GameArea* area = GridEatingCommand::Area;
    if (area == nullptr) return std::nullopt;
    if (const auto durationHp = RecordsOf(element).durationHp) return durationHp(*area, eatCell.x, eatCell.y);
    return std::nullopt;
}

bool ObstacleContainers::HasRecord(GameElements element, const Position& eatCell) {
    const GameArea* area = GridEatingCommand::Area;
    if (area != nullptr) {
        if (const auto hasRecord = RecordsOf(element).hasRecord) return hasRecord(*area, eatCell.x, eatCell.y);
    }
    // Tests whether a hit count exists, not its value: a record with 0 hits left still counts as
    // present, while an empty answer means no record. With no board the answer is false.
    return RecordHpForDuration(element, eatCell).has_value();
}

bool ObstacleContainers::RecordRefuses(const GridEatingCommand& command) {
    GameArea* area = GridEatingCommand::Area;
    if (area == nullptr) return false;
    if (const auto refuses = RecordsOf(command.GetElement()).refuses) {
        // The hook has three answers. True or false settles the matter, so false skips the plain
        // board's own check; an empty optional means the hook has no opinion and the plain board
        // decides.
        if (const std::optional<bool> answer = refuses(*area, command)) return *answer;
    }
    return HitCommandBoard::RecordRefuses(command);
}

// Needs no board, because the closed state belongs to the kind as a whole and not to a record on a
// cell.
bool ObstacleContainers::IsKindClosed(GameElements element) {
    if (const auto closed = RecordsOf(element).closed) return closed();
    return HitCommandBoard::IsKindClosed(element);
}

// Without a board this still asks the plain board, unlike GetRecordHp, which answers empty at
// once.
bool ObstacleContainers::SetSpawnerHpToOne(GameElements element, const Position& cell) {
    GameArea* area = GridEatingCommand::Area;
    if (area != nullptr) {
        if (const auto setHpToOne = RecordsOf(element).setHpToOne) return setHpToOne(*area, cell);
    }
    return HitCommandBoard::SetSpawnerHpToOne(element, cell);
}

bool ObstacleContainers::BlueBasketCheckMatch() { return StageData::BlueBasket::CheckMatch(); }

bool ObstacleContainers::CrucibleCheckMatch() { return StageData::Crucible::CheckMatch(); }

// Chosen anew at each call, so an object built without services uses whatever BoardHost supplies
// at that moment.
stage::ObstacleHitServices& ObstacleContainers::Services() const {
    return m_services != nullptr ? *m_services : BoardHost::ObstacleServices();
}

void ObstacleContainers::EatBlockStart(const GridEatingCommand& command, int x, int y) {
    GameArea* area = GridEatingCommand::Area;
    if (area != nullptr) {
        if (const auto start = RecordsOf(command.GetElement()).start) {
            start(*area, Services(), command, x, y);
            // Leaving here keeps the hit from being started twice, once by the record and once by
            // the plain board.
            return;
        }
    }
    HitCommandBoard::EatBlockStart(command, x, y);
}

// Gets the element and cell but no command, so an end hook must find its record from the
// coordinates. An element with an end hook never reaches the plain board's end handling, whether
// or not it has a start hook.
void ObstacleContainers::EatBlockEnd(GameElements element, int x, int y) {
    GameArea* area = GridEatingCommand::Area;
    if (area != nullptr) {
        if (const auto end = RecordsOf(element).end) {
            end(*area, Services(), x, y);
            return;
        }
    }
    HitCommandBoard::EatBlockEnd(element, x, y);
}

void ObstacleContainers::EatLineHorizontal(const Position& cell, const Position& action, float delay) {
    if (GameArea* area = GridEatingCommand::Area) area->EatLineHorizontal(cell, action, delay);
}

void ObstacleContainers::EatLineVertical(const Position& cell, const Position& action, float delay) {
    if (GameArea* area = GridEatingCommand::Area) area->EatLineVertical(cell, action, delay);
}

void ObstacleContainers::BombSquare(const Position& cell, const Position& action, int reach, int impactReach,
                                    float startDelay, float endDelay) {
    if (GameArea* area = GridEatingCommand::Area) {
        // The effect name and the last two flags are fixed for bombs fired this way; the caller
        // controls just the cells, reaches and delays.
        area->BombSquare("EatEffect_Bomb", cell, action, reach, impactReach, startDelay, endDelay, false, true);
    }
}

void ObstacleContainers::RainbowEat(const Position& cell, float delay) {
    GameArea* area = GridEatingCommand::Area;
    if (area == nullptr) return;
    const TBlockColor color = area->GetMaxColor();
    // None means there is no colour to collect, so the rainbow ends here without calling the area.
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

void ObstacleContainers::EatDogFoodEnd() {
    if (GameArea* area = GridEatingCommand::Area) area->EatDogFoodEnd();
}

void ObstacleContainers::EatEmitterStart(int x, int y) {
    if (GameArea* area = GridEatingCommand::Area) area->EatEmitterStart(x, y);
}

void ObstacleContainers::EatEmitterEnd() {
    if (GameArea* area = GridEatingCommand::Area) area->EatEmitterEnd();
}

// With no board the answer is false, the same as when the area does not take the fruit.
bool ObstacleContainers::TryEatFruit(int x, int y) {
    GameArea* area = GridEatingCommand::Area;
    return area != nullptr && area->TryEatFruit(x, y);
}

void ObstacleContainers::PlayGenFruit(GridEatingCommand* command) {
    if (GameArea* area = GridEatingCommand::Area) area->PlayGenFruit(command);
}

void ObstacleContainers::PlayBasketJetAnimation(GridEatingCommand* command) {
    if (GameArea* area = GridEatingCommand::Area) area->PlayBasketJetAnimation(command);
}

void ObstacleContainers::ProcessUnderCreamCan(const Position& cell) {
    if (GameArea* area = GridEatingCommand::Area) area->ProcessUnderCreamCan(cell.x, cell.y);
}

void ObstacleContainers::OnHittingSome(GameElements element) {
    BoardHost* logic = BoardHost::Current();
    // The area check keeps hits on a board other than the hosted one from being reported to the
    // current level.
    if (logic != nullptr && logic->HostedArea() == GridEatingCommand::Area) logic->RaiseHittingSome(element);
}

namespace {

// The fly bombs of the level that runs the board the hit commands act on.
FlyBombManager* RunningFlyBombs() {
    BoardHost* logic = BoardHost::Current();
    if (logic == nullptr || logic->HostedArea() != GridEatingCommand::Area) return nullptr;
    return logic->HostedFlyBombs();
}

}  // namespace

void ObstacleContainers::StartFlyBombs(const Position& cell, float delay, bool crossHit) {
    // Passes GameElements::None as the last argument, so the launch names no particular element.
    if (FlyBombManager* flyBombs = RunningFlyBombs()) flyBombs->StartFlyBombs(cell, delay, crossHit, GameElements::None);
}

void ObstacleContainers::ReduceGridSnapshot(int x, int y, GameElements element) {
    if (FlyBombManager* flyBombs = RunningFlyBombs()) flyBombs->SnapShot.ReduceGridSnapshot(x, y, element);
}

void ObstacleContainers::ClearGridSnapshot(int x, int y) {
    if (FlyBombManager* flyBombs = RunningFlyBombs()) flyBombs->SnapShot.ClearGridSnapshot(x, y);
}

}  // namespace tovanest
