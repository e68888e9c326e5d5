// The sample level of each obstacle kind, read from its file under assets/ and played to the win
// by swipes (the board's own hint picks each swap) and, where only a powerful hit reaches the
// kind, one hammer tap first. The kind must reach its end state and its goal must count it once.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "board/GameArea.h"
#include "play/GameLogic.h"
#include "framework/util/Timer.h"
#include "tests/level/LevelFileTest.h"
#include "tests/level/StageFiles.h"
#include "ui/animation/AgileManager.h"

namespace tovanest {
namespace {

using E = GameElements;

struct SampleLevel {
    int stage;
    E kind;
    // The cell of the hammer tap that opens the play (none when x is -1).
    Position hammer;
    // The kind's end state on the board.
    std::function<bool(const GameArea&)> done;
};

const SampleLevel kSamples[] = {
    {121, E::BandTape, {-1, 0}, [](const GameArea& a) { return a.BandTapes.bandTypes.empty(); }},
    {122, E::HardPipe, {3, 6}, [](const GameArea& a) { return a.HardPipes.hardPipes.empty(); }},
    {123, E::GrowGrass, {-1, 0}, [](const GameArea& a) { return a.GrowGrasses.growGrasses.at(0).coverLength > 1; }},
    {124, E::BowlingBox, {2, 5}, [](const GameArea& a) { return a.Bowlings.Bowlings.empty(); }},
    {125, E::JuiceBox, {-1, 0}, [](const GameArea& a) { return a.JuiceBoxs.juiceBoxs.empty(); }},
    {126, E::Machine, {-1, 0}, [](const GameArea& a) { return a.Machines.machines.empty(); }},
    {127, E::IceBox, {-1, 0}, [](const GameArea& a) { return a.IceBoxes.IceBoxs.empty(); }},
    {128, E::ColorMachine, {-1, 0}, [](const GameArea& a) { return a.ColorMachines.colorMachines.empty(); }},
    {129, E::FourFlower, {-1, 0}, [](const GameArea& a) { return a.FourFlowers.fourFlowers.empty(); }},
    {130, E::Palette, {-1, 0}, [](const GameArea& a) { return a.Palettes.palettes.empty(); }},
    {141, E::ExplodeBox, {-1, 0}, [](const GameArea& a) { return a.ExplodeBoxs.explodeBoxs.empty(); }},
    {142, E::NeonBox, {-1, 0}, [](const GameArea& a) { return a.NeonBoxes.neonBoxs.empty(); }},
    // The curtain's and the rocket's own goals are red pieces; the level's goal is green ones.
    {143, E::Curtain, {-1, 0}, [](const GameArea& a) { return a.Curtains.curtains.empty(); }},
    {144, E::Rocket, {-1, 0}, [](const GameArea& a) { return a.Rockets.Rockets.empty(); }},
    {151, E::CupsGroup, {-1, 0}, [](const GameArea& a) { return a.CupsGroups.cupsGroups.empty(); }},
    {152, E::Link, {-1, 0}, [](const GameArea& a) { return a.LinkGroups.Links.empty(); }},
    {153, E::SoftSweets, {-1, 0},
     [](const GameArea& a) { return a.softSweetsData.softSweets.empty() && a.softSweetsData.tempCreationSoftSweets.empty(); }},
    {154, E::BlueBasket, {-1, 0}, [](const GameArea&) { return StageData::BlueBasket::IsClose; }},
    {155, E::Crucible, {-1, 0}, [](const GameArea&) { return StageData::Crucible::IsClose; }},
    {156, E::SeedBox, {-1, 0}, [](const GameArea&) { return StageData::SeedBoxData::IsClose; }},
};

class ObstacleSampleLevelsTest : public testing::LevelFileTest, public ::testing::WithParamInterface<SampleLevel> {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void Frame() {
        Timer::AdvanceClocks(kFrame);
        Timer::Update();
        AgileManager::Update();
        logic->Update();
    }
    // Frames until the board has settled after an action (at most 20 s of game time), then a few
    // more for the credits that finish after a delay.
    void RunToSettle() {
        const int settles = logic->DropFinishes();
        for (int i = 0; i < 1200 && logic->DropFinishes() == settles; ++i) Frame();
        for (int i = 0; i < 90; ++i) Frame();
    }
    bool Won() const {
        bool any = false;
        for (const auto& goal : logic->gameArea->CollectTargets) {
            if (!goal || goal->target == E::None) continue;
            any = true;
            if (!goal->IsFinished()) return false;
        }
        return any;
    }
};

TEST_P(ObstacleSampleLevelsTest, IsWonAndItsKindReachesItsEndState) {
    const SampleLevel& sample = GetParam();
    LoadLevel(testing::ReadText(testing::kStageDir / ("Stage" + std::to_string(sample.stage) + "_1.txt")));
    Start();
    ASSERT_NE(logic, nullptr);
    logic->m_gameFlow = TGameFlow::EGameState_Playing;
    GameArea& area = *logic->gameArea;

    if (sample.hammer.x >= 0) {
        ASSERT_TRUE(logic->HammerEat(sample.hammer.x, sample.hammer.y));
        RunToSettle();
    }
    bool reached = sample.done(area);
    int moves = 0;
    while (!Won() && area.LeftSteps() > 0 && moves < 40) {
        ASSERT_TRUE(logic->Help(true)) << "no legal swap after " << moves << " moves";
        const ExchangeReslut hint = logic->m_help;
        logic->OnTouchBegin(At(hint.p1));
        logic->OnTouchMove(At(hint.p2));
        logic->OnTouchEnd(At(hint.p2));
        RunToSettle();
        ++moves;
        reached = reached || sample.done(area);
    }
    EXPECT_TRUE(Won()) << "after " << moves << " moves";
    EXPECT_TRUE(reached);
    const auto& goal = area.CollectTargets[0];
    ASSERT_TRUE(goal.has_value());
    EXPECT_EQ(goal->currentNum, goal->targetNum) << "counted once";
}

INSTANTIATE_TEST_SUITE_P(Kinds, ObstacleSampleLevelsTest, ::testing::ValuesIn(kSamples),
                         [](const auto& info) { return ToString(info.param.kind); });

}  // namespace
}  // namespace tovanest
