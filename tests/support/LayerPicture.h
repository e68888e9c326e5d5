#pragma once

// One layer of a board picture (tests/support/BoardPicture.h) as its tokens, row by row, and how a
// failed comparison prints it.

#include <algorithm>
#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace tovanest::testing {

// One layer of a board as tokens, row by row; compared token by token, so the spacing of the
// rows a test writes does not matter.
struct LayerPicture {
    std::vector<std::vector<std::string>> rows;
    friend bool operator==(const LayerPicture&, const LayerPicture&) = default;
};

// The tokens of a row.
inline std::vector<std::string> Tokens(std::string_view row) {
    std::vector<std::string> tokens;
    std::size_t i = 0;
    while (i < row.size()) {
        while (i < row.size() && row[i] == ' ') ++i;
        const std::size_t start = i;
        while (i < row.size() && row[i] != ' ') ++i;
        if (i > start) tokens.emplace_back(row.substr(start, i - start));
    }
    return tokens;
}

// The expected side of a comparison with a layer's Picture.
inline LayerPicture Cells(const std::vector<std::string_view>& rows) {
    LayerPicture picture;
    for (std::string_view row : rows) picture.rows.push_back(Tokens(row));
    return picture;
}

// The picture with its column numbers above and its row numbers on the left, every token padded
// to the widest.
inline std::string ToString(const LayerPicture& picture) {
    std::size_t width = 1, columns = 0;
    for (const auto& row : picture.rows) {
        columns = std::max(columns, row.size());
        for (const auto& token : row) width = std::max(width, token.size());
    }
    auto pad = [width](std::string text) {
        text.resize(std::max(width, text.size()), ' ');
        return text;
    };
    std::string out = "\n    ";
    for (std::size_t x = 0; x < columns; ++x) out += pad(std::to_string(x)) + ' ';
    out += '\n';
    for (std::size_t y = 0; y < picture.rows.size(); ++y) {
        std::string label = std::to_string(y);
        label.resize(2, ' ');
        out += label + ": ";
        for (const auto& token : picture.rows[y]) out += pad(token) + ' ';
        out += '\n';
    }
    return out;
}
inline void PrintTo(const LayerPicture& picture, std::ostream* os) { *os << ToString(picture); }
inline std::ostream& operator<<(std::ostream& os, const LayerPicture& picture) { return os << ToString(picture); }

}  // namespace tovanest::testing
