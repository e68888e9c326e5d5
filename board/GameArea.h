#pragma once

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "board/ExchangeReslut.h"
#include "board/GameElements.h"
#include "board/GameLayer.h"
#include "board/GameRandom.h"
#include "board/GridFlag.h"
#include "board/HitType.h"
#include "board/MatchCells.h"
#include "board/MatchResult.h"
#include "board/Position.h"
#include "board/TBlockColor.h"
#include "board/TDirection.h"
#include "board/hits/GridCommandContainer.h"
#include "board/stage/StageData.h"
#include "platform/scene/Vector3.h"

namespace tovanest {

class GameBlock;

// The logic board of the running level: a copy of the level's cells with their 11 layer slots,
// the movable pieces standing on the cells, the level's copied tables and obstacle records and
// the board's seeded random source. It holds no graphics.
//
// Its class-wide data (the position cache, the per-cell hit queues and the piece pool) lives for
// the whole process and is shared by the boards of successive levels.
class GameArea {
public:
    using MatchResult = tovanest::MatchResult;

    static constexpr int Width = 9;
    static constexpr int Height = 11;
    static constexpr int ElementCount = static_cast<int>(GameElements::Max);
    // Pieces made up front by the first board of the process, and hit commands.
    static constexpr int InitialBlockCount = 200;
    static constexpr int InitialCommandCount = 100;

    template<class T>
    using Grid = std::array<std::array<T, Height>, Width>;  // indexed [x][y]

    // Class-wide data.
    static Grid<Position> GPos;
    static Grid<GridCommandContainer> m_gridCommand;
    static std::deque<GameBlock*> m_blockPool;
    static GameLayer MinLayer;
    static GameLayer MaxLayer;

    GameArea();
    ~GameArea() = default;
    GameArea(const GameArea&) = delete;
    GameArea& operator=(const GameArea&) = delete;

    StageData::StageType StageType = StageData::StageType::Normal;
    int StageNum = 0;
    int StageDuration = 0;
    int TotalStep = 0;

protected:
    int leftSteps = 0;

public:
    bool UseIntervalDrop = false;
    int UseSteps = 0;
    int ColorCount = 0;
    int Seed = 0;
    int RewardCoin = 0;
    bool StartWithoutDrop = false;
    bool HoldingStage = false;
    bool UsePathDrop = false;
    bool CloseSubWeight = false;
    std::array<std::optional<StageData::CollectItem>, 4> CollectTargets;
    std::vector<int> ColorWeight;
    std::vector<int> SubColorWeight;
    std::vector<int> ElementLayerIndex = std::vector<int>(ElementCount, 0);
    std::vector<int> ElementFlyBombScore = std::vector<int>(ElementCount, 0);
    // The level's cells; none for a hole.
    Grid<std::unique_ptr<StageData::DataItem>> GridDatas;
    // Per cell index (x + 9 * y): the cell's flags, or none.
    std::vector<std::optional<std::vector<int>>> GridSettings;
    std::map<int, StageData::DropData> DropData;
    std::array<std::optional<StageData::TotalDropCount>, 7> DropCountData;
    std::map<int, StageData::Portal> PortalMap;
    std::vector<int> FruitExitMap;
    std::map<int, StageData::SpBoxTarget> SpBoxTargets;

    StageData::ListIceBox IceBoxes;
    StageData::ListMachine Machines;
    StageData::ListExplodeBox ExplodeBoxs;
    StageData::ListCupsGroup CupsGroups;
    StageData::ListColorMachine ColorMachines;
    StageData::ListFruitBox FruitBoxs;
    StageData::ListHardMachine HardMachines;
    StageData::ListNeonBox NeonBoxes;
    StageData::ListBowlingBox Bowlings;
    StageData::ListJuiceBox JuiceBoxs;
    StageData::ListPalette Palettes;
    StageData::ListFourFlower FourFlowers;
    StageData::ListCurtain Curtains;
    StageData::ListGrowGrass GrowGrasses;
    StageData::ListBandTape BandTapes;
    StageData::ListHardPipe HardPipes;
    StageData::ListLink LinkGroups;
    StageData::ListSoftSweetsData softSweetsData;
    StageData::ListRocket Rockets;
    StageData::ListMoleBox moleBox;

    std::map<int, StageData::BlueBasket> BlueBaskets;
    std::map<int, StageData::IceCageData> IceCages;
    std::map<int, StageData::FukubukuroData> FukubukuroData;
    std::map<int, StageData::Crucible> Crucibles;
    std::map<int, StageData::SeedBoxData> SeedBoxData;
    std::set<int> GlassBoxes;
    std::vector<Position> m_dropPathStarts;
    std::vector<Position> m_dropPathEnds;
    std::map<int, std::vector<platform::Vector3>> m_pathEffectData;
    int maxPathLength = 0;
    // A cell that grew cream: its views are refreshed in the next drawn frame (unavailable: none).
    Position m_creamGrowPos = Position::UnAvailablePos;
    bool IsInitData = false;
    std::set<TBlockColor> needCollectBlockColor;
    bool hasHatClosed = false;
    bool hasEmitterDelet = false;
    bool waitChangeNeonBoxColor = false;
    bool hasChess = false;
    bool hasBowTie = false;
    bool hasLantern = false;
    bool hasMoleBox = false;
    // Frame countdowns that arm the post-move checks of those obstacles.
    int checkBowTie = 0;
    int checkChessStep = 0;
    int checkLantern = 0;
    int checkMoleBox = 0;
    bool m_needRefreshLayer = true;
    int lastAddCount = 0;
    // Scratch cells of the match analysis, valid until the next one (board/GameAreaMatch.cpp).
    MatchCells eatBlockPos;
    MatchCells allEatBlockPos;
    // The piece on each cell (not owned: every piece belongs to the class-wide piece store).
    Grid<GameBlock*> m_blocks{};
    Grid<TBlockColor> m_colourSnapshot{};
    // The last colours a board scan found no line or square in: the same colours find none again
    // (board/GameAreaMatch.cpp).
    Grid<TBlockColor> m_lineFreeColours{};
    bool m_lineFreeKept = false;
    Grid<bool> m_exchangeSnapshot{};
    Grid<GameElements> m_prioritySnapshot{};  // the swap check's top element of each cell
    static bool HasAnyGridElement(const StageData::DataItem& cell);
    bool m_colourSnapshotOn = false;
    bool StopDropping = false;
    GameRandom m_gameRandom;
    bool m_stepChange = false;
    std::set<int> m_normalPosList;
    std::set<int> m_bombPosList;
    std::set<int> m_specialBlockPosList;
    float CurTime = 0.0f;
    bool Eating = false;
    bool hasEattingCommand = false;
    bool Droping = false;
    bool LockFrame = false;
    std::array<int, 9> m_slantDropingLock{};
    std::vector<int> m_randomColunms;
    float m_bowTieDelayTime = 0.0f;
    bool m_bDropFromLeft = true;
    bool m_needProcessDropDownEnd = false;

    // Called with a cell whose layers changed after set-up, so that the fly bombs' target snapshot
    // of the cell can be refreshed. Without one, the running level's board refreshes its level's
    // fly bombs (BoardHost::HostedFlyBombs); a hook installed here takes their place.
    std::function<void(int x, int y)> m_refreshFlyBombSnapshot;

    // Moves left. Setting them on a normal level announces "ON_STEPS_CHANGE" with the new count and,
    // when none are left, asks the running level's logic for a finish check.
    int LeftSteps() const { return leftSteps; }
    void LeftSteps(int value);

    // Board accessors. A defined cell is one with a GridDatas entry.
    static bool CheckPosAvailable(const Position& pos) { return CheckPosAvailable(pos.x, pos.y); }
    static bool CheckPosAvailable(int x, int y) { return x >= 0 && x < Width && y >= 0 && y < Height; }
    bool HasGridDatas(int x, int y, bool deepCheck) const {
        if (!CheckPosAvailable(x, y)) return false;
        const auto& cell = GridDatas[x][y];
        if (!cell || cell->Grids.empty()) return false;
        return !deepCheck || HasAnyGridElement(*cell);
    }
    int GetElementLayerIndex(GameElements element) const {
        const auto e = static_cast<std::size_t>(element);
        return e < ElementLayerIndex.size() ? ElementLayerIndex[e] : 0;
    }
    bool HasGridElement(int x, int y, GameElements element) const {
        const auto* slot = Slot(x, y, element);
        return slot != nullptr && slot->element == element;
    }
    TBlockColor GetGridElementColor(int x, int y, GameElements element) const;
    bool HasPreSettingColorBlock(int x, int y) const;
    // --- Fly bomb look-ups over the running level's tables ---
    // The level's fly-bomb score of the element; 0 for a kind outside its table.
    int GetElementFlyBombScore(GameElements element) const;
    // The big obstacle kind the cell holds (of GameUitil::BigGridElement, the one on the highest
    // layer; the earlier kind of the list on equal layers); None when it holds none.
    GameElements GetBigElement(int x, int y) const;
    // Require a defined cell (callers test the cell first).
    void SetLayer(int x, int y, GameElements element, int hp, TBlockColor color);
    void ClearLayer(int x, int y, GameElements element);
    GameBlock* GetBlock(const Position& pos) const;
    static Position GetGamePos(int index);
    static Position GetGamePos(int x, int y);
    // The cell lets pieces move: nothing above the piece layer blocks it, except foam and hard
    // tiles, which let pieces fall through when nothing lies between them and the piece layer.
    bool ValidateGridMoveAbleState(int x, int y) const;
    // Neither foam nor hard tiles lie on the cell, and it lets pieces move.
    bool PieceLayerOpen(int x, int y) const;

    // One colour draw: an entry of the given bag; without one, of the colour assist's bag while the
    // running level uses it (BoardHost::UsesSubWeight), else of the level's bag; a bag without
    // entries gives one of the colours in play. Exactly one draw of the board's source.
    TBlockColor GetRandomColor(const std::vector<int>* customWeight = nullptr);

    void RefreshMaxMinLayer();

    // Piece pool.
    void MakeBlockFree(int x, int y);
    GameBlock* GetFreeCapBlock();
    GameBlock* CreateBlock();

    // --- Hits and their damage (board/hits/GameAreaEat.cpp) ---
    // A pool command filled for a hit on the eat cell by the action at the action cell, or
    // GridEatingCommand::UnAvailableCommand() when no hit can be made there. Element None asks for
    // the cell's top hittable element. The caller chains setters and calls Start.
    GridEatingCommand* CreateEatCommand(int eatX, int eatY, int actionX, int actionY, GameElements element);
    GridEatingCommand* CreateEatCommand(const Position& eatCell, const Position& actionCell, GameElements element);
    // One step of the cell's piece queue / obstacle queue; true when a hit was closed.
    bool ProcessBlockEatChanges(int x, int y);
    bool ProcessPowerDownEatChanges(int x, int y);
    // The element a hit on the cell strikes, scanning from the start layer down to the end layer.
    GameElements GetElementPriority(int x, int y, GameLayer startLayer, GameLayer endLayer, bool ignoreHp);
    // The hits an element on the cell can still take (forLogic: for the hit rules, else for views).
    int GetGridElementHp(int x, int y, GameElements element, bool forLogic) const;
    // The cell whose queue takes hits on that element: a multi-cell obstacle's anchor, else the cell.
    Position GetVaildPosition(int x, int y, GameElements element, bool logic) const;
    bool HasEatCommand() const;
    bool HasEatCommand(int x, int y) const;
    // Cell clear-ups pending; the board queues none.
    bool IsProcessingGrid() const { return false; }
    // The hit pass of the board tick: every defined cell with queued hits advances each of its
    // queues by one step (columns in the shuffled order, rows from the bottom up), and a destroyed
    // piece is freed at once. Sets Eating when a hit was closed or a piece was freed. It looks only at cells with queued
    // hits (at every defined cell while a destroyed piece waits), and does no work at all while
    // nothing is queued, or while every queued hit waits and nothing it depends on has changed.
    void ProcessEatCommands();
    // The board tick.
    void Update();

    // --- Match finding and swap checks (board/GameAreaMatch.cpp) ---
    // The colour a match sees on the cell: None off the board, without a piece, or when the piece
    // does not match there.
    TBlockColor GetBlockColor(int x, int y) const;
    // While a search that only reads the board runs (the hint search), GetBlockColor, the swap
    // check's top element and ValidateBlockToExchange answer from one snapshot of every cell taken
    // when it starts. Nested holds share the snapshot.
    class ColourSnapshotHold {
    public:
        explicit ColourSnapshotHold(GameArea& area);
        ~ColourSnapshotHold();
        ColourSnapshotHold(const ColourSnapshotHold&) = delete;
        ColourSnapshotHold& operator=(const ColourSnapshotHold&) = delete;

    private:
        GameArea& m_area;
        bool m_took;
    };
    // The match made at toPos when the piece now on fromPos (of colour fromColor) moves onto it;
    // with fromColor None, the match on the board as it stands. Fills allEatBlockPos with the
    // match's cells (entry 0 toPos) and eatBlockPos with the last axis walked.
    MatchResult ValidateMatch3(const Position& toPos, const Position& fromPos, TBlockColor fromColor);
    MatchResult ValidateMatch3(const Position& position);
    // ValidateMatch3's "no match" answer.
    static MatchResult NoMatch();
    // False when ValidateMatch3(toPos, fromPos, fromColor) cannot find a match: no neighbour of
    // toPos shows the colour that would stand there.
    bool MayPairAfterSwap(const Position& toPos, const Position& fromPos, TBlockColor fromColor) const;
    // Posts the hits of the match centred on the cell; a special is asked for on the centre.
    bool Match3(int x, int y);
    // The cascade scan: Match3 on every resting coloured piece, columns in the shuffled order.
    bool MatchGameZone();
    // The match a landed piece makes in its column, once the column around it is at rest.
    bool BetterMatch3(int x, int y);
    // Hits on the obstacles beside a removed piece (with weakSideMatch only glass boxes).
    void SideMatch(int x, int y, const Position& actionPos, HitType hitBy, TBlockColor color, bool weakSideMatch);
    // The cell's piece already stands in a line of three or a 2 x 2 square of its colour.
    bool IsHaveLine(int x, int y) const;
    // Square orientation i (0..3): the diagonal direction, and the two side directions in dir1, dir2.
    static TDirection GetSquareCheckDir(int i, TDirection& dir1, TDirection& dir2);
    // Whether swapping the two cells is a legal move, and what it does; with helpCheck the hint's
    // cells are listed.
    ExchangeReslut CanExchange(const Position& p1, const Position& p2, bool helpCheck);
    // The cell may take part in a swap now (the board may still be falling elsewhere).
    bool CheckGridExchangeAble(int x, int y);
    // The cell can take a piece swapped in.
    bool ValidateBlockToExchange(int x, int y) const;
    // Exchanges the pieces of the two cells; the pieces keep their fields.
    void TryExchange(const Position& p1, const Position& p2);

    // --- Swap resolution (board/GameAreaExchange.cpp) ---
    // Carries out an accepted swap (nothing when er.result is false): exchanges the two pieces,
    // fires their combination (a rainbow, or two specials) or the one special and the matches,
    // spends the move and runs the move's goal bookkeeping.
    void ProcessExchange(const ExchangeReslut& er);

    // --- Gravity and refill (board/GameAreaDrop.cpp) ---
    // One refill pass at once (none while StartWithoutDrop or StopDropping is set): the designer
    // paths on a path level, else gravity. True when anything started to fall or was made.
    // addTime has no effect on the pass.
    bool DropDown(float addTime = 0.0f);
    // Gravity: straight falls and new pieces in every column until none is left, then one portal
    // transfer or else one diagonal slide, each followed by the straight falls again.
    bool NormalDropDown();
    // Straight falls and new pieces in column x; true when a piece moved or a free generator was
    // found.
    bool DropDownStraight(int x);
    // At most one diagonal slide into column x (the side preferred alternates board-wide).
    bool DropDownSlant(int x);
    // At most one portal transfer into column x.
    bool DropDownPortal(int x);
    // The cell can take a falling piece: a defined cell without a piece whose layers let pieces move.
    bool CheckPosCanDropDown(int x, int y) const {
        return CheckPosAvailable(x, y) && m_blocks[x][y] == nullptr && HasGridDatas(x, y, false) && ValidateGridMoveAbleState(x, y);
    }
    // Diagonal arrivals may still enter the cell: it lies above its column's slant lock.
    bool CanDropSlant(int x, int y) const { return y < m_slantDropingLock[static_cast<std::size_t>(x)]; }
    // Lowers the column's slant lock to value when value is smaller (Height reopens the column).
    void SetSlantDropingLock(int x, int value);
    // The cell is a generator.
    bool HasBirth(int x, int y) const;
    // The cell carries the flag.
    bool HasFlag(int x, int y, GridFlag flag) const;
    // Advances the fall of the piece on the cell from its start time: it waits while that lies
    // ahead, and rests as MovingEnd once it has arrived.
    void ProcessBlockOffsetMove(int x, int y);
    // A piece that has arrived on the cell can fall on at once: straight down, or, for a piece that
    // slides, diagonally into a free cell below on the left (else the right) whose column is free
    // to fall.
    bool KeepDropDown(int x, int y) const;
    // Lands the piece on the cell: it rests, plays its landing clip and may leave through a fruit
    // exit or make a match.
    void ProcessBlockMoveEnd(int x, int y);
    // The settle hook, once a refill has come to rest and no cascade is left.
    void OnDropEnd();
    // Rebuilds the free-cell lists (m_normalPosList, m_bombPosList, m_specialBlockPosList): the
    // used rectangle's cells whose piece has nothing above it, by the piece's kind.
    void RefreshPublicCanUsePosList();
    // The piece on the cell forgets what hit it and plays its idle clip.
    void OnDropEndResetLogicFlag(int x, int y);

    // --- Designer drop paths (board/GameAreaPathDrop.cpp) ---
    // On a path level pieces flow along the cells' drop paths (toGrid the next cell, fromGrids the
    // feeders) instead of falling: sideways, upward, round corners, merging where paths join and
    // through portals into path starts. A falling piece's progress is kept on the path record of
    // the cell it falls into. Every walk along a path or up through its feeders stops after
    // MaxPathSteps steps (more than any path of the board can have), so that paths that loop,
    // which the level check refuses, cannot keep a walk going for ever.
    static constexpr int MaxPathSteps = Width * Height;
    // The path refill: falls and new pieces climbing from every path end until none is left, then
    // one portal transfer into a path start, or else (only when no portal transfer happened in this
    // call) one diagonal shortcut, each followed by the falls again. True when anything moved or
    // was made.
    bool PathDropDown();
    // Falls and new pieces reached from the cell: its piece flows on along the path as far as the
    // cells are free; a free generator fills the free run of its path, the piece furthest along
    // first; otherwise the feeders are asked in turn. At most one chain of movement per call.
    bool DropDownByPath(int x, int y);
    // At most one portal transfer into the path start (x, y).
    bool DropDownPortalByPath(int x, int y);
    // At most one diagonal shortcut into a free cell along the path from the start (x, y), taken by
    // a piece whose own next path cell lies between it and that cell.
    bool DropDownSlantByPath(int x, int y);
    // Rebuilds m_dropPathStarts (cells with a next cell and no feeder) and m_dropPathEnds (cells
    // with a feeder and no next cell), column by column.
    void RefreshDropPath();
    // Rebuilds m_pathEffectData (per path start, the positions of its cells' views from start to
    // end) and maxPathLength (the most cells of one path).
    void InitPathDropEffectData();

    // --- Level goals on the board (board/GameAreaGoals.cpp) ---
    // The first goal slot taking the element and colour, or -1 (finished or not).
    int GetCollectTargetIndex(GameElements element, TBlockColor color) const;
    void RefreshCollectBlockColors();
    bool IsCollectBlockColor(TBlockColor color) const;
    int GetElementCount(GameElements element, TBlockColor color) const;
    int GetElementDropCount(GameElements element) const;
    int GetElementCountInArea(GameElements element, TBlockColor color) const;
    int GetCollMinusCountInArea(GameElements element, TBlockColor color) const;
    bool CorrectColorCollect(TBlockColor blockColor, TBlockColor checkColor, GameElements element) const;
    void RefreshSpecialCollect();
    bool HasUnEliminateElement(int x, int y) const;
    bool IsUnderFruit(int x, int y);
    void CheckHatClose();
    void OnExchangeSuccess();

    // --- Collector obstacles: dog food, emitters and hats (board/GameAreaCollectors.cpp) ---
    // A hit on dog food starts: its clip, and one unit of its goal with the unit's flight.
    void EatDogFoodStart(int x, int y);
    // A hit on dog food ended: once the dog-food goal is complete every dog food leaves the board.
    void EatDogFoodEnd();
    bool PlayDogFoodCollectEffect(int x, int y);
    // A hit on an emitter starts: while the emitter goal is open, one unit and the rabbit's flight
    // once the hat's clip has played; nothing on a level without that goal.
    void EatEmitterStart(int x, int y);
    // A hit on an emitter ended: once the emitter goal is complete every emitter leaves the board.
    void EatEmitterEnd();
    void PlayEmitterCollectEffect(int x, int y);
    // The level has no hat goal, or its hat goal is complete.
    bool IsHatClose() const;

    // --- Fruit exits (board/GameAreaFruitExits.cpp) ---
    // A fruit or chess piece on a fruit exit, not under a cover, is credited and removed; true
    // when it left (whether or not a goal took it).
    bool TryEatFruit(int x, int y);
    // The flight of a fruit from its fruit box to the piece the hit turned into fruit; on arrival
    // the fruit may leave at once.
    void PlayGenFruit(GridEatingCommand* command);

    // --- Board services for obstacles (board/GameAreaBoardServices.cpp) ---
    // A broken under-cream can spreads under-cream over its 3 x 3 block, raising the under-cream
    // goal per cell that takes it.
    void ProcessUnderCreamCan(int x, int y);
    // The flight of a colour-6 piece from its basket; the hit is lengthened to end after it.
    void PlayBasketJetAnimation(GridEatingCommand* command);

    // --- Post-move obstacle checks (board/GameAreaPostMove.cpp) ---
    // Raises the shared obstacle delay to `times` seconds when that is longer; never lowers it.
    void SetBowTieDelayDestroyTime(float times);
    // The last step of the board tick: chess pieces, then lanterns, bow-tie boxes and mole boxes.
    void ProcessPostMoveChecks();

    // --- Piece creation and colour choice (board/GameAreaCreate.cpp) ---
    // Puts a new piece into (x, y), made by the rules of the generator at (birthX, birthY); false
    // when no piece was made (the cell is then left empty). With avoidLine a piece is made only in
    // the first fill (init) or once the level's goals are met, and its colour steps on while it
    // would complete a line. The first fill, and the refill once the goals are met (except on
    // time-reward levels), make plain pieces; otherwise the generator's configuration decides.
    // Every random choice is one draw of the board's source, in a fixed order: the interval mode's
    // percentage, the colour, and in the first fill the colour of a caged piece.
    bool CreateBlock(int x, int y, int birthX, int birthY, bool avoidLine, bool init);
    // The colour after `color` in the cycle 1..ColorCount.
    TBlockColor GetNextColor(TBlockColor color) const;
    // The level-wide budget of the element is spent: its first slot holds less than 1, or no slot
    // names it.
    bool IsDropFinished(GameElements element) const;
    // Every budget slot naming the element loses one.
    void ReduceDropCount(GameElements element);
    // Builds the colour assist at level start; true when it is on. While few free plain pieces are
    // left (30 or fewer) one of the most frequent colours of the level's bag gets one or two extra
    // entries in SubColorWeight (two for 20 or fewer, or for a player the rookie protection keeps).
    bool InitSubWeight();
    // After a settle: false ends the assist (more than 30 free plain pieces); between 21 and 30 the
    // second extra entry goes. It never grows back.
    bool SetSubWeight();
    // Plain pieces on defined cells that can be swapped.
    int GetFreeBlockCount() const;

    // --- Level set-up (board/GameAreaSetup.cpp) ---
    // Turns the level record into this board: the moves (tuned for normal levels), the seed, copies
    // of every table, cell and obstacle record, whose footprints are then written into the cells.
    // A seed below 0 stands for the level's own; a seed of 0 gives the random source the whole
    // seconds since the scene loaded times 1000 (Seed stays 0). The cells share the record's drop
    // paths, whose run-time cursors start again here. A record the board cannot take (a cell with
    // fewer than 11 slots, a drop path without from-cells, fewer than 4 goals, more than 7 drop
    // budgets) leaves the board untouched and answers false with the reason in *error.
    bool RefreshStageData(const StageData& data, int seed, std::string* error = nullptr);
    // Seeds the board's random source directly.
    void SetSeed(int seed) { m_gameRandom.SetSeed(seed); }
    // The cell (by flag array) is flagged for the first fill.
    bool HasGenerateFlag(int x, int y) const;

    // Prepares the class-wide data (the first board of the process makes the pools).
    void Init();
    // Resets the per-level play state and reshuffles the column order.
    void ClearArea();
    // Forgets the level's cells.
    void ClearLogic();

    // --- Special piece effects (board/GameAreaSpecial.cpp) ---
    // Each effect posts timed hits; delays are seconds on the board clock. The action cell of a
    // hit is the cell its removal is attributed to.
    // Line hits on the cells from eatPos (itself not hit) to the used rectangle's edge in dir, the
    // i-th after startDelay + i * intervalTime; a diagonal posts nothing. The obstacle delay timer
    // becomes at least startDelay + span * intervalTime.
    void EatDirLine(const Position& eatPos, const Position& actionPos, float startDelay, float intervalTime,
                    TDirection dir);
    // The whole row / column through eatPos, outward from it.
    void EatLineHorizontal(const Position& eatPos, const Position& actionPos, float delay);
    void EatLineVertical(const Position& eatPos, const Position& actionPos, float delay);
    // Two line pieces combined: the row and the column, and the start cell itself.
    void LineCross1(const Position& startPos, float delay);
    // A bomb and a line combined: three rows and three columns around eatPos.
    void EatALLDirLine(const Position& eatPos, float delay);
    // Bomb hits on the square (or, square false, the diamond) of reach eatRange around eatPos in
    // the used rectangle, ring r after startDelay + BombEffectInterval * r; eatPos itself only with
    // eatSelf. Answers the latest start delay posted.
    float BombSquare(const std::string& effect, const Position& eatPos, const Position& actionPos, int eatRange,
                     int impactRange, float startDelay, float endDelay, bool eatSelf, bool square);
    // Rainbow hits on every matchable piece of the colour (column by column); with a special each
    // target turns into it first. Holds the level flow while it works.
    void RainbowEat(TBlockColor color, const Position& startPos, GameElements special, float startDelay);
    void RainbowEatBlock(const Position& pos, const Position& startPos, GameElements special, float delay,
                         float collectDelay);
    // Two rainbows combined: every defined cell, nearest the wave's centre first.
    void DoubleRainbowEat(const Position& startPos, const Position& exchangePos, bool doubleCauseSuper);
    // The colour with the most matchable pieces in the used rectangle (the lower colour on a tie;
    // Color6, counted apart when at most five colours play, when it has strictly more); None when
    // no colour has a piece.
    TBlockColor GetMaxColor() const;

private:
    // The hit pass sleeps while every queued hit waits and nothing they depend on changes: the
    // changes count it fell asleep at and the game clock time it wakes after.
    bool m_hitsAsleep = false;
    unsigned m_hitsAsleepAt = 0;
    float m_hitsWakeAt = 0.0f;
    // Some column's slant lock may be below Height (the tick reopens them).
    bool m_slantLocked = true;
    // The last lock pass found no piece of this board busy, at that count of state changes.
    bool m_restSeen = false;
    unsigned m_restSeenAt = 0;
    int m_busyPieces = 0;
    // Per column the highest row of a busy piece that is not landing (Height: none), as the last
    // lock pass found them, kept with the counts of state changes and frees it saw.
    std::array<int, Width> m_busyRows{};
    bool m_busyRowsKept = false;
    unsigned m_busyRowsStates = 0;
    unsigned m_busyRowsLives = 0;
    // Everything the gravity refill reads: the piece, hit and layer change counts, the pieces on
    // the cells, the slant locks, the used rectangle and the level's cells and tables.
    struct RefillInputs {
        unsigned states = 0, lives = 0, elements = 0, queues = 0, commands = 0, layers = 0;
        std::array<int, 4> rect{};
        // The level's cells and the sizes of its generator, flag and portal tables.
        Grid<const StageData::DataItem*> cells{};
        std::array<std::size_t, 3> tables{};
        Grid<GameBlock*> blocks{};
        std::array<int, 9> locks{};
        friend bool operator==(const RefillInputs&, const RefillInputs&) = default;
    };
    RefillInputs CurrentRefillInputs() const;
    // The inputs are still those of m_refillIdle.
    bool RefillInputsKept() const;
    // A refill that found nothing to do from these inputs and left them as they were: it finds
    // nothing again until one of them changes.
    bool m_refillIdleKept = false;
    RefillInputs m_refillIdle;
    // Counts the layer slots set or cleared.
    unsigned m_layerChanges = 0;
    // The gravity refill itself (NormalDropDown without the idle check).
    bool GravityRefill();
    // The cells of the match a landing scan keeps, while their own matches are weighed.
    MatchCells m_keptMatchCells;
    // The first side's match cells of a swap test that lists them.
    MatchCells m_pairCells;

    // The two halves of ProcessExchange, after the pieces were exchanged.
    void ProcessCombination(const ExchangeReslut& er);
    void ProcessSingleSwap(const ExchangeReslut& er);

    // The queue's first hit when something of it is due: its start step or its end step.
    bool StepBlockEat(int x, int y, GridEatingCommand* c);
    bool StepGridEat(int x, int y, GridEatingCommand* c);
    // The two steps of a queued hit on the cell: its start (hits fall, goals are credited, obstacles
    // are told) and its end (true: the hit was closed).
    void StartBlockEat(int x, int y, GridEatingCommand* c);
    bool EndBlockEat(int x, int y, GridEatingCommand* c);
    void StartGridEat(int x, int y, GridEatingCommand* c);
    bool EndGridEat(int x, int y, GridEatingCommand* c);
public:
    // The element's layer slot on a defined cell, or none (the kinds' own hit rules read it too).
    const StageData::GridData* Slot(int x, int y, GameElements element) const {
        if (!CheckPosAvailable(x, y)) return nullptr;
        const auto& cell = GridDatas[x][y];
        if (!cell) return nullptr;
        const int layer = GetElementLayerIndex(element);
        if (layer <= 0 || static_cast<std::size_t>(layer) >= cell->Grids.size()) return nullptr;
        return &cell->Grids[static_cast<std::size_t>(layer)];
    }
    StageData::GridData* Slot(int x, int y, GameElements element) {
        return const_cast<StageData::GridData*>(static_cast<const GameArea&>(*this).Slot(x, y, element));
    }

private:
    void RefreshFlyBombSnapshot(int x, int y);
    // The first goal slot of the element exists and is complete.
    bool IsGoalFinished(GameElements element) const;
    // Every cell of the used rectangle holding the element loses it, with the effect and sound.
    void ClearCollectors(GameElements element, const std::string& effect, const std::string& sound);
    // The cell's under-cream slot holds another element.
    bool CreamSlotTaken(int x, int y) const;
    // Sorts the column order by one draw of the board's source per column (equal draws keep
    // their order).
    void ShuffleColumns();
    // The straight pass of a column: how many pieces it moved or made; *generator tells whether
    // a free generator was found.
    int StraightPass(int x, bool* generator);
    // The motion pass of the tick over the columns in that order, and the busy pieces of each
    // column for its slant lock (counted in m_busyPieces, the highest row in m_busyRows).
    void MotionPass(const std::vector<int>& columns);
    void LockBusyColumns(const std::vector<int>& columns);
    // --- Designer drop paths (board/GameAreaPathDrop.cpp) ---
    // The cell's path record, or none (off the board, a hole, a cell without a path).
    StageData::PathData* PathAt(const Position& cell) const;
    // The cell after `cell` along its path, or UnAvailablePos.
    Position NextPathCell(const Position& cell) const;
    // The cell can take a piece flowing along a path: a free cell with a path record.
    bool PathCanReceive(const Position& cell) const;
    // DropDownByPath with the visits left to this climb through the feeders.
    bool DropDownByPath(int x, int y, int& visitsLeft);
    // The next cell of a walk along the path, UnAvailablePos at the path's end and once the walk
    // has spent its steps (logged).
    Position WalkPath(const Position& cell, int& stepsLeft);
    // Logs, once per path set-up, that a walk was cut short.
    void PathWalkCut(const Position& from);
    // The path versions of the motion, the falling on and the landing clip.
    void PathBlockOffsetMove(int x, int y);
    bool PathKeepDropDown(int x, int y) const;
    const char* PathLandingClip(int x, int y) const;
    bool m_pathWalkCutLogged = false;

    // This board is the running level's, and its level flow is in play.
    bool RunByLevel() const;
    bool InPlay() const;
};

}  // namespace tovanest
