#pragma once

// Boards as pictures: one labelled row per line, two characters per cell.
//   R G B Y P O  a plain piece of Color1..6
//   H V X * F    a LineHorizontal, LineVertical, Bomb, Rainbow or FlyBomb
//   f c l b      a Fruit, Chess, Lantern or BowTieBox piece (painted with its element's full hp)
//   .            a defined cell without a piece
//   #            a hole
// Rows count from y = 0 (the top); rows not given are holes.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "board/GameArea.h"
#include "board/GameElements.h"
#include "board/GameRule.h"
#include "board/TBlockColor.h"
#include "board_view/GameBlock.h"
#include "tests/board/BoardTestSupport.h"

namespace tovanest::testing {

inline constexpr std::string_view kColours = ".RGBYPO";
inline constexpr std::string_view kSpecials = "HVX*F";  // GameElements 2..6
inline constexpr std::string_view kPieceKinds = "fclb";
inline constexpr GameElements kPieceKindElements[] = {GameElements::Fruit, GameElements::Chess, GameElements::Lantern,
                                                      GameElements::BowTieBox};

// The letter of a piece of one of the kinds above, or '\0'.
inline char PieceKindLetter(GameElements element) {
    for (std::size_t i = 0; i < kPieceKinds.size(); ++i)
        if (kPieceKindElements[i] == element) return kPieceKinds[i];
    return '\0';
}

// Empties the board (its pieces go back to the pool) and paints it from the rows.
inline void Paint(GameArea& area, const std::vector<std::string_view>& rows) {
    for (int x = 0; x < GameArea::Width; ++x)
        for (int y = 0; y < GameArea::Height; ++y) {
            area.MakeBlockFree(x, y);
            area.GridDatas[x][y].reset();
        }
    InitWithDefaultLayers(area);
    int y = 0;
    for (std::string_view row : rows) {
        for (int x = 0; x < GameArea::Width && static_cast<std::size_t>(2 * x) < row.size(); ++x) {
            const char c = row[static_cast<std::size_t>(2 * x)];
            if (c == '#') continue;
            area.GridDatas[x][y] = std::make_unique<StageData::DataItem>(StageData::DataItem::CreateOne());
            if (c == '.') continue;
            if (const auto special = kSpecials.find(c); special != std::string_view::npos) {
                PlacePiece(area, {x, y}, static_cast<GameElements>(special + 2), 1, TBlockColor::None);
            } else if (const auto kind = kPieceKinds.find(c); kind != std::string_view::npos) {
                const GameElements element = kPieceKindElements[kind];
                PlacePiece(area, {x, y}, element, GameRule::GetElementMaxHp(element), TBlockColor::None);
            } else {
                PlacePiece(area, {x, y}, GameElements::Block, 1, static_cast<TBlockColor>(kColours.find(c)));
            }
        }
        ++y;
    }
}

// The first `rows` rows in the same notation, one string per row ("R G . #").
inline std::string Picture(const GameArea& area, int rows) {
    std::string out;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < GameArea::Width; ++x) {
            char c = '#';
            if (area.GridDatas[x][y]) {
                const GameBlock* piece = area.m_blocks[x][y];
                if (piece == nullptr) {
                    c = '.';
                } else if (GameRule::IsBomb(piece->Element())) {
                    c = kSpecials[static_cast<std::size_t>(piece->Element()) - 2];
                } else if (const char kind = PieceKindLetter(piece->Element()); kind != '\0') {
                    c = kind;
                } else {
                    c = kColours[static_cast<std::size_t>(piece->color)];
                }
            }
            out += c;
            if (x + 1 < GameArea::Width) out += ' ';
        }
        out += '\n';
    }
    return out;
}

// The rows as Picture writes them, for the expected side of a comparison.
inline std::string Rows(const std::vector<std::string_view>& rows) {
    std::string out;
    for (std::string_view row : rows) {
        out += row;
        out += '\n';
    }
    return out;
}

}  // namespace tovanest::testing
