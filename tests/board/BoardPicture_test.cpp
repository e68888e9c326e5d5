// The board pictures of the tests: every obstacle kind's code paints and reads back the same, the
// layers stack on one board, and a bad picture fails the test with a message that names the cell.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "board/GameArea.h"
#include "board/GameElements.h"
#include "board/GameRule.h"
#include "board/ObstacleContainers.h"
#include "board/stage/StageData.h"
#include "tests/board/RunningLogicTest.h"
#include "tests/support/BoardPicture.h"
#include "tests/support/ObstacleCodes.h"

namespace tovanest {
namespace {

using E = GameElements;
using testing::Cells;
using testing::CodeShape;
using testing::Layer;
using testing::ObstacleCode;
using testing::Picture;

// The fixture paints text pictures onto the board of the running game logic and turns every
// failure raised on the way into a plain string. A good picture must give an empty list, a bad one
// a list whose first message names the fault. After painting, the tests read the board back one
// layer at a time with Picture and compare it with the Cells of the expected text. Painting fills
// the records of a level first, and copying that level to the board then writes the cells those
// records cover.
class BoardPictureTest : public testing::RunningLogicTest {
protected:
    // Paints, lets the records write their cells, and gives the messages of the failures raised.
    std::vector<std::string> PaintCatching(const testing::Layers& layers, bool withLevel = true) {
        ::testing::TestPartResultArray failures;
        {
            ::testing::ScopedFakeTestPartResultReporter reporter(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
            // The level is new for each call, so no record of an earlier picture is copied again.
            // Without withLevel, Paint gets a null pointer and the copy below starts from an empty
            // level.
            StageData level;
            testing::Paint(*area, layers, withLevel ? &level : nullptr);
            // This stays inside the reporter's block, so a failure raised while the records are
            // copied lands in the list as well.
            ObstacleContainers::CopyFromLevel(*area, level);
        }
        // The reporter is gone here, and failures count against the running test again. The texts
        // belong to the local array, so they are copied into strings before it is destroyed.
        std::vector<std::string> messages;
        for (int i = 0; i < failures.size(); ++i) messages.emplace_back(failures.GetTestPartResult(i).message());
        return messages;
    }

    // As a member it is built after the base fixture and destroyed before it, once per test.
    testing::EditorLogCapture m_capture;
};

// The rows of one kind painted on a 4 x 4 corner: a slot kind on (1, 1), a box from (1, 1), a strip
// from (1, 1) two further cells to the right.
std::vector<std::string> KindRows(const ObstacleCode& code) {
    // Rows the shape does not touch stay empty, so the read-back also checks the cells around the
    // obstacle.
    std::vector<std::string> rows(4, ". . . .");
    const std::string letter(1, code.letter);
    switch (code.shape) {
        case CodeShape::Slot: {
            const int hp = GameRule::GetElementMaxHp(code.element);
            rows[1] = ". " + letter + std::to_string(hp) + " . .";
            break;
        }
        // Only one cell carries a token here, whatever the size of the kind.
        case CodeShape::Footprint: rows[1] = ". " + letter + "1 . ."; break;
        case CodeShape::Square: {
            const std::string cell = letter + "3";
            // The box starts at (1, 1), so its size may be at most 3 to stay in the four rows.
            // Letter M with size 2 makes rows 1 and 2 ". M3 M3 .".
            for (int y = 1; y < 1 + code.size; ++y) {
                std::string row = ".";
                for (int x = 1; x < 4; ++x) row += " " + (x < 1 + code.size ? cell : std::string("."));
                rows[static_cast<std::size_t>(y)] = row;
            }
            break;
        }
        // The anchor carries the direction, and each "=" continues the strip from the cell before
        // it.
        case CodeShape::Strip: rows[1] = ". " + letter + "> " + letter + "= " + letter + "="; break;
    }
    return rows;
}

TEST_F(BoardPictureTest, EveryObstacleKindHasOneCodeThatPaintsAndReadsBackTheSame) {
    std::set<E> kinds;
    std::set<std::pair<Layer, char>> letters;
    for (const ObstacleCode& code : testing::ObstacleCodes()) {
        SCOPED_TRACE(ToString(code.element));
        const Layer layer = testing::PictureLayerOf(code.element);
        EXPECT_TRUE(kinds.insert(code.element).second) << "a second row for the kind";
        EXPECT_TRUE(letters.insert({layer, code.letter}).second) << "the letter names two kinds of one layer";
        // Obstacles of this layer share their rows with ordinary pieces, so a shared letter would
        // make a token ambiguous.
        if (layer == Layer::Piece) {
            EXPECT_EQ(testing::kColours.find(code.letter), std::string_view::npos) << "a piece colour's letter";
            EXPECT_EQ(testing::kSpecials.find(code.letter), std::string_view::npos) << "a special's letter";
        }

        const std::vector<std::string> rows = KindRows(code);
        // The views point into rows, which must therefore outlive the painting and the comparisons
        // below.
        const std::vector<std::string_view> views(rows.begin(), rows.end());
        testing::Layers layers{.piece = {". . . .", ". . . .", ". . . .", ". . . ."}};
        switch (layer) {
            case Layer::Cover: layers.cover = views; break;
            case Layer::Cell: layers.cell = views; break;
            case Layer::Piece: layers.piece = views; break;
            case Layer::Under: layers.under = views; break;
        }
        // All kinds are painted on the same board in turn, so the read-back would also show what
        // an earlier kind left in this layer.
        EXPECT_EQ(PaintCatching(layers), std::vector<std::string>{});
        EXPECT_EQ(Picture(*area, layer, 4, 4), Cells(views));
        if (code.shape == CodeShape::Square || code.shape == CodeShape::Strip) {
            for (int y = 0; y < 4; ++y) {
                const std::vector<std::string> tokens = testing::Tokens(rows[static_cast<std::size_t>(y)]);
                // A box of size 2 must be found on (1, 1), (2, 1), (1, 2) and (2, 2), and on none
                // of the other twelve cells.
                for (int x = 0; x < 4; ++x)
                    EXPECT_EQ(area->HasGridElement(x, y, code.element), tokens[static_cast<std::size_t>(x)] != ".")
                        << "the record writes the cells it covers, and only those: " << testing::picture::At(x, y);
            }
        }
    }
    // A kind added to the enum between Box and Max without a row in the code table fails here.
    for (int e = static_cast<int>(E::Box); e < static_cast<int>(E::Max); ++e) {
        EXPECT_TRUE(kinds.count(static_cast<E>(e))) << ToString(static_cast<E>(e)) << " has no code";
    }
}

TEST_F(BoardPictureTest, TheLayersOfOneBoardStackAndReadBackLayerByLayer) {
    // The layers need not have the same number of rows: cover has two and under three, and the
    // rest reads back empty. Column 2 is a hole in every layer.
    const testing::Layers layers{
        .cover = {/*    0     1  2  3  4 */
                  /*0*/ "F3    .  #  .  .",
                  /*1*/ "F1+C1 C1 #  .  ."},
        .cell = {/*0*/ "M2 M2 #  b7 b7",
                 /*1*/ "M2 M2 #  b7 b7",
                 /*2*/ "T> T= #  I= B2y",
                 /*3*/ ".  .  #  I^ ."},
        .piece = {/*0*/ "R  .  #  .  .",
                  /*1*/ ".  .  #  .  .",
                  /*2*/ "G  .  #  .  .",
                  /*3*/ "*  c1 #  l1 b"},
        .under = {/*0*/ "I2 . # . .",
                  /*1*/ ". . # . .",
                  /*2*/ "H1 U1 # S2 ."},
    };
    EXPECT_EQ(PaintCatching(layers), std::vector<std::string>{});
    EXPECT_EQ(Picture(*area, Layer::Cover, 4, 5), Cells({"F3 . # . .", "F1+C1 C1 # . .", ". . # . .", ". . # . ."}));
    EXPECT_EQ(Picture(*area, Layer::Cell, 4, 5), Cells({"M2 M2 # b7 b7", "M2 M2 # b7 b7", "T> T= # I= B2y", ". . # I^ ."}));
    // The last piece was painted as a bare "b" and comes back with its number, as "b2".
    EXPECT_EQ(Picture(*area, Layer::Piece, 4, 5), Cells({"R . # . .", ". . # . .", "G . # . .", "* c1 # l1 b2"}));
    EXPECT_EQ(Picture(*area, Layer::Under, 4, 5), Cells({"I2 . # . .", ". . # . .", "H1 U1 # S2 .", ". . # . ."}));
    EXPECT_EQ(Picture(*area, Layer::Cell, 1, 9), Cells({"M2 M2 # b7 b7 # # # #"})) << "no layer reaches column 5";
    EXPECT_EQ(area->GetGridElementColor(4, 2, E::Box), TBlockColor::Color4) << "a yellow box";
    // The anchor "I^" stands at (3, 3) with a single "I=" above it at (3, 2). The cover length
    // leaves the anchor out, hence 1.
    EXPECT_EQ(area->HardPipes.hardPipes.at(0).coverLength, 1);
    EXPECT_EQ(area->HardPipes.hardPipes.at(0).growDir, TDirection::EDir_Up);
}

TEST_F(BoardPictureTest, APictureOfAFaultyBoardShowsWhatIsWrongAndPaintsItAgain) {
    StageData level;
    level.Machines.machines.push_back({{0, 0}, 3});
    testing::Paint(*area, testing::Layers{.piece = {". . .", ". . ."}});
    // The copy must come before the record is cleared, because it is what writes the machine's
    // four cells.
    ObstacleContainers::CopyFromLevel(*area, level);
    area->Machines.machines.clear();  // the cells outlive their record
    // This tape cell is written straight into its slot and has no strip record, so it reads back
    // as "T!".
    area->SetLayer(2, 0, E::BandTape, 1, TBlockColor::None);
    EXPECT_EQ(Picture(*area, Layer::Cell, 2, 3), Cells({"M! M! T!", "M! M! ."}));

    EXPECT_EQ(PaintCatching({.cell = {"M! M! T!", "M! M4 M4", ".  M4 M4"}}), std::vector<std::string>{});
    EXPECT_EQ(Picture(*area, Layer::Cell, 3, 3), Cells({"M! M! T!", "M! M4 M4", ". M4 M4"}))
        << "the slots alone, and beside them a machine with its record";
    // The token "M!" gives no hit points, so the slot itself is checked: it is painted with 1.
    EXPECT_EQ(area->GridDatas[0][0]->Grids[static_cast<std::size_t>(area->GetElementLayerIndex(E::Machine))].hp, 1);
}

TEST_F(BoardPictureTest, ABadPictureFailsTheTestNamingTheCell) {
    struct Case {
        const char* what;
        testing::Layers layers;
        bool withLevel;
        const char* message;
    };
    // Each message is only a part of the full text. Cells are named column first, so the second
    // token of the first row is (1,0).
    const Case cases[] = {
        {"unknown letter", {.under = {". Q2"}}, true, "cell (1,0) of the under layer: no kind has the code 'Q2'"},
        {"a cover letter under", {.under = {"F2"}}, true, "no kind has the code 'F2'"},
        {"hp that is no number", {.cover = {"F2x"}}, true, "the token \"F2x\" needs its hit points"},
        {"a box without hp", {.cell = {"M M", "M M"}}, true, "the token \"M\" needs its hit points"},
        {"a colour no piece has", {.cell = {"B2x"}}, true, "the token \"B2x\" needs its hit points"},
        {"a box's record takes no colour", {.cell = {"M2r M2r", "M2r M2r"}}, true, "the token \"M2r\" needs its hit points"},
        {"an empty part", {.cover = {"F1+"}}, true, "no kind has the code ''"},
        {"a strip without direction", {.cell = {"T3"}}, true, "the strip token \"T3\" needs a direction"},
        {"a strip piece without anchor", {.cell = {". T="}}, true, "cell (1,0): the BandTape piece \"T=\" follows no anchor"},
        {"a box cut short", {.cell = {"M4 M4", "M4 ."}}, true, "cell (1,1): the Machine anchored at (0,0) needs M4 here"},
        {"a box of two hps", {.cell = {"M4 M4", "M4 M3"}}, true, "needs M4 here"},
        {"a record without a level", {.cell = {"M4 M4", "M4 M4"}}, false, "a Machine is a record; give Paint a level"},
        {"an unknown piece", {.piece = {"R Z"}}, true, "cell (1,0) of the piece layer: no piece has the code \"Z\""},
        {"a hole that holds ice", {.piece = {"R #"}, .under = {". I1"}}, true, "cell (1,0) is a hole in one layer"},
        {"a marked slot kind", {.cell = {"B!"}}, true, "the token \"B!\" needs its hit points"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> messages = PaintCatching(c.layers, c.withLevel);
        // An empty list has no front, so this must be an ASSERT. It ends the whole test, and the
        // cases after it do not run.
        ASSERT_FALSE(messages.empty()) << "the picture was taken as good";
        EXPECT_NE(messages.front().find(c.message), std::string::npos) << messages.front();
    }
}

TEST_F(BoardPictureTest, AFailedComparisonPrintsThePictureWithItsRowAndColumnNumbers) {
    // Columns are as wide as the longest token plus a space: "F1+C1" makes them six wide. The
    // leading line break puts the picture on lines of its own.
    EXPECT_EQ(::testing::PrintToString(Cells({"I2 . I1", "# F1+C1 ."})), "\n"
                                                                        "    0     1     2     \n"
                                                                        "0 : I2    .     I1    \n"
                                                                        "1 : #     F1+C1 .     \n");
    // The inner comparison has to fail for this test to pass, and its message must contain the
    // given row. The longest token here has two characters, so the columns are three wide.
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(Cells({"I2 ."}), Cells({"I1 ."})), "0 : I1 .");
}

}  // namespace
}  // namespace tovanest
