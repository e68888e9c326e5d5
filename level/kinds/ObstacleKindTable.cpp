/*
 * Gathers the separate kind rows into one fixed array and hands it to the board's table. Rows()
 * calls each kind function once, on its own first call, and stores the addresses of the statics
 * they return. Install() passes a span over that array, so no row is copied here. The kind
 * functions are declared by hand below, so a renamed function, or one outside this namespace,
 * still compiles here and fails at link time.
 */
#include <array>
#include <span>

#include "board/kinds/ObstacleKind.h"
#include "board/kinds/ObstacleKinds.h"
#include "level/kinds/ObstacleKindTable.h"

namespace tovanest {

// One row per kind, each in its own file (level/kinds/<Kind>Kind.cpp).
const ObstacleKind& BoxKind();
// Adding a kind takes three edits in this file: a declaration here, its address in the array at
// the place its element has in the order, and a larger array size.
const ObstacleKind& IceKind();
const ObstacleKind& JuiceBoxKind();
const ObstacleKind& HatKind();
const ObstacleKind& EggKind();
const ObstacleKind& VaseKind();
const ObstacleKind& CakeKind();
const ObstacleKind& ColorMachineKind();
const ObstacleKind& IceBoxKind();
const ObstacleKind& FoamKind();
const ObstacleKind& HardMachineKind();
const ObstacleKind& MachineKind();
const ObstacleKind& FruitKind();
const ObstacleKind& HardIceKind();
const ObstacleKind& PaletteKind();
const ObstacleKind& FourFlowerKind();
const ObstacleKind& StatueKind();
const ObstacleKind& CurtainKind();
const ObstacleKind& IceCageKind();
const ObstacleKind& SusliksKind();
const ObstacleKind& GrowGrassKind();
const ObstacleKind& GlassBoxKind();
const ObstacleKind& NutKind();
const ObstacleKind& RewardKind();
const ObstacleKind& LinkKind();
const ObstacleKind& CageKind();
const ObstacleKind& BlueBasketKind();
const ObstacleKind& BandTapeKind();
const ObstacleKind& UnderCreamKind();
const ObstacleKind& UnderCreamCanKind();
const ObstacleKind& ExplodeBoxKind();
const ObstacleKind& PiggyKind();
const ObstacleKind& CupsGroupKind();
const ObstacleKind& FruitBoxKind();
const ObstacleKind& CrystalKind();
const ObstacleKind& RocketKind();
const ObstacleKind& NeonBoxKind();
const ObstacleKind& ChessKind();
const ObstacleKind& HardPipeKind();
const ObstacleKind& DogFoodKind();
const ObstacleKind& BowlingBoxKind();
const ObstacleKind& BowTieBoxKind();
const ObstacleKind& CrucibleKind();
const ObstacleKind& PumpkinKind();
const ObstacleKind& FukubukuroKind();
const ObstacleKind& LanternKind();
const ObstacleKind& HardTilesKind();
const ObstacleKind& SeedBoxKind();
const ObstacleKind& GameAreaSeedKind();
const ObstacleKind& SoftSweetsKind();
const ObstacleKind& EmitterKind();
const ObstacleKind& DucklingKind();
const ObstacleKind& MoleBoxKind();
const ObstacleKind& TreasureBottleKind();
const ObstacleKind& TreasureMapKind();

// The game's kinds, in element order.
std::span<const ObstacleKind* const> ObstacleKindTable::Rows() {
    // The size must match the list. With one address too many the code does not compile, but with
    // one too few it does, and the last entry becomes a null pointer. The list now has 55 entries,
    // from Box to TreasureMap. No kind function may call Rows() while its row is being built,
    // because re-entering the initialisation of a static is undefined behaviour.
    static const std::array<const ObstacleKind*, 55> kRows{
        &BoxKind(),
        &IceKind(),
        &JuiceBoxKind(),
        &HatKind(),
        &EggKind(),
        &VaseKind(),
        &CakeKind(),
        &ColorMachineKind(),
        &IceBoxKind(),
        &FoamKind(),
        &HardMachineKind(),
        &MachineKind(),
        &FruitKind(),
        &HardIceKind(),
        &PaletteKind(),
        &FourFlowerKind(),
        &StatueKind(),
        &CurtainKind(),
        &IceCageKind(),
        &SusliksKind(),
        &GrowGrassKind(),
        &GlassBoxKind(),
        &NutKind(),
        &RewardKind(),
        &LinkKind(),
        &CageKind(),
        &BlueBasketKind(),
        &BandTapeKind(),
        &UnderCreamKind(),
        &UnderCreamCanKind(),
        &ExplodeBoxKind(),
        &PiggyKind(),
        &CupsGroupKind(),
        &FruitBoxKind(),
        &CrystalKind(),
        &RocketKind(),
        &NeonBoxKind(),
        &ChessKind(),
        &HardPipeKind(),
        &DogFoodKind(),
        &BowlingBoxKind(),
        &BowTieBoxKind(),
        &CrucibleKind(),
        &PumpkinKind(),
        &FukubukuroKind(),
        &LanternKind(),
        &HardTilesKind(),
        &SeedBoxKind(),
        &GameAreaSeedKind(),
        &SoftSweetsKind(),
        &EmitterKind(),
        &DucklingKind(),
        &MoleBoxKind(),
        &TreasureBottleKind(),
        &TreasureMapKind(),
    };
    // The span does not own the rows; it stays valid because the array is static.
    return kRows;
}

// The first call also builds the rows, as Rows() fills its array on demand. Later calls pass the
// same addresses again.
void ObstacleKindTable::Install() { ObstacleKinds::Install(Rows()); }

}  // namespace tovanest
