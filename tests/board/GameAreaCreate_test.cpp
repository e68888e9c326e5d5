/*
 * Checks how a board makes its pieces: on the first fill, on the refill from a generator, with
 * line avoidance, and with the colour assist that adds entries to the colour bag. Most tests paint
 * a small board from text, set the bags, rules and budgets they need, call CreateBlock and read
 * the result back as text. Where chance is involved, a second GameRandom with the same seed
 * repeats the expected draws; equal seeds afterwards show that the board drew just as often. The
 * tests work on the board owned by the fixture's GameLogic, because goals, time and the assist
 * switch live there and change what the board makes.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "board/GameElements.h"
#include "play/GameLogic.h"
#include "board/GameRandom.h"
#include "board/TBlockColor.h"
#include "board/stage/StageData.h"
#include "tests/board/BoardTestSupport.h"

namespace tovanest {
namespace {

using E = GameElements;
using C = TBlockColor;

// R G B Y P O: a plain piece of Color1..6; '.' an empty cell; '#' a hole. Rows from y = 0 (top);
// rows not given are holes.
constexpr std::string_view kColours = ".RGBYPO";

// The board of the running level (the logic's), its goals open, with its pieces freed when the
// test ends.
class GameAreaCreateTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::InitWithDefaultLayers(area);
        // With an empty ColorWeight this is what sets the colours in play: 1, 2 and 3.
        area.ColorCount = 3;
        area.CollectTargets[0] = testing::Goal(E::Block, C::Color1, 99);  // goals still open
    }
    void TearDown() override { FreeAll(); }

    // Goes over the whole grid, empty cells and holes included, so it also catches pieces a test
    // put where no cell is defined.
    void FreeAll() {
        for (int x = 0; x < GameArea::Width; ++x)
            for (int y = 0; y < GameArea::Height; ++y) area.MakeBlockFree(x, y);
    }

    void Paint(const std::vector<std::string_view>& rows) {
        FreeAll();
        // A '#' below is skipped and not written, so holes rely on this call having dropped the
        // cells of the board painted before.
        area.ClearLogic();
        int y = 0;
        for (std::string_view row : rows) {
            for (int x = 0; x < GameArea::Width; ++x) {
                // Symbols stand at even offsets with a space between them, so x = 3 reads offset
                // 6. A row must hold all nine symbols, as at() throws on a shorter one.
                const char c = row.at(static_cast<std::size_t>(2 * x));
                if (c == '#') continue;
                area.GridDatas[x][y] = std::make_unique<StageData::DataItem>(StageData::DataItem::CreateOne());
                // The letter's index in kColours is the colour's number: 'B' is at index 3 and
                // gives Color3.
                if (c != '.') testing::PlacePiece(area, {x, y}, E::Block, 1, static_cast<C>(kColours.find(c)));
            }
            ++y;
        }
    }

    // The same notation back, for the first `rows` rows.
    std::string Picture(int rows) const {
        std::string out;
        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < GameArea::Width; ++x) {
                if (x > 0) out += ' ';
                const GameBlock* piece = area.m_blocks[x][y];
                // The cell is tested before the piece, so a piece standing on a hole still shows
                // as '#'.
                if (!area.GridDatas[x][y]) out += '#';
                else if (piece == nullptr) out += '.';
                else if (piece->Element() == E::Block) out += kColours.at(static_cast<std::size_t>(piece->color));
                else out += '?';
            }
            out += '\n';
        }
        return out;
    }

    // The piece on the cell: "-" for none, its colour letter for a plain piece, else its element
    // (and its colour letter when it has one).
    std::string Made(int x, int y) const {
        const GameBlock* piece = area.m_blocks[x][y];
        if (piece == nullptr) return "-";
        // Looked up before the element is known, so the colour of any piece, even a vase without
        // one, must be a valid index into kColours.
        const std::string colour(1, kColours.at(static_cast<std::size_t>(piece->color)));
        if (piece->Element() == E::Block) return colour;
        return ToString(piece->Element()) + (piece->color == C::None ? "" : " " + colour);
    }

    // A generator on (4, 0) with these rules.
    StageData::DropData& Generator(std::vector<StageData::DropConfig> rules, int normalPercent = 0) {
        // Changes the existing entry and leaves its colorWeight as it was; the reference returned
        // lets a test set that bag as well.
        StageData::DropData& drop = area.DropData[4];
        drop.specialDropConfigs = std::move(rules);
        drop.normalPercent = normalPercent;
        return drop;
    }
    void Budgets(std::initializer_list<StageData::TotalDropCount> budgets) {
        // All slots are emptied first, then filled from the front in the order given. That order
        // matters, because the first slot of an element decides whether it may drop.
        area.DropCountData = {};
        std::size_t i = 0;
        for (const auto& budget : budgets) area.DropCountData[i++] = budget;
    }

    // n pieces made one after the other on (4, 1) from the generator on (4, 0), as the refill makes them.
    std::vector<std::string> Refill(int n) {
        // The cell is freed before each call so that CreateBlock finds it empty. A call that makes
        // nothing is recorded as \"-\", which keeps the list at n entries.
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) {
            area.MakeBlockFree(4, 1);
            area.CreateBlock(4, 1, 4, 0, false, false);
            out.push_back(Made(4, 1));
        }
        return out;
    }

    // Must stay declared before area: members are initialised in declaration order, and area is
    // bound through logic.gameArea.
    GameLogic logic;
    GameArea& area = *logic.gameArea;
};

// One column of two cells, (4, 0) and (4, 1).
const std::vector<std::string_view> kTwoRows = {"# # # # . # # # #", "# # # # . # # # #"};

TEST_F(GameAreaCreateTest, TheFirstFillAndMetGoalsMakePlainPiecesAndOnlyTheRefillUsesTheGenerator) {
    struct Case {
        const char* what;
        bool avoidLine;
        bool init;
        bool goalsMet;
        bool timeReward;
        // Row of the birth cell in column 4: 0 holds the generator, 1 has none, and -1 lies above
        // the board, as for the first fill.
        int birthY;
        std::string expected;
    };
    const Case cases[] = {
        {"refill", false, false, false, false, 0, "Vase"},
        {"refill under a cell without a generator", false, false, false, false, 1, "-"},
        {"first fill under a generator-flagged cell", true, true, false, false, -1, "G"},
        {"first fill of a preset cell", false, true, false, false, 1, "G"},
        {"avoiding lines in play before the goals are met", true, false, false, false, 0, "-"},
        {"avoiding lines once the goals are met", true, false, true, false, 0, "G"},
        {"refill once the goals are met", false, false, true, false, 0, "G"},
        {"refill of a time-reward level once its time is up", false, false, true, true, 0, "Vase"},
        {"refill of a time-reward level in time", false, false, false, true, 0, "Vase"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Paint(kTwoRows);
        // The bag holds a single colour, so a plain piece can only come out as G and the result
        // does not depend on the draw.
        area.ColorWeight = {2};
        Generator({{9, E::Vase, 1}});
        area.StageType = c.timeReward ? StageData::StageType::TimeReward : StageData::StageType::Normal;
        area.CollectTargets[0] = testing::Goal(E::Block, C::Color1, 5, c.goalsMet ? 5 : 0);
        // Goal and time are moved together, so the level is finished, or not, under either stage
        // type; the assertion below confirms that before the piece is made.
        logic.TimeStageDuration = c.goalsMet ? 0.0f : 30.0f;
        ASSERT_EQ(logic.IsStageFinish(), c.goalsMet);

        // The return value must agree with the board: false goes with an empty cell, shown as
        // \"-\".
        EXPECT_EQ(area.CreateBlock(4, 1, 4, c.birthY, c.avoidLine, c.init), c.expected != "-");
        EXPECT_EQ(Made(4, 1), c.expected);
    }
}

// These rules carry 0 as their first number; what limits the specials here is the budget slots,
// which all generators of the level share.
TEST_F(GameAreaCreateTest, IntervalModeChoosesSpecialsByPercentAndLevelWideBudgets) {
    area.UseIntervalDrop = true;
    area.ColorWeight = {3};
    struct Case {
        const char* what;
        std::vector<StageData::DropConfig> rules;
        int normalPercent;
        std::initializer_list<StageData::TotalDropCount> budgets;
        std::vector<std::string> expected;
    };
    // In the first case the vase is listed last among the rules and still drops first. Its budget
    // of 1 is then spent, two eggs follow, and Block fills the rest. In the second case one egg
    // takes the slots from 1 and 5 to 0 and 4; the first slot now blocks the element although the
    // second has some left, and without a Block rule nothing is made.
    const Case cases[] = {
        {"percent 1: only specials, by priority while their budget lasts, then Block",
         {{0, E::Block, 1}, {0, E::Egg, 1}, {0, E::Vase, 1}},
         1,
         {{E::Vase, 1}, {E::Egg, 2}},
         {"Vase", "Egg", "Egg", "B", "B"}},
        {"an element's first budget slot decides, and every slot of it is spent",
         {{0, E::Egg, 1}},
         1,
         {{E::Egg, 1}, {E::Egg, 5}},
         {"Egg", "-", "-"}},
        {"a special without a budget slot never drops",
         {{0, E::Cake, 1}, {0, E::Block, 1}},
         0,
         {},
         {"B", "B"}},
        {"percent 100: the generator's last Block rule",
         {{0, E::Block, 1}, {0, E::Egg, 1}, {0, E::Block, 2}},
         100,
         {{E::Egg, 5}},
         {"B", "B"}},
        {"percent 100 without a Block rule: nothing",
         {{0, E::Egg, 1}},
         100,
         {{E::Egg, 5}},
         {"-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Paint(kTwoRows);
        Generator(c.rules, c.normalPercent);
        Budgets(c.budgets);
        EXPECT_EQ(Refill(static_cast<int>(c.expected.size())), c.expected);
    }
    // What the second case left in its two slots.
    Paint(kTwoRows);
    // One refill is enough to tell the slots apart: both lose one, the first going from 1 to 0 and
    // the second from 5 to 4.
    Generator({{0, E::Egg, 1}}, 1);
    Budgets({{E::Egg, 1}, {E::Egg, 5}});
    Refill(1);
    EXPECT_EQ(area.DropCountData[0]->totalCount, 0);
    EXPECT_EQ(area.DropCountData[1]->totalCount, 4);
    // The hp comes from the rule taken.
    Generator({{0, E::Block, 1}, {0, E::Block, 2}}, 100);
    // Both rules are for Block, with hp 1 and hp 2. The last one is taken, so the piece must have
    // 2.
    Refill(1);
    EXPECT_EQ(area.m_blocks[4][1]->hp, 2);
}

TEST_F(GameAreaCreateTest, EachPieceTakesExactlyItsDrawsInOrder) {
    // One twin of the board's source predicts every draw.
    struct Case {
        const char* what;
        bool interval;
        int normalPercent;
        // Empty means the generator has no bag of its own, and a colour, if one is drawn, comes
        // from the level's ColorWeight.
        std::vector<int> generatorBag;
        E element;
        int percentDraws;  // 0 or 1
        int colourDraws;
    };
    const Case cases[] = {
        {"interval, percent 1: no percentage, a rocket no colour", true, 1, {}, E::LineHorizontal, 0, 0},
        {"interval, percent 0: a percentage", true, 0, {}, E::LineHorizontal, 1, 0},
        {"interval, percent 0, a caged piece: percentage and colour", true, 0, {}, E::IceCage, 1, 1},
        {"counted: a vase takes no colour from the level", false, 0, {}, E::Vase, 0, 0},
        {"counted: a vase takes one from the generator's own bag", false, 0, {4, 4, 4}, E::Vase, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Paint(kTwoRows);
        area.UseIntervalDrop = c.interval;
        area.ColorWeight = {1, 2};
        Generator({{9, c.element, 1}}, c.normalPercent).colorWeight = c.generatorBag;
        Budgets({{c.element, 9}});
        // Seeded after the painting and the rules, right before the piece is made, so nothing done
        // during set-up can shift the draws.
        area.m_gameRandom.SetSeed(31337);
        GameRandom twin(31337);
        int bagIndex = 0;
        // The percentage comes before the colour. Swapping the two would give the twin another bag
        // index and fail the colour check.
        if (c.percentDraws > 0) twin.Range(0, 100);
        // The range must match the bag in use, two entries for the level's and three for the
        // generator's. The upper bound is exclusive, so the result is always a valid index.
        for (int i = 0; i < c.colourDraws; ++i)
            bagIndex = twin.Range(0, static_cast<int>(c.generatorBag.empty() ? 2 : c.generatorBag.size()));

        ASSERT_TRUE(area.CreateBlock(4, 1, 4, 0, false, false));
        // Compares the state of both sources after the call; one draw too many or too few on the
        // board would show here even if the piece looked right.
        EXPECT_EQ(area.m_gameRandom.GetSeed(), twin.GetSeed());
        const GameBlock* piece = area.m_blocks[4][1];
        EXPECT_EQ(piece->Element(), c.element);
        const std::vector<int>& bag = c.generatorBag.empty() ? area.ColorWeight : c.generatorBag;
        EXPECT_EQ(piece->color, c.colourDraws > 0 ? static_cast<C>(bag[static_cast<std::size_t>(bagIndex)]) : C::None);
        // The cage holds a plain piece, and both carry the same colour: a single draw serves for
        // the two.
        if (c.element == E::IceCage) {
            EXPECT_EQ(piece->subElement, E::Block);
            EXPECT_EQ(piece->subElementColor, piece->color);
        }
    }
}

TEST_F(GameAreaCreateTest, TheFirstFillDrawsACagedCellsColourAgain) {
    for (const E held : {E::Block, E::Bomb}) {
        SCOPED_TRACE(ToString(held));
        Paint(kTwoRows);
        area.ColorWeight = {1, 2, 3};
        area.IceCages.clear();
        // The key is x + 9 * y, here 13 for cell (4, 1). The held piece is given no colour, which
        // leaves it to the draws below.
        area.IceCages[4 + 9 * 1] = StageData::IceCageData(held, 1, C::None);
        area.m_gameRandom.SetSeed(555);
        GameRandom twin(555);
        // This first colour draw happens for either held element, but its result never reaches the
        // piece: a held Block draws anew and a held Bomb ends without colour. It is still needed
        // to keep the twin in step.
        twin.Range(0, 3);
        const int again = held == E::Block ? twin.Range(0, 3) : -1;

        ASSERT_TRUE(area.CreateBlock(4, 1, 4, -1, true, true));
        EXPECT_EQ(area.m_gameRandom.GetSeed(), twin.GetSeed());
        const C expected = held == E::Block ? static_cast<C>(area.ColorWeight[static_cast<std::size_t>(again)]) : C::None;
        EXPECT_EQ(area.m_blocks[4][1]->color, expected);
    }
}

// CreateBlock starts from the drawn colour and moves to the next while the piece would complete a
// line. In \"R R . G G\" R fails, then G, and B is placed. With two colours R and G both fail, so
// the search is back at R and places it, line or not, instead of running on forever.
TEST_F(GameAreaCreateTest, AvoidingLinesStepsTheColourOnAtMostOneFullCycle) {
    area.ColorWeight = {1};  // every draw is R
    struct Case {
        const char* what;
        int colours;
        std::vector<std::string_view> before;
        Position cell;
        std::string after;
    };
    const Case cases[] = {
        {"R and G would complete lines: B", 3, {"R R . G G # # # #"}, {2, 0}, "R R B G G # # # #\n"},
        {"every colour completes one: back to R after a full cycle", 2, {"R R . G G # # # #"}, {2, 0}, "R R R G G # # # #\n"},
        {"a square counts as a line", 3, {"R R # # # # # # #", "R . # # # # # # #"}, {1, 1},
         "R R # # # # # # #\nR G # # # # # # #\n"},
        {"a piece between two of its colour", 3, {"R . R # # # # # #"}, {1, 0}, "R G R # # # # # #\n"},
        {"nothing to avoid", 3, {"G . G # # # # # #"}, {1, 0}, "G R G # # # # # #\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        area.ColorCount = c.colours;
        Paint(c.before);
        // Avoiding lines is asked for together with the first fill, because in play, with goals
        // still open, it would make no piece at all.
        ASSERT_TRUE(area.CreateBlock(c.cell.x, c.cell.y, c.cell.x, -1, true, true));
        EXPECT_EQ(Picture(static_cast<int>(c.before.size())), c.after);
    }
}

TEST_F(GameAreaCreateTest, TheSameSeedReplaysTheSamePieces) {
    // Sets up again everything the refill uses up or depends on, budgets and seed included, so
    // that two calls with one seed start from the same state.
    auto play = [this](int seed) {
        Paint(kTwoRows);
        area.UseIntervalDrop = true;
        area.ColorWeight = {1, 2, 3, 4};
        Generator({{0, E::Block, 1}, {0, E::Egg, 1}, {0, E::LineHorizontal, 1}, {0, E::IceCage, 1}}, 60);
        Budgets({{E::Egg, 2}, {E::LineHorizontal, 2}, {E::IceCage, 1}});
        area.m_gameRandom.SetSeed(seed);
        return Refill(12);
    };
    // Plain pieces by colour letter; the budgets allow two eggs, two rockets and one caged piece.
    const std::vector<std::string> golden = {"R", "Egg", "B",  "R",
                                             "Egg", "Y", "IceCage G", "G",
                                             "LineHorizontal", "G", "B", "Y"};
    const std::vector<std::string> first = play(20240611);
    // The fixed list guards the order of the draws themselves. An added or moved draw would leave
    // two plays with one seed equal to each other, yet both would differ from this list.
    EXPECT_EQ(first, golden);
    EXPECT_EQ(play(20240611), first);
    EXPECT_NE(play(7), first);
}

// InitSubWeight picks the colour and builds the bag; SetSubWeight later only shortens it as the
// number of free pieces changes. With 15 free the bag gets two extra entries, with 25 one, and
// with 31 the assist ends.
TEST_F(GameAreaCreateTest, ColourAssistFavoursAMostFrequentColourWhileFewFreePiecesRemain) {
    area.ColorWeight = {1, 1, 2, 3, 3};
    const std::vector<std::string_view> fifteen = {/*    0 1 2 3 4 5 6 7 8 */
                                                   /*0*/ "R G B R G B R G B",
                                                   /*1*/ "G B R G B R . . ."};
    const std::vector<std::string_view> twentyFive = {/*0*/ "R G B R G B R G B",
                                                      /*1*/ "G B R G B R G B R",
                                                      /*2*/ "B R G B R G B . ."};
    const std::vector<std::string_view> thirtyOne = {/*0*/ "R G B R G B R G B",
                                                     /*1*/ "G B R G B R G B R",
                                                     /*2*/ "B R G B R G B R G",
                                                     /*3*/ "R G B R . . . . ."};

    Paint(fifteen);
    ASSERT_EQ(area.GetFreeBlockCount(), 15);
    area.m_gameRandom.SetSeed(4711);
    GameRandom twin(4711);
    // Colours 1 and 3 tie with two entries each, so one draw decides between them: 0 gives 1 and 1
    // gives 3.
    const int chosen = twin.Range(0, 2) == 0 ? 1 : 3;  // the candidates: 1 and 3, two entries each
    ASSERT_TRUE(area.InitSubWeight());
    EXPECT_EQ(area.SubColorWeight, (std::vector<int>{1, 1, 2, 3, 3, chosen, chosen}));
    EXPECT_EQ(area.lastAddCount, 2);
    // One draw for the tie is all InitSubWeight may take; both extra entries repeat that same
    // colour.
    EXPECT_EQ(area.m_gameRandom.GetSeed(), twin.GetSeed());
    EXPECT_EQ(area.ColorWeight, (std::vector<int>{1, 1, 2, 3, 3}));

    // The assist's bag lives on through Paint. It goes from seven entries to six here and keeps
    // the colour chosen at the start.
    Paint(twentyFive);
    ASSERT_EQ(area.GetFreeBlockCount(), 25);
    EXPECT_TRUE(area.SetSubWeight());
    EXPECT_EQ(area.SubColorWeight, (std::vector<int>{1, 1, 2, 3, 3, chosen}));
    EXPECT_EQ(area.lastAddCount, 1);

    Paint(fifteen);  // it never grows back
    EXPECT_TRUE(area.SetSubWeight());
    // The five entries of the level's bag and one extra; 15 free pieces would have given two
    // extras at the start.
    EXPECT_EQ(area.SubColorWeight.size(), 6u);

    Paint(thirtyOne);
    ASSERT_EQ(area.GetFreeBlockCount(), 31);
    EXPECT_FALSE(area.SetSubWeight());
}

TEST_F(GameAreaCreateTest, ColourAssistStartsByTheFreeCount) {
    struct Case {
        const char* what;
        std::vector<int> bag;
        std::vector<std::string_view> board;
        bool on;
        // The bag's own entries plus the extras: 3 + 1 = 4 for {2, 1, 2}, and 3 + 2 = 5 when the
        // three colours in play stand in for an empty bag. It is 0 when the assist stays off.
        std::size_t entries;  // SubColorWeight's size
        int extra;
    };
    const Case cases[] = {
        {"21 free: one extra entry", {2, 1, 2},
         {/*0*/ "R G B R G B R G B",
          /*1*/ "G B R G B R G B R",
          /*2*/ "B R G . . . . . ."},
         true, 4, 1},
        {"30 free: one extra entry", {2, 1, 2},
         {/*0*/ "R G B R G B R G B",
          /*1*/ "G B R G B R G B R",
          /*2*/ "B R G B R G B R G",
          /*3*/ "R B R . . . . . ."},
         true, 4, 1},
        {"31 free: off", {2, 1, 2},
         {/*0*/ "R G B R G B R G B",
          /*1*/ "G B R G B R G B R",
          /*2*/ "B R G B R G B R G",
          /*3*/ "R B R G . . . . ."},
         false, 0, 0},
        {"no bag: every colour in play, and two extra", {}, {/*0*/ "R G B . . . . . ."}, true, 5, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Paint(c.board);
        area.ColorWeight = c.bag;
        // A leftover entry that none of the bags contains. It must be gone afterwards, also when
        // the assist does not start.
        area.SubColorWeight = {6};
        EXPECT_EQ(area.InitSubWeight(), c.on);
        EXPECT_EQ(area.lastAddCount, c.extra);
        ASSERT_EQ(area.SubColorWeight.size(), c.entries);
        // With the assist off the bag is empty, and back() below must not be called on it.
        if (!c.on) continue;
        const int added = area.SubColorWeight.back();
        if (c.bag.empty()) {
            const std::vector<int> inPlay(area.SubColorWeight.begin(), area.SubColorWeight.begin() + 3);
            EXPECT_EQ(inPlay, (std::vector<int>{1, 2, 3}));
            // Each of the three colours has one entry, so any of them may win the tie; just the
            // range can be checked without following the draw.
            EXPECT_TRUE(added >= 1 && added <= 3);
        } else {
            EXPECT_EQ(added, 2) << "the one colour with the most entries";
        }
    }
}

// Each bag has a single entry of its own colour, so the colour returned tells which bag was used:
// 1 the level's, 5 the assist's, 4 the one passed in.
TEST_F(GameAreaCreateTest, ColourDrawsUseTheAssistsBagOnlyForTheRunningLevel) {
    area.ColorWeight = {1};
    area.SubColorWeight = {5};
    const std::vector<int> own = {4};
    EXPECT_EQ(area.GetRandomColor(), C::Color1);
    logic.useSubWeight = true;
    EXPECT_EQ(area.GetRandomColor(), C::Color5);
    // A bag passed in goes before the assist's, even while the assist is switched on.
    EXPECT_EQ(area.GetRandomColor(&own), C::Color4);
    // The switch in logic is still on at this point, and this board has an assist bag too; it uses
    // its plain bag because it does not belong to logic.
    GameArea other;  // not the running level's board
    other.ColorWeight = {1};
    other.SubColorWeight = {5};
    EXPECT_EQ(other.GetRandomColor(), C::Color1);
}

TEST_F(GameAreaCreateTest, FreePiecesArePlainSwappablePiecesOnDefinedCells) {
    Paint({"R G B R G B . . .", "R G B # # # # # #"});
    // Six pieces in the top row and three below; the empty cells and the holes add nothing.
    EXPECT_EQ(area.GetFreeBlockCount(), 9);
    area.m_blocks[0][0]->SetElement(E::Bomb, false);
    area.SetLayer(1, 0, E::Foam, 1, C::None);
    area.m_blocks[2][0]->curState(BlockState::Eating);
    testing::PlacePiece(area, {6, 0}, E::Vase, 1, C::None);
    // Put into the grid by hand, with its element and board set here, as the cell at (4, 1) is a
    // '#'. TearDown still frees it, since FreeAll visits holes too.
    area.m_blocks[4][1] = area.GetFreeCapBlock();  // on a hole
    area.m_blocks[4][1]->SetElement(E::Block, false);
    area.m_blocks[4][1]->area = &area;
    // 9 - 3 = 6: the bomb, the piece under foam and the one being eaten drop out, while the vase
    // and the piece on the hole were never counted.
    EXPECT_EQ(area.GetFreeBlockCount(), 6);
}

}  // namespace
}  // namespace tovanest
