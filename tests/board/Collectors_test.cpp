// Dog food and emitters on a running board: each hit earns one unit of their goal instead of
// removing them, and once that goal is complete they all leave the board together.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/GameArea.h"
#include "board/GameElements.h"
#include "board/HitType.h"
#include "board/hits/GridEatingCommand.h"
#include "board_view/LayerItem.h"
#include "tests/level/ObstacleLogicTest.h"
#include "ui/animation/AgileManager.h"

namespace tovanest {
namespace {

// A view that writes down every clip asked of it and answers a fixed length.
class RecordingView : public LayerItem {
public:
    RecordingView(GameElements element, float length, std::vector<std::string>& log)
        : LayerItem(element, Position(0, 0)), m_length(length), m_log(log) {}
    UseLayerType GetLayerType() const override { return LayerItem::GetLayerType(m_element); }
    float PlayAnimation(const std::string& name, std::function<void()>) override {
        m_log.push_back(name);
        return m_length;
    }

private:
    float m_length;
    std::vector<std::string>& m_log;
};

class CollectorsTest : public testing::ObstacleLogicTest {
protected:
    // A board of plain pieces with the collector on (1, 1) and (3, 1) (their cells hold no piece).
    void Collectors(GameElements element) {
        const std::string c(1, testing::FindCode(element)->letter);  // "D" for dog food, "E" an emitter, "H" a hat
        const std::string row1 = ". " + c + "1 . " + c + "1 .";
        Board(testing::Layers{.cell = {/*    0 1  2 3  4 */
                                       /*0*/ ". .  . .  .",
                                       /*1*/ row1},
                              .piece = {/*0*/ "R G B Y P",
                                        /*1*/ "G . Y . R",
                                        /*2*/ "B Y P O G"}});
    }
    // A hit of the action at (0, 4) on the cell's top element, started on the next frame; then the
    // frames until no hit is queued and no flight plays.
    void Hit(Position cell, int action = 0) {
        area->CreateEatCommand(cell, Position(action, 4), GameElements::None)->SetHitBy(HitType::Bomb)->Start();
        RunUntilQuiet();
    }
    int Credited() const { return area->CollectTargets[0]->currentNum; }
    // The cell's view of the element plays clips of `length` seconds and writes them down.
    void ViewOf(Position cell, GameElements element, float length) {
        logic->m_gridImgs[static_cast<std::size_t>(cell.x)][static_cast<std::size_t>(cell.y)].SetView(
            area->GetElementLayerIndex(element), std::make_unique<RecordingView>(element, length, clips));
    }

    std::vector<std::string> clips;
};

TEST_F(CollectorsTest, EveryHitOnDogFoodEarnsOneUnitAndTheHitThatCompletesItsGoalTakesThemAll) {
    Collectors(GameElements::DogFood);
    Goal(0, GameElements::DogFood, 3);
    Goal(1, GameElements::Block, 50);  // keeps the level open

    Hit({1, 1}, 0);
    Hit({1, 1}, 1);
    EXPECT_EQ(Credited(), 2);
    EXPECT_TRUE(area->HasGridElement(1, 1, GameElements::DogFood)) << "hits never remove it";
    EXPECT_EQ(Count("Effect_DogFoodExploer"), 0);

    Hit({3, 1}, 2);
    EXPECT_EQ(Credited(), 3);
    EXPECT_FALSE(area->HasGridElement(1, 1, GameElements::DogFood));
    EXPECT_FALSE(area->HasGridElement(3, 1, GameElements::DogFood));
    EXPECT_EQ(Count("Effect_DogFoodExploer"), 2) << "one per cell";
}

TEST_F(CollectorsTest, DogFoodWithoutItsGoalTakesHitsAndStays) {
    Collectors(GameElements::DogFood);
    Goal(0, GameElements::Block, 50);
    Hit({1, 1});
    EXPECT_TRUE(area->HasGridElement(1, 1, GameElements::DogFood));
    EXPECT_EQ(Count("Effect_DogFoodExploer"), 0);
}

TEST_F(CollectorsTest, WithOneUnitLeftTheFirstEmitterHitCreditsItAndTheRestCreditNothingAndClear) {
    Collectors(GameElements::Emitter);
    Goal(0, GameElements::Emitter, 2);
    Goal(1, GameElements::Block, 50);  // keeps the level open
    area->CollectTargets[0]->currentNum = 1;

    // Two hits from different actions, the second starting after the first.
    area->CreateEatCommand({1, 1}, {0, 4}, GameElements::None)->SetHitBy(HitType::Bomb)->Start();
    area->CreateEatCommand({3, 1}, {1, 4}, GameElements::None)->SetHitBy(HitType::Bomb)->StartDelay(0.05f)->Start();
    RunUntilQuiet();
    EXPECT_EQ(Credited(), 2);
    EXPECT_TRUE(area->hasEmitterDelet);
    EXPECT_FALSE(area->HasGridElement(1, 1, GameElements::Emitter));
    EXPECT_FALSE(area->HasGridElement(3, 1, GameElements::Emitter));
    EXPECT_EQ(Count("Effect_Magichat_Broken"), 2);
}

TEST_F(CollectorsTest, EmittersWithoutTheirGoalTakeNoPartInAHit) {
    Collectors(GameElements::Emitter);
    Goal(0, GameElements::Block, 50);
    Hit({1, 1});
    EXPECT_FALSE(area->hasEmitterDelet);
    EXPECT_TRUE(area->HasGridElement(1, 1, GameElements::Emitter));
    EXPECT_EQ(area->CollectTargets[0]->currentNum, 0);
}

TEST_F(CollectorsTest, HatsAreClosedWithoutAHatGoalOrOnceItIsComplete) {
    Collectors(GameElements::Hat);
    Goal(0, GameElements::Block, 50);
    EXPECT_TRUE(area->IsHatClose());
    Goal(1, GameElements::Hat, 2);
    EXPECT_FALSE(area->IsHatClose());
    area->CollectTargets[1]->currentNum = 2;
    EXPECT_TRUE(area->IsHatClose());
}

TEST_F(CollectorsTest, EveryCompletedHitIsToldToTheRunningLogic) {
    Collectors(GameElements::DogFood);
    Goal(0, GameElements::DogFood, 5);
    std::vector<GameElements> told;
    logic->OnHittingSome = [&told](GameElements element) { told.push_back(element); };
    Hit({1, 1});
    area->CreateEatCommand({0, 0}, {0, 4}, GameElements::None)->SetHitBy(HitType::Bomb)->Start();
    Frames(30);
    EXPECT_EQ(told, (std::vector<GameElements>{GameElements::DogFood, GameElements::Block}));
}

TEST_F(CollectorsTest, AHitPlaysTheCollectorsClipAndTheRabbitLeavesTheHatWhenItsClipEnds) {
    Collectors(GameElements::Emitter);
    Goal(0, GameElements::Emitter, 5);
    ViewOf({1, 1}, GameElements::Emitter, 0.5f);
    int landed = 0;
    logic->OnTargetCollect = [&landed] { ++landed; };
    area->CreateEatCommand({1, 1}, {0, 4}, GameElements::None)->SetHitBy(HitType::Bomb)->Start();
    Frames(3);
    EXPECT_EQ(clips, std::vector<std::string>{"Ani_Magichat"});
    EXPECT_EQ(Credited(), 1) << "counted when the hit starts";
    EXPECT_EQ(AgileManager::PlayingCount(), 0) << "the rabbit waits for the clip";
    Frames(30);
    EXPECT_EQ(AgileManager::PlayingCount(), 1) << "and then flies to the goal";
    RunUntilQuiet();

    Collectors(GameElements::DogFood);
    Goal(0, GameElements::DogFood, 5);
    clips.clear();
    ViewOf({3, 1}, GameElements::DogFood, 0.5f);
    area->CreateEatCommand({3, 1}, {0, 4}, GameElements::None)->SetHitBy(HitType::Bomb)->Start();
    Frames(3);
    EXPECT_EQ(clips, std::vector<std::string>{"Ani_DogFoodHit"});
    EXPECT_EQ(AgileManager::PlayingCount(), 1) << "the dog food's credit flies at once";
}

}  // namespace
}  // namespace tovanest
