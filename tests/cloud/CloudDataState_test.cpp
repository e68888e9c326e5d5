/*
 * Walks a CloudDataState through the steps of a request and checks when NeedRefresh calls the feed
 * due, on a clock the tests move by hand. SetState records a step and tells the optional action;
 * NeedRefresh decides from the state, the interval and the time of the last success, and can
 * itself move the state to Checked. The states read the time through the static function
 * ServerTime, so the fixture must set it before a feed is used and takes it back afterwards.
 */
#include "cloud/CloudDataState.h"

#include <gtest/gtest.h>

#include <vector>

namespace tovanest {
namespace {

using RS = CloudDataState::RequestState;

// The server clock the states read, moved by the tests.
platform::DateTime g_now(2026, 3, 1, 12, 0, 0, 0, platform::DateTimeKind::Utc);

class CloudDataStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_now = platform::DateTime(2026, 3, 1, 12, 0, 0, 0, platform::DateTimeKind::Utc);
        CloudDataState::ServerTime = [] { return g_now; };
    }
    void TearDown() override { CloudDataState::ServerTime = nullptr; }
    static void Advance(double seconds) { g_now = g_now.addSeconds(seconds); }
};

TEST_F(CloudDataStateTest, AnIntervalFeedWaitsForItsResultToBeShownAndThenForTheInterval) {
    CloudDataState feed(60);
    EXPECT_TRUE(feed.NeedRefresh()) << "never refreshed: due at once";

    feed.SetState(RS::Requesting);
    EXPECT_FALSE(feed.NeedRefresh()) << "a request runs";
    feed.SetState(RS::RequestSuccess);
    EXPECT_EQ(feed.RefreshTime(), g_now);
    Advance(120);
    EXPECT_FALSE(feed.NeedRefresh()) << "the answer is not shown yet, however late";
    EXPECT_EQ(feed.GetState(), RS::RequestSuccess);

    // Puts the clock back from T + 120 s to T, the time of the success. The interval counts from
    // there and not from the moment of Checked, so the feed is not due at 59.999 s and is due at
    // 60 s.
    g_now = feed.RefreshTime();
    feed.SetState(RS::Checked);
    Advance(59.999);
    EXPECT_FALSE(feed.NeedRefresh());
    Advance(0.001);
    EXPECT_TRUE(feed.NeedRefresh()) << "exactly T + 60 s";

    feed.ResetRefreshTime();
    // 800000 days are 69120000000 seconds, more than 32 bits hold, so the elapsed time must be
    // compared in a wider type.
    g_now = feed.RefreshTime().addDays(800000);
    EXPECT_TRUE(feed.NeedRefresh());
}

TEST_F(CloudDataStateTest, AFeedWithoutIntervalIsDueAgainAfterAFailureButNotAfterItWasShown) {
    // A negative interval has to behave just like zero.
    for (int interval : {0, -5}) {
        SCOPED_TRACE(interval);
        CloudDataState feed(interval);
        EXPECT_TRUE(feed.NeedRefresh());
        feed.SetState(RS::Requesting);
        feed.SetState(RS::RequestSuccess);
        feed.SetState(RS::Checked);
        Advance(3600);
        EXPECT_FALSE(feed.NeedRefresh()) << "shown: stays false";
        feed.SetState(RS::Requesting);
        feed.SetState(RS::RequestFail);
        EXPECT_TRUE(feed.NeedRefresh()) << "failed: due at once";
        feed.SetState(RS::Checked);
        feed.ResetState();
        EXPECT_EQ(feed.GetState(), RS::None);
        EXPECT_TRUE(feed.NeedRefresh()) << "reset: due again";
    }
}

TEST_F(CloudDataStateTest, AFalseConditionMarksTheFeedCheckedWithoutTellingTheAction) {
    bool wanted = false;
    std::vector<RS> heard;
    CloudDataState feed(60, [&](RS s) { heard.push_back(s); }, [&] { return wanted; });
    feed.SetState(RS::RequestFail);
    Advance(600);
    EXPECT_FALSE(feed.NeedRefresh()) << "the interval has passed, but the feed is not wanted";
    EXPECT_EQ(feed.GetState(), RS::Checked);
    EXPECT_EQ(heard, std::vector<RS>{RS::RequestFail});

    wanted = true;
    EXPECT_TRUE(feed.NeedRefresh());
    feed.SetIgnoreInterval(true);
    feed.SetState(RS::Requesting);
    EXPECT_FALSE(feed.NeedRefresh()) << "a running request wins over the ignored interval";
    feed.SetState(RS::Checked);
    EXPECT_TRUE(feed.NeedRefresh()) << "interval ignored";
}

TEST_F(CloudDataStateTest, AnActionThatMovesTheStateOnPreventsTheSuccessStamp) {
    // The action needs the feed it is passed to, so it goes through a pointer filled in after
    // construction. It runs inside SetState, before the time of the success is stored; as it has
    // moved the state to Checked by then, the refresh time keeps MinValue and the feed is due at
    // once.
    CloudDataState* self = nullptr;
    CloudDataState feed(60, [&](RS s) {
        if (s == RS::RequestSuccess) self->SetState(RS::Checked);
    });
    self = &feed;
    feed.SetState(RS::RequestSuccess);
    EXPECT_EQ(feed.GetState(), RS::Checked);
    EXPECT_EQ(feed.RefreshTime(), platform::DateTime::MinValue);
    EXPECT_TRUE(feed.NeedRefresh());
}

}  // namespace
}  // namespace tovanest
