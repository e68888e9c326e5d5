/*
 * Drives the countdown manager through simulated frames, wall clock jumps and app restarts, and
 * checks the texts, callbacks and stored data that result. Time runs on two separate tracks: the
 * countdowns follow the wall clock, while the writing of the stored form is paced by engine time.
 * A manager answers as empty until Load() has run, and its per-frame Update() refreshes the time
 * left, completes what has ended and then removes entries. One manager may exist at a time, so a
 * restart has to drop the old one before a new one is built.
 */
#include "framework/util/CountDownManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/app/App.h"
#include "framework/data/DB.h"
#include "platform/device/Log.h"
#include "platform/testing/TestHost.h"
#include "platform/text/DateTime.h"
#include "platform/text/TimeSpan.h"
#include "platform/time/Clocks.h"
#include "platform/time/Time.h"

using platform::DateTime;
using platform::TimeSpan;
using tovanest::CountDownManager;
using tovanest::DB;
using Type = tovanest::CountDownManager::CountDownType;

namespace {

class CountDownManagerTest : public ::testing::Test {
protected:
    // The manager is created but not loaded, because some tests look at its behaviour before
    // Load(). The others have to call Load() themselves before they start a countdown.
    void SetUp() override {
        host = std::make_unique<platform::TestHost>();
        manager = std::make_unique<CountDownManager>();
    }
    // The manager goes first, as it works on the clocks and storage of the running host.
    void TearDown() override {
        manager.reset();
        host.reset();
    }

    // One frame of the app: the engine steps, then the manager's per-frame step.
    void Frame(float dt = 1.0f / 60.0f) {
        host->step(1, dt);
        manager->Update();
    }
    // Frames until the engine time has moved on by `seconds`.
    void Frames(double seconds) {
        // Only whole frames are run, so the end may be passed by up to one frame. Tests therefore
        // keep a margin, such as 1.1 s for something due after 1 s.
        const double end = platform::Time::timeAsDouble() + seconds;
        while (platform::Time::timeAsDouble() < end) Frame();
    }
    // The wall clock moves without a frame (the device clock changed, or time passed unseen).
    void MoveWallClock(TimeSpan span) { host->runtime().clocks().advance(span); }

    // An app restart: the manager goes with the old run and a new one loads what was stored.
    void Restart() {
        // The old manager must be gone before the new one is constructed, since a second live
        // instance throws.
        manager.reset();
        host->restart();
        manager = std::make_unique<CountDownManager>();
        manager->Load();
    }

    std::unique_ptr<platform::TestHost> host;
    std::unique_ptr<CountDownManager> manager;
};

TEST_F(CountDownManagerTest, TimeLeftTexts) {
    manager->Load();
    struct Case {
        const char* key;
        int seconds;
        const char* text;
    };
    // The largest unit picks the form: 90061 s is 1 d 1 h 1 min 1 s and shows only days and hours,
    // 3661 s shows hours and minutes, and anything under an hour shows minutes and seconds. The
    // clock stands still in this loop, so each value is exact.
    const Case cases[] = {
        {"Days", 86400 + 3600 + 61, "1d 1h"},
        {"Hours", 3600 + 61, "1h 1m"},
        {"Minutes", 65, "01:05"},
        {"Seconds", 9, "00:09"},
        {"Long", 3 * 86400 + 5 * 3600, "3d 5h"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(manager->StartCountDown(c.key, c.seconds));
        EXPECT_EQ(manager->GetCountDownStr(c.key), c.text) << c.key;
        EXPECT_EQ(manager->GetCountDownValue(c.key), TimeSpan::fromSeconds(c.seconds)) << c.key;
    }
    EXPECT_EQ(manager->GetCountDownStr("NotStarted"), "00:00:00");
    // "Minutes" was started on the Local kind, so asking for the same key on another kind finds
    // nothing.
    EXPECT_EQ(manager->GetCountDownStr("Minutes", Type::LocalUTC), "00:00:00");
    // The text follows the clock, as of the last update.
    MoveWallClock(TimeSpan::fromSeconds(10));
    EXPECT_EQ(manager->GetCountDownStr("Minutes"), "01:05");
    Frame();
    // The 10 s jump and one frame of 1/60 s leave about 54.98 s of the 65, and fractions are cut
    // off, not rounded.
    EXPECT_EQ(manager->GetCountDownStr("Minutes"), "00:54");
}

// TimeSpan::MinValue is the answer for a countdown that is not running, which keeps it apart from
// one with zero left.
TEST_F(CountDownManagerTest, BeforeLoadingEverythingAnswersAsNotRunning) {
    EXPECT_FALSE(manager->StartCountDown("GetHeartTime", 60));
    EXPECT_FALSE(manager->HasCountDown("GetHeartTime"));
    EXPECT_EQ(manager->GetCountDownStr("GetHeartTime"), "00:00:00");
    EXPECT_EQ(manager->GetCountDownValue("GetHeartTime"), TimeSpan::MinValue);
    // Two seconds are more than the one second between stores. Nothing may be written before
    // Load(), or an empty list could replace the countdowns saved by the last run.
    Frames(2.0);
    EXPECT_FALSE(DB::HasKey("CountDownString"));
    manager->Load();
    EXPECT_TRUE(manager->StartCountDown("GetHeartTime", 60));
    EXPECT_TRUE(manager->HasCountDown("GetHeartTime"));
}

// The id of a countdown joins key and kind with '_', as in "Gift_Local", so the key itself may not
// hold one. The check comes before the loaded check: an unloaded manager throws here as well
// instead of returning false.
TEST_F(CountDownManagerTest, AKeyWithAnUnderscoreIsAProgrammingError) {
    for (bool loaded : {false, true}) {
        if (loaded) manager->Load();
        try {
            manager->StartCountDown("Free_Heart", 60);
            FAIL() << "no exception";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "key can not use '_' !");
        }
    }
    EXPECT_FALSE(manager->HasCountDown("Free_Heart"));
}

TEST_F(CountDownManagerTest, ASecondManagerIsRefused) {
    try {
        CountDownManager second;
        FAIL() << "no exception";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "重复的单例!");
    }
    // The refused construction must leave Instance pointing at the first manager.
    EXPECT_EQ(CountDownManager::Instance, manager.get());
}

TEST_F(CountDownManagerTest, StoredFormIsWrittenAtMostOncePerSecond) {
    manager->Load();
    // The clock moves only with frames, so this reading and the one taken inside StartCountDown
    // are the same moment and the end time can be compared to the tick.
    const DateTime start = DateTime::now();
    ASSERT_TRUE(manager->StartCountDown("GetHeartTime", 600));
    const int64_t end = start.addSeconds(600).ticks();

    // The first store waits until the engine time has passed 1 s.
    Frames(0.9);
    EXPECT_FALSE(DB::HasKey("CountDownString"));
    Frames(0.2);
    // The whole text is compared, so field names, their order and the number for the kind (0 for
    // Local) are fixed here. Changing any of them would also affect data already saved on a
    // device.
    const std::string expected =
        "{\"values\":[{\"key\":\"GetHeartTime\",\"endTime\":" + std::to_string(end) + ",\"type\":0}]}";
    EXPECT_EQ(DB::GetString("CountDownString"), expected);

    // Two more changes right after that store wait for the next second, then land together.
    ASSERT_TRUE(manager->StartCountDown("FreeHeartStart", 60));
    ASSERT_TRUE(manager->StartCountDown("GetFullHeartTime", 60, Type::LocalUTC));
    // The frames now reach about 1.6 s, less than a second after the first store, so the old text
    // must still be there. The next 0.6 s pass the two second mark and let both changes through.
    Frames(0.5);
    EXPECT_EQ(DB::GetString("CountDownString"), expected);
    Frames(0.6);
    const std::string stored = DB::GetString("CountDownString");
    EXPECT_NE(stored.find("\"key\":\"FreeHeartStart\""), std::string::npos) << stored;
    EXPECT_NE(stored.find("\"key\":\"GetFullHeartTime\",\"endTime\":"), std::string::npos) << stored;
    EXPECT_NE(stored.find(",\"type\":1}"), std::string::npos) << stored;
    // In first-start order.
    EXPECT_LT(stored.find("GetHeartTime"), stored.find("FreeHeartStart"));
    EXPECT_LT(stored.find("FreeHeartStart"), stored.find("GetFullHeartTime"));
}

TEST_F(CountDownManagerTest, CountdownsSurviveARestart) {
    manager->Load();
    ASSERT_TRUE(manager->StartCountDown("GetHeartTime", 1800));
    ASSERT_TRUE(manager->StartCountDown("ShowingFirstDayGift", 86400, Type::LocalUTC));
    ASSERT_TRUE(manager->StartCountDown("Short", 30));
    // The frames have to run past one second so that the countdowns are stored before the restart.
    // Anything started later than the last store would be lost.
    Frames(1.5);

    Restart();
    MoveWallClock(TimeSpan::fromSeconds(60));  // a minute passes before the first frame
    Frame();
    EXPECT_TRUE(manager->HasCountDown("GetHeartTime"));
    EXPECT_TRUE(manager->HasCountDown("ShowingFirstDayGift", Type::LocalUTC));
    EXPECT_FALSE(manager->HasCountDown("ShowingFirstDayGift", Type::Local));
    EXPECT_EQ(manager->GetCountDownStr("GetHeartTime"), "28:58");  // 1800 s − 1.5 s of frames − 60 s
    // 86400 s less about 61.5 s leaves 23 h 58 min 58 s, and the seconds are not shown in this
    // form.
    EXPECT_EQ(manager->GetCountDownStr("ShowingFirstDayGift", Type::LocalUTC), "23h 58m");
    // "Short" ended while the game was closed: it completes in the first update.
    EXPECT_FALSE(manager->HasCountDown("Short"));
}

// No Update() runs after the restart, so Load() itself has to work out the time left. About 1.1 s
// of the 600 are gone, which leaves 598 whole seconds, or 09:58.
TEST_F(CountDownManagerTest, ARestoredCountdownReadsRightBeforeTheFirstUpdate) {
    manager->Load();
    ASSERT_TRUE(manager->StartCountDown("GetHeartTime", 600));
    Frames(1.1);
    Restart();
    EXPECT_EQ(manager->GetCountDownStr("GetHeartTime"), "09:58");
}

// Restart() is not used because the clock has to move between the two runs, before Load(). Loading
// alone must not complete an ended countdown: the callback is registered after it and still runs
// in the first update.
TEST_F(CountDownManagerTest, EndedWhileClosedRunsACallbackRegisteredAfterLoading) {
    manager->Load();
    ASSERT_TRUE(manager->StartCountDown("GetHeartTime", 60));
    Frames(1.1);
    manager.reset();
    host->restart();
    MoveWallClock(TimeSpan::fromMinutes(5));
    manager = std::make_unique<CountDownManager>();
    manager->Load();
    int runs = 0;
    manager->OnComplete("GetHeartTime", Type::Local, [&] { ++runs; });
    Frame();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(manager->HasCountDown("GetHeartTime"));
    Frames(1.1);
    // Removing the last entry also counts as a change to store. Without the empty list being
    // written, the ended countdown would come back at the next start.
    EXPECT_EQ(DB::GetString("CountDownString"), "{\"values\":[]}");

    // After the last countdown is gone a restart finds none.
    Restart();
    EXPECT_FALSE(manager->HasCountDown("GetHeartTime"));
    EXPECT_TRUE(manager->m_countDownDatas.empty());
}

// Each id has one callback, and a later registration replaces the former. It may be registered
// before the countdown exists and is kept after completion, so the second start needs no new
// registration.
TEST_F(CountDownManagerTest, CompletionRunsOnceInTheFirstUpdateAfterTheEnd) {
    manager->Load();
    std::vector<std::string> completed;
    manager->OnComplete("GetHeartTime", Type::Local, [&] { completed.push_back("first"); });
    manager->OnComplete("GetHeartTime", Type::Local, [&] { completed.push_back("GetHeartTime"); });  // replaces
    ASSERT_TRUE(manager->StartCountDown("GetHeartTime", 2));
    Frames(1.9);
    EXPECT_TRUE(completed.empty());
    EXPECT_TRUE(manager->HasCountDown("GetHeartTime"));
    Frames(0.2);
    EXPECT_EQ(completed, std::vector<std::string>{"GetHeartTime"});
    EXPECT_FALSE(manager->HasCountDown("GetHeartTime"));
    EXPECT_EQ(manager->GetCountDownValue("GetHeartTime"), TimeSpan::MinValue);
    Frames(1.0);
    EXPECT_EQ(completed.size(), 1u);

    // The callback stays registered for the next start of the id.
    ASSERT_TRUE(manager->StartCountDown("GetHeartTime", 1));
    Frames(1.1);
    EXPECT_EQ(completed.size(), 2u);
}

// The end equals the present moment, and a countdown is over only when the time left is below
// zero. An update at the same moment keeps it; one frame later it completes.
TEST_F(CountDownManagerTest, AZeroSecondCountdownEndsOnceTheClockHasMoved) {
    manager->Load();
    int runs = 0;
    manager->OnComplete("Now", Type::Local, [&] { ++runs; });
    ASSERT_TRUE(manager->StartCountDown("Now", 0));
    manager->Update();  // same moment: exactly zero left is not over
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(manager->HasCountDown("Now"));
    Frame();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(manager->HasCountDown("Now"));
}

// RemoveCountDown only marks the entry, so HasCountDown stays true until an update has run.
// Removing a key that was not started has no effect.
TEST_F(CountDownManagerTest, RemovalHappensAtTheEndOfTheNextUpdate) {
    manager->Load();
    int runs = 0;
    manager->OnComplete("Ending", Type::Local, [&] { ++runs; });
    ASSERT_TRUE(manager->StartCountDown("Ending", 1));
    ASSERT_TRUE(manager->StartCountDown("Removed", 100));
    manager->RemoveCountDown("Removed");
    manager->RemoveCountDown("NeverStarted");
    EXPECT_TRUE(manager->HasCountDown("Removed"));
    Frame();
    EXPECT_FALSE(manager->HasCountDown("Removed"));
    EXPECT_TRUE(manager->HasCountDown("Ending"));

    // Removed in the frame it completes in: its callback still runs, once.
    MoveWallClock(TimeSpan::fromSeconds(2));
    manager->RemoveCountDown("Ending");
    // The two second jump has ended the one second countdown, so completion and removal meet in
    // this update. Completion is handled first; the second frame shows that it does not run again.
    Frame();
    Frame();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(manager->HasCountDown("Ending"));
}

// StartCountDown returns true inside the callback, but the entry was already due for removal and
// goes at the end of the same update. A repeating countdown therefore has to be started again
// after that update. The new id "Other" is added during the walk over the entries and has to
// survive it.
TEST_F(CountDownManagerTest, ACallbackThatRestartsItsOwnCountdownDoesNotKeepIt) {
    manager->Load();
    int runs = 0;
    manager->OnComplete("Loop", Type::Local, [&] {
        ++runs;
        EXPECT_TRUE(manager->StartCountDown("Loop", 10));
        EXPECT_TRUE(manager->StartCountDown("Other", 10));  // a new id while the walk runs
    });
    ASSERT_TRUE(manager->StartCountDown("Loop", 0));
    Frame();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(manager->HasCountDown("Loop"));
    EXPECT_TRUE(manager->HasCountDown("Other"));
    EXPECT_EQ(manager->GetCountDownStr("Other"), "00:10");
}

TEST_F(CountDownManagerTest, EachClockKindIsItsOwnCountdown) {
    // Local time is set 8 hours from UTC, so an end time measured on the wrong clock would be off
    // by hours and not go unnoticed.
    platform::DateTime::setLocalOffsetMinutes(8 * 60);
    manager->Load();
    ASSERT_TRUE(manager->StartCountDown("Gift", 100, Type::Local));
    ASSERT_TRUE(manager->StartCountDown("Gift", 200, Type::LocalUTC));
    EXPECT_EQ(manager->m_countDownDatas.size(), 2u);
    EXPECT_EQ(manager->m_coundDownMaps.count("Gift_Local"), 1u);
    EXPECT_EQ(manager->m_coundDownMaps.count("Gift_LocalUTC"), 1u);
    EXPECT_EQ(manager->m_coundDownMaps.at("Gift_Local")->endTime, DateTime::now().addSeconds(100).ticks());
    EXPECT_EQ(manager->m_coundDownMaps.at("Gift_LocalUTC")->endTime, DateTime::utcNow().addSeconds(200).ticks());
    Frame();
    // One frame takes a fraction of a second from each, so 100 s reads as 99 (01:39) and 200 s as
    // 199 (03:19).
    EXPECT_EQ(manager->GetCountDownStr("Gift", Type::Local), "01:39");
    EXPECT_EQ(manager->GetCountDownStr("Gift", Type::LocalUTC), "03:19");
    manager->RemoveCountDown("Gift", Type::Local);
    Frame();
    EXPECT_FALSE(manager->HasCountDown("Gift", Type::Local));
    EXPECT_TRUE(manager->HasCountDown("Gift", Type::LocalUTC));
    // The offset is static and would otherwise carry over into the tests that follow.
    platform::DateTime::setLocalOffsetMinutes(0);
}

TEST_F(CountDownManagerTest, ServerKindRunsOnTheStoredOffset) {
    // The offset is in seconds and must be stored before Load(), which reads it. Server time is
    // local time plus the offset, so a 90 s countdown ends 3600 + 90 = 3690 s after the local now.
    DB::SetInt("ServerTimeToLocalInterval", 3600);
    manager->Load();
    EXPECT_EQ(manager->m_ServerToLocalInterval, 3600);
    EXPECT_EQ(manager->Now(Type::Server).ticks(), DateTime::now().addSeconds(3600).ticks());
    ASSERT_TRUE(manager->StartCountDown("Sync", 90, Type::Server));
    EXPECT_EQ(manager->m_coundDownMaps.at("Sync_Server")->endTime, DateTime::now().addSeconds(3690).ticks());
    Frame();
    EXPECT_EQ(manager->GetCountDownStr("Sync", Type::Server), "01:29");
}

// Almost no engine time passes here. The hour comes off because the time left is measured against
// the wall clock.
TEST_F(CountDownManagerTest, MovingTheDeviceClockShortensLocalCountdowns) {
    manager->Load();
    ASSERT_TRUE(manager->StartCountDown("GetFullHeartTime", 2 * 3600 + 120));
    Frame();
    EXPECT_EQ(manager->GetCountDownStr("GetFullHeartTime"), "2h 1m");
    MoveWallClock(TimeSpan::fromHours(1));
    Frame();
    EXPECT_EQ(manager->GetCountDownStr("GetFullHeartTime"), "1h 1m");
}

// Starting a running id again replaces its end time and does not add a second entry. "A" stays in
// front of "B" and ends after the new 1 s instead of 5 s.
TEST_F(CountDownManagerTest, RestartingKeepsThePlaceAndTheCallback) {
    manager->Load();
    int runs = 0;
    manager->OnComplete("A", Type::Local, [&] { ++runs; });
    ASSERT_TRUE(manager->StartCountDown("A", 5));
    ASSERT_TRUE(manager->StartCountDown("B", 5));
    ASSERT_TRUE(manager->StartCountDown("A", 1));
    ASSERT_EQ(manager->m_countDownDatas.size(), 2u);
    EXPECT_EQ(manager->m_countDownDatas[0]->key, "A");
    EXPECT_EQ(manager->GetCountDownValue("A"), TimeSpan::fromSeconds(1));
    Frames(1.1);
    EXPECT_EQ(runs, 1);
}

TEST_F(CountDownManagerTest, SecondsToLocalMidnight) {
    platform::DateTime::setLocalOffsetMinutes(120);
    host->runtime().clocks().setUtc(DateTime(2024, 3, 5, 15, 0, 30, 0, platform::DateTimeKind::Local));
    // 15:00:30 is 54030 s into the day, which leaves 32370. At midnight exactly, the answer is a
    // full day of 86400 and not 0. Load() is not needed for this.
    EXPECT_EQ(manager->TodayTimeRemainingSecond(), 86400 - (15 * 3600 + 30));
    host->runtime().clocks().setUtc(DateTime(2024, 3, 5, 0, 0, 0, 0, platform::DateTimeKind::Local));
    EXPECT_EQ(manager->TodayTimeRemainingSecond(), 86400);
    platform::DateTime::setLocalOffsetMinutes(0);
}

TEST_F(CountDownManagerTest, BadStoredDataIsLoggedAndSkipped) {
    // Errors reach the engine log in develop mode.
    const bool develop = tovanest::App::developMode;
    tovanest::App::developMode = true;
    const int64_t later = DateTime::now().addSeconds(300).ticks();
    const std::string t = std::to_string(later);
    struct Case {
        std::string stored;
        std::vector<std::string> ids;  // what is restored
        const char* logged;            // "" when nothing is wrong
    };
    // Damage is contained per entry: of two entries with the same id the first is kept, an unknown
    // kind drops only its own entry, and unknown extra fields are ignored. Only text that cannot
    // be read at all restores nothing.
    const std::vector<Case> cases = {
        {"not json", {}, "do not read"},
        {"{\"values\":[{\"key\":\"A\",\"endTime\":" + t + ",\"type\":0},{\"key\":\"A\",\"endTime\":1,\"type\":0}]}",
         {"A_Local"}, "listed twice"},
        {"{\"values\":[{\"key\":\"A\",\"endTime\":" + t + ",\"type\":7},{\"key\":\"B\",\"endTime\":" + t + ",\"type\":2}]}",
         {"B_Server"}, "unknown kind"},
        {"{\"values\":[{\"key\":\"C\",\"endTime\":" + t + ",\"type\":1,\"extra\":true}],\"more\":1}", {"C_LocalUTC"}, ""},
    };
    for (const Case& c : cases) {
        manager.reset();
        platform::Log::clear();
        DB::SetString("CountDownString", c.stored);
        manager = std::make_unique<CountDownManager>();
        manager->Load();
        // Loading counts as done even when the stored text was unusable. Otherwise the manager
        // would refuse each new countdown, which the start of "Fresh" below rules out.
        EXPECT_FALSE(manager->needInit);
        std::vector<std::string> ids;
        for (const auto& [id, item] : manager->m_coundDownMaps) ids.push_back(id);
        EXPECT_EQ(ids, c.ids) << c.stored;
        EXPECT_EQ(manager->m_countDownDatas.size(), c.ids.size()) << c.stored;
        if (*c.logged) {
            EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error, c.logged)) << c.stored;
        }
        EXPECT_TRUE(manager->StartCountDown("Fresh", 10));
    }
    tovanest::App::developMode = develop;
}

}  // namespace
