#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "board/GameElements.h"
#include "framework/data/IntArray.h"
#include "framework/data/ListInt.h"
#include "framework/data/Serialization.h"
#include "framework/data/SerializationArray.h"
#include "board/stage/CollectItem.h"
#include "board/stage/DataItem.h"
#include "board/stage/Dimensions.h"
#include "board/stage/DropData.h"
#include "board/stage/FukubukuroData.h"
#include "board/stage/Floor.h"
#include "board/stage/IceCageData.h"
#include "board/stage/Portal.h"
#include "board/stage/SpBoxTarget.h"
#include "board/stage/BandTape.h"
#include "board/stage/BlueBasket.h"
#include "board/stage/BowlingBox.h"
#include "board/stage/ColorMachine.h"
#include "board/stage/Crucible.h"
#include "board/stage/CupsGroup.h"
#include "board/stage/Curtain.h"
#include "board/stage/ExplodeBox.h"
#include "board/stage/FourFlower.h"
#include "board/stage/FruitBox.h"
#include "board/stage/GrowGrass.h"
#include "board/stage/HardMachine.h"
#include "board/stage/HardPipe.h"
#include "board/stage/IceBox.h"
#include "board/stage/JuiceBox.h"
#include "board/stage/LinkGroup.h"
#include "board/stage/Machine.h"
#include "board/stage/MoleBox.h"
#include "board/stage/NeonBox.h"
#include "board/stage/Palette.h"
#include "board/stage/Rocket.h"
#include "board/stage/SeedBoxData.h"
#include "board/stage/SoftSweetsData.h"
#include "platform/json/ConverterFwd.h"
#include "platform/json/Record.h"

namespace tovanest {

// One level of the game, and the level file: the level editor writes this record as compact JSON
// (members in the order below), the game reads it back before the level is played. Board set-up
// copies it into the running board; play never changes the loaded record.
class StageData {
public:
    enum class StageType : int { Normal = 0, TimeReward = 1 };
    enum class StageDifficuty : int { Normal = 0, Hard = 1, SuperHard = 2 };

    using CollectItem = stage::CollectItem;
    using GridData = stage::GridData;
    using PathData = stage::PathData;
    using PathDropType = stage::PathDropType;
    using DataItem = stage::DataItem;
    using DropConfig = stage::DropConfig;
    using DropData = stage::DropData;
    using TotalDropCount = stage::TotalDropCount;
    using Portal = stage::Portal;
    using SpBoxTarget = stage::SpBoxTarget;
    using IceCageData = stage::IceCageData;
    using FukubukuroData = stage::FukubukuroData;
    using Floor = stage::Floor;

    using DictDrop = stage::DictDrop;
    using DictPortal = stage::DictPortal;
    using DictSpBoxTarget = stage::DictSpBoxTarget;
    using DictIceCage = stage::DictIceCage;
    using DictFukubukuroData = stage::DictFukubukuroData;
    using DictFloor = Serialization<int, Floor>;
    // The cell grid: cell (x, y) is values[x * 11 + y].
    using ArrayDataItem = stage::ArrayDataItem;

    using Machine = stage::Machine;
    using ListMachine = stage::ListMachine;
    using JuiceBox = stage::JuiceBox;
    using ListJuiceBox = stage::ListJuiceBox;
    using Palette = stage::Palette;
    using ListPalette = stage::ListPalette;
    using BandTape = stage::BandTape;
    using ListBandTape = stage::ListBandTape;
    using HardPipe = stage::HardPipe;
    using ListHardPipe = stage::ListHardPipe;
    using BlueBasket = stage::BlueBasket;
    using DictBlueBasket = stage::DictBlueBasket;
    using FourFlower = stage::FourFlower;
    using ListFourFlower = stage::ListFourFlower;
    using Curtain = stage::Curtain;
    using ListCurtain = stage::ListCurtain;
    using GrowGrass = stage::GrowGrass;
    using ListGrowGrass = stage::ListGrowGrass;
    using ColorMachine = stage::ColorMachine;
    using ListColorMachine = stage::ListColorMachine;
    using FruitBox = stage::FruitBox;
    using ListFruitBox = stage::ListFruitBox;
    using HardMachine = stage::HardMachine;
    using ListHardMachine = stage::ListHardMachine;
    using NeonBox = stage::NeonBox;
    using ListNeonBox = stage::ListNeonBox;
    using IceBox = stage::IceBox;
    using ListIceBox = stage::ListIceBox;
    using ExplodeBox = stage::ExplodeBox;
    using ListExplodeBox = stage::ListExplodeBox;
    using CupsGroup = stage::CupsGroup;
    using ListCupsGroup = stage::ListCupsGroup;
    using LinkGroup = stage::LinkGroup;
    using ListLink = stage::ListLink;
    using Rocket = stage::Rocket;
    using ListRocket = stage::ListRocket;
    using BowlingBox = stage::BowlingBox;
    using ListBowlingBox = stage::ListBowlingBox;
    using Crucible = stage::Crucible;
    using DicCrucible = stage::DicCrucible;
    using SeedBoxData = stage::SeedBoxData;
    using DicSeedBox = stage::DicSeedBox;
    using SoftSweetsData = stage::SoftSweetsData;
    using ListSoftSweetsData = stage::ListSoftSweetsData;
    using MoleBox = stage::MoleBox;
    using ListMoleBox = stage::ListMoleBox;

    // Log tag of the level data.
    static constexpr const char* Tag = "StageData";

    // Board size the cell grid is built with.
    static constexpr int GridColumns = 9;
    static constexpr int GridRows = 11;
    // Slots, element kinds, cell flags, goal slots and drop budget slots of a current level.
    static constexpr int LayerCount = 11;
    static constexpr int ElementCount = 62;
    static constexpr int GridFlagCount = 5;
    static constexpr int CollectTargetCount = 4;
    static constexpr int DropCountSlots = 7;

    // The stored members, in file order.
    bool useIntervalDrop = false;
    DictDrop dropData;
    std::vector<TotalDropCount> dropCount = std::vector<TotalDropCount>(DropCountSlots);
    StageType Type = StageType::Normal;
    StageDifficuty Difficuty = StageDifficuty::Normal;
    int Version = 0;
    int Seed = 0;
    int StageNum = 0;
    int TotalStep = 0;
    int StageDuration = 0;
    int RewardCoin = 0;
    int ColorCount = 0;
    bool HoldingStage = false;
    bool UsePathDrop = false;
    bool CloseSubWeight = false;
    bool StartWithoutDrop = false;
    std::vector<CollectItem> CollectTargets = std::vector<CollectItem>(CollectTargetCount);
    ListInt ColorWeight;
    std::vector<int> ElementLayerIndex = std::vector<int>(ElementCount, 0);
    std::vector<int> ElementFlyBombScore = std::vector<int>(ElementCount, 0);
    // Per cell index (x + 9 * y): the cell's flags, indexed by GridFlag.
    std::vector<IntArray> GridSettings;
    ArrayDataItem Datas{GridColumns, GridRows};
    DictPortal PortalMap;
    std::vector<int> FruitExitMap;
    DictSpBoxTarget SpBoxTargets;
    ListMachine Machines;
    ListJuiceBox JuiceBoxs;
    ListPalette Palettes;
    ListBandTape BandTapes;
    ListHardPipe HardPipes;
    DictBlueBasket BlueBaskets;
    ListFourFlower FourFlowers;
    ListCurtain Curtains;
    ListGrowGrass GrowGrasses;
    ListColorMachine ColorMachines;
    ListFruitBox FruitBoxs;
    ListHardMachine HardMachines;
    ListNeonBox NeonBoxes;
    ListIceBox IceBoxes;
    ListExplodeBox ExplodeBoxs;
    DictIceCage IceCages;
    std::vector<int> GlassBoxes;
    ListCupsGroup CupsGroups;
    ListLink LinkGroups;
    ListRocket Rockets;
    ListBowlingBox BowlingBoxs;
    DicCrucible Crucibles;
    DictFukubukuroData FukubukuroDatas;
    DicSeedBox SeedBox;
    ListSoftSweetsData SoftSweetsBoxData;
    ListMoleBox moleBox;
    int MaxLayerCount = LayerCount;
    int MaxGameElementCount = ElementCount;
    int MaxGridFlagCount = GridFlagCount;

    // A level of the current stage (GlobalVars::CurStageNum).
    StageData();
    explicit StageData(int level);

    // The cell at column x, row y of the grid (no bounds are applied beyond the grid's own).
    DataItem& Cell(int x, int y) { return Datas.target(x, y); }
    const DataItem& Cell(int x, int y) const { return Datas.target(x, y); }
    // The cell is part of the board: on the grid and with slots.
    bool HasCell(int x, int y) const;
    // Flag f of cell index `index` is set (its entry is above 0).
    bool HasGridFlag(int index, int flag) const;

    // The level's compact JSON text.
    std::string ToJson() const;
    // Reads a level file, members missing from it keeping their defaults. Text that is not a JSON
    // object gives nothing and the reason in *error. No check of the content is made here; see
    // LevelFileCheck for the checks a loaded level must pass.
    static std::unique_ptr<StageData> FromJson(std::string_view text, std::string* error = nullptr);

    // ---- loading, variants and migration (StageDataLoad.cpp) ----
    // The variant table, taken once per run from the remote flag "StageDimension".
    static Dimensions dimensions;
    static bool m_dimensionChange;
    // The variant chosen by the latest load.
    static int DimensionCode;

    // The level of a stage (clamped to 1 .. the game data's count) in the player's variant, from
    // the bundle "datas/stage", falling back to variant 1; read, migrated and checked by
    // LevelFileCheck (a refused file counts as missing). Nothing when no file is found. The second
    // argument is not read. Sets DimensionCode and GlobalVars::CurStageDimension.
    static std::unique_ptr<StageData> LoadStage(int stage, int editDimension = 0);
    static void InitDimensions();
    // Reads the content's level version ("StageVersion") and stores it as DataVersion.
    static void LoadStageVersion();
    // The stored level data version ("GameDataVersion"), 0 when never stored.
    static int DataVersion();
    static void SetDataVersion(int value);
    // Brings a file written with other counts to 62 element kinds, 11 layer slots, 5 cell flags.
    void CheckDataUpGrade();
    void Init() { CheckDataUpGrade(); }
    // The default layers of everything the level puts on the board, each once, in first-use order.
    std::vector<int> GetUseLayers() const;
    // The GridSettings entries with at least one value above 0.
    int GetValidGridCount() const;

    static constexpr auto jsonFields = platform::json::Fields{
        PJ_FIELD(useIntervalDrop), PJ_FIELD(dropData), PJ_FIELD(dropCount), PJ_FIELD(Type),
        PJ_FIELD(Difficuty), PJ_FIELD(Version), PJ_FIELD(Seed), PJ_FIELD(StageNum),
        PJ_FIELD(TotalStep), PJ_FIELD(StageDuration), PJ_FIELD(RewardCoin), PJ_FIELD(ColorCount),
        PJ_FIELD(HoldingStage), PJ_FIELD(UsePathDrop), PJ_FIELD(CloseSubWeight), PJ_FIELD(StartWithoutDrop),
        PJ_FIELD(CollectTargets), PJ_FIELD(ColorWeight), PJ_FIELD(ElementLayerIndex), PJ_FIELD(ElementFlyBombScore),
        PJ_FIELD(GridSettings), PJ_FIELD(Datas), PJ_FIELD(PortalMap), PJ_FIELD(FruitExitMap),
        PJ_FIELD(SpBoxTargets), PJ_FIELD(Machines), PJ_FIELD(JuiceBoxs), PJ_FIELD(Palettes),
        PJ_FIELD(BandTapes), PJ_FIELD(HardPipes), PJ_FIELD(BlueBaskets), PJ_FIELD(FourFlowers),
        PJ_FIELD(Curtains), PJ_FIELD(GrowGrasses), PJ_FIELD(ColorMachines), PJ_FIELD(FruitBoxs),
        PJ_FIELD(HardMachines), PJ_FIELD(NeonBoxes), PJ_FIELD(IceBoxes), PJ_FIELD(ExplodeBoxs),
        PJ_FIELD(IceCages), PJ_FIELD(GlassBoxes), PJ_FIELD(CupsGroups), PJ_FIELD(LinkGroups),
        PJ_FIELD(Rockets), PJ_FIELD(BowlingBoxs), PJ_FIELD(Crucibles), PJ_FIELD(FukubukuroDatas),
        PJ_FIELD(SeedBox), PJ_FIELD(SoftSweetsBoxData), PJ_FIELD(moleBox), PJ_FIELD(MaxLayerCount),
        PJ_FIELD(MaxGameElementCount), PJ_FIELD(MaxGridFlagCount)};
};

}  // namespace tovanest

// The level's converter is compiled once, in StageData.cpp.
PJ_RECORD_CONVERTER(tovanest::StageData);
