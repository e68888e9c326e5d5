#pragma once

#include <cstdint>
#include <string>

namespace tovanest {

// The kind of view that draws an obstacle layer. The list of kinds a level uses decides which
// sprite atlases are loaded before its board is built.
enum class UseLayerType : std::uint8_t {
    Default = 0,
    Link = 1,
    Machine = 2,
    Foam = 3,
    Palette = 4,
    FourFlower = 5,
    Curtain = 6,
    JuiceBox = 7,
    Susliks = 8,
    GrowGrass = 9,
    GlassBox = 10,
    ColorMachine = 11,
    HardMachine = 12,
    IceBox = 13,
    BandTape = 14,
    BlueBasket = 15,
    ExplodeBox = 16,
    Hat = 17,
    CupsGroup = 18,
    FruitBox = 19,
    Rocket = 20,
    NeonBox = 21,
    HardPipe = 22,
    DogFood = 23,
    BowlingBox = 24,
    BowTieBox = 25,
    Crucible = 26,
    Cage = 27,
    SeedBox = 28,
    SoftSweets = 29,
    Emitter = 30,
    MoleBox = 31,
    HardTiles = 32,
    GameAreaSeed = 33,
};

std::string ToString(UseLayerType type);

}  // namespace tovanest
