#include "player/HeartManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads_analytics/OutOfHeartManager.h"
#include "framework/services/CloudFlag.h"
#include "framework/util/CountDownManager.h"
#include "framework/data/DB.h"
#include "framework/util/MessageName.h"
#include "home/app/TovanestSettingData.h"
#include "home/app/TovanesteApp.h"
#include "platform/testing/TestHost.h"
#include "platform/text/TimeSpan.h"
#include "platform/time/Clocks.h"
#include "player/GameItem.h"
#include "player/InfiniteItemManager.h"
#include "tests/player/PlayerTestSupport.h"

namespace tovanest {
namespace {

using platform::TimeSpan;

// Hearts with a maximum of 5 and 1800 s per heart, on a countdown service of their own. Frames
// step the engine, the countdowns and the hearts in the application's order; the wall clock moves
// on its own for time that passes between frames or while the game is closed.
class HeartManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto source = std::make_unique<ScriptedFlags>();
        flags = source.get();
        CloudFlag::SetInstance(std::move(source));
        TovanesteApp::SettingData = platform::Ref<TovanestSettingData>(settings);
        OutOfHeartManager::Latched = false;
        OutOfHeartManager::Tracked.clear();
        Start();
    }
    void TearDown() override {
        countDown.reset();
        HeartManager::Reset();
        TovanesteApp::SettingData.reset();
        CloudFlag::SetInstance(nullptr);
    }

    void Start() {
        HeartManager::Reset();
        countDown = std::make_unique<CountDownManager>();
        countDown->Load();
        HeartManager::LoadHeart();
    }
    void Frame() {
        host->step(1);
        countDown->Update();
        if (HeartManager::LoadedHeart) HeartManager::Update();
    }
    void Wait(int seconds) {
        host->runtime().clocks().advance(TimeSpan::fromSeconds(seconds));
        Frame();
    }
    // The game is closed (the countdowns stored), stays closed for `seconds`, and starts again.
    void Restart(int closedSeconds) {
        countDown->Save();
        countDown.reset();
        host->restart();
        host->runtime().clocks().advance(TimeSpan::fromSeconds(closedSeconds));
        Start();
    }
    int SecondsLeft(const char* key) const {
        if (!countDown->HasCountDown(key)) return -1;
        return static_cast<int>(countDown->GetCountDownValue(key).ticks() / TimeSpan::TicksPerSecond);
    }

    std::unique_ptr<platform::TestHost> host = std::make_unique<platform::TestHost>();
    TovanestSettingData settings;
    ScriptedFlags* flags = nullptr;
    std::unique_ptr<CountDownManager> countDown;
    EventLog log{{MessageName::ON_HEART_CHANGE}};
};

TEST_F(HeartManagerTest, AFirstStartHasAFullCountAndNoCountdowns) {
    EXPECT_TRUE(HeartManager::LoadedHeart);
    EXPECT_EQ(HeartManager::GetHeartCount(), 5);
    EXPECT_TRUE(HeartManager::IsFullHeart());
    EXPECT_EQ(HeartManager::HeartInterval(), 1800);
    EXPECT_EQ(DB::GetInt("HeartCount", -1), 5);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"ON_HEART_CHANGE"}));
    Frame();
    EXPECT_FALSE(countDown->HasCountDown("GetHeartTime"));
    EXPECT_FALSE(countDown->HasCountDown("GetFullHeartTime"));
    EXPECT_EQ(HeartManager::GetHeartTimeStr(), "00:00:00");
}

TEST_F(HeartManagerTest, TakingAHeartFromAFullCountStartsBothCountdownsAtOneInterval) {
    HeartManager::UseHeart();
    EXPECT_EQ(HeartManager::GetHeartCount(), 4);
    EXPECT_EQ(SecondsLeft("GetHeartTime"), 1800);
    EXPECT_EQ(SecondsLeft("GetFullHeartTime"), 1800);
    EXPECT_EQ(HeartManager::GetHeartTimeStr(), "30:00");
    // Every further heart restarts the all-hearts countdown from the missing hearts alone.
    Wait(600);
    HeartManager::UseHeart();
    EXPECT_EQ(SecondsLeft("GetFullHeartTime"), 3600);
    EXPECT_EQ(SecondsLeft("GetHeartTime"), 1199);  // 1200 s less the frame
}

// A refill to full asks for both countdowns to go; a heart taken before the next update starts
// them again, and they must not go with that request (the next start would grant a full count).
TEST_F(HeartManagerTest, AHeartTakenInTheFrameTheCountBecameFullKeepsItsRefill) {
    HeartManager::UseHeart();
    Frame();
    HeartManager::AddHeart(1, "Ads", true);
    HeartManager::UseHeart();
    Frame();
    EXPECT_EQ(SecondsLeft("GetHeartTime"), 1799);
    EXPECT_EQ(SecondsLeft("GetFullHeartTime"), 1799);
    Restart(60);
    EXPECT_EQ(HeartManager::GetHeartCount(), 4);
}

TEST_F(HeartManagerTest, MissingHeartsComeBackOnePerInterval) {
    HeartManager::UseHeart();
    HeartManager::UseHeart();
    log.Take();
    Wait(1800);
    EXPECT_EQ(HeartManager::GetHeartCount(), 4);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"ON_HEART_CHANGE"}));
    EXPECT_EQ(SecondsLeft("GetHeartTime"), 1800);  // the hearts' step after the countdowns' starts the next
    Wait(1800);
    EXPECT_EQ(HeartManager::GetHeartCount(), 5);
    Frame();
    Frame();
    EXPECT_FALSE(countDown->HasCountDown("GetHeartTime"));
    EXPECT_FALSE(countDown->HasCountDown("GetFullHeartTime"));
}

// Two hearts taken a frame before the game is closed: the time away counts towards the refill.
TEST_F(HeartManagerTest, ARestartCountsTheTimeTheGameWasClosed) {
    struct Case {
        int closedSeconds;
        int heartsAtStart;
        int nextHeartSeconds;  // 0: paid on the first frame
        int heartsAfterNextHeart;
    };
    const Case cases[] = {
        {0, 3, 1800, 4},
        {1100, 3, 700, 4},  // 2500 s left on the all-hearts countdown: one interval and 700 s
        {1800, 4, 0, 5},    // the first heart came back while closed
        {4000, 4, 0, 5},    // both countdowns ended while closed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.closedSeconds);
        HeartManager::AddHeart(5 - HeartManager::GetHeartCount(), "Dev", true);
        Frame();
        ASSERT_TRUE(HeartManager::IsFullHeart());
        HeartManager::UseHeart();
        HeartManager::UseHeart();
        Frame();
        Restart(c.closedSeconds);
        EXPECT_EQ(HeartManager::GetHeartCount(), c.heartsAtStart);
        EXPECT_EQ(DB::GetInt("HeartCount", -1), c.heartsAtStart);
        if (c.nextHeartSeconds > 0) {
            Wait(c.nextHeartSeconds - 1);
            EXPECT_EQ(HeartManager::GetHeartCount(), c.heartsAtStart);
            Wait(1);
        } else {
            Frame();
        }
        EXPECT_EQ(HeartManager::GetHeartCount(), c.heartsAfterNextHeart);
    }
}

TEST_F(HeartManagerTest, AWonLevelGivesTheHeartBackEvenAboveTheMaximum) {
    HeartManager::EnterStageUseHeart();
    EXPECT_EQ(HeartManager::GetHeartCount(), 4);
    Wait(1800);  // refilled during the level
    EXPECT_EQ(HeartManager::GetHeartCount(), 5);
    HeartManager::ExitStageRecoverHeart();
    EXPECT_EQ(HeartManager::GetHeartCount(), 6);
    HeartManager::ExitStageRecoverHeart();  // given back once only
    EXPECT_EQ(HeartManager::GetHeartCount(), 6);
    Frame();
    Frame();
    EXPECT_FALSE(countDown->HasCountDown("GetHeartTime"));
    Restart(60);
    EXPECT_EQ(HeartManager::GetHeartCount(), 5);
}

TEST_F(HeartManagerTest, UnlimitedHeartsTakeNoHeartAndPauseTheRefill) {
    for (int i = 0; i < 5; ++i) HeartManager::UseHeart();
    EXPECT_EQ(HeartManager::GetHeartCount(), 0);
    EXPECT_FALSE(HeartManager::CanUseHeart());
    HeartManager::UseHeart();  // taking at 0 leaves 0
    EXPECT_EQ(HeartManager::GetHeartCount(), 0);

    InfiniteItemManager::StartInfiniteItem(GameItem::Item_InfiniteHeart, 60, "Shop");  // an hour
    ASSERT_TRUE(countDown->HasCountDown("FreeHeartStart"));
    EXPECT_TRUE(HeartManager::CanUseHeart());
    HeartManager::EnterStageUseHeart();
    EXPECT_EQ(HeartManager::GetHeartCount(), 0);
    HeartManager::ExitStageRecoverHeart();  // nothing was taken, nothing is given back
    EXPECT_EQ(HeartManager::GetHeartCount(), 0);
    Wait(1800);  // the heart under way still comes; no next one starts while unlimited hearts run
    EXPECT_EQ(HeartManager::GetHeartCount(), 1);
    EXPECT_FALSE(countDown->HasCountDown("GetHeartTime"));
    Wait(1700);
    EXPECT_EQ(HeartManager::GetHeartCount(), 1);
    EXPECT_FALSE(countDown->HasCountDown("GetHeartTime"));

    Wait(200);  // unlimited hearts end; the refill resumes in the same frame
    EXPECT_FALSE(countDown->HasCountDown("FreeHeartStart"));
    EXPECT_EQ(SecondsLeft("GetHeartTime"), 1800);
}

TEST_F(HeartManagerTest, ARaisedMaximumResumesTheRefillUpToTheNewMaximum) {
    settings.MaxHeart = 7;
    HeartManager::RefreshMaxHeart();
    EXPECT_EQ(HeartManager::MaxHeartCount, 7);
    EXPECT_EQ(HeartManager::GetHeartCount(), 5);
    Frame();
    EXPECT_EQ(SecondsLeft("GetHeartTime"), 1800);
    Wait(1800);
    Frame();
    Wait(1800);
    EXPECT_EQ(HeartManager::GetHeartCount(), 7);
    Frame();
    Frame();
    EXPECT_FALSE(countDown->HasCountDown("GetHeartTime"));
}

TEST_F(HeartManagerTest, TheIntervalComesFromTheRemoteFlagAndABadOneFallsBackToTheDefault) {
    struct Case {
        int flag;  // 0 stands for a bad value
        int interval;
    };
    const Case cases[] = {{600, 600}, {0, 1800}, {-5, 1800}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        flags->ints["HeartRecoverCD"] = c.flag;
        Restart(0);
        EXPECT_EQ(HeartManager::HeartInterval(), c.interval);
        HeartManager::UseHeart();
        EXPECT_EQ(SecondsLeft("GetHeartTime"), c.interval);
        HeartManager::AddHeart(1, "Dev", true);
        Frame();  // the refill countdowns go
    }
}

TEST_F(HeartManagerTest, AddedHeartsCloseTheOutOfLivesFunnelWithTheirSource) {
    struct Case {
        const char* source;
        const char* tracked;
    };
    const Case cases[] = {{"Auto", "WaitFill"}, {"Ads", "AdsFill"}, {"Money", "DiamondFill"}, {"Team", "Team"}};
    for (const Case& c : cases) {
        OutOfHeartManager::Tracked.clear();
        OutOfHeartManager::ShowOutOfHeart();
        HeartManager::AddHeart(-1, "Use", true);  // taking does not close it
        HeartManager::AddHeart(1, c.source, true);
        EXPECT_EQ(OutOfHeartManager::Tracked, (std::vector<std::string>{"Out", c.tracked})) << c.source;
        EXPECT_FALSE(OutOfHeartManager::Latched);
    }
}

TEST_F(HeartManagerTest, SeveralHeartsAddedAtOnceAreAllGranted) {
    for (int i = 0; i < 4; ++i) HeartManager::UseHeart();
    HeartManager::AddHeart(3, "RewardCode", false);
    EXPECT_EQ(HeartManager::GetHeartCount(), 4);
    EXPECT_EQ(SecondsLeft("GetFullHeartTime"), 1800);
    EXPECT_EQ(DB::GetInt("HeartCount", -1), 4);
}

}  // namespace
}  // namespace tovanest
