// The top bar's goal counters as credits arrive: shown count and target, the finish mark and its
// sounds, the slot animation, and the icon positions the flights aim at.
#include "play/UIGameTop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "board/GameArea.h"
#include "play/GameLogic.h"
#include "framework/app/App.h"
#include "framework/services/GameAudioManager.h"
#include "platform/device/Log.h"
#include "platform/scene/Scene.h"
#include "platform/testing/TestHost.h"
#include "tests/board/BoardTestSupport.h"
#include "tests/framework/RecordingAudio.h"

namespace tovanest {
namespace {

// Drives the bar directly, with no window opened: a test changes the goal held by the logic's game
// area, calls a refresh, then reads the slot's view. Slot 0 alone gets a goal, two blocks. Played
// sounds land by name in the shared `sounds` list, where Count tallies them.
class UIGameTopTest : public ::testing::Test {
protected:
    UIGameTopTest() {
        App::m_useSFX = true;
        GameAudioManager::Init(std::make_unique<testing::RecordingAudio>(sounds));
        stage::CollectItem goal;
        goal.target = GameElements::Block;
        goal.targetNum = 2;
        logic.gameArea->CollectTargets[0] = stage::CollectItem(goal);
    }
    ~UIGameTopTest() override {
        // The destructor body runs before the members go, so the audio manager is reset while
        // `sounds` still exists.
        GameAudioManager::Init(nullptr);
        App::m_useSFX = false;
    }
    stage::CollectItem& Goal() { return *logic.gameArea->CollectTargets[0]; }
    int Count(const std::string& sound) const { return static_cast<int>(std::count(sounds.begin(), sounds.end(), sound)); }

    std::vector<std::string> sounds;
    GameLogic logic;
    std::shared_ptr<UIGameTop> top = std::make_shared<UIGameTop>();
};

TEST_F(UIGameTopTest, ArrivalsCountDownToTheFinishMark) {
    // One of two collected leaves 2 - 1 = 1 to show.
    Goal().currentNum = 1;
    top->RefreshCollectTarget(0, true);
    EXPECT_EQ(Goal().temp_currentNum, 1);
    EXPECT_TRUE(top->SlotView(0).numberShown);
    EXPECT_EQ(top->SlotView(0).number, 1);
    EXPECT_EQ(Count("sound_collect"), 1);
    EXPECT_EQ(top->SlotView(0).animationPlays, 1);

    // With false the shown target grows instead of the shown count: 3 - 1 = 2 left, and no sound.
    top->RefreshCollectTarget(0, false);
    EXPECT_EQ(Goal().temp_targetNum, 3) << "a raised target shows one more to collect";
    EXPECT_EQ(top->SlotView(0).number, 2);
    EXPECT_EQ(Count("sound_collect"), 1);
    EXPECT_EQ(top->SlotView(0).animationPlays, 1) << "not restarted while it plays";

    // Without this the slot would still count as playing, and the next arrival would not add a
    // second play.
    top->EndSlotAnimation(0);
    // The count now equals targetNum, 2, so the mark is due even though temp_targetNum was raised
    // to 3 above.
    Goal().currentNum = 2;
    top->RefreshCollectTarget(0, true);
    EXPECT_FALSE(top->SlotView(0).numberShown);
    EXPECT_TRUE(top->SlotView(0).finishShown);
    EXPECT_EQ(Count("sound_collect_finished"), 1);
    EXPECT_EQ(top->SlotView(0).animationPlays, 2);
}

TEST_F(UIGameTopTest, AnEmptyOrUnknownSlotIsLoggedAndLeftAlone) {
    testing::EditorLogCapture log;
    // Slot 1 exists but has no goal; -1 and 4 lie outside the slots.
    for (int slot : {1, -1, 4}) {
        SCOPED_TRACE(slot);
        // Cleared each round, so an earlier slot's error cannot satisfy the check for this one.
        platform::Log::clear();
        top->RefreshCollectTarget(slot, true);
        EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error, "RefreshCollectTarget"));
    }
    EXPECT_TRUE(sounds.empty());
}

TEST_F(UIGameTopTest, FlightsAimAtTheIconOrItsSetPosition) {
    platform::TestHost host;
    top->SetCollectPosition(2, {10.0f, 20.0f, 0.0f});
    EXPECT_FLOAT_EQ(top->GetCollectPosition(2).x, 10.0f);
    platform::SceneObject& icon = platform::Scene::createObject("Icon");
    icon.transform().setPosition({3.0f, 4.0f, 0.0f});
    // Slot 2 now has both sources: y is 4 from the icon, where the set position would give 20.
    top->SetCollectTrans(2, &icon.transform());
    EXPECT_FLOAT_EQ(top->GetCollectPosition(2).y, 4.0f) << "the icon's own position wins";
    EXPECT_EQ(top->GetCollectTrans(2), &icon.transform());
    // An unknown slot yields null and a zero position.
    EXPECT_EQ(top->GetCollectTrans(7), nullptr);
    EXPECT_FLOAT_EQ(top->GetCollectPosition(7).x, 0.0f);

    logic.m_stageRewardCoin = 15;
    top->RefreshRewardCount();
    EXPECT_EQ(top->ShownRewardCoin(), 15);
}

}  // namespace
}  // namespace tovanest
