#pragma once

#include <vector>

#include "board/BoardGeometry.h"
#include "board/Position.h"
#include "board/TDirection.h"

namespace tovanest::stage {

// The straight run of a strip obstacle (band tape, hard pipe, grow grass): the anchor `point` and
// `length` further cells in `dir`, step s = 0 the anchor and s = length the far end.
class StripGeometry {
public:
    static Position Cell(const Position& point, TDirection dir, int step) {
        return BoardGeometry::GoTo(point.x, point.y, dir, step);
    }
    static bool Covers(const Position& point, TDirection dir, int length, int x, int y) {
        for (int s = 0; s <= length; ++s)
            if (Cell(point, dir, s) == Position(x, y)) return true;
        return false;
    }
    // The cells, anchor first.
    static std::vector<Position> Cells(const Position& point, TDirection dir, int length) {
        std::vector<Position> cells;
        for (int s = 0; s <= length; ++s) cells.push_back(Cell(point, dir, s));
        return cells;
    }
    // The first record of the list covering the cell, or the first anchored there.
    template<class Record>
    static Record* FirstCovering(std::vector<Record>& records, int x, int y) {
        for (auto& r : records)
            if (r.InRange(x, y)) return &r;
        return nullptr;
    }
    template<class Record>
    static const Record* FirstCovering(const std::vector<Record>& records, int x, int y) {
        for (const auto& r : records)
            if (r.InRange(x, y)) return &r;
        return nullptr;
    }
    template<class Record>
    static const Record* FirstAnchored(const std::vector<Record>& records, int x, int y) {
        for (const auto& r : records)
            if (r.point == Position(x, y)) return &r;
        return nullptr;
    }
};

}  // namespace tovanest::stage
