// The window animation binding: which animations of a window schema play, how their ends are
// counted, and when the window is told that a show or hide has ended.
#include "ui/windows/UIWindowAnimation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/device/Log.h"
#include "tests/ui/WindowTestSupport.h"

namespace tovanest {
namespace {

using platform::LogLevel;
using testing::LoggingWindow;
using namespace testing::windows;
using testing::WindowLog;
using State_ = UIWindowManager::UIWindowState;
using Mode = UIWindowManager::WindowMode;


// Drives shows and hides through the manager, advances frame time in fixed steps and compares the
// window's State with the counters of its animation binding. A show or hide adds the animations it
// waits for to m_playingCount, ends are added up in m_playedCount, and the window leaves Showing
// or Hiding once the counted ones have ended. Loops are left out of that count. A window has to be
// created through the manager first, since that is where its binding comes from.
class WindowAnimationTest : public testing::WindowWorld {
protected:
    // One eighth is exact in binary, so two steps make exactly 0.25 s and six exactly 0.75 s; an
    // animation's end falls on a step without rounding drift.
    static constexpr float kDt = 0.125f;
    static UIWindowAnimation& AnimationOf(UIWindow& w) { return *w.m_windowAnimation; }
};

TEST_F(WindowAnimationTest, AShowEndsWhenTheRootAndEveryActiveChildHaveEnded) {
    UITestChildren* w = manager->Get<UITestChildren>();
    UIWindowAnimation& animation = AnimationOf(*w);
    // Inactive children are collected here too and left out when a show starts: three held, two
    // counted.
    EXPECT_EQ(animation.m_agiles.size(), 3u) << "the root and both children, the inactive one too";
    manager->Show(w);
    EXPECT_EQ(animation.m_playingCount, 2) << "the root and the active child; the inactive one is skipped";
    Step(2, kDt);  // the root's 0.25 s animation has ended
    EXPECT_EQ(animation.m_playedCount, 1);
    EXPECT_EQ(w->State, State_::Showing) << "the child still plays";
    Step(4, kDt);  // 0.75 s: the child has ended too
    EXPECT_EQ(w->State, State_::Show);
}

TEST_F(WindowAnimationTest, AnEntryForAMissingChildIsLoggedOnceAndDropped) {
    UITestChildren* w = manager->Get<UITestChildren>();
    // Showing without animation puts the window straight back, so the steps in the loop are spent
    // on the hide alone.
    manager->ShowWithoutAnim(w);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        manager->Hide(w);
        Step(2, kDt);
        EXPECT_EQ(w->State, State_::Hide) << "the other entry still plays and ends";
        manager->ShowWithoutAnim(w);
    }
    // The log is not cleared between the rounds, so this count covers both hides.
    EXPECT_EQ(platform::Log::count(LogLevel::Error, " lose agile ChildShort objectId:ghost"), 1u);
    ASSERT_NE(AnimationOf(*w).m_windowData, nullptr);
    // The entry was taken out of the bound data itself, which is why the second hide could not
    // meet it again.
    EXPECT_EQ(AnimationOf(*w).m_windowData->HideSubs.size(), 1u);
}

TEST_F(WindowAnimationTest, AnIdleThatOnlyLoopsEndsAtOnce) {
    UITestIdleLoop* w = manager->Get<UITestIdleLoop>();
    // Removes the entries written while the window was created, leaving the calls made by Show.
    WindowLog().clear();
    manager->Show(w);
    // No Step has run yet: all three calls happen inside Show, in this order.
    EXPECT_EQ(WindowLog(), (std::vector<std::string>{"UITestIdleLoop:OnPreShow", "UITestIdleLoop:OnIdleOver",
                                                     "UITestIdleLoop:OnShowOver"}));
    EXPECT_EQ(AnimationOf(*w).State, UIAgileObject::AnimState::Looping) << "the loop goes on playing";
    // A loop has no end to report, so counting it would hold the window in Showing.
    EXPECT_EQ(AnimationOf(*w).m_playingCount, 0);
}

TEST_F(WindowAnimationTest, ASchemaWithoutRootAnimationEndsWithItsChildren) {
    UITestChildOnly* w = manager->Get<UITestChildOnly>();
    manager->Show(w);
    EXPECT_EQ(AnimationOf(*w).m_playingCount, 2);
    Step(1, kDt);
    EXPECT_EQ(w->State, State_::Showing) << "the short child has ended, the long one plays";
    // Six steps in all, 0.75 s, which is enough for the long child.
    Step(5, kDt);
    EXPECT_EQ(w->State, State_::Show) << "every counted animation has ended";
    EXPECT_FALSE(w->IsEventLocked());
    manager->Hide(w);
    EXPECT_EQ(w->State, State_::Hide) << "a hide of loops only ends at once";
}

TEST_F(WindowAnimationTest, HidingWhileTheRootStillShowsWaitsForTheRunningAnimation) {
    UITestPopA* a = manager->Pop<UITestPopA>();
    Step(1, kDt);
    ASSERT_EQ(a->State, State_::Showing);
    manager->ClosePop();
    EXPECT_EQ(a->State, State_::Hiding);
    // The counted hide is paid off by the end of the show animation: one step before ClosePop and
    // one after make its 0.25 s.
    EXPECT_EQ(AnimationOf(*a).m_playingCount, 1) << "the refused hide animation is counted all the same";
    Step(1, kDt);  // the show animation, 0.25 s, ends now
    EXPECT_EQ(a->State, State_::Hide);
}

TEST_F(WindowAnimationTest, SchemaChoice) {
    struct Case {
        std::string name;
        // A function, so that the window is created inside the loop, after the default is set and
        // the log is cleared.
        std::function<UIWindow*()> make;
        std::string id;
        bool animated;  // the show waits for an animation
        bool logged;
    };
    UIWindowAnimation::DefaultAnimation = "20211130022507960UIStage";
    const Case cases[] = {
        {"the default schema", [&] { return manager->Get<UITestDefault>(); }, "20211130022507960UIStage", true, false},
        {"no schema: logged, shown at once", [&] { return manager->Get<UITestNoSchema>(); }, "NoSuchSchema", false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::Log::clear();
        UIWindow* w = c.make();
        EXPECT_EQ(AnimationOf(*w).id, c.id);
        manager->Show(w);
        EXPECT_EQ(w->State, c.animated ? State_::Showing : State_::Show);
        EXPECT_EQ(platform::Log::contains(LogLevel::Error, "has no window schema"), c.logged);
        Step(2, kDt);
        EXPECT_EQ(w->State, State_::Show);
        EXPECT_FALSE(w->IsEventLocked());
    }
}

TEST_F(WindowAnimationTest, TwoAnimationObjectsOfOneIdFailTheWindow) {
    EXPECT_THROW(manager->Get<UITestTwins>(), std::logic_error);
    // The failed creation leaves no window registered under the name.
    EXPECT_EQ(manager->Get("UITestTwins"), nullptr);
}

}  // namespace
}  // namespace tovanest
