#include "level/LevelFileCheck.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "board/BoardGeometry.h"
#include "board/Position.h"
#include "framework/services/GameDebug.h"
#include "platform/json/Document.h"
#include "platform/json/Json.h"

namespace tovanest {

namespace {

constexpr int Columns = StageData::GridColumns;
constexpr int Rows = StageData::GridRows;
constexpr int CellCount = Columns * Rows;
// No strip on the board is longer than the board's longer side.
constexpr int MaxCoverLength = Rows - 1;

bool Fail(std::string* error, const std::string& reason) {
    GameDebug::LogError(StageData::Tag, "关卡文件错误: " + reason);
    if (error != nullptr) *error = reason;
    return false;
}

bool ElementInRange(GameElements e) {
    const int v = static_cast<int>(e);
    return v >= 0 && v < static_cast<int>(GameElements::Max);
}

bool ColorInRange(TBlockColor c) {
    const int v = static_cast<int>(c);
    return v >= 0 && v < static_cast<int>(TBlockColor::MaxCount);
}

bool DirectionInRange(TDirection d) {
    const int v = static_cast<int>(d);
    return v >= static_cast<int>(TDirection::None) && v <= static_cast<int>(TDirection::EDir_LeftUp);
}

// A direction that moves one cell per step (not None, not in place).
bool DirectionSteps(TDirection d) {
    const int v = static_cast<int>(d);
    return v >= static_cast<int>(TDirection::EDir_Up) && v <= static_cast<int>(TDirection::EDir_LeftUp);
}

bool OnBoard(const Position& p) { return p.x >= 0 && p.x < Columns && p.y >= 0 && p.y < Rows; }
bool OnBoard(std::int64_t x, std::int64_t y) { return x >= 0 && x < Columns && y >= 0 && y < Rows; }

std::string ElementText(GameElements e) { return std::to_string(static_cast<int>(e)); }
std::string ColorText(TBlockColor c) { return std::to_string(static_cast<int>(c)); }

// Walks one record. A refusal is what the board would read or write out of range, loop on or
// crash on; each record (a cell, a goal, an obstacle, a map entry) gives at most one. What play
// ignores or guards against (a reference to a hole, a repeated key, surplus entries) is only
// warned about. Every coordinate, size and length is bounded to the board before it is looped
// over or added to, so the walk is short whatever the numbers.
class Checker {
public:
    explicit Checker(const StageData& data) : m_data(data) {}

    bool Run(std::string* error) {
        CheckCounts();
        CheckCells();
        CheckPaths();
        CheckFlags();
        CheckGoals();
        CheckLimits();
        CheckDrops();
        CheckMaps();
        CheckObstacles();
        for (const auto& warning : m_warnings) GameDebug::Log(StageData::Tag, "关卡文件警告: " + warning);
        if (m_errors.empty()) return true;
        std::string all;
        for (const auto& reason : m_errors) {
            GameDebug::LogError(StageData::Tag, "关卡文件错误: " + reason);
            if (!all.empty()) all += "; ";
            all += reason;
        }
        if (error != nullptr) *error = all;
        return false;
    }

private:
    // Starts the checks of one record: it gives at most one refusal.
    void Record() { m_recordRefused = false; }
    void Fault(const std::string& reason) {
        if (m_recordRefused) return;
        m_recordRefused = true;
        m_errors.push_back(reason);
    }
    void Warn(const std::string& reason) { m_warnings.push_back(reason); }

    bool IsHole(const Position& p) const { return !m_data.HasCell(p.x, p.y); }

    // A cell the board reads or writes: off the board it is refused; a hole is warned about.
    // False when the cell is off the board.
    bool Cell(const Position& p, const std::string& what) {
        if (!OnBoard(p)) {
            Fault(what + " 的位置 " + p.ToString() + " 不在棋盘上");
            return false;
        }
        if (IsHole(p)) Warn(what + " 的位置 " + p.ToString() + " 是空洞, 已忽略");
        return true;
    }
    // The same for a cell index (x + 9 * y).
    bool CellIndex(int index, const std::string& what) {
        if (index < 0 || index >= CellCount) {
            Fault(what + " 的格子编号 " + std::to_string(index) + " 不在棋盘上");
            return false;
        }
        if (IsHole(Position::FromInt(index)))
            Warn(what + " 的格子编号 " + std::to_string(index) + " 是空洞, 已忽略");
        return true;
    }
    // A cell index pieces are moved into: a hole there would take a piece it has no room for.
    void TargetIndex(int index, const std::string& what) {
        if (index < 0 || index >= CellCount) {
            Fault(what + " 的格子编号 " + std::to_string(index) + " 不在棋盘上");
        } else if (IsHole(Position::FromInt(index))) {
            Fault(what + " 的格子编号 " + std::to_string(index) + " 是空洞");
        }
    }
    // Every cell of the w x h rectangle whose top-left cell is p; the far corner is checked before
    // any cell is visited, so hostile numbers cost two comparisons.
    void Square(const Position& p, int w, int h, const std::string& what) {
        if (!OnBoard(p)) {
            Fault(what + " 的位置 " + p.ToString() + " 不在棋盘上");
            return;
        }
        const std::int64_t farX = std::int64_t{p.x} + w - 1;
        const std::int64_t farY = std::int64_t{p.y} + h - 1;
        if (!OnBoard(farX, farY)) {
            // The first cell off the board, columns outer and rows inner.
            const Position first = farX >= Columns ? Position(Columns, p.y) : Position(p.x, Rows);
            Fault(what + " 的位置 " + first.ToString() + " 不在棋盘上");
            return;
        }
        bool hole = false;
        for (int dx = 0; dx < w; ++dx)
            for (int dy = 0; dy < h; ++dy) hole |= IsHole(Position(p.x + dx, p.y + dy));
        if (hole) Warn(what + " 的位置 " + p.ToString() + " 覆盖空洞, 空洞部分已忽略");
    }
    // A strip of coverLength + 1 cells from p along dir: a walk, so dir must step, and its far end
    // must be on the board.
    void Strip(const Position& p, TDirection dir, int coverLength, const std::string& what) {
        if (!DirectionSteps(dir)) {
            Fault(what + " 的方向 " + std::to_string(static_cast<int>(dir)) + " 不能延伸");
            return;
        }
        if (coverLength < 0) {
            Fault(what + " 的长度 " + std::to_string(coverLength) + " 小于 0");
            return;
        }
        if (!OnBoard(p)) {
            Fault(what + " 的位置 " + p.ToString() + " 不在棋盘上");
            return;
        }
        if (coverLength > MaxCoverLength) {
            Fault(what + " 的长度 " + std::to_string(coverLength) + " 超出棋盘");
            return;
        }
        const Position end = BoardGeometry::GoTo(p.x, p.y, dir, coverLength);
        if (!OnBoard(end)) {
            // The first cell of the walk that leaves the board.
            for (int i = 1; i <= coverLength; ++i) {
                const Position c = BoardGeometry::GoTo(p.x, p.y, dir, i);
                if (!OnBoard(c)) {
                    Fault(what + " 的位置 " + c.ToString() + " 不在棋盘上");
                    return;
                }
            }
        }
        bool hole = false;
        for (int i = 0; i <= coverLength; ++i) hole |= IsHole(BoardGeometry::GoTo(p.x, p.y, dir, i));
        if (hole) Warn(what + " 的位置 " + p.ToString() + " 经过空洞, 空洞部分已忽略");
    }
    void Element(GameElements e, const std::string& what) {
        if (!ElementInRange(e)) Fault(what + " 的元素编号 " + ElementText(e) + " 超出范围");
    }
    void Color(TBlockColor c, const std::string& what) {
        if (!ColorInRange(c)) Fault(what + " 的颜色编号 " + ColorText(c) + " 超出范围");
    }
    void Colors(const std::vector<TBlockColor>& colors, const std::string& what) {
        for (TBlockColor c : colors) Color(c, what);
    }
    void Direction(TDirection d, const std::string& what) {
        if (!DirectionInRange(d)) Fault(what + " 的方向 " + std::to_string(static_cast<int>(d)) + " 超出范围");
    }

    // The keys of a keyed map: each entry is a record; a repeated key keeps its first pair.
    template<class Dict>
    void Keys(const Dict& dict, const std::string& what) {
        std::set<int> seen;
        for (int key : dict.keys) {
            if (!seen.insert(key).second) Warn(what + " 的键 " + std::to_string(key) + " 重复, 只用第一个");
        }
        for (const auto& entry : dict.target) {
            Record();
            CellIndex(entry.first, what);
        }
    }

    void CheckCounts() {
        Record();
        if (m_data.Datas.target.Rows() != Columns || m_data.Datas.target.Cols() != Rows) Fault("格子表不是 9 x 11");
        Record();
        if (m_data.ColorCount < 1 || m_data.ColorCount > static_cast<int>(TBlockColor::Color6))
            Fault("颜色数量 " + std::to_string(m_data.ColorCount) + " 不在 1..6");
        for (std::size_t e = 0; e < m_data.ElementLayerIndex.size(); ++e) {
            Record();
            if (m_data.ElementLayerIndex[e] > static_cast<int>(GameLayer::Layer10))
                Fault("元素 " + std::to_string(e) + " 的层 " + std::to_string(m_data.ElementLayerIndex[e]) + " 大于 10");
        }
        Record();
        for (int c : m_data.ColorWeight.target) Color(static_cast<TBlockColor>(c), "ColorWeight");
    }

    void CheckCells() {
        bool any = false;
        for (int x = 0; x < Columns; ++x) {
            for (int y = 0; y < Rows; ++y) {
                const auto& cell = m_data.Cell(x, y);
                if (cell.Grids.empty()) continue;
                any = true;
                Record();
                const std::string where = "格子" + Position(x, y).ToString();
                if (static_cast<int>(cell.Grids.size()) < StageData::LayerCount)
                    Fault(where + " 只有 " + std::to_string(cell.Grids.size()) + " 层, 需要 11 层");
                for (const auto& slot : cell.Grids) {
                    Element(slot.element, where);
                    Color(slot.color, where);
                }
                if (cell.Path) {
                    Record();
                    if (cell.Path->fromGrids.empty()) Fault(where + " 的掉落路径没有来源列表");
                    for (int from : cell.Path->fromGrids) {
                        if (from != -1) CellIndex(from, where + " 的掉落路径");
                    }
                    if (cell.Path->toGrid != -1) TargetIndex(cell.Path->toGrid, where + " 的掉落路径");
                }
            }
        }
        Record();
        if (!any) Fault("关卡没有任何格子");
    }

    // The refill walks the drop paths along toGrid and climbs them through fromGrids: neither walk
    // may come back to a cell it has left, and the cell a path leads to must have a path of its own
    // (pieces flow into it and on). Entries off the board or on holes are refused or warned about
    // by CheckCells; they end the walks here.
    void CheckPaths() {
        for (int x = 0; x < Columns; ++x) {
            for (int y = 0; y < Rows; ++y) {
                const StageData::PathData* path = PathOf(Position::ToInt(x, y));
                if (path == nullptr || path->toGrid == -1 || !OnBoard(Position::FromInt(path->toGrid))) continue;
                if (IsHole(Position::FromInt(path->toGrid))) continue;
                if (const StageData::PathData* next = PathOf(path->toGrid)) {
                    // The refill climbs to a cell only from the cells it feeds: a piece arriving here
                    // would wait for ever to flow on.
                    const auto& feeders = next->fromGrids;
                    if (std::find(feeders.begin(), feeders.end(), Position::ToInt(x, y)) == feeders.end())
                        Warn("格子" + Position(x, y).ToString() + " 的掉落路径指向的格子" +
                             Position::FromInt(path->toGrid).ToString() + " 的来源里没有它, 这里的块不会再流动");
                    continue;
                }
                Record();
                Fault("格子" + Position(x, y).ToString() + " 的掉落路径指向的格子编号 " + std::to_string(path->toGrid) +
                      " 没有掉落路径");
            }
        }
        CheckToGridCycles();
        CheckFromGridCycles();
    }
    // The path of a defined cell by index, or none.
    const StageData::PathData* PathOf(int index) const {
        if (index < 0 || index >= CellCount) return nullptr;
        const Position p = Position::FromInt(index);
        if (IsHole(p)) return nullptr;
        return m_data.Cell(p.x, p.y).Path.get();
    }
    // The next cell's index along toGrid when it has a path, else -1.
    int NextOf(int index) const {
        const StageData::PathData* path = PathOf(index);
        return path != nullptr && PathOf(path->toGrid) != nullptr ? path->toGrid : -1;
    }
    // " (a) → (b) → (a)" for the cells of a cycle.
    static std::string CycleText(const std::vector<int>& cells) {
        std::string text;
        for (int index : cells) text += Position::FromInt(index).ToString() + " → ";
        return text + Position::FromInt(cells.front()).ToString();
    }
    // Every cell has one next cell: a walk from each cell either ends or meets a cell of its own
    // walk (a cycle) or of an earlier one (checked already).
    void CheckToGridCycles() {
        std::array<std::uint8_t, CellCount> seen{};  // 0 new, 1 on this walk, 2 done
        std::vector<int> walk;
        for (int x = 0; x < Columns; ++x) {
            for (int y = 0; y < Rows; ++y) {
                walk.clear();
                int cell = PathOf(Position::ToInt(x, y)) != nullptr ? Position::ToInt(x, y) : -1;
                for (; cell != -1 && seen[static_cast<std::size_t>(cell)] == 0; cell = NextOf(cell)) {
                    seen[static_cast<std::size_t>(cell)] = 1;
                    walk.push_back(cell);
                }
                if (cell != -1 && seen[static_cast<std::size_t>(cell)] == 1) {
                    const std::vector<int> cycle(std::find(walk.begin(), walk.end(), cell), walk.end());
                    Record();
                    Fault("格子" + Position::FromInt(cell).ToString() + " 的掉落路径沿 toGrid 成环: " + CycleText(cycle));
                }
                for (int done : walk) seen[static_cast<std::size_t>(done)] = 2;
            }
        }
    }
    // A cell has up to four feeders: a depth-first climb from each cell, refusing every feeder that
    // leads back into the climb.
    void CheckFromGridCycles() {
        std::array<std::uint8_t, CellCount> seen{};  // 0 new, 1 on the climb, 2 done
        struct Step {
            int cell;
            std::size_t slot;
        };
        std::vector<Step> climb;
        for (int x = 0; x < Columns; ++x) {
            for (int y = 0; y < Rows; ++y) {
                const int root = Position::ToInt(x, y);
                if (PathOf(root) == nullptr || seen[static_cast<std::size_t>(root)] != 0) continue;
                seen[static_cast<std::size_t>(root)] = 1;
                climb.push_back({root, 0});
                while (!climb.empty()) {
                    Step& top = climb.back();
                    const std::vector<int>& feeders = PathOf(top.cell)->fromGrids;
                    if (top.slot >= feeders.size()) {
                        seen[static_cast<std::size_t>(top.cell)] = 2;
                        climb.pop_back();
                        continue;
                    }
                    const int feeder = feeders[top.slot++];
                    if (PathOf(feeder) == nullptr) continue;
                    if (seen[static_cast<std::size_t>(feeder)] == 1) {
                        std::vector<int> cycle;
                        bool in = false;
                        for (const Step& s : climb) {
                            in = in || s.cell == feeder;
                            if (in) cycle.push_back(s.cell);
                        }
                        Record();
                        Fault("格子" + Position::FromInt(feeder).ToString() + " 的掉落路径沿 fromGrids 成环: " + CycleText(cycle));
                    } else if (seen[static_cast<std::size_t>(feeder)] == 0) {
                        seen[static_cast<std::size_t>(feeder)] = 1;
                        climb.push_back({feeder, 0});
                    }
                }
            }
        }
    }

    void CheckFlags() {
        for (std::size_t i = 0; i < m_data.GridSettings.size(); ++i) {
            Record();
            const auto& flags = m_data.GridSettings[i].target;
            if (!flags.empty() && static_cast<int>(flags.size()) < StageData::GridFlagCount)
                Fault("格子编号 " + std::to_string(i) + " 的标记少于 5 个");
        }
        if (m_data.GridSettings.size() > static_cast<std::size_t>(CellCount))
            Warn("格子标记多于 99 个, 多余的已忽略");
    }

    void CheckGoals() {
        Record();
        if (static_cast<int>(m_data.CollectTargets.size()) < StageData::CollectTargetCount) Fault("目标少于 4 个");
        for (const auto& goal : m_data.CollectTargets) {
            Record();
            Element(goal.target, "目标");
            Color(goal.color, "目标");
        }
        if (static_cast<int>(m_data.CollectTargets.size()) > StageData::CollectTargetCount)
            Warn("目标多于 4 个, 多余的已忽略");
    }

    // A level the player can finish: moves to play with (a time limit for a timed level) and a
    // positive count for every goal that names a kind (the board counts the foam itself).
    void CheckLimits() {
        Record();
        if (m_data.Type == StageData::StageType::TimeReward) {
            if (m_data.StageDuration <= 0) Fault("StageDuration " + std::to_string(m_data.StageDuration) + " 不大于 0");
        } else if (m_data.TotalStep <= 0) {
            Fault("TotalStep " + std::to_string(m_data.TotalStep) + " 不大于 0");
        }
        for (std::size_t i = 0; i < m_data.CollectTargets.size() && i < static_cast<std::size_t>(StageData::CollectTargetCount); ++i) {
            const auto& goal = m_data.CollectTargets[i];
            Record();
            if (goal.target != GameElements::None && goal.target != GameElements::Foam && goal.targetNum <= 0)
                Fault("CollectTargets[" + std::to_string(i) + "].targetNum " + std::to_string(goal.targetNum) + " 不大于 0");
        }
    }

    void CheckDrops() {
        if (static_cast<int>(m_data.dropCount.size()) > StageData::DropCountSlots)
            Warn("掉落总数多于 7 个, 多余的已忽略");
        for (const auto& budget : m_data.dropCount) {
            Record();
            Element(budget.element, "dropCount");
        }
        for (const auto& [key, drop] : m_data.dropData.target) {
            Record();
            for (const auto& config : drop.specialDropConfigs) Element(config.element, "dropData");
            for (int c : drop.colorWeight) Color(static_cast<TBlockColor>(c), "dropData");
        }
    }

    void CheckMaps() {
        Keys(m_data.dropData, "dropData");
        {
            std::set<int> seen;
            for (int key : m_data.PortalMap.keys) {
                if (!seen.insert(key).second) Warn("PortalMap 的键 " + std::to_string(key) + " 重复, 只用第一个");
            }
        }
        for (const auto& [key, portal] : m_data.PortalMap.target) {
            Record();
            TargetIndex(key, "PortalMap");
            Cell(portal.from, "PortalMap");
        }
        Keys(m_data.SpBoxTargets, "SpBoxTargets");
        Keys(m_data.BlueBaskets, "BlueBaskets");
        Keys(m_data.IceCages, "IceCages");
        for (const auto& [key, cage] : m_data.IceCages.target) {
            Record();
            Element(cage.elements, "IceCages");
            Color(cage.color, "IceCages");
        }
        Keys(m_data.Crucibles, "Crucibles");
        Keys(m_data.FukubukuroDatas, "FukubukuroDatas");
        Keys(m_data.SeedBox, "SeedBox");
        for (int index : m_data.FruitExitMap) {
            Record();
            CellIndex(index, "FruitExitMap");
        }
        for (int index : m_data.GlassBoxes) {
            Record();
            CellIndex(index, "GlassBoxes");
        }
    }

    // Every cell an obstacle covers must be on the board; cells over holes are left out by the
    // board and only warned about.
    void CheckObstacles() {
        for (const auto& r : m_data.Machines.machines) Square(Next(r.point), 2, 2, "Machines");
        for (const auto& r : m_data.JuiceBoxs.juiceBoxs) Square(Next(r.point), 2, 2, "JuiceBoxs");
        for (const auto& r : m_data.Palettes.palettes) Cell(Next(r.point), "Palettes");
        for (const auto& r : m_data.BandTapes.bandTypes) Strip(Next(r.point), r.growDir, r.coverLength, "BandTapes");
        for (const auto& r : m_data.HardPipes.hardPipes) Strip(Next(r.point), r.growDir, r.coverLength, "HardPipes");
        for (const auto& [key, r] : m_data.BlueBaskets.target) Cell(Next(r.point), "BlueBaskets");
        for (const auto& r : m_data.FourFlowers.fourFlowers) Cell(Next(r.point), "FourFlowers");
        for (const auto& r : m_data.Curtains.curtains) {
            Record();
            Element(r.collectItem.target, "Curtains");
            Color(r.collectItem.color, "Curtains");
            const Position& a = r.pointStart;
            const Position& b = r.pointEnd;
            if (!OnBoard(a)) {
                Fault("Curtains 的位置 " + a.ToString() + " 不在棋盘上");
            } else if (b.x < a.x || b.y < a.y) {
                Fault("Curtains 的范围 " + a.ToString() + ".." + b.ToString() + " 是反的");
            } else if (b.x >= Columns) {
                Fault("Curtains 的位置 " + Position(Columns, a.y).ToString() + " 不在棋盘上");
            } else if (b.y >= Rows) {
                Fault("Curtains 的位置 " + Position(a.x, Rows).ToString() + " 不在棋盘上");
            } else {
                Square(a, b.x - a.x + 1, b.y - a.y + 1, "Curtains");
            }
        }
        for (const auto& r : m_data.GrowGrasses.growGrasses) Strip(Next(r.point), r.growDir, r.coverLength, "GrowGrasses");
        for (const auto& r : m_data.ColorMachines.colorMachines) {
            Square(Next(r.point), 2, 2, "ColorMachines");
            Colors(r.dataColors, "ColorMachines");
        }
        for (const auto& r : m_data.FruitBoxs.fruitBoxs) Square(Next(r.point), 2, 2, "FruitBoxs");
        for (const auto& r : m_data.HardMachines.hardMachines) Square(Next(r.point), 2, 2, "HardMachines");
        for (const auto& r : m_data.NeonBoxes.neonBoxs) {
            Square(Next(r.point), 3, 3, "NeonBoxes");
            Colors(r.colorList, "NeonBoxes");
        }
        for (const auto& r : m_data.IceBoxes.IceBoxs) Square(Next(r.point), 2, 2, "IceBoxes");
        for (const auto& r : m_data.ExplodeBoxs.explodeBoxs) Square(Next(r.point), 2, 2, "ExplodeBoxs");
        for (const auto& group : m_data.CupsGroups.cupsGroups) {
            Record();
            for (const auto& cup : group.cupsList) Cell(cup.point, "CupsGroups");
        }
        for (const auto& group : m_data.LinkGroups.Links) {
            Record();
            for (const auto& link : group.links) Cell(link, "LinkGroups");
        }
        for (const auto& r : m_data.Rockets.Rockets) {
            Record();
            Direction(r.dir, "Rockets");
            Color(r.color, "Rockets");
            // The rocket's footprint is its anchor and the next cell across or down.
            if (Cell(r.point, "Rockets") && DirectionSteps(r.dir)) Cell(r.SecondCell(), "Rockets");
        }
        for (const auto& r : m_data.BowlingBoxs.Bowlings) Square(Next(r.boxPosition), 2, 2, "BowlingBoxs");
        for (const auto& [key, r] : m_data.Crucibles.target) Cell(Next(r.position), "Crucibles");
        for (const auto& [key, r] : m_data.SeedBox.target) Cell(Next(r.position), "SeedBox");
        for (const auto& r : m_data.SoftSweetsBoxData.softSweets) Square(Next(r.position), 2, 2, "SoftSweetsBoxData");
        for (const auto& r : m_data.moleBox.moleBox) Square(Next(r.position), 2, 2, "moleBox");
    }
    // Starts the record of an obstacle at p.
    const Position& Next(const Position& p) {
        Record();
        return p;
    }

    const StageData& m_data;
    std::vector<std::string> m_errors;
    std::vector<std::string> m_warnings;
    bool m_recordRefused = false;
};

}  // namespace

std::unique_ptr<StageData> LevelFileCheck::ReadLevel(std::string_view text, std::string* error) {
    std::string parseError;
    auto doc = platform::json::parse(text, &parseError);
    if (!doc || !doc->is_object()) {
        Fail(error, doc ? std::string("不是 JSON 对象") : "无法解析: " + parseError);
        return nullptr;
    }
    const auto grid = doc->find("Datas");
    if (grid != doc->end()) {
        if (!grid->is_object()) {
            Fail(error, "Datas 不是对象");
            return nullptr;
        }
        const int row = platform::json::getInt(*grid, "row", -1);
        const int col = platform::json::getInt(*grid, "col", -1);
        const auto values = grid->find("values");
        if (row != Columns || col != Rows) {
            Fail(error, "格子表是 " + std::to_string(row) + " x " + std::to_string(col) + ", 需要 9 x 11");
            return nullptr;
        }
        if (values == grid->end() || !values->is_array() || values->size() < static_cast<std::size_t>(CellCount)) {
            Fail(error, "格子表的格子少于 99 个");
            return nullptr;
        }
    }
    auto data = std::make_unique<StageData>();
    platform::json::readInto(*doc, *data);
    return data;
}

bool LevelFileCheck::CheckLevel(const StageData& data, std::string* error) {
    return Checker(data).Run(error);
}

}  // namespace tovanest
