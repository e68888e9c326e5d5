// GameArea: a level record becomes the running board. Every table, cell and obstacle record is
// copied, so that play never changes the loaded record; only the cells' drop paths are shared.

#include <cstddef>
#include <memory>
#include <string>

#include "board/GameArea.h"
#include "board/BoardHooks.h"
#include "board/BoardHost.h"
#include "board/GameRule.h"
#include "board/GridFlag.h"
#include "board/kinds/ObstacleKinds.h"
#include "framework/app/App.h"
#include "framework/app/AppSkin.h"
#include "board/ObstacleContainers.h"
#include "board/stage/RefillConfig.h"
#include "platform/time/Time.h"
#include "player/GlobalVars.h"

namespace tovanest {

namespace {

// Why the board cannot take the record, or empty.
std::string Refusal(const StageData& data) {
    if (!ObstacleKinds::Installed()) return "the obstacle kinds are not installed";
    if (data.CollectTargets.size() < static_cast<std::size_t>(StageData::CollectTargetCount)) {
        return "fewer than 4 goals: " + std::to_string(data.CollectTargets.size());
    }
    if (data.dropCount.size() > static_cast<std::size_t>(StageData::DropCountSlots)) {
        return "more than 7 drop budgets: " + std::to_string(data.dropCount.size());
    }
    for (int x = 0; x < GameArea::Width; ++x) {
        for (int y = 0; y < GameArea::Height; ++y) {
            if (!data.HasCell(x, y)) continue;
            const StageData::DataItem& cell = data.Cell(x, y);
            const std::string where = " at " + Position(x, y).ToString();
            if (cell.Grids.size() < static_cast<std::size_t>(GameLayerCount)) {
                return "a cell with " + std::to_string(cell.Grids.size()) + " slots" + where;
            }
            if (cell.Path && cell.Path->fromGrids.empty()) return "a drop path without from-cells" + where;
        }
    }
    return {};
}

// The moves of a normal level after the dynamic tables, the league or vanguard tuning and the
// first edition's cut for high-value players.
int TunedSteps(const StageData& data, int totalStep) {
    const bool editMode = BoardHooks::EditStageMode();
    const int dynamic = BoardHooks::DynamicFixedSteps(data.StageNum, GlobalVars::CurStageDimension);
    if (dynamic >= 1 && !editMode) totalStep = dynamic;
    if (BoardHost::m_gameMode == GameMode::League) {
        totalStep = BoardHooks::LeagueSteps(data, totalStep);
    } else if (BoardHooks::VanguardUser()) {
        totalStep = BoardHooks::VanguardUserSteps(data, totalStep);
    }
    if (data.StageNum > 30 && !editMode && App::IsUserType(App::UserType::HighValue) && !(App::Skin() == AppSkin::Skin2())) {
        totalStep -= totalStep / 10;
    }
    return totalStep;
}

// A table of every element kind: the record's entry when it is at least 1, else the default.
template<class Default>
std::vector<int> ElementTable(const std::vector<int>& record, Default fallback) {
    std::vector<int> table(static_cast<std::size_t>(GameArea::ElementCount));
    for (int e = 0; e < GameArea::ElementCount; ++e) {
        const auto i = static_cast<std::size_t>(e);
        table[i] = i < record.size() && record[i] >= 1 ? record[i] : fallback(static_cast<GameElements>(e));
    }
    return table;
}

}  // namespace

bool GameArea::HasGenerateFlag(int x, int y) const {
    if (!CheckPosAvailable(x, y)) return false;
    const auto index = static_cast<std::size_t>(x + Width * y);
    if (index >= GridSettings.size() || !GridSettings[index]) return false;
    const auto& flags = *GridSettings[index];
    const auto flag = static_cast<std::size_t>(GridFlag::Generate);
    return flag < flags.size() && flags[flag] > 0;
}

bool GameArea::RefreshStageData(const StageData& data, int seed, std::string* error) {
    if (std::string reason = Refusal(data); !reason.empty()) {
        if (error != nullptr) *error = std::move(reason);
        return false;
    }

    IsInitData = true;
    m_refillIdleKept = false;
    m_busyRowsKept = false;
    StageType = data.Type;
    StageNum = data.StageNum;
    StageDuration = data.StageDuration;
    TotalStep = data.TotalStep;
    UseIntervalDrop = data.useIntervalDrop;
    // Time-reward levels keep the record's moves.
    if (StageType == StageData::StageType::Normal) TotalStep = TunedSteps(data, TotalStep);
    LeftSteps(TotalStep);
    UseSteps = 0;
    ColorCount = data.ColorCount;

    if (seed < 0) seed = data.Seed;
    Seed = seed;
    // A level without a seed of its own plays differently from one start to the next.
    m_gameRandom.SetSeed(seed != 0 ? seed : static_cast<int>(platform::Time::timeSinceSceneLoad()) * 1000);

    RewardCoin = data.RewardCoin;
    StartWithoutDrop = data.StartWithoutDrop;
    HoldingStage = data.HoldingStage;
    UsePathDrop = data.UsePathDrop;
    CloseSubWeight = data.CloseSubWeight;

    for (std::size_t i = 0; i < CollectTargets.size(); ++i) CollectTargets[i] = StageData::CollectItem(data.CollectTargets[i]);
    ColorWeight = data.ColorWeight.target;
    ElementLayerIndex = ElementTable(data.ElementLayerIndex, &GameRule::GetElementLayer);
    ElementFlyBombScore = ElementTable(data.ElementFlyBombScore, &GameRule::FlyBombScroe);

    for (int x = 0; x < Width; ++x) {
        for (int y = 0; y < Height; ++y) {
            auto& cell = GridDatas[x][y];
            if (!data.HasCell(x, y)) {
                cell.reset();
                continue;
            }
            const StageData::DataItem& source = data.Cell(x, y);
            cell = std::make_unique<StageData::DataItem>(StageData::DataItem::CreateOne());
            for (std::size_t slot = 0; slot < cell->Grids.size(); ++slot) cell->Grids[slot] = source.Grids[slot].Copy();
            cell->Path = source.Path;
            if (!cell->Path) continue;
            // The path is the record's own object: the cursor a previous start of the level moved
            // must not carry over into this one.
            StageData::PathData& path = *cell->Path;
            path.ResetDropData();
            path.CurFromIndex(0);
            path.CurSlantIndex(0);
        }
    }
    RefreshDropPath();

    GridSettings.clear();
    GridSettings.reserve(data.GridSettings.size());
    for (const auto& flags : data.GridSettings) GridSettings.emplace_back(flags.target);

    RefillConfig::CopyFromLevel(*this, data);

    PortalMap = data.PortalMap.target;
    FruitExitMap = data.FruitExitMap;
    SpBoxTargets = data.SpBoxTargets.target;

    ObstacleContainers::CopyFromLevel(*this, data);

    m_needRefreshLayer = true;
    RefreshMaxMinLayer();
    IsInitData = false;
    return true;
}

}  // namespace tovanest
