// The board plays a move against a host of its own: the level's controller is only one host, and
// a board run by a small recording host clears a match, drops and settles, and tells its host
// what it would show.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "board/BlockState.h"
#include "board/BoardHost.h"
#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "board/GameElements.h"
#include "board/GridSprites.h"
#include "board/Position.h"
#include "board/StageStandard.h"
#include "board/TBlockColor.h"
#include "board/hits/GridEatingCommand.h"
#include "framework/util/Timer.h"
#include "board/stage/StageData.h"
#include "board/stage/ObstacleHitServices.h"
#include "tests/board/BoardPicture.h"
#include "tests/board/BoardTestSupport.h"

namespace tovanest {
namespace {

using testing::Picture;
using testing::Rows;
using E = GameElements;
using C = TBlockColor;

// A host that writes down what the board tells it and shows nothing.
class RecordingHost : public BoardHost {
public:
    // Keeps a reference, so the area must outlive the host.
    explicit RecordingHost(GameArea& area) : m_area(area) {}

    // One PlayEatEffect call as the board made it, without the colour.
    struct Eat {
        GameElements element;
        Position cell;
        int hp;
    };
    std::vector<Eat> eats;
    // Cells passed to AddCollect, in call order; a cell is added again if it is offered again.
    std::vector<Position> credits;
    int dropFinishes = 0;
    int waits = 0;

    // Ties the host to one board: BoardHost::Of is expected to find this host for that area and
    // null for another.
    GameArea* HostedArea() const override { return &m_area; }
    FlyBombManager* HostedFlyBombs() const override { return nullptr; }
    stage::ObstacleHitServices& HostedServices() override { return m_services; }
    // Together with IsStageFinish this keeps the level state fixed, so no stage end cuts a test
    // short.
    TGameFlow GetGameFlow() const override { return TGameFlow::EGameState_Playing; }
    bool IsStageFinish() const override { return false; }
    StageStandard& HostedStandard() override { return m_standard; }
    bool UsesSubWeight() const override { return false; }
    void SetUseSubWeight(bool) override {}
    void MarkStageCheck() override {}

    platform::Vector3 GetTransPos(int, int) const override { return {}; }
    platform::Vector3 GetBigTransPos(int, int, int, int) const override { return {}; }
    platform::Transform* ParticleNode() const override { return nullptr; }
    platform::Transform* GridNode() const override { return nullptr; }
    platform::Transform* CapsNode() const override { return nullptr; }
    // Indexed by x first, matching the Width by Height array below; both must be in range, as
    // nothing checks them here.
    GridSprites& CellSprites(int x, int y) override { return m_sprites[x][y]; }
    const std::map<Position, platform::Ref<platform::SceneObject>>& PortalExits() const override { return m_portals; }
    platform::SceneObject* GetLayerView(int, int, GameElements) const override { return nullptr; }
    platform::Vector3 GetLayerViewPos(int, int, GameElements) const override { return {}; }
    GameTopBar* TopBar() const override { return nullptr; }

    void ProcessGridSprites(int, int) override {}
    float PlayLayerAnimation(int, int, GameElements, const std::string&) override { return 0.0f; }
    float PlayCellAnimation(int, int, const std::string&) override { return 0.0f; }
    void PlayEatEffect(GameElements element, int x, int y, int hp, TBlockColor) override {
        eats.push_back({element, Position(x, y), hp});
    }
    void PlayRewardCoins(GameElements, int, int) override {}
    void AddGridFlash(const Position&, float) override {}
    float PlayRainbowLineEffect(const Position&, const Position&, bool, float, float) override { return 0.0f; }
    void BombExplodeEffect(const std::string&, const std::string&, const Position&, int, int, float) override {}
    void LineBombEffect(GameElements, const std::string&, const Position&, float) override {}
    void ShowIceEffect(int, int) override {}
    void PlayGameAreaShakeAgile(const std::string&, float) override {}
    std::shared_ptr<EffectBase> PlayBoardEffect(const BoardEffect&) override { return nullptr; }
    void FlyCollect(const std::string&, const std::string&, const std::string&, const std::string&, platform::Vector3,
                    platform::Vector3, float, float, std::function<void()>, std::function<void()>,
                    const std::string&) override {}
    void SetSpecialEffectState(TSpecialEffect, float, float) override {}
    // Hands the action back unwrapped, so it runs whenever the caller invokes it.
    std::function<void()> WhileOpen(std::function<void()> action) override { return action; }

    // Notes the offered cell and turns it down. The callback is dropped without being called, so
    // nothing in a test may wait for it.
    bool AddCollect(int x, int y, GameElements, TBlockColor, float, std::function<void()>) override {
        credits.emplace_back(x, y);
        return false;
    }
    bool AddBowTieBoxCollect(int, int) override { return false; }
    bool AddHatCollect(int, int) override { return false; }
    bool CollectItemIsFinished(int) const override { return false; }
    void OnAddCollectEnd(int) override {}

    void OnGameDropFinish() override { ++dropFinishes; }
    void ChessJump(bool) override {}
    void CheckChess() override {}
    void CheckLantern() override {}
    void ChangeBowTieHPState() override {}
    void RaiseHittingSome(GameElements) override {}
    void RaiseWaitUserAction() override { ++waits; }

private:
    GameArea& m_area;
    stage::ObstacleHitServices m_services;
    StageStandard m_standard;
    std::array<std::array<GridSprites, GameArea::Height>, GameArea::Width> m_sprites;
    std::map<Position, platform::Ref<platform::SceneObject>> m_portals;
};

// BoardHost::s_current is a plain function pointer, so the lambda stored there cannot capture a
// host and reads this global instead. It is read on each call, so assigning it is enough to switch
// hosts in the middle of a test.
RecordingHost* g_host = nullptr;

class BoardHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_previous = BoardHost::s_current;
        g_host = &host;
        BoardHost::s_current = [] { return static_cast<BoardHost*>(g_host); };
        area.Init();
        // This pointer is static and refers to a fixture member, so TearDown has to null it before
        // the area is destroyed.
        GridEatingCommand::Area = &area;
        area.ColorCount = 3;
        area.ColorWeight = {1};  // every new piece is R
        area.CollectTargets[0] = testing::Goal(E::Block, C::Color1, 99);  // goals still open
        SetClock(1.0f);
    }
    void TearDown() override {
        // The cleanup runs while the host is still installed, so a call to the host from here
        // reaches a live object. The static pointers are reset only afterwards.
        area.Init();  // empties every queue into the pool
        for (int x = 0; x < GameArea::Width; ++x)
            for (int y = 0; y < GameArea::Height; ++y) area.MakeBlockFree(x, y);
        GridEatingCommand::Area = nullptr;
        BoardHost::s_current = m_previous;
        g_host = nullptr;
        Timer::s_currentGameTime = 0.0f;
    }

    // Moves the static game timer and the area's own time together, so code reading either one
    // sees the same moment. The timer outlives the fixture, which is why TearDown puts it back to
    // 0.
    void SetClock(float t) {
        Timer::s_currentGameTime = t;
        area.CurTime = t;
    }
    void Settle() {
        // The test i == 0 forces a first update, because the flags may all still be false right
        // after a test marks a block. After that the loop runs until nothing is dropping, being
        // eaten, queued or waiting for its drop end. The cap of 300 steps of 0.02 is 6 units of
        // game time, so a board that never rests ends the loop instead of hanging the run.
        for (int i = 0; i < 300 && (i == 0 || area.Droping || area.Eating || area.hasEattingCommand || area.m_needProcessDropDownEnd); ++i) {
            SetClock(area.CurTime + 0.02f);
            area.Update();
        }
    }

    // Declared first, so it is built before the area and the host and destroyed after them.
    testing::EditorLogCapture capture;
    GameArea area;
    // Must stay below area: members are built in declaration order and destroyed in reverse, and
    // the host holds a reference to the area.
    RecordingHost host{area};
    BoardHost* (*m_previous)() = nullptr;
};

TEST_F(BoardHostTest, AMatchClearsAndTheHostHearsItsEatEffectsAndTheOneDropFinish) {
    StageData level;
    // Columns are x and rows are y. G stands at (4, 1) above the empty cell (4, 2), with R at (2,
    // 2) and (3, 2), so one R landing in (4, 2) completes a line of three. The second picture puts
    // ice under (2, 2) only.
    testing::Paint(area,
                   testing::Layers{.piece = {/*    0 1 2 3 4 5 6 7 8 */
                                             /*0*/ "# # # # # # # # #",
                                             /*1*/ "# # # # G # # # #",
                                             /*2*/ "# # R R . # # # #"},
                                   .under = {/*0*/ ". . . . . . . . .",
                                             /*1*/ ". . . . . . . . .",
                                             /*2*/ ". . I1 . . . . . ."}},
                   &level);
    // DropData is flat and indexed by x + Width * y, so this is cell (4, 1), where G stands. It
    // becomes the source of new Block pieces, and the colour weights above make each of them R.
    area.DropData[4 + GameArea::Width * 1].specialDropConfigs = {StageData::DropConfig(0, E::Block, 1)};
    // Set by hand in place of a user's move. Once the board has settled the flag must be false
    // again, and the host must have heard one RaiseWaitUserAction.
    area.m_stepChange = true;

    area.m_blocks[4][1]->curState(BlockState::Destory);  // a hit removes G
    // After the line clears, new pieces enter at (4, 1) and also fill (4, 2) and (3, 2). None
    // reaches (2, 2), which stays empty, so the bottom row holds two R, one short of another line.
    Settle();

    // G's cell refilled with R, which fell into (4, 2): R R R cleared with the ice under the
    // first R, and the refill after it made no line.
    EXPECT_EQ(Picture(area, 3), Rows({"# # # # # # # # #", "# # # # R # # # #", "# # . R R # # # #"}));
    // ASSERT guards the indexing below. Three pieces are cleared, but only the ice leads to a
    // PlayEatEffect call, so one entry is expected.
    ASSERT_EQ(host.eats.size(), 1u);
    EXPECT_EQ(host.eats[0].element, E::Ice);
    EXPECT_EQ(host.eats[0].cell, Position(2, 2));
    EXPECT_EQ(host.eats[0].hp, 1);
    EXPECT_FALSE(host.credits.empty()) << "the cleared pieces are offered to the host's goals";
    // Pieces fall both before and after the clear, yet the finish is reported once, for the whole
    // chain.
    EXPECT_EQ(host.dropFinishes, 1);
    EXPECT_EQ(host.waits, 1);
    EXPECT_FALSE(area.m_stepChange);
}

TEST_F(BoardHostTest, ABoardTheHostDoesNotRunNeitherDropsNorTellsTheHostItSettled) {
    GameArea other;
    other.Init();
    RecordingHost elsewhere(other);
    // The installed function returns g_host, so from here on the current host runs other, and the
    // fixture's area has no host.
    g_host = &elsewhere;
    EXPECT_EQ(BoardHost::Of(&area), nullptr);
    EXPECT_EQ(BoardHost::Of(&other), &elsewhere);

    // Pieces, drop source and step flag match the test above, with only the ice left out, so the
    // missing host is what keeps the board from refilling.
    testing::Paint(area, {/*    0 1 2 3 4 5 6 7 8 */
                          /*0*/ "# # # # # # # # #",
                          /*1*/ "# # # # G # # # #",
                          /*2*/ "# # R R . # # # #"});
    area.DropData[4 + GameArea::Width * 1].specialDropConfigs = {StageData::DropConfig(0, E::Block, 1)};
    area.m_stepChange = true;
    area.m_blocks[4][1]->curState(BlockState::Destory);
    Settle();

    // G went; nothing falls or refills on a board no level runs.
    EXPECT_EQ(Picture(area, 3), Rows({"# # # # # # # # #", "# # # # . # # # #", "# # R R . # # # #"}));
    // Neither the current host nor the fixture's own host may hear of a drop finish on this board.
    EXPECT_EQ(elsewhere.dropFinishes, 0);
    EXPECT_EQ(elsewhere.waits, 0);
    EXPECT_EQ(host.dropFinishes, 0);
    // elsewhere is a local and is gone before TearDown runs, so g_host has to point at the
    // fixture's host again by then.
    g_host = &host;
}

}  // namespace
}  // namespace tovanest
