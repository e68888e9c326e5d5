#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/services/GameDebug.h"
#include "platform/json/Record.h"

namespace tovanest {

// A two-dimensional grid stored flat: {"row": int, "col": int, "values": [T, ...]}, row by row
// (values[i * col + j] is target(i, j)). `target` lives in memory only and keeps the size the
// record was built with.
template<class T>
class SerializationArray {
public:
    // A fixed-size grid of rows x cols cells.
    class Grid {
    public:
        Grid() = default;
        Grid(int rows, int cols)
            : m_rows(rows > 0 ? rows : 0), m_cols(cols > 0 ? cols : 0),
              m_cells(static_cast<std::size_t>(m_rows) * static_cast<std::size_t>(m_cols)) {}

        int Rows() const { return m_rows; }
        int Cols() const { return m_cols; }
        // The length of dimension 0 (rows) or 1 (columns).
        int GetLength(int dimension) const { return dimension == 0 ? m_rows : m_cols; }

        T& operator()(int i, int j) { return m_cells[index(i, j)]; }
        const T& operator()(int i, int j) const { return m_cells[index(i, j)]; }

    private:
        std::size_t index(int i, int j) const {
            if (i < 0 || j < 0 || i >= m_rows || j >= m_cols)
                throw std::out_of_range("SerializationArray grid index out of range");
            return static_cast<std::size_t>(i) * static_cast<std::size_t>(m_cols) + static_cast<std::size_t>(j);
        }

        int m_rows = 0;
        int m_cols = 0;
        std::vector<T> m_cells;
    };

    int row = 0;
    int col = 0;
    std::vector<T> values;
    Grid target;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(row), PJ_FIELD(col), PJ_FIELD(values)};

    SerializationArray(int rows, int cols)
        : row(rows > 0 ? rows : 0), col(cols > 0 ? cols : 0),
          values(static_cast<std::size_t>(row) * static_cast<std::size_t>(col)), target(row, col) {}

    // Before writing: values[i * col + j] = target(i, j).
    void OnBeforeSerialize() {
        clampToGrid();
        values.assign(static_cast<std::size_t>(row) * static_cast<std::size_t>(col), T{});
        for (int i = 0; i < row; ++i)
            for (int j = 0; j < col; ++j) values[flat(i, j)] = target(i, j);
    }

    // After reading: target(i, j) = values[i * col + j]. Stored counts larger than the grid, or
    // fewer values than row * col, are bad data: logged, and only the cells that exist on both
    // sides are copied (by the stored layout); the counts are then brought back within the grid.
    void OnAfterDeserialize() {
        const bool fits = row >= 0 && col >= 0 && row <= target.Rows() && col <= target.Cols();
        if (!fits) {
            GameDebug::LogError("SerializationArray", "stored size " + std::to_string(row) + "x" +
                                                          std::to_string(col) + " does not fit the grid " +
                                                          std::to_string(target.Rows()) + "x" +
                                                          std::to_string(target.Cols()));
        }
        const int storedCol = col > 0 ? col : 0;
        const int rows = row < 0 ? 0 : (row < target.Rows() ? row : target.Rows());
        const int cols = storedCol < target.Cols() ? storedCol : target.Cols();
        if (row > 0 && values.size() < static_cast<std::size_t>(row) * static_cast<std::size_t>(storedCol)) {
            GameDebug::LogError("SerializationArray",
                                "values holds " + std::to_string(values.size()) + " cells, " +
                                    std::to_string(static_cast<std::size_t>(row) * static_cast<std::size_t>(storedCol)) +
                                    " expected");
        }
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < cols; ++j) {
                const std::size_t k = static_cast<std::size_t>(i) * static_cast<std::size_t>(storedCol) +
                                      static_cast<std::size_t>(j);
                if (k < values.size()) target(i, j) = values[k];
            }
        clampToGrid();
    }

    void onBeforeSerialize() { OnBeforeSerialize(); }
    void onAfterDeserialize() { OnAfterDeserialize(); }

private:
    std::size_t flat(int i, int j) const {
        return static_cast<std::size_t>(i) * static_cast<std::size_t>(col) + static_cast<std::size_t>(j);
    }
    void clampToGrid() {
        if (row < 0) row = 0;
        if (col < 0) col = 0;
        if (row > target.Rows()) row = target.Rows();
        if (col > target.Cols()) col = target.Cols();
    }
};

}  // namespace tovanest
