// Member names of the board enumerations, as logs, sprite names and designer tools print them.
#include <array>
#include <string>
#include <string_view>

#include "board/BlockState.h"
#include "board/GameElements.h"
#include "board/GameLayer.h"
#include "board/GridFlag.h"
#include "board/HitType.h"
#include "board/TBlockColor.h"
#include "board/TDirection.h"
#include "board/UseLayerType.h"

namespace tovanest {

namespace {

// names[value - first] for the members first..first + N - 1; any other value prints its number.
template<std::size_t N>
std::string NameOf(int value, int first, const std::array<std::string_view, N>& names) {
    // Subtracting in long long keeps a value near the int limits from overflowing: INT_MAX with
    // first = -2 would not fit in an int.
    const long long index = static_cast<long long>(value) - first;
    // The sign is checked before the cast to size_t, which would turn -1 into a huge index. A
    // value outside the table therefore ends as digits rather than as an out-of-bounds read.
    if (index >= 0 && index < static_cast<long long>(N)) return std::string(names[static_cast<std::size_t>(index)]);
    return std::to_string(value);
}

// Names stand at their enum value, so a new member needs its name at the same place: 6 prints
// FlyBomb, 62 prints Max and 63 prints its digits. The written size catches only a surplus name; a
// forgotten one still compiles and leaves an empty name at the end.
constexpr std::array<std::string_view, 63> kElementNames{
    "None",          "Block",        "LineHorizontal", "LineVertical", "Bomb",          "Rainbow",
    "FlyBomb",       "Box",          "Ice",            "JuiceBox",     "Hat",           "Egg",
    "Vase",          "Cake",         "ColorMachine",   "IceBox",       "Foam",          "HardMachine",
    "Machine",       "Fruit",        "HardIce",        "Palette",      "FourFlower",    "Statue",
    "Curtain",       "IceCage",      "Susliks",        "GrowGrass",    "GlassBox",      "Nut",
    "Reward",        "Link",         "Cage",           "BlueBasket",   "BandTape",      "UnderCream",
    "UnderCreamCan", "ExplodeBox",   "Piggy",          "CupsGroup",    "FruitBox",      "Crystal",
    "Rocket",        "NeonBox",      "Chess",          "HardPipe",     "DogFood",       "BowlingBox",
    "BowTieBox",     "Crucible",     "Pumpkin",        "Fukubukuro",   "Lantern",       "HardTiles",
    "SeedBox",       "GameAreaSeed", "SoftSweets",     "Emitter",      "Duckling",      "MoleBox",
    "TreasureBottle", "TreasureMap", "Max",
};

constexpr std::array<std::string_view, 8> kColorNames{
    "None", "Color1", "Color2", "Color3", "Color4", "Color5", "Color6", "MaxCount",
};

constexpr std::array<std::string_view, 13> kHitTypeNames{
    "None",      "Match",         "LineBomb",  "Bomb",   "Rainbow",  "Item",           "FlyBomb",
    "SideMatch", "DoubleRainbow", "MergeBomb", "Basket", "FruitBox", "CreationPumpkin",
};

// Spelled like the enumerators, Destorying and Destory included; 8 is the last value with a name.
constexpr std::array<std::string_view, 9> kBlockStateNames{
    "Normal", "Moving", "MovingEnd", "Eating", "GenerateBomb", "Merging", "ChangingElement", "Destorying", "Destory",
};

constexpr std::array<std::string_view, 10> kDirectionNames{
    "None",           "EDir_InSitu",   "EDir_Up",      "EDir_Right",   "EDir_Down",
    "EDir_Left",      "EDir_RightUp",  "EDir_RightDown", "EDir_LeftDown", "EDir_LeftUp",
};

// No None entry here: 0 prints Generate. The value is one plain index, not a set of bits, so 3
// prints FruitExit.
constexpr std::array<std::string_view, 6> kGridFlagNames{
    "Generate", "Exit", "Portal", "FruitExit", "SpBoxTarget", "Max",
};

// None at 0 makes the index equal the layer's number, so 10 prints Layer10.
constexpr std::array<std::string_view, 12> kLayerNames{
    "None",   "Layer1", "Layer2", "Layer3", "Layer4",  "Layer5",
    "Layer6", "Layer7", "Layer8", "Layer9", "Layer10", "Max",
};

// An order of its own, so numbers do not carry over from kElementNames: 1 is Link here and Block
// there, and Link is 31 there.
constexpr std::array<std::string_view, 34> kUseLayerTypeNames{
    "Default",    "Link",       "Machine",      "Foam",      "Palette",     "FourFlower", "Curtain",
    "JuiceBox",   "Susliks",    "GrowGrass",    "GlassBox",  "ColorMachine", "HardMachine", "IceBox",
    "BandTape",   "BlueBasket", "ExplodeBox",   "Hat",       "CupsGroup",   "FruitBox",   "Rocket",
    "NeonBox",    "HardPipe",   "DogFood",      "BowlingBox", "BowTieBox",  "Crucible",   "Cage",
    "SeedBox",    "SoftSweets", "Emitter",      "MoleBox",   "HardTiles",   "GameAreaSeed",
};

}  // namespace

std::string ToString(GameElements element) { return NameOf(static_cast<int>(element), 0, kElementNames); }
std::string ToString(TBlockColor color) { return NameOf(static_cast<int>(color), 0, kColorNames); }
std::string ToString(HitType hitType) { return NameOf(static_cast<int>(hitType), 0, kHitTypeNames); }
std::string ToString(BlockState state) { return NameOf(static_cast<int>(state), 0, kBlockStateNames); }
// The first value is -2 because None is the lowest direction: EDir_Left, 3, becomes index 3 + 2 =
// 5. With 0 instead, EDir_Up would print as None and None as -2.
std::string ToString(TDirection direction) { return NameOf(static_cast<int>(direction), -2, kDirectionNames); }
std::string ToString(GridFlag flag) { return NameOf(static_cast<int>(flag), 0, kGridFlagNames); }
std::string ToString(GameLayer layer) { return NameOf(static_cast<int>(layer), 0, kLayerNames); }
std::string ToString(UseLayerType type) { return NameOf(static_cast<int>(type), 0, kUseLayerTypeNames); }

}  // namespace tovanest
