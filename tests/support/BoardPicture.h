#pragma once

// Boards as pictures: one labelled row per line, one token per cell, tokens apart by spaces.
//
// Pieces alone (Paint(area, rows), Picture(area, rows)), one character per cell:
//   R G B Y P O  a plain piece of Color1..6
//   H V X * F    a LineHorizontal, LineVertical, Bomb, Rainbow or FlyBomb
//   f c l b      a Fruit, Chess, Lantern or BowTieBox piece (painted with its element's full hp)
//   .            a defined cell without a piece
//   #            a hole
// Rows count from y = 0 (the top); rows not given are holes.
//
// Boards with obstacles, in four layers (Layer: cover, cell, piece, under):
//
//   StageData level;  // takes the records of the boxes and strips painted
//   Paint(area, Layers{.cell  = {/*    0  1  2  */
//                                /*0*/ "M4 M4 .",
//                                /*1*/ "M4 M4 T>"},
//                      .piece = {/*0*/ ". . R",
//                                /*1*/ ". . G"},
//                      .under = {/*0*/ "I2 . I1"}},
//         &level);
//   ObstacleContainers::CopyFromLevel(area, level);
//   EXPECT_EQ(Picture(area, Layer::Under, 2, 3), Cells({"I2 . I1", ". . ."}));
//
// An obstacle token is the kind's letter (tests/support/ObstacleCodes.h) and its hit points, "I2"
// an ice of 2 hp, with a lower-case colour letter after them for a coloured one ("B2y" a yellow
// box of 2 hp: r g b y p o are Color1..6); a box shows its record's hits left on each of its
// cells, a strip its direction at the anchor and '=' further on; two kinds of one layer on a cell
// join with '+' ("F1+C1"); a box's or strip's letter and '!' is its cell without a record ("M!").
// In the
// piece layer a piece of a kind that takes hits is its lower-case letter and hp ("l2"; without hp
// it has the kind's full hp). '.' is nothing on that layer, '#' a hole. A cell is a hole where a
// layer shows '#' or where no layer given reaches. A failed comparison prints both pictures one
// above the other with their row and column numbers.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <concepts>
#include <cstddef>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "board/GameElements.h"
#include "board/GameRule.h"
#include "board/TBlockColor.h"
#include "board/stage/StageData.h"
#include "tests/board/BoardTestSupport.h"
#include "tests/support/LayerPicture.h"
#include "tests/support/ObstacleCodes.h"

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

// --- Boards with obstacles, in layers ---

// The rows of each layer, from y = 0; a layer without rows paints nothing.
// Written with its type: Paint(area, Layers{.cell = {...}, .piece = {...}}).
struct Layers {
    std::vector<std::string_view> cover{};
    std::vector<std::string_view> cell{};
    std::vector<std::string_view> piece{};
    std::vector<std::string_view> under{};
};

namespace picture {

inline constexpr std::string_view kColourSuffixes = ".rgbypo";

// The hp digits of a token after its letter; -1 when there are none, -2 when it is not a number.
inline int HpOf(std::string_view rest) {
    if (rest.empty()) return -1;
    int hp = 0;
    for (char c : rest) {
        if (!std::isdigit(static_cast<unsigned char>(c)) || hp > 100000) return -2;
        hp = hp * 10 + (c - '0');
    }
    return hp;
}

inline std::string At(int x, int y) { return "(" + std::to_string(x) + "," + std::to_string(y) + ")"; }

// One kind on one cell as a layer token reads it.
struct Part {
    const ObstacleCode* code = nullptr;
    int hp = 0;
    char mark = '\0';  // a strip's arrow or '='
    TBlockColor color = TBlockColor::None;
};

// The parts of the cells of one layer, [x][y].
using Parts = GameArea::Grid<std::vector<Part>>;

// Reads an obstacle token into the cell's parts; false (with a test failure) when it is bad.
inline bool ReadObstacleToken(Layer layer, std::string_view token, int x, int y, std::vector<Part>& parts) {
    std::size_t start = 0;
    while (start <= token.size()) {
        const std::size_t plus = std::min(token.find('+', start), token.size());
        const std::string_view text = token.substr(start, plus - start);
        start = plus + 1;
        const ObstacleCode* code = text.empty() ? nullptr : FindCode(layer, text[0]);
        if (code == nullptr) {
            ADD_FAILURE() << "cell " << At(x, y) << " of the " << ToString(layer) << " layer: no kind has the code '"
                          << std::string(text) << "' (token \"" << std::string(token) << "\")";
            return false;
        }
        Part part{code};
        const std::string_view rest = text.substr(1);
        const bool record = code->shape == CodeShape::Square || code->shape == CodeShape::Strip;
        if (record && rest == "!") {
            part.mark = '!';  // the cell's slot alone, as a record that has gone would leave it
            part.hp = 1;
        } else if (code->shape == CodeShape::Strip) {
            const bool anchor = rest.size() == 1 && StripDirection(rest[0]) != TDirection::None;
            if (!anchor && rest != "=") {
                ADD_FAILURE() << "cell " << At(x, y) << ": the strip token \"" << std::string(text)
                              << "\" needs a direction (^ > v <) at its anchor or '=' further on";
                return false;
            }
            part.mark = rest[0];
        } else {
            std::string_view digits = rest;
            if (!digits.empty() && code->shape != CodeShape::Square) {
                const auto colour = kColourSuffixes.find(digits.back());
                if (colour != std::string_view::npos && colour > 0) {
                    part.color = static_cast<TBlockColor>(colour);
                    digits.remove_suffix(1);
                }
            }
            part.hp = HpOf(digits);
            if (part.hp == -1 && code->shape != CodeShape::Square) {
                part.hp = code->shape == CodeShape::Slot ? GameRule::GetElementMaxHp(code->element) : 1;
            }
            if (part.hp < 0) {
                ADD_FAILURE() << "cell " << At(x, y) << ": the token \"" << std::string(text)
                              << "\" needs its hit points after the letter, as a number";
                return false;
            }
        }
        parts.push_back(part);
    }
    return true;
}

// Makes the records of the square and strip kinds painted in one layer, or fails the test where a
// box or strip does not fit together.
inline void MakeRecords(const Parts& parts, StageData* level) {
    GameArea::Grid<std::vector<bool>> claimed{};
    for (int x = 0; x < GameArea::Width; ++x)
        for (int y = 0; y < GameArea::Height; ++y) claimed[x][y].assign(parts[x][y].size(), false);
    // The part of the kind on the cell that is not claimed yet (its index), or -1.
    auto find = [&](int x, int y, const ObstacleCode* code, bool anyClaim) {
        if (!GameArea::CheckPosAvailable(x, y)) return -1;
        for (std::size_t i = 0; i < parts[x][y].size(); ++i)
            if (parts[x][y][i].code == code && parts[x][y][i].mark != '!' && (anyClaim || !claimed[x][y][i]))
                return static_cast<int>(i);
        return -1;
    };
    auto needLevel = [&](int x, int y, const ObstacleCode* code) {
        if (level != nullptr) return true;
        ADD_FAILURE() << "cell " << At(x, y) << ": a " << ToString(code->element)
                      << " is a record; give Paint a level to hold it";
        return false;
    };
    for (int y = 0; y < GameArea::Height; ++y) {
        for (int x = 0; x < GameArea::Width; ++x) {
            for (std::size_t i = 0; i < parts[x][y].size(); ++i) {
                const Part& part = parts[x][y][i];
                if (claimed[x][y][i] || part.mark == '!') continue;
                if (part.code->shape == CodeShape::Square) {
                    // The top-left cell not claimed yet anchors a box over the cells to its right and below.
                    bool fits = true;
                    for (int dx = 0; dx < part.code->size; ++dx)
                        for (int dy = 0; dy < part.code->size; ++dy) {
                            const int j = find(x + dx, y + dy, part.code, false);
                            if (j < 0 || parts[x + dx][y + dy][static_cast<std::size_t>(j)].hp != part.hp) {
                                ADD_FAILURE() << "cell " << At(x + dx, y + dy) << ": the " << ToString(part.code->element)
                                              << " anchored at " << At(x, y) << " needs " << part.code->letter << part.hp
                                              << " here";
                                fits = false;
                            } else {
                                claimed[x + dx][y + dy][static_cast<std::size_t>(j)] = true;
                            }
                        }
                    if (fits && needLevel(x, y, part.code)) part.code->addSquare(*level, {x, y}, part.hp);
                } else if (part.code->shape == CodeShape::Strip && part.mark != '=') {
                    claimed[x][y][i] = true;
                    const TDirection dir = StripDirection(part.mark);
                    int length = 0;
                    for (;;) {
                        const Position next = stage::StripGeometry::Cell({x, y}, dir, length + 1);
                        const int j = find(next.x, next.y, part.code, false);
                        if (j < 0 || parts[next.x][next.y][static_cast<std::size_t>(j)].mark != '=') break;
                        claimed[next.x][next.y][static_cast<std::size_t>(j)] = true;
                        ++length;
                    }
                    if (needLevel(x, y, part.code)) part.code->addStrip(*level, {x, y}, dir, length);
                }
            }
        }
    }
    for (int y = 0; y < GameArea::Height; ++y)
        for (int x = 0; x < GameArea::Width; ++x)
            for (std::size_t i = 0; i < parts[x][y].size(); ++i)
                if (parts[x][y][i].mark == '=' && !claimed[x][y][i]) {
                    ADD_FAILURE() << "cell " << At(x, y) << ": the " << ToString(parts[x][y][i].code->element)
                                  << " piece \"" << parts[x][y][i].code->letter << "=\" follows no anchor";
                }
}

// Reads a piece token and puts the piece on the cell; false (with a test failure) when it is bad.
inline bool PaintPieceToken(GameArea& area, std::string_view token, int x, int y) {
    if (token == ".") return true;
    if (token.size() == 1) {
        if (const auto special = kSpecials.find(token[0]); special != std::string_view::npos) {
            PlacePiece(area, {x, y}, static_cast<GameElements>(special + 2), 1, TBlockColor::None);
            return true;
        }
        if (const auto colour = kColours.find(token[0]); colour != std::string_view::npos && colour > 0) {
            PlacePiece(area, {x, y}, GameElements::Block, 1, static_cast<TBlockColor>(colour));
            return true;
        }
    }
    const ObstacleCode* code = token.empty() ? nullptr : FindCode(Layer::Piece, token[0]);
    const int hp = code != nullptr ? HpOf(token.substr(1)) : -2;
    if (code == nullptr || hp == -2) {
        ADD_FAILURE() << "cell " << At(x, y) << " of the piece layer: no piece has the code \"" << std::string(token) << "\"";
        return false;
    }
    PlacePiece(area, {x, y}, code->element, hp < 0 ? GameRule::GetElementMaxHp(code->element) : hp, TBlockColor::None);
    return true;
}

}  // namespace picture

// Empties the board (its pieces go back to the pool) and paints it from the layers. The boxes and
// strips painted become records of `level` (ObstacleContainers::CopyFromLevel then writes their
// cells); every other obstacle is written into its slot with the hp shown.
// (A template only so that a bare braced list, Paint(area, {}), still means the pieces' rows.)
template<class L>
    requires std::same_as<L, Layers>
void Paint(GameArea& area, const L& layers, StageData* level = nullptr) {
    using picture::At;
    for (int x = 0; x < GameArea::Width; ++x)
        for (int y = 0; y < GameArea::Height; ++y) {
            area.MakeBlockFree(x, y);
            area.GridDatas[x][y].reset();
        }
    InitWithDefaultLayers(area);
    struct Given {
        Layer layer;
        std::vector<std::vector<std::string>> rows;
    };
    std::vector<Given> given;
    for (const auto& [layer, rows] : {std::pair{Layer::Cover, &layers.cover}, std::pair{Layer::Cell, &layers.cell},
                                      std::pair{Layer::Piece, &layers.piece}, std::pair{Layer::Under, &layers.under}}) {
        if (rows->empty()) continue;
        Given g{layer, {}};
        for (std::string_view row : *rows) g.rows.push_back(Tokens(row));
        given.push_back(std::move(g));
    }
    auto token = [](const Given& g, int x, int y) -> const std::string* {
        if (static_cast<std::size_t>(y) >= g.rows.size() || static_cast<std::size_t>(x) >= g.rows[y].size()) return nullptr;
        return &g.rows[y][x];
    };
    // The cells first: defined where a layer reaches and none shows a hole.
    for (int y = 0; y < GameArea::Height; ++y)
        for (int x = 0; x < GameArea::Width; ++x) {
            bool reached = false, hole = false, held = false;
            for (const Given& g : given) {
                const std::string* t = token(g, x, y);
                if (t == nullptr) continue;
                reached = true;
                hole = hole || *t == "#";
                held = held || (*t != "#" && *t != ".");
            }
            if (hole && held) ADD_FAILURE() << "cell " << At(x, y) << " is a hole in one layer and holds something in another";
            if (reached && !hole) {
                area.GridDatas[x][y] = std::make_unique<StageData::DataItem>(StageData::DataItem::CreateOne());
            }
        }
    for (const Given& g : given) {
        picture::Parts parts{};
        for (int y = 0; y < GameArea::Height; ++y)
            for (int x = 0; x < GameArea::Width; ++x) {
                const std::string* t = token(g, x, y);
                if (t == nullptr || *t == "#" || *t == "." || !area.GridDatas[x][y]) continue;
                if (g.layer == Layer::Piece) {
                    picture::PaintPieceToken(area, *t, x, y);
                    continue;
                }
                if (!picture::ReadObstacleToken(g.layer, *t, x, y, parts[x][y])) continue;
                for (const picture::Part& part : parts[x][y]) {
                    const CodeShape shape = part.code->shape;
                    if (shape == CodeShape::Slot || shape == CodeShape::Footprint || part.mark == '!') {
                        area.SetLayer(x, y, part.code->element, part.hp, part.color);
                    }
                }
            }
        picture::MakeRecords(parts, level);
    }
}

// The token of one cell in a layer.
inline std::string CellToken(const GameArea& area, Layer layer, int x, int y) {
    if (!area.GridDatas[x][y]) return "#";
    if (layer == Layer::Piece) {
        const GameBlock* piece = area.m_blocks[x][y];
        if (piece == nullptr) return ".";
        const GameElements element = piece->Element();
        if (GameRule::IsBomb(element)) return std::string(1, kSpecials[static_cast<std::size_t>(element) - 2]);
        if (element == GameElements::Block) {
            const auto colour = static_cast<std::size_t>(piece->color);
            return colour > 0 && colour < kColours.size() ? std::string(1, kColours[colour]) : "?";
        }
        const ObstacleCode* code = FindCode(element);
        return code != nullptr ? code->letter + std::to_string(piece->hp) : "?" + ToString(element);
    }
    std::string out;
    for (const ObstacleCode& code : ObstacleCodes()) {
        if (PictureLayerOf(code.element) != layer || !area.HasGridElement(x, y, code.element)) continue;
        if (!out.empty()) out += '+';
        out += code.letter;
        if (code.shape == CodeShape::Square) {
            const auto hp = code.recordHp(area, {x, y});
            out += hp ? std::to_string(*hp) : "!";  // '!': a slot without its record
        } else if (code.shape == CodeShape::Strip) {
            const auto strip = code.stripAt(area, {x, y});
            out += !strip ? '!' : strip->anchor ? StripArrow(strip->dir) : '=';
        } else {
            const auto layerIndex = static_cast<std::size_t>(area.GetElementLayerIndex(code.element));
            const auto& slot = area.GridDatas[x][y]->Grids[layerIndex];
            out += std::to_string(slot.hp);
            const auto colour = static_cast<std::size_t>(slot.color);
            if (colour > 0 && colour < picture::kColourSuffixes.size()) out += picture::kColourSuffixes[colour];
        }
    }
    return out.empty() ? "." : out;
}

// The first rows and columns of one layer, in the notation Paint reads.
inline LayerPicture Picture(const GameArea& area, Layer layer, int rows = GameArea::Height, int columns = GameArea::Width) {
    LayerPicture picture;
    for (int y = 0; y < rows; ++y) {
        auto& row = picture.rows.emplace_back();
        for (int x = 0; x < columns; ++x) row.push_back(CellToken(area, layer, x, y));
    }
    return picture;
}

}  // namespace tovanest::testing
