#pragma once

#include <string>

namespace tovanest {

// What a cell layer or a piece holds. The numbers are written into level files and into the
// board's per-element tables: never renumber a member.
enum class GameElements : int {
    None = 0,
    Block = 1,
    LineHorizontal = 2,
    LineVertical = 3,
    Bomb = 4,
    Rainbow = 5,
    FlyBomb = 6,
    Box = 7,
    Ice = 8,
    JuiceBox = 9,
    Hat = 10,
    Egg = 11,
    Vase = 12,
    Cake = 13,
    ColorMachine = 14,
    IceBox = 15,
    Foam = 16,
    HardMachine = 17,
    Machine = 18,
    Fruit = 19,
    HardIce = 20,
    Palette = 21,
    FourFlower = 22,
    Statue = 23,
    Curtain = 24,
    IceCage = 25,
    Susliks = 26,
    GrowGrass = 27,
    GlassBox = 28,
    Nut = 29,
    Reward = 30,
    Link = 31,
    Cage = 32,
    BlueBasket = 33,
    BandTape = 34,
    UnderCream = 35,
    UnderCreamCan = 36,
    ExplodeBox = 37,
    Piggy = 38,
    CupsGroup = 39,
    FruitBox = 40,
    Crystal = 41,
    Rocket = 42,
    NeonBox = 43,
    Chess = 44,
    HardPipe = 45,
    DogFood = 46,
    BowlingBox = 47,
    BowTieBox = 48,
    Crucible = 49,
    Pumpkin = 50,
    Fukubukuro = 51,
    Lantern = 52,
    HardTiles = 53,
    SeedBox = 54,
    GameAreaSeed = 55,
    SoftSweets = 56,
    Emitter = 57,
    Duckling = 58,
    MoleBox = 59,
    TreasureBottle = 60,
    TreasureMap = 61,
    // The number of element kinds (per-element tables have this many entries); never stored in a cell.
    Max = 62,
};

// Number of entries of a per-element table (indexes 0..61).
inline constexpr int GameElementsCount = static_cast<int>(GameElements::Max);

// The member's name ("Block", "TreasureMap", "Max"); a value that names no member prints its number.
std::string ToString(GameElements element);

}  // namespace tovanest
