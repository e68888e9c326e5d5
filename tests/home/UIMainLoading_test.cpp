// The first loading screen on a scene like the entry scene's: when it may end (its duration, its
// condition), the hide sequence (completion, hide animation, input unlock, hide action), the
// download progress bar and text, and the singleton. Frames of 0.1 s are stepped by hand; the hide
// animation is the animation manager's timed stand-in of 0.5 s.
#include "home/UIMainLoading.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/app/App.h"
#include "framework/util/Timer.h"
#include "home/HudManager.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/testing/TestHost.h"
#include "platform/time/Time.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "tests/framework/AppTestSupport.h"
#include "ui/animation/AgileManager.h"

namespace tovanest {
namespace {

// Durations turn into frames through this: 0.5 s of animation is 5 frames and the least duration
// of 1 s is 10.
constexpr float kFrame = 0.1f;

// "UI" / "UIMainLoading" with the screen's parts; the screen runs inside an application, whose
// frame starts the hide routine.
class MainLoadingTest : public ::testing::Test {
protected:
    // Builds the object tree by name before the application starts. The `loading` member is
    // constructed before this body runs, when the tree does not exist yet, so tests that look at
    // the screen's parts call Init first.
    MainLoadingTest() {
        platform::SceneObject& ui = platform::Scene::createObject("UI");
        screen = &platform::Scene::createObject("UIMainLoading", &ui.transform());
        platform::SceneObject& bg = platform::Scene::createObject("LoadingImg", &screen->transform());
        bg.addComponent<platform::UiImage>();
        platform::SceneObject& bar = platform::Scene::createObject("ProgressBg", &bg.transform());
        bar.addComponent<platform::UiImage>();
        fill = &platform::Scene::createObject("Progress", &bar.transform()).addComponent<platform::UiImage>();
        // This fill, and the text below, differ from what Init leaves (1.0 and an empty text), so
        // a test can see that Init has reset them.
        fill->setFillAmount(0.3f);
        text = &platform::Scene::createObject("TextProgress", &bg.transform()).addComponent<platform::Text>();
        text->setText("old");
        barObject = &bar;
        screen->setActive(false);
        testing::StartApp(host);
        Timer::Reset();
        HudManager::Reset();
        // Gives both animations a length of 0.5 s, or five steps of Step, so the frame limits in
        // the tests below depend on these two values.
        AgileManager::SetPresetDuration("MainLoadingHide", 0.5f);
        AgileManager::SetPresetDuration("MainLoading_Show", 0.5f);
    }
    // The animation manager, timer and HUD keep static state, including the preset durations and
    // the unlock count, which would otherwise reach the next test.
    ~MainLoadingTest() override {
        AgileManager::Reset();
        Timer::Reset();
        HudManager::Reset();
    }
    // Frames of 0.1 s as the game runs them: the screen's check, the game clock and the
    // animations, then the engine frame (whose routines run the hide routine).
    void Step(int frames = 1) {
        // The order matters for the frame counts: the screen checks its end time against the clock
        // of the previous frame, and a hide routine it starts is run by the engine frame at the
        // end of the same pass.
        for (int i = 0; i < frames; ++i) {
            loading.OnUpdate();
            Timer::AdvanceClocks(kFrame);
            AgileManager::Update();
            host.step(1, kFrame);
        }
    }
    // Steps until `done` holds; the frames it took, or -1 after 100.
    template <class Done>
    int StepUntil(Done done) {
        // The condition is tested before each step, so the result is 0 when it holds already, and
        // side effects of the steps stop at the first frame on which it holds.
        for (int frames = 0; frames < 100; ++frames) {
            if (done()) return frames;
            Step();
        }
        return -1;
    }
    static float Now() { return platform::Time::realTimeSinceStart(); }

    platform::TestHost host;
    platform::SceneObject* screen = nullptr;
    platform::SceneObject* barObject = nullptr;
    platform::UiImage* fill = nullptr;
    platform::Text* text = nullptr;
    // The first screen constructed in a test, so it takes the singleton slot. As the last member
    // it is destroyed before the host it runs on.
    UIMainLoading loading;
};

TEST_F(MainLoadingTest, ItEndsNoEarlierThanItsDurationOfAtLeastOneSecond) {
    struct Case {
        float duration;
        float earliest;  // seconds after the set-up
    };
    // The duration is raised to at least one second: 0 and 0.5 both end at 1.0 s, while 3.0 stays
    // as it is.
    for (const Case c : {Case{0.0f, 1.0f}, Case{0.5f, 1.0f}, Case{3.0f, 3.0f}}) {
        SCOPED_TRACE(c.duration);
        UIMainLoading screenOfCase;  // not the instance: the fixture's screen is
        float completedAt = -1;
        const float start = Now();
        screenOfCase.SetDuration(c.duration).OnComplete([&] { completedAt = Now(); });
        // At most 60 frames, or 6 s, which is twice the longest case; a screen that never
        // completes fails the check below instead of hanging the test.
        for (int i = 0; i < 60 && completedAt < 0; ++i) {
            // Drives this screen by hand, since the fixture's Step updates `loading` instead.
            screenOfCase.OnUpdate();
            host.step(1, kFrame);
        }
        ASSERT_GE(completedAt, 0);
        // The small tolerance absorbs float rounding in the summed frame times. The upper limit
        // below leaves room for about three frames of 0.1 s.
        EXPECT_GE(completedAt - start, c.earliest - 1e-4f);
        EXPECT_LT(completedAt - start, c.earliest + 0.35f) << "the end comes within a few frames of the time";
    }
    EXPECT_EQ(UIMainLoading::instance, &loading);
}

TEST_F(MainLoadingTest, AConditionWithoutADurationGivesOneSecondAndLeavesASetTimeAlone) {
    const float now = Now();
    // With no end time set yet, the condition sets one a second ahead; the second screen shows
    // that an end time set earlier, at 3 s, is not overwritten.
    loading.SetCondition([] { return true; });
    EXPECT_NEAR(loading.m_endTime, now + 1.0f, 1e-4f);

    UIMainLoading other;
    other.SetDuration(3.0f).SetCondition([] { return true; });
    EXPECT_NEAR(other.m_endTime, now + 3.0f, 1e-4f);
}

TEST_F(MainLoadingTest, TheConditionIsAskedAfterTheEndTimeAndOnceItHoldsTheScreenHides) {
    std::vector<std::string> log;
    int asked = 0;
    bool ready = false;
    loading.Init();
    EXPECT_TRUE(screen->activeSelf());
    EXPECT_FALSE(barObject->activeSelf()) << "the bar shows only with a download";
    EXPECT_EQ(fill->fillAmount(), 1.0f);
    EXPECT_EQ(text->text(), "");
    // Locks the input so that the hide sequence has something to unlock; the hide action below
    // notes whether the lock is gone by then.
    HudManager::LockEvent();
    const float start = Now();
    loading.SetDuration(0.5f)
        .SetCondition([&] {
            // Holds for a single question only. If the screen asked again after a yes, it would
            // get a no, and `asked` would pass 22.
            ++asked;
            if (!ready) return false;
            ready = false;  // it turns false again at once
            return true;
        })
        .OnStart([&] { log.push_back("start"); })
        .OnComplete([&] { log.push_back("complete, screen " + std::string(screen->activeSelf() ? "up" : "down")); })
        .OnHide([&] {
            // Notes the state at the moment of the call. The expected "hide, input free" shows
            // that the input was unlocked and isShow cleared before the action ran.
            log.push_back(std::string("hide, input ") + (HudManager::m_lockEvent ? "locked" : "free") +
                          (loading.isShow ? ", showing" : ""));
        })
        .ShowLoading();
    EXPECT_EQ(log, std::vector<std::string>{"start"}) << "shown already: the start action runs at once";

    // The duration of 0.5 s counts as 1.0 s, so after 0.9 s the condition has not been asked yet.
    Step(9);  // 0.9 s
    EXPECT_EQ(asked, 0);
    EXPECT_LE(StepUntil([&] { return asked > 0; }), 3) << "first asked on the first frame past the end time";
    EXPECT_GE(Now() - start, 1.0f);
    Step(20);
    // StepUntil stopped at the first question, and 20 more frames bring 20 more, which makes 21.
    EXPECT_EQ(asked, 21) << "once a frame";
    EXPECT_TRUE(loading.IsShowing());

    ready = true;
    Step(1);
    EXPECT_EQ(asked, 22);
    // The animation of 0.5 s takes 5 frames; the upper limit of 8 leaves a few for the routine to
    // start and finish.
    const int hideFrames = StepUntil([&] { return loading.IsHidden(); });
    EXPECT_EQ(asked, 22) << "no more questions once it holds";
    EXPECT_GE(hideFrames, 5) << "the hide animation plays first";
    EXPECT_LE(hideFrames, 8);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "complete, screen up", "hide, input free"}));
    EXPECT_FALSE(screen->activeSelf());
    EXPECT_EQ(HudManager::UnLockEventCount, 1);

    // Three more seconds on the hidden screen: neither the actions nor the unlock are repeated.
    Step(30);
    EXPECT_EQ(log.size(), 3u) << "every action runs once";
    EXPECT_EQ(HudManager::UnLockEventCount, 1);
}

TEST_F(MainLoadingTest, AHiddenScreenShowsAgainThroughItsShowAnimation) {
    loading.Init();
    // A duration of 0 still means one second. Without a condition the time alone ends the screen,
    // and the test first waits until it is hidden.
    loading.SetDuration(0).OnHide([] {});
    ASSERT_GE(StepUntil([&] { return loading.IsHidden(); }), 0);
    int started = 0;
    loading.OnStart([&] { ++started; }).ShowLoading();
    // Unlike on a screen that is already up, the start action does not run inside ShowLoading; it
    // waits for the show animation of about five frames.
    EXPECT_EQ(started, 0);
    EXPECT_GE(StepUntil([&] { return loading.IsShowing(); }), 4);
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(screen->activeSelf());
}

TEST_F(MainLoadingTest, ProgressShowsTheBarAndThePercentWithTwoDecimals) {
    struct Case {
        float progress;
        const char* text;
    };
    // The percent is rounded, not cut off: 0.123456 gives 12.3456, shown as 12.35.
    const Case cases[] = {{0.0f, "Downloading(0.00%)"},
                          {0.123456f, "Downloading(12.35%)"},
                          {0.4567f, "Downloading(45.67%)"},
                          {0.5f, "Downloading(50.00%)"},
                          {1.0f, "Downloading(100.00%)"}};
    loading.Init();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        loading.SetProcess(c.progress);
        EXPECT_EQ(text->text(), c.text);
        EXPECT_EQ(loading.ProgressText(), c.text);
        // The bar takes the unrounded fraction; only the text is rounded. The bar is shown at 0 as
        // well, although Init had hidden it.
        EXPECT_FLOAT_EQ(fill->fillAmount(), c.progress);
        EXPECT_TRUE(barObject->activeSelf());
    }
}

TEST_F(MainLoadingTest, TheFirstScreenIsTheInstanceUntilItIsDestroyed) {
    EXPECT_EQ(UIMainLoading::instance, &loading);
    {
        UIMainLoading second;
        EXPECT_EQ(UIMainLoading::instance, &loading);
    }
    loading.Init();
    // A Ref turns null once its object is destroyed, which can be checked after the frame; the
    // bare `screen` pointer could not be used for that.
    platform::Ref<platform::SceneObject> object(screen);
    loading.Destory();
    EXPECT_EQ(UIMainLoading::instance, nullptr);
    host.step();
    EXPECT_EQ(object, nullptr) << "the screen object is destroyed";
    // `loading` still exists as a C++ object here. It was Destory that freed the slot, so the next
    // screen constructed can take it.
    UIMainLoading next;
    EXPECT_EQ(UIMainLoading::instance, &next);
}

}  // namespace
}  // namespace tovanest
