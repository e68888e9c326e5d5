#include "level/LevelFileCheck.h"

#include <set>
#include <vector>

#include "board/BoardGeometry.h"
#include "board/Position.h"
#include "framework/GameDebug.h"
#include "platform/json/Document.h"
#include "platform/json/Json.h"

namespace tovanest {

namespace {

constexpr int Columns = StageData::GridColumns;
constexpr int Rows = StageData::GridRows;
constexpr int CellCount = Columns * Rows;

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

std::string ElementText(GameElements e) { return std::to_string(static_cast<int>(e)); }
std::string ColorText(TBlockColor c) { return std::to_string(static_cast<int>(c)); }

// Walks one record and collects the first fault found.
class Checker {
public:
    explicit Checker(const StageData& data) : m_data(data) {}

    bool Run(std::string* error) {
        CheckCounts();
        CheckCells();
        CheckFlags();
        CheckGoals();
        CheckDrops();
        CheckMaps();
        CheckObstacles();
        if (!m_reason.empty()) return Fail(error, m_reason);
        return true;
    }

private:
    void Fault(const std::string& reason) {
        if (m_reason.empty()) m_reason = reason;
    }

    bool DefinedCell(const Position& p) const {
        return p.x >= 0 && p.x < Columns && p.y >= 0 && p.y < Rows && m_data.HasCell(p.x, p.y);
    }
    bool DefinedIndex(int index) const {
        return index >= 0 && index < CellCount && DefinedCell(Position::FromInt(index));
    }
    void Cell(const Position& p, const std::string& what) {
        if (!DefinedCell(p)) Fault(what + " 的位置 " + p.ToString() + " 不在棋盘上或是空洞");
    }
    // Every cell of the w x h rectangle whose top-left cell is p.
    void Square(const Position& p, int w, int h, const std::string& what) {
        for (int dx = 0; dx < w; ++dx)
            for (int dy = 0; dy < h; ++dy) Cell(Position(p.x + dx, p.y + dy), what);
    }
    // A strip of coverLength + 1 cells from p along dir.
    void Strip(const Position& p, TDirection dir, int coverLength, const std::string& what) {
        Direction(dir, what);
        if (coverLength < 0) {
            Fault(what + " 的长度 " + std::to_string(coverLength) + " 小于 0");
            return;
        }
        if (!DirectionInRange(dir)) return;
        for (int i = 0; i <= coverLength && m_reason.empty(); ++i)
            Cell(BoardGeometry::GoTo(p.x, p.y, dir, i), what);
    }
    void CellIndex(int index, const std::string& what) {
        if (!DefinedIndex(index)) Fault(what + " 的格子编号 " + std::to_string(index) + " 不在棋盘上或是空洞");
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

    template<class Dict>
    void Keys(const Dict& dict, const std::string& what) {
        std::set<int> seen;
        for (int key : dict.keys) {
            if (!seen.insert(key).second) Fault(what + " 的键 " + std::to_string(key) + " 重复");
        }
        for (const auto& entry : dict.target) CellIndex(entry.first, what);
    }

    void CheckCounts() {
        if (m_data.Datas.target.Rows() != Columns || m_data.Datas.target.Cols() != Rows)
            Fault("格子表不是 9 x 11");
        if (m_data.ColorCount < 1 || m_data.ColorCount > static_cast<int>(TBlockColor::Color6))
            Fault("颜色数量 " + std::to_string(m_data.ColorCount) + " 不在 1..6");
        for (std::size_t e = 0; e < m_data.ElementLayerIndex.size(); ++e) {
            if (m_data.ElementLayerIndex[e] > static_cast<int>(GameLayer::Layer10))
                Fault("元素 " + std::to_string(e) + " 的层 " + std::to_string(m_data.ElementLayerIndex[e]) + " 大于 10");
        }
        for (int c : m_data.ColorWeight.target) Color(static_cast<TBlockColor>(c), "ColorWeight");
    }

    void CheckCells() {
        bool any = false;
        for (int x = 0; x < Columns; ++x) {
            for (int y = 0; y < Rows; ++y) {
                const auto& cell = m_data.Cell(x, y);
                if (cell.Grids.empty()) continue;
                any = true;
                const std::string where = "格子" + Position(x, y).ToString();
                if (static_cast<int>(cell.Grids.size()) < StageData::LayerCount)
                    Fault(where + " 只有 " + std::to_string(cell.Grids.size()) + " 层, 需要 11 层");
                for (const auto& slot : cell.Grids) {
                    Element(slot.element, where);
                    Color(slot.color, where);
                }
                if (cell.Path) {
                    if (cell.Path->fromGrids.empty()) Fault(where + " 的掉落路径没有来源列表");
                    for (int from : cell.Path->fromGrids) {
                        if (from != -1) CellIndex(from, where + " 的掉落路径");
                    }
                    if (cell.Path->toGrid != -1) CellIndex(cell.Path->toGrid, where + " 的掉落路径");
                }
            }
        }
        if (!any) Fault("关卡没有任何格子");
    }

    void CheckFlags() {
        for (std::size_t i = 0; i < m_data.GridSettings.size(); ++i) {
            const auto& flags = m_data.GridSettings[i].target;
            if (!flags.empty() && static_cast<int>(flags.size()) < StageData::GridFlagCount)
                Fault("格子编号 " + std::to_string(i) + " 的标记少于 5 个");
        }
    }

    void CheckGoals() {
        if (static_cast<int>(m_data.CollectTargets.size()) < StageData::CollectTargetCount)
            Fault("目标少于 4 个");
        for (const auto& goal : m_data.CollectTargets) {
            Element(goal.target, "目标");
            Color(goal.color, "目标");
        }
    }

    void CheckDrops() {
        if (static_cast<int>(m_data.dropCount.size()) > StageData::DropCountSlots)
            Fault("掉落总数多于 7 个");
        for (const auto& budget : m_data.dropCount) Element(budget.element, "dropCount");
        for (const auto& [key, drop] : m_data.dropData.target) {
            for (const auto& config : drop.specialDropConfigs) Element(config.element, "dropData");
            for (int c : drop.colorWeight) Color(static_cast<TBlockColor>(c), "dropData");
        }
    }

    void CheckMaps() {
        Keys(m_data.dropData, "dropData");
        Keys(m_data.PortalMap, "PortalMap");
        for (const auto& [key, portal] : m_data.PortalMap.target) Cell(portal.from, "PortalMap");
        Keys(m_data.SpBoxTargets, "SpBoxTargets");
        Keys(m_data.BlueBaskets, "BlueBaskets");
        Keys(m_data.IceCages, "IceCages");
        for (const auto& [key, cage] : m_data.IceCages.target) {
            Element(cage.elements, "IceCages");
            Color(cage.color, "IceCages");
        }
        Keys(m_data.Crucibles, "Crucibles");
        Keys(m_data.FukubukuroDatas, "FukubukuroDatas");
        Keys(m_data.SeedBox, "SeedBox");
        for (int index : m_data.FruitExitMap) CellIndex(index, "FruitExitMap");
        for (int index : m_data.GlassBoxes) CellIndex(index, "GlassBoxes");
    }

    // Every cell an obstacle covers must be a cell of the board.
    void CheckObstacles() {
        for (const auto& r : m_data.Machines.machines) Square(r.point, 2, 2, "Machines");
        for (const auto& r : m_data.JuiceBoxs.juiceBoxs) Square(r.point, 2, 2, "JuiceBoxs");
        for (const auto& r : m_data.Palettes.palettes) Cell(r.point, "Palettes");
        for (const auto& r : m_data.BandTapes.bandTypes) Strip(r.point, r.growDir, r.coverLength, "BandTapes");
        for (const auto& r : m_data.HardPipes.hardPipes) Strip(r.point, r.growDir, r.coverLength, "HardPipes");
        for (const auto& [key, r] : m_data.BlueBaskets.target) Cell(r.point, "BlueBaskets");
        for (const auto& r : m_data.FourFlowers.fourFlowers) Cell(r.point, "FourFlowers");
        for (const auto& r : m_data.Curtains.curtains) {
            if (r.pointEnd.x < r.pointStart.x || r.pointEnd.y < r.pointStart.y) {
                Fault("Curtains 的范围 " + r.pointStart.ToString() + ".." + r.pointEnd.ToString() + " 是反的");
            } else {
                Square(r.pointStart, r.pointEnd.x - r.pointStart.x + 1, r.pointEnd.y - r.pointStart.y + 1, "Curtains");
            }
            Element(r.collectItem.target, "Curtains");
            Color(r.collectItem.color, "Curtains");
        }
        for (const auto& r : m_data.GrowGrasses.growGrasses) Strip(r.point, r.growDir, r.coverLength, "GrowGrasses");
        for (const auto& r : m_data.ColorMachines.colorMachines) {
            Square(r.point, 2, 2, "ColorMachines");
            Colors(r.dataColors, "ColorMachines");
        }
        for (const auto& r : m_data.FruitBoxs.fruitBoxs) Square(r.point, 2, 2, "FruitBoxs");
        for (const auto& r : m_data.HardMachines.hardMachines) Square(r.point, 2, 2, "HardMachines");
        for (const auto& r : m_data.NeonBoxes.neonBoxs) {
            Square(r.point, 3, 3, "NeonBoxes");
            Colors(r.colorList, "NeonBoxes");
        }
        for (const auto& r : m_data.IceBoxes.IceBoxs) Square(r.point, 2, 2, "IceBoxes");
        for (const auto& r : m_data.ExplodeBoxs.explodeBoxs) Square(r.point, 2, 2, "ExplodeBoxs");
        for (const auto& group : m_data.CupsGroups.cupsGroups) {
            for (const auto& cup : group.cupsList) Cell(cup.point, "CupsGroups");
        }
        for (const auto& group : m_data.LinkGroups.Links) {
            for (const auto& link : group.links) Cell(link, "LinkGroups");
        }
        for (const auto& r : m_data.Rockets.Rockets) {
            Direction(r.dir, "Rockets");
            Color(r.color, "Rockets");
            Cell(r.point, "Rockets");
            if (r.dir == TDirection::EDir_Left || r.dir == TDirection::EDir_Right)
                Cell(Position(r.point.x + 1, r.point.y), "Rockets");
            else if (r.dir == TDirection::EDir_Up || r.dir == TDirection::EDir_Down)
                Cell(Position(r.point.x, r.point.y + 1), "Rockets");
        }
        for (const auto& r : m_data.BowlingBoxs.Bowlings) Square(r.boxPosition, 2, 2, "BowlingBoxs");
        for (const auto& [key, r] : m_data.Crucibles.target) Cell(r.position, "Crucibles");
        for (const auto& [key, r] : m_data.SeedBox.target) Cell(r.position, "SeedBox");
        for (const auto& r : m_data.SoftSweetsBoxData.softSweets) Square(r.position, 2, 2, "SoftSweetsBoxData");
        for (const auto& r : m_data.moleBox.moleBox) Square(r.position, 2, 2, "moleBox");
    }

    const StageData& m_data;
    std::string m_reason;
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
