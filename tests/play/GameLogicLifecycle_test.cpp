// The board object's life: the end-of-level reward tables it builds from the board settings (or
// their defaults), the used rectangle and board offsets, and its release, after which a new board
// object can be made.

#include "play/GameLogic.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/BoardGeometry.h"
#include "board/GameArea.h"
#include "board/MatchConfig.h"
#include "board/hits/GridEatingCommand.h"
#include "platform/device/Log.h"
#include "tests/board/BoardPicture.h"
#include "tests/board/BoardTestSupport.h"

namespace tovanest {
namespace {

using E = GameElements;
using platform::Log;
using platform::LogLevel;

// The settings, the used rectangle and the area size are static and outlive a test, so the
// destructor puts them back for whichever test runs next.
class GameLogicLifecycleTest : public ::testing::Test {
protected:
    GameLogicLifecycleTest() { MatchConfig::ResetInstance(); }
    ~GameLogicLifecycleTest() override {
        MatchConfig::ResetInstance();
        BoardGeometry::ResetUsedRect();
        GameLogic::BlockAreaWidth = GameLogic::BlockCountX;
        GameLogic::BlockAreaHeight = GameLogic::BlockCountY;
    }

    testing::EditorLogCapture m_capture;
};

// The bag lists each element as many times as its weight, in the order of the settings: Bomb 3 and
// Rainbow 1 give three Bombs and a Rainbow.
TEST_F(GameLogicLifecycleTest, TheEndOfLevelRewardDrawsFromTheSettingsOrTheirDefaults) {
    struct Case {
        const char* name;
        std::vector<BombCoinConfig> settings;
        std::map<E, int> weights;
        std::vector<E> bag;
        bool error;
    };
    const Case cases[] = {
        {"settings", {{E::Bomb, 3}, {E::Rainbow, 1}}, {{E::Bomb, 3}, {E::Rainbow, 1}}, {E::Bomb, E::Bomb, E::Bomb, E::Rainbow}, false},
        {"a repeated element keeps its first entry",
         {{E::Bomb, 3}, {E::LineHorizontal, 1}, {E::Bomb, 9}},
         {{E::Bomb, 3}, {E::LineHorizontal, 1}},
         {E::Bomb, E::Bomb, E::Bomb, E::LineHorizontal},
         true},
        {"no settings",
         {},
         {{E::LineHorizontal, 1}, {E::LineVertical, 1}, {E::Bomb, 1}, {E::FlyBomb, 1}},
         {E::LineHorizontal, E::LineVertical, E::Bomb, E::FlyBomb},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An error logged by an earlier case would otherwise still be found by the check at the
        // end.
        Log::clear();
        MatchConfig config;
        config.bombCoinConfig = c.settings;
        // The tables are built in GameLogic's constructor, so the settings must be in place before
        // the object is made.
        MatchConfig::SetInstance(config);
        GameLogic logic;
        std::map<E, int> weights;
        for (const auto& [element, entry] : logic.bombCoinConfig) {
            EXPECT_EQ(entry.element, element);
            weights[element] = entry.weight;
        }
        EXPECT_EQ(weights, c.weights);
        EXPECT_EQ(logic.bombCoinWeight, c.bag);
        // A repeated element is reported as an error but does not stop the build: Bomb keeps
        // weight 3, and the later 9 is dropped.
        EXPECT_EQ(Log::contains(LogLevel::Error, "bombCoinConfig 元素重复"), c.error);
    }
}

// Undefined columns at the edges are cut from the used rectangle, and the offsets then centre what
// is left. The start column is taken off as well, so column 1, not column 0, begins at the left
// edge, -385.
TEST_F(GameLogicLifecycleTest, TheUsedRectangleIsCentredOnTheBoardObject) {
    GameLogic logic;
    // Columns 1..7 defined on all eleven rows.
    std::vector<std::string_view> rows(11, "# . . . . . . . #");
    testing::Paint(*logic.gameArea, rows);
    logic.CalcRuntimeGameArea();

    EXPECT_EQ(BoardGeometry::BlockXStart, 1);
    EXPECT_EQ(BoardGeometry::BlockXEnd, 7);
    EXPECT_EQ(BoardGeometry::BlockYStart, 0);
    EXPECT_EQ(BoardGeometry::BlockYEnd, 10);
    EXPECT_EQ(GameLogic::BlockAreaWidth, 7);
    EXPECT_EQ(GameLogic::BlockAreaHeight, 11);
    EXPECT_FLOAT_EQ(GameLogic::gameAreaX, -495.0f);  // -(7 x 110) / 2 - 110
    EXPECT_FLOAT_EQ(GameLogic::gameAreaY, -605.0f);  // -(11 x 110) / 2
    testing::Paint(*logic.gameArea, {});
}

// Instance, Area and Board are static and refer to the current board object. Unloading clears them
// while the object itself lives on, marked unavailable.
TEST_F(GameLogicLifecycleTest, AnUnloadedBoardMakesWayForTheNextOne) {
    auto first = std::make_unique<GameLogic>();
    EXPECT_EQ(GameLogic::Instance, first.get());
    EXPECT_EQ(GridEatingCommand::Area, first->gameArea.get());
    EXPECT_NE(GridEatingCommand::Board, nullptr);

    first->UnloadGame();
    EXPECT_EQ(GameLogic::Instance, nullptr);
    EXPECT_EQ(GridEatingCommand::Area, nullptr);
    EXPECT_EQ(GridEatingCommand::Board, nullptr);
    EXPECT_FALSE(first->m_bAvailable);

    // Made while the unloaded object still exists; the statics now belong to this one.
    GameLogic second;
    EXPECT_EQ(GameLogic::Instance, &second);
    EXPECT_EQ(GridEatingCommand::Area, second.gameArea.get());
    // The destructor runs after its object has lost the statics, so it must not clear them: they
    // point to the second board by now.
    first.reset();  // the released object leaves the new one in place
    EXPECT_EQ(GameLogic::Instance, &second);
    EXPECT_EQ(GridEatingCommand::Area, second.gameArea.get());
}

}  // namespace
}  // namespace tovanest
