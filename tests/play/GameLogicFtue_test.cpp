/*
 * Checks the two places where a running level meets the tutorials: lifting a cell's view into the
 * light, and starting the prepared tutorial when the level starts. The first test fills one cell's
 * data and views by hand, lights it, hides it, then tries a cell without data. The second passes
 * one record through merge, prepare and level start, first without an overlay and then with one
 * that counts its starts. Stage numbers and the prepared tutorial are static state, so the order
 * of the steps matters.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "board/GameArea.h"
#include "play/GameLogic.h"
#include "platform/device/DeviceProfile.h"
#include "platform/device/Log.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/SceneObject.h"
#include "platform/testing/TestHost.h"
#include "platform/prefs/Prefs.h"
#include "player/GlobalVars.h"
#include "ui/tutorial/FtueData.h"
#include "ui/tutorial/FtueManager.h"
#include "ui/tutorial/FtuePrepare.h"
#include "ui/tutorial/IFtueAdapter.h"

namespace tovanest {
namespace {

// A tutorial lifts cells the level defines; a cell it does not define is the designers' error.
TEST(GameLogicFtue, CellsTheLevelDefinesAreLiftedOthersLogged) {
    platform::TestHost host;
    host.runtime().device().isEditor = true;
    GameLogic logic;
    GlobalVars::CurStageNum = 12;
    GlobalVars::CurStageDimension = 2;
    // Indexed by column, then row. A non-null entry makes the cell defined; (4,4) is left without
    // one for the error case below.
    logic.gameArea->GridDatas[2][3] = std::make_unique<StageData::DataItem>(StageData::DataItem::CreateOne());
    platform::SceneObject& under = host.runtime().scene().createObject("Ice");
    platform::SceneObject& piece = host.runtime().scene().createObject("Piece");
    // Layers run from the bottom up. The last one is empty, so the topmost view has to be found by
    // passing over it.
    logic.m_gridImgs[2][3].layers = {{&under}, {&piece}, {}};

    EXPECT_EQ(logic.GetFtueObj(2, 3), &piece) << "the topmost view of the cell";
    EXPECT_EQ(logic.ShowFtueLight(2, 3), &piece);
    EXPECT_EQ(logic.m_ftueLights, std::vector<Position>{Position(2, 3)});
    logic.HideHightLight(2, 3);
    EXPECT_TRUE(logic.m_ftueLights.empty());

    // Emptied so that the match below can come from the (4,4) call alone.
    platform::Log::clear();
    EXPECT_EQ(logic.ShowFtueLight(4, 4), nullptr);
    // The prefix is built from the globals set above: stage 12, dimension 2, then the cell.
    EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error,
                                        "Stage12_2:4,4 配置了FTUE,但是没有设置格子信息!请策划仔细检查!"));
    EXPECT_TRUE(logic.m_ftueLights.empty());
    // These are static and outlive the test.
    GlobalVars::CurStageNum = 0;
    GlobalVars::CurStageDimension = 1;
}

// An overlay that counts the tutorials it was asked to present.
class CountingOverlay : public FtueManager::IFtueAdapter {
public:
    int starts = 0;
    void SetData(const FtueData::FTUE&) override {}
    void Start() override { ++starts; }
    void End() override {}
    void OnEventTrigger(const std::vector<platform::SceneObject*>&) override {}
    bool IsFtueObj(const std::vector<platform::SceneObject*>&) override { return false; }
    void ContinuePauseFtue() override {}
    platform::Camera* GetCamera() override { return nullptr; }
    bool IsAction(ContinueType) override { return false; }
};

// The level's start starts the tutorial the board prepared for it. Without an overlay to show it
// the tutorial is dropped, unrecorded: the board takes swaps, and the next attempt prepares it
// again.
TEST(GameLogicFtue, TheLevelStartStartsItsTutorialOrDropsOneThatCannotBeShown) {
    platform::TestHost host;
    FtueManager engine;
    FtueManager::LoadedStageData = true;
    FtueData data;
    // The reference points into data.ftues and holds as long as no further record is added.
    FtueData::FTUE& record = data.ftues.emplace_back();
    record.id = 7;
    record.condition.type = TriggerType::GameStart;
    record.condition.stage = 1;
    record.items.emplace_back().contents.push_back({"P1", 0.0f});
    engine.Merge(data, "test");
    GameLogic logic;
    // Asks with the same trigger and stage as the record. It is called twice because the first
    // start uses up what was prepared.
    const auto prepare = [] { return FtueManager::Prepare()->Stage(1).Dimension(1).Trigger(TriggerType::GameStart); };

    ASSERT_TRUE(prepare());
    logic.PlayStartEffect();
    EXPECT_EQ(FtueManager::Prepared(), nullptr) << "no overlay: dropped";
    EXPECT_FALSE(engine.Working());
    // Neither the engine nor the stored preferences may count the tutorial as done, or the second
    // prepare would have nothing to offer.
    EXPECT_FALSE(engine.IsFinishedFTUE(7));
    EXPECT_FALSE(platform::Prefs::hasKey(FtueManager::FinishedFTUE));

    // Shared with the engine, so the test can still read starts afterwards.
    const auto overlay = std::make_shared<CountingOverlay>();
    engine.SetFtue(overlay);
    ASSERT_TRUE(prepare()) << "the next attempt prepares it again";
    logic.PlayStartEffect();
    EXPECT_EQ(overlay->starts, 1);
    EXPECT_EQ(engine.State(), FtueManager::FtueState::Playing);
    EXPECT_NE(FtueManager::Prepared(), nullptr);
}

}  // namespace
}  // namespace tovanest
