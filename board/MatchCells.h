#pragma once

#include <cstddef>
#include <vector>

#include "board/Position.h"

namespace tovanest {

// The cells a match analysis collects, in the order it finds them. Room for 13 cells is made up
// front, which every shape a board normally offers fits in; a longer set (a full row crossing a
// full column of one colour takes 19 cells, plus a square's) grows the list once and the room is
// kept, so later analyses allocate nothing.
class MatchCells {
public:
    static constexpr std::size_t InitialRoom = 13;

    MatchCells() { m_cells.reserve(InitialRoom); }

    void Clear() { m_cells.clear(); }
    void Add(const Position& cell) { m_cells.push_back(cell); }
    bool Contains(const Position& cell) const {
        for (const Position& c : m_cells)
            if (c == cell) return true;
        return false;
    }

    std::size_t size() const { return m_cells.size(); }
    bool empty() const { return m_cells.empty(); }
    std::size_t capacity() const { return m_cells.capacity(); }
    const Position& operator[](std::size_t i) const { return m_cells[i]; }
    std::vector<Position>::const_iterator begin() const { return m_cells.begin(); }
    std::vector<Position>::const_iterator end() const { return m_cells.end(); }

private:
    std::vector<Position> m_cells;
};

}  // namespace tovanest
