// The win streak: the streak a level ends with (won: one step up to 3, the win screen's effect and
// the step's event once a day; lost: back to 0, what it took kept), the items a level starts with
// (the stored step's entry, each reward one item), when it runs, the intro's due and its window.
#include "events/SettingSailManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "ads_analytics/FireBaseDimension.h"
#include "ads_analytics/GA.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "events/UISettingSail.h"
#include "framework/data/DB.h"
#include "play/LevelListeners.h"
#include "player/LocalUser.h"
#include "tests/events/EventWindowWorld.h"

namespace tovanest {
namespace {

// The count is 1 unless given; the last field stays 0.
CommonReward Item(GameItem item, int count = 1) { return CommonReward{ResType::Item, item, count, 0}; }

class SettingSail : public testing::EventWindowWorld {
protected:
    // The plugin is reset before it starts, so the event counts begin at nothing whatever ran
    // before. Stage 30 lies above the open level 25, and the closing DetectActive makes the event
    // active, so each test begins with it running.
    SettingSail() {
        QuilloraPlugin::Reset();
        QuilloraPlugin::RuntimeInit();
        values.OpenSettingSailLevel = 25;
        LocalUser::Current().AvailabeStage = 30;
        // Each entry is a step and its rewards, shaped to catch one mistake: step 1 has a count
        // above 1, step 2 names the same item twice, and step 3 is listed twice with different
        // items.
        table.m_configs = {{1, {Item(GameItem::Item_AddStep_LineBomb, 5)}},
                           {2, {Item(GameItem::Item_AddStep_Bomb), Item(GameItem::Item_AddStep_Bomb)}},
                           {3, {Item(GameItem::ItemPreGame_Line)}},
                           {3, {Item(GameItem::Item_AddStep_Rainbow)}}};
        sail = std::make_unique<SettingSailManager>();
        sail->DetectActive();
    }
    ~SettingSail() override {
        sail.reset();
        QuilloraPlugin::Reset();
    }

    void* Part(std::type_index part) override {
        if (part == std::type_index(typeid(SettingSailSetting))) return &table;
        return EventWindowWorld::Part(part);
    }

    // A level played at the stored streak, through the level's own start and end calls.
    std::vector<CommonReward> Play(bool win) {
        // The start must come before the end, as in a real level: it takes the stored streak down
        // to 0 for the time of play, and the end stores the new one.
        std::vector<CommonReward> placed = LevelListeners::SailGameStart();
        LevelListeners::SailGameEnd(win);
        return placed;
    }
    static int GaEvents(const std::string& name) {
        int n = 0;
        const GA* ga = QuilloraPlugin::GA();
        // A missing GA gives an empty list and so a count of 0. The list is a temporary that the
        // loop keeps alive until it is done.
        for (const auto& e : ga != nullptr ? ga->Events() : std::vector<GA::Event>{}) n += e.name == name ? 1 : 0;
        return n;
    }

    SettingSailSetting table;
    std::unique_ptr<SettingSailManager> sail;
};

TEST_F(SettingSail, AWinClimbsOneStepToThreeAndALossTakesTheStreakBackToZero) {
    struct Case {
        const char* name;
        int streak;
        int lostBefore;
        bool win;
        int after;
        bool effect;
        int lostAfter;
    };
    // A win at 2 climbs to 3 and asks for the effect, while one at 3 does neither. A loss at 2
    // notes the 2 in loseProgress, but a loss at 0 took nothing, so it must not overwrite the 1
    // noted earlier.
    const Case cases[] = {
        {"a first win", 0, 0, true, 1, true, 0},
        {"step 2 won", 2, 0, true, 3, true, 0},
        {"step 3 won: nothing changes", 3, 0, true, 3, false, 0},
        {"step 2 lost", 2, 0, false, 0, false, 2},
        {"lost at 0: the old loss kept", 0, 1, false, 0, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sail->SetProgress(c.streak);
        // SetProgress changes the stored streak and Init takes it into the manager, so the order
        // matters: GetProgress gives the streak held for the level, Progress the stored one.
        sail->Init();
        sail->loseProgress = c.lostBefore;
        Play(c.win);
        EXPECT_EQ(sail->GetProgress(), c.after);
        EXPECT_EQ(sail->Progress(), c.after) << "stored at the level's end";
        EXPECT_EQ(sail->needPlayWinEffect, c.effect);
        EXPECT_EQ(sail->loseProgress, c.lostAfter);
    }
}

TEST_F(SettingSail, EachStepsEventGoesOutOnceADay) {
    // In each round three wins reach steps 1, 2 and 3, the fourth changes nothing, and the loss
    // goes back to 0. The second round thus reaches every step again on the same day, and the
    // counts below must still be 1.
    for (int round = 0; round < 2; ++round) {
        for (int win = 0; win < 4; ++win) Play(true);
        Play(false);
    }
    for (int step = 1; step <= 3; ++step) {
        // One name serves both as the event's name and as the key of the mark that it went out
        // today.
        const std::string rank = "boat_rank" + std::to_string(step);
        EXPECT_EQ(GaEvents(rank), 1) << rank;
        EXPECT_EQ(DB::GetInt(rank, 0), 1);
    }
    sail->ClearData();  // a new login day
    // The second round ended in a loss, so this win reaches step 1 again. Its event goes out a
    // second time only because ClearData removed the mark; step 2's mark is gone as well and stays
    // at 0, as step 2 is not reached.
    Play(true);
    EXPECT_EQ(GaEvents("boat_rank1"), 2);
    EXPECT_EQ(DB::GetInt("boat_rank2", 0), 0);
}

TEST_F(SettingSail, ALevelStartsWithTheItemsOfTheStoredStep) {
    struct Case {
        const char* name;
        int streak;
        std::vector<GameItem> placed;
    };
    const Case cases[] = {
        {"no entry for step 0", 0, {}},
        {"a count of 5 is still one item", 1, {GameItem::Item_AddStep_LineBomb}},
        {"two rewards of one item: two items", 2, {GameItem::Item_AddStep_Bomb, GameItem::Item_AddStep_Bomb}},
        {"of two entries the last", 3, {GameItem::Item_AddStep_Rainbow}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sail->SetProgress(c.streak);
        sail->Init();
        std::vector<GameItem> placed;
        // No level end is called in this loop, so the stored streak can be read in the middle of a
        // level. The next case sets its own streak.
        for (const CommonReward& reward : LevelListeners::SailGameStart()) placed.push_back(reward.gameItem);
        EXPECT_EQ(placed, c.placed);
        EXPECT_EQ(sail->Progress(), 0) << "the stored streak reads 0 while the level is played";
        EXPECT_EQ(sail->GetProgress(), c.streak);
    }
    // A process ended in the level loses the streak.
    sail->SetProgress(2);
    sail->Init();
    LevelListeners::SailGameStart();
    // The old manager must be gone before the new one is made, as in a real restart. Assigning
    // straight away would build the new one while the old one still lived.
    sail.reset();
    sail = std::make_unique<SettingSailManager>();
    EXPECT_EQ(sail->GetProgress(), 0);
    // The inactive event places nothing and keeps its streak stored.
    sail->SetProgress(2);
    // The flag is set by hand, so the stage and the switch still allow the event, and only the
    // flag holds the items back.
    sail->m_isActive = false;
    EXPECT_TRUE(LevelListeners::SailGameStart().empty());
    EXPECT_EQ(sail->Progress(), 2);
}

TEST_F(SettingSail, ItRunsWithItsSwitchOnFromItsOpenStage) {
    struct Case {
        const char* name;
        int switchFlag;
        int stage;
        bool active;
    };
    // The open stage itself counts, 25 but not 24. The last case has a stage far above it, so only
    // the switch can refuse.
    const Case cases[] = {
        {"on, at the open stage", 1, 25, true},
        {"on, below it", 1, 24, false},
        {"off", 0, 40, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        flags->ints["CloudSwitchSettingSail"] = c.switchFlag;
        LocalUser::Current().AvailabeStage = c.stage;
        sail->DetectActive();
        EXPECT_EQ(sail->IsActive(), c.active);
    }
}

TEST_F(SettingSail, TheIntroShowsOnceWhileActiveAndAgainAfterTheEventWasInactive) {
    ASSERT_TRUE(sail->IsActive());
    EXPECT_TRUE(sail->NeedPopTipWindow());
    sail->OnPopTipWindow();
    EXPECT_FALSE(sail->NeedPopTipWindow());
    EXPECT_EQ(DB::GetInt(SettingSailManager::kPopTipKey, 0), 1);
    sail.reset();
    sail = std::make_unique<SettingSailManager>();
    // A new manager has to detect first: while it is inactive the intro is never due, and the
    // check below would prove nothing about the stored mark.
    sail->DetectActive();
    EXPECT_FALSE(sail->NeedPopTipWindow()) << "read back at the next start";
    sail->m_isActive = false;
    // Asking is not a plain read here: while the event is inactive the question itself sets the
    // stored mark back to 0. The default of 1 in the next check makes sure that a 0 was really
    // written.
    EXPECT_FALSE(sail->NeedPopTipWindow());
    EXPECT_EQ(DB::GetInt(SettingSailManager::kPopTipKey, 1), 0);
    sail->DetectActive();
    EXPECT_TRUE(sail->NeedPopTipWindow());
}

TEST_F(SettingSail, TheIntroMarksTheCurrentStepAndItsPlayClosesItOverTheLevelStart) {
    // The window marks its step from TmpProgress. The stored streak is still 0, so a tag on step 2
    // can only come from here.
    sail->TmpProgress = 2;
    auto* window = GetOnQuarterSecondShows<UISettingSail>();
    ASSERT_NE(window, nullptr);
    manager->PopSub(window);
    Step(4);
    ASSERT_TRUE(Shows(window));
    // The test never called OnPopTipWindow, so the window's own showing has set the mark.
    EXPECT_TRUE(sail->PopedTipWindow()) << "shown";
    EXPECT_FALSE(NodeShown(*window, "Step1/CurrentTag1"));
    EXPECT_TRUE(NodeShown(*window, "Step2/CurrentTag2"));
    EXPECT_FALSE(NodeShown(*window, "Step3/CurrentTag3"));
    Click(*window, "Panel/PlayBtn");
    Step(4);
    EXPECT_FALSE(Shows(window));
}

}  // namespace
}  // namespace tovanest
