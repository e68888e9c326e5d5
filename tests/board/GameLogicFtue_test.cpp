/*
 * Checks how a tutorial highlight finds, records and drops a cell's scene object, and that a cell
 * without level data gives null and a logged error instead.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "board/GameArea.h"
#include "board/GameLogic.h"
#include "platform/device/DeviceProfile.h"
#include "platform/device/Log.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/SceneObject.h"
#include "platform/testing/TestHost.h"
#include "player/GlobalVars.h"

namespace tovanest {
namespace {

// A tutorial lifts cells the level defines; a cell it does not define is the designers' error.
TEST(GameLogicFtue, CellsTheLevelDefinesAreLiftedOthersLogged) {
    platform::TestHost host;
    host.runtime().device().isEditor = true;
    GameLogic logic;
    GlobalVars::CurStageNum = 12;
    GlobalVars::CurStageDimension = 2;
    // This entry is what makes cell (2, 3) defined; nothing here gives one to (4, 4), the failing
    // case below.
    logic.gameArea->GridDatas[2][3] = std::make_unique<StageData::DataItem>(StageData::DataItem::CreateOne());
    platform::SceneObject& under = host.runtime().scene().createObject("Ice");
    platform::SceneObject& piece = host.runtime().scene().createObject("Piece");
    // Layers are searched from the last one back: the third is empty and gets skipped, so the
    // second one's object is found.
    logic.m_gridImgs[2][3].layers = {{&under}, {&piece}, {}};

    EXPECT_EQ(logic.GetFtueObj(2, 3), &piece) << "the topmost view of the cell";
    EXPECT_EQ(logic.ShowFtueLight(2, 3), &piece);
    EXPECT_EQ(logic.m_ftueLights, std::vector<Position>{Position(2, 3)});
    logic.HideHightLight(2, 3);
    EXPECT_TRUE(logic.m_ftueLights.empty());

    // Emptied so that the error found below can come only from the (4, 4) call.
    platform::Log::clear();
    EXPECT_EQ(logic.ShowFtueLight(4, 4), nullptr);
    EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error,
                                        "Stage12_2:4,4 配置了FTUE,但是没有设置格子信息!请策划仔细检查!"));
    EXPECT_TRUE(logic.m_ftueLights.empty());
    // These values outlive the test, so later ones must not inherit stage 12_2.
    GlobalVars::CurStageNum = 0;
    GlobalVars::CurStageDimension = 1;
}

}  // namespace
}  // namespace tovanest
