// What the tutorial overlay asks of the board, the house and the scene roots: neutral in a
// program without them, and the board, room and roots of the moment where they are.
#include "ui/tutorial/FtueScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "board/GameArea.h"
#include "board/stage/StageData.h"
#include "platform/render/SortingGroup.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/testing/TestHost.h"
#include "play/GameLogic.h"
#include "player/GlobalVars.h"

namespace tovanest {
namespace {

// The tables FtueScene::board, room and roots are static and outlive a test. The fixture copies
// them at construction and writes them back at destruction, so a test may blank them without
// spoiling the next one.
class FtueSceneTest : public ::testing::Test {
protected:
    // This body runs before the members go, so the saved copies are still readable, and the two
    // global roots are cleared while the host that owns their objects still lives.
    ~FtueSceneTest() override {
        FtueScene::board = m_board;
        FtueScene::room = m_room;
        FtueScene::roots = m_roots;
        GlobalVars::matchRoot = nullptr;
        GlobalVars::sceneRoot = nullptr;
    }

    // A program with neither board, house nor scene roots: nothing filled in.
    void WithoutTheScenes() {
        FtueScene::board = {};
        FtueScene::room = {};
        FtueScene::roots = {};
    }

    // The house's room with a depth layer 3 at sorting order 5.
    platform::SortingGroup& RoomWithLayer3() {
        // The lookup is by structure: asking for layer 3 has to find the object named Depth3 under
        // Room.
        platform::SceneObject& room = host.runtime().scene().createObject("Room");
        platform::SceneObject& depth = host.runtime().scene().createObject("Depth3", &room.transform());
        platform::SortingGroup& group = depth.addComponent<platform::SortingGroup>();
        group.setSortingOrder(5);
        return group;
    }

    platform::TestHost host;

private:
    // Initialised before the test body runs, so they hold the tables as they were before
    // WithoutTheScenes could empty them.
    const FtueScene::Board m_board = FtueScene::board;
    const FtueScene::Room m_room = FtueScene::room;
    const FtueScene::Roots m_roots = FtueScene::roots;
};

TEST_F(FtueSceneTest, WithoutTheScenesEveryAnswerIsNeutral) {
    // A live board, a room layer and a root are set up on purpose: the neutral answers below must
    // come from the emptied tables, not from an empty scene.
    GameLogic board;
    platform::SortingGroup& layer = RoomWithLayer3();
    platform::SceneObject& root = host.runtime().scene().createObject("MatchRoot");
    GlobalVars::matchRoot = &root;
    GlobalVars::sceneRoot = &root;
    WithoutTheScenes();

    EXPECT_FALSE(FtueScene::HasBoard());
    EXPECT_EQ(FtueScene::LiftCell(3, 5), nullptr);
    // There is no result to check; the call has to return quietly with no board table filled in.
    FtueScene::DropCell(3, 5);
    EXPECT_EQ(FtueScene::CellObject(3, 5), nullptr);
    EXPECT_EQ(FtueScene::CellSize(), (platform::Vector2{}));
    EXPECT_EQ(FtueScene::AreaWidth(), 0);
    EXPECT_EQ(FtueScene::AreaHeight(), 0);
    EXPECT_EQ(FtueScene::LiftRoomLayer(3), nullptr);
    EXPECT_EQ(layer.sortingOrder(), 5) << "no room layer was lifted";
    FtueScene::DropRoomLayer();
    EXPECT_EQ(FtueScene::RoomLayer(3), nullptr);
    EXPECT_EQ(FtueScene::BoardRoot(), nullptr);
    EXPECT_EQ(FtueScene::HomeRoot(), nullptr);
}

TEST_F(FtueSceneTest, TheBoardAnswersWhileThereIsOneAndLiftsItsCells) {
    EXPECT_FALSE(FtueScene::HasBoard());
    EXPECT_EQ(FtueScene::LiftCell(3, 5), nullptr) << "no board, no cell";
    EXPECT_EQ(FtueScene::CellObject(3, 5), nullptr);
    {
        // The inner scope ends the board's life at its closing brace, which is what turns HasBoard
        // false again.
        auto board = std::make_unique<GameLogic>();
        EXPECT_TRUE(FtueScene::HasBoard());
        EXPECT_EQ(FtueScene::CellSize(), (platform::Vector2{GameLogic::BLOCKWIDTH, GameLogic::BLOCKHEIGHT}));
        EXPECT_EQ(FtueScene::AreaWidth(), GameLogic::BlockAreaWidth);
        EXPECT_EQ(FtueScene::AreaHeight(), GameLogic::BlockAreaHeight);

        // The cell gets both a data item and a view; the lift must hand back that view and note
        // position 3,5 in m_ftueLights.
        board->gameArea->GridDatas[3][5] = std::make_unique<StageData::DataItem>(StageData::DataItem::CreateOne());
        platform::SceneObject& view = host.runtime().scene().createObject("Cell");
        board->m_gridImgs[3][5].layers.push_back({&view});
        EXPECT_EQ(FtueScene::LiftCell(3, 5), &view);
        EXPECT_EQ(board->m_ftueLights, (std::vector<Position>{{3, 5}}));
        EXPECT_EQ(FtueScene::CellObject(3, 5), &view);
        FtueScene::DropCell(3, 5);
        EXPECT_TRUE(board->m_ftueLights.empty());
    }
    EXPECT_FALSE(FtueScene::HasBoard()) << "the board has gone";
}

TEST_F(FtueSceneTest, TheHouseLiftsTheLayerOfTheRoomOnShowAndTheRootsAreTheRunsOwn) {
    EXPECT_EQ(FtueScene::RoomLayer(3), nullptr) << "no room on show";
    platform::SortingGroup& layer = RoomWithLayer3();
    EXPECT_EQ(FtueScene::RoomLayer(3), &layer.gameObject().transform());
    EXPECT_EQ(FtueScene::LiftRoomLayer(3), &layer.gameObject());
    // The drop is given no layer number, yet the order goes from 5 to 30 and back to 5, so the
    // lift has to leave behind what it changed.
    EXPECT_EQ(layer.sortingOrder(), 30);
    FtueScene::DropRoomLayer();
    EXPECT_EQ(layer.sortingOrder(), 5);

    EXPECT_EQ(FtueScene::BoardRoot(), nullptr);
    EXPECT_EQ(FtueScene::HomeRoot(), nullptr);
    platform::SceneObject& match = host.runtime().scene().createObject("MatchRoot");
    platform::SceneObject& home = host.runtime().scene().createObject("Scene");
    // Both roots were null a moment ago, so the answers must be read from GlobalVars at the call,
    // not kept from an earlier one.
    GlobalVars::matchRoot = &match;
    GlobalVars::sceneRoot = &home;
    EXPECT_EQ(FtueScene::BoardRoot(), &match);
    EXPECT_EQ(FtueScene::HomeRoot(), &home);
}

}  // namespace
}  // namespace tovanest
