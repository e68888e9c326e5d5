#pragma once

// The picture code of every obstacle kind: one row per kind, read by Paint and written by Picture
// (tests/support/BoardPicture.h). A kind is drawn in the picture layer its default cell layer lies
// in (PictureLayerOf), also on a board whose level moved it to another cell layer; a letter names
// one kind within its picture layer.
//
// Shapes:
//   Slot       one cell, the token is the letter and the slot's hp ("I2").
//   Square     a size x size box anchored at its top-left cell; every cell of it shows the letter
//              and the record's hits left ("M4 M4" over "M4 M4"). Paint makes the record.
//   Strip      a band tape, pipe or grass: the anchor shows the letter and the direction it runs
//              in (^ > v <), each further cell the letter and '=' ("T> T= T="). Paint makes the
//              record.
//   Footprint  a multi-cell obstacle whose record holds more than a picture can (colours, goals,
//              group members): the cells show the letter and the slot's hp as the record wrote
//              them; the record itself comes from the level.

#include <array>
#include <optional>
#include <string_view>

#include "board/GameArea.h"
#include "board/GameElements.h"
#include "board/GameRule.h"
#include "board/Position.h"
#include "board/TDirection.h"
#include "board/stage/StageData.h"
#include "board/stage/StripGeometry.h"

namespace tovanest::testing {

// The layers of a board picture, from the top: what lies over the cell and its piece (foam, hard
// tiles, curtains), the cell obstacles that stand above the piece layer (boxes, machines, strips),
// the pieces, and what lies under the pieces (ice, cream, seeded ground).
enum class Layer { Cover, Cell, Piece, Under };

inline const char* ToString(Layer layer) {
    switch (layer) {
        case Layer::Cover: return "cover";
        case Layer::Cell: return "cell";
        case Layer::Piece: return "piece";
        case Layer::Under: return "under";
    }
    return "?";
}

// The picture layer of a kind, from its default cell layer: below the piece layer it is under,
// on it a piece, on the two layers above it a cell obstacle, higher a cover.
inline Layer PictureLayerOf(GameElements element) {
    const int piece = GameRule::GetElementLayer(GameElements::Block);
    const int layer = GameRule::GetElementLayer(element);
    if (layer < piece) return Layer::Under;
    if (layer == piece) return Layer::Piece;
    if (layer <= piece + 2) return Layer::Cell;
    return Layer::Cover;
}

enum class CodeShape { Slot, Square, Strip, Footprint };

// One strip cell as its record sees it.
struct StripCell {
    bool anchor = false;
    TDirection dir = TDirection::EDir_Up;
};

// One row of the code table.
struct ObstacleCode {
    GameElements element;
    char letter;
    CodeShape shape = CodeShape::Slot;
    int size = 1;  // Square: the side
    // Square: the hits left of the first record covering the cell, or none.
    std::optional<int> (*recordHp)(const GameArea&, Position) = nullptr;
    // Square: appends a record anchored at the cell with the hits left.
    void (*addSquare)(StageData&, Position, int) = nullptr;
    // Strip: the first record covering the cell, as the cell sees it, or none.
    std::optional<StripCell> (*stripAt)(const GameArea&, Position) = nullptr;
    // Strip: appends a record from the anchor, `length` further cells in the direction.
    void (*addStrip)(StageData&, Position, TDirection, int) = nullptr;
};

namespace codes {

// A square record kind: its board list, its level list, the records, their anchor and hits left.
template<class Record, auto AreaList, auto LevelList, auto Items, auto Anchor, auto Hp>
struct SquareKind {
    static std::optional<int> HpAt(const GameArea& area, Position cell) {
        for (const Record& r : (area.*AreaList).*Items) {
            const Position a = r.*Anchor;
            if (cell.x >= a.x && cell.x < a.x + Record::Size && cell.y >= a.y && cell.y < a.y + Record::Size) return r.*Hp;
        }
        return std::nullopt;
    }
    static void Add(StageData& level, Position anchor, int hp) {
        Record r;
        r.*Anchor = anchor;
        r.*Hp = hp;
        ((level.*LevelList).*Items).push_back(r);
    }
    static ObstacleCode Row(GameElements element, char letter) {
        return {element, letter, CodeShape::Square, Record::Size, &HpAt, &Add, nullptr, nullptr};
    }
};

// A strip record kind: its board list, its level list and the records.
template<class Record, auto AreaList, auto LevelList, auto Items>
struct StripKind {
    static std::optional<StripCell> At(const GameArea& area, Position cell) {
        for (const Record& r : (area.*AreaList).*Items) {
            if (stage::StripGeometry::Covers(r.point, r.growDir, r.coverLength, cell.x, cell.y))
                return StripCell{r.point == cell, r.growDir};
        }
        return std::nullopt;
    }
    static void Add(StageData& level, Position anchor, TDirection dir, int length) {
        Record r;
        r.point = anchor;
        r.growDir = dir;
        r.coverLength = length;
        ((level.*LevelList).*Items).push_back(r);
    }
    static ObstacleCode Row(GameElements element, char letter) {
        return {element, letter, CodeShape::Strip, 1, nullptr, nullptr, &At, &Add};
    }
};

using S = StageData;
using E = GameElements;
using Machines = SquareKind<S::Machine, &GameArea::Machines, &S::Machines, &S::ListMachine::machines, &S::Machine::point,
                            &S::Machine::hp>;
using IceBoxes = SquareKind<S::IceBox, &GameArea::IceBoxes, &S::IceBoxes, &S::ListIceBox::IceBoxs, &S::IceBox::point,
                            &S::IceBox::hp>;
using JuiceBoxes = SquareKind<S::JuiceBox, &GameArea::JuiceBoxs, &S::JuiceBoxs, &S::ListJuiceBox::juiceBoxs,
                              &S::JuiceBox::point, &S::JuiceBox::hp>;
using BowlingBoxes = SquareKind<S::BowlingBox, &GameArea::Bowlings, &S::BowlingBoxs, &S::ListBowlingBox::Bowlings,
                                &S::BowlingBox::boxPosition, &S::BowlingBox::hp>;
using HardMachines = SquareKind<S::HardMachine, &GameArea::HardMachines, &S::HardMachines,
                                &S::ListHardMachine::hardMachines, &S::HardMachine::point, &S::HardMachine::hp>;
using FruitBoxes = SquareKind<S::FruitBox, &GameArea::FruitBoxs, &S::FruitBoxs, &S::ListFruitBox::fruitBoxs,
                              &S::FruitBox::point, &S::FruitBox::hp>;
using MoleBoxes = SquareKind<S::MoleBox, &GameArea::moleBox, &S::moleBox, &S::ListMoleBox::moleBox, &S::MoleBox::position,
                             &S::MoleBox::hp>;
using BandTapes = StripKind<S::BandTape, &GameArea::BandTapes, &S::BandTapes, &S::ListBandTape::bandTypes>;
using HardPipes = StripKind<S::HardPipe, &GameArea::HardPipes, &S::HardPipes, &S::ListHardPipe::hardPipes>;
using GrowGrasses = StripKind<S::GrowGrass, &GameArea::GrowGrasses, &S::GrowGrasses, &S::ListGrowGrass::growGrasses>;

constexpr ObstacleCode Slot(E element, char letter) { return {element, letter}; }
constexpr ObstacleCode Footprint(E element, char letter) { return {element, letter, CodeShape::Footprint}; }

}  // namespace codes

// Every obstacle kind, one row each (plain pieces and specials are the piece layer's own letters).
inline const std::array<ObstacleCode, 55>& ObstacleCodes() {
    using codes::E;
    using codes::Footprint;
    using codes::Slot;
    static const std::array<ObstacleCode, 55> table{{
        // under the pieces
        Slot(E::Ice, 'I'),
        Slot(E::HardIce, 'H'),
        Slot(E::UnderCream, 'U'),
        Slot(E::GameAreaSeed, 'S'),
        // pieces that take hits
        Slot(E::Egg, 'e'),
        Slot(E::Vase, 'v'),
        Slot(E::Cake, 'k'),
        Slot(E::Fruit, 'f'),
        Slot(E::IceCage, 'g'),
        Slot(E::Nut, 'n'),
        Slot(E::Reward, 'w'),
        Slot(E::UnderCreamCan, 'u'),
        Slot(E::Piggy, 'p'),
        Slot(E::Crystal, 'y'),
        Slot(E::Chess, 'c'),
        Slot(E::BowTieBox, 'b'),
        Slot(E::Pumpkin, 'q'),
        Slot(E::Fukubukuro, 'z'),
        Slot(E::Lantern, 'l'),
        Slot(E::Duckling, 'd'),
        Slot(E::TreasureBottle, 't'),
        Slot(E::TreasureMap, 'm'),
        // cell obstacles
        Slot(E::Box, 'B'),
        Slot(E::Hat, 'H'),
        Footprint(E::Palette, 'P'),
        Footprint(E::FourFlower, 'W'),
        Slot(E::Statue, 'S'),
        Slot(E::Susliks, 'k'),
        Slot(E::GlassBox, 'G'),
        Slot(E::BlueBasket, 'Q'),
        Slot(E::DogFood, 'D'),
        Slot(E::Crucible, 'U'),
        Slot(E::SeedBox, 'Z'),
        Slot(E::Emitter, 'E'),
        codes::JuiceBoxes::Row(E::JuiceBox, 'J'),
        Footprint(E::ColorMachine, 'C'),
        codes::IceBoxes::Row(E::IceBox, 'X'),
        codes::HardMachines::Row(E::HardMachine, 'A'),
        codes::Machines::Row(E::Machine, 'M'),
        codes::GrowGrasses::Row(E::GrowGrass, 'R'),
        Footprint(E::Link, 'L'),
        Slot(E::Cage, 'Y'),
        codes::BandTapes::Row(E::BandTape, 'T'),
        Footprint(E::ExplodeBox, 'O'),
        Footprint(E::CupsGroup, 'V'),
        codes::FruitBoxes::Row(E::FruitBox, 'F'),
        Footprint(E::Rocket, 'K'),
        Footprint(E::NeonBox, 'N'),
        codes::HardPipes::Row(E::HardPipe, 'I'),
        codes::BowlingBoxes::Row(E::BowlingBox, 'b'),
        Footprint(E::SoftSweets, 's'),
        codes::MoleBoxes::Row(E::MoleBox, 'm'),
        // covers
        Slot(E::Foam, 'F'),
        Slot(E::HardTiles, 'T'),
        Footprint(E::Curtain, 'C'),
    }};
    return table;
}

// The row of the letter in that picture layer, or null.
inline const ObstacleCode* FindCode(Layer layer, char letter) {
    for (const ObstacleCode& code : ObstacleCodes())
        if (code.letter == letter && PictureLayerOf(code.element) == layer) return &code;
    return nullptr;
}

// The row of the kind, or null.
inline const ObstacleCode* FindCode(GameElements element) {
    for (const ObstacleCode& code : ObstacleCodes())
        if (code.element == element) return &code;
    return nullptr;
}

// The arrow of a strip's direction, and back ('\0' / None for the other directions).
inline char StripArrow(TDirection dir) {
    switch (dir) {
        case TDirection::EDir_Up: return '^';
        case TDirection::EDir_Right: return '>';
        case TDirection::EDir_Down: return 'v';
        case TDirection::EDir_Left: return '<';
        default: return '\0';
    }
}
inline TDirection StripDirection(char arrow) {
    switch (arrow) {
        case '^': return TDirection::EDir_Up;
        case '>': return TDirection::EDir_Right;
        case 'v': return TDirection::EDir_Down;
        case '<': return TDirection::EDir_Left;
        default: return TDirection::None;
    }
}

}  // namespace tovanest::testing
