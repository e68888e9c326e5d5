#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "board/GameElements.h"
#include "board/GameLayer.h"
#include "board/Position.h"
#include "board/TBlockColor.h"
#include "framework/data/SerializationArray.h"
#include "platform/json/ConverterFwd.h"
#include "platform/json/Record.h"

namespace tovanest::stage {

// What lies on one layer of a cell. Element None marks an empty slot.
struct GridData {
    GameElements element = GameElements::None;
    TBlockColor color = TBlockColor::None;
    int hp = 0;

    GridData Copy() const { return *this; }
    friend bool operator==(const GridData&, const GridData&) = default;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(element), PJ_FIELD(color), PJ_FIELD(hp)};
};

// How the path refill is currently feeding a cell.
enum class PathDropType : std::uint8_t { None = 0, Path = 1, Slant = 2, Portal = 3 };

// A cell's designer drop path: the cells (by index x + 9 * y) pieces come from, in order of
// preference, and the cell the piece here moves on to; -1 = none. The drop cursor below is
// run-time state of the path refill and never stored.
class PathData {
public:
    std::vector<int> fromGrids{-1, -1, -1, -1};
    int toGrid = -1;

    Position DropStartPos() const { return m_dropStartPos; }
    void DropStartPos(const Position& value) { m_dropStartPos = value; }
    Position DropCurPos() const { return m_dropCurPos; }
    void DropCurPos(const Position& value) { m_dropCurPos = value; }
    float DropOffset() const { return m_dropOffset; }
    void DropOffset(float value) { m_dropOffset = value; }
    PathDropType DropType() const { return m_dropType; }
    void DropType(PathDropType value) { m_dropType = value; }
    int CurFromIndex() const { return m_curFromIndex; }
    void CurFromIndex(int value) { m_curFromIndex = value; }
    int CurSlantIndex() const { return m_curSlantIndex; }
    void CurSlantIndex(int value) { m_curSlantIndex = value; }

    // Puts the cursor back (the two indices stay).
    void ResetDropData() {
        m_dropStartPos = Position::UnAvailablePos;
        m_dropCurPos = Position::UnAvailablePos;
        m_dropType = PathDropType::None;
        m_dropOffset = 0.0f;
    }

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(fromGrids), PJ_FIELD(toGrid)};

private:
    Position m_dropStartPos = Position::UnAvailablePos;
    Position m_dropCurPos = Position::UnAvailablePos;
    float m_dropOffset = 0.0f;
    PathDropType m_dropType = PathDropType::None;
    int m_curFromIndex = 0;
    int m_curSlantIndex = 0;
};

// One cell of a level: its layer slots (slot i holds layer i) and its drop path. A cell without
// slots is not part of the board. The path object may be shared with the running board, which
// keeps its drop cursor in it.
class DataItem {
public:
    std::vector<GridData> Grids;
    std::shared_ptr<PathData> Path;

    // A cell with 11 empty slots and no path.
    static DataItem CreateOne() {
        DataItem item;
        item.Grids.resize(static_cast<std::size_t>(GameLayerCount));
        return item;
    }

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(Grids), PJ_FIELD(Path)};
};

// The level's cell grid: cell (x, y) is values[x * 11 + y].
using ArrayDataItem = SerializationArray<DataItem>;

}  // namespace tovanest::stage

// The grid's converter is compiled once, in DataItem.cpp.
PJ_RECORD_CONVERTER(tovanest::stage::ArrayDataItem);

// A cell's path is written as an object even when the cell has none (a default path), and read
// into a new path object.
template<>
struct platform::json::Converter<std::shared_ptr<tovanest::stage::PathData>> {
    static void write(const std::shared_ptr<tovanest::stage::PathData>& v, Value& out);
    static bool read(const Value& in, std::shared_ptr<tovanest::stage::PathData>& v);
};
