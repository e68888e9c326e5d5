// The loading window on the game's own template: its minimum time, a hide that waits for it and
// the show that cancels that wait, the automatic hide, the one-shot show and hide actions, the
// bundle progress that restarts the minimum time, and the tips walking from their random start.
// Shows and hides take 0.25 s; frames are stepped by hand.
#include "home/UILoading.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/GameBundleManager.h"
#include "framework/data/LocalizationManager.h"
#include "platform/text/Random.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "tests/home/FakeBundleRequest.h"
#include "tests/ui/WindowTestSupport.h"

namespace tovanest {
namespace {

using WindowState = UIWindowManager::UIWindowState;
// At 0.05 s a frame, five frames cover the 0.25 s show animation, and the 100 frames in StepUntil
// make up its 5 s limit.
constexpr float kFrame = 0.05f;

using FakeRequest = testing::FakeBundleRequest;

// Each test drives one loading window through show, minimum time and hide by stepping frames by
// hand, so every wait is measured on the platform clock and not in real time. The minimum time
// runs from the ShowLoading call, so the show animation uses up part of it. A finished hide sets
// the minimum back to 0, so a test that shows the window again has to call SetDuration again if it
// needs one.
class LoadingWindowTest : public testing::WindowWorld {
protected:
    // The seed has to be set before the window is made, because the window draws its first tip
    // index as it is created and the tips test repeats that draw from the same seed. The texts are
    // loaded first too, so the window finds the English ones.
    LoadingWindowTest() {
        LocalizationManager::SetCurLanguage(GameLanguage::English);
        LocalizationManager::LoadLocal();
        platform::Random::setSeed(7);
        loading = GetOnQuarterSecondShows<UILoading>();
    }
    // The localization table is static and would otherwise carry over into the next test.
    ~LoadingWindowTest() override { LocalizationManager::m_LocalizationData.clear(); }

    static float Now() { return platform::Time::time(); }
    // The added 0.5 rounds to the nearest whole frame: 0.2 s gives about 4.5, cut to 4 frames.
    // Without it a quotient a hair under a whole number would lose a frame.
    void StepFor(float seconds) { Step(static_cast<int>(seconds / kFrame + 0.5f), kFrame); }
    // Steps until the window's state is `state`; the seconds it took (-1 after 5 s).
    float StepUntil(WindowState state) {
        // The state is checked before each step, so a window already in the wanted state gives 0
        // and no frame passes.
        const float start = Now();
        for (int i = 0; i < 100; ++i) {
            if (loading->State == state) return Now() - start;
            Step(1, kFrame);
        }
        return -1;
    }
    // Shows the window and lets the show finish.
    void ShowFully() {
        loading->ShowLoading();
        // A timeout comes back as -1 and fails here, but a failed ASSERT leaves only this helper;
        // the calling test runs on.
        ASSERT_GE(StepUntil(WindowState::Show), 0);
    }
    // The names of the active tip groups.
    std::string ActiveTips() const {
        std::string names;
        for (const auto& group : loading->m_tipsGroup) {
            // Names are joined with spaces, so two groups active at once would read "Group5
            // Group6" and fail a comparison with a single name. Empty slots are skipped.
            if (group != nullptr && group->activeSelf()) names += (names.empty() ? "" : " ") + group->name();
        }
        return names;
    }

    UILoading* loading = nullptr;
};

TEST_F(LoadingWindowTest, TheMinimumTimeIsAtLeastOneSecondAndCountsOnlyOnceFullyShown) {
    ASSERT_NE(loading, nullptr);
    EXPECT_FALSE(loading->ShowMask());
    struct Case {
        float asked, minimum;
    };
    // SetDuration raises anything below one second to 1 (0 and 0.3 both do) and keeps 2 as it is.
    for (const Case c : {Case{0.0f, 1.0f}, Case{0.3f, 1.0f}, Case{2.0f, 2.0f}}) {
        loading->SetDuration(c.asked);
        EXPECT_EQ(loading->m_duration, c.minimum) << c.asked;
    }

    // Written straight to the field, since SetDuration would turn 0 into 1.
    loading->m_duration = 0;  // no minimum: only the show animation counts
    loading->ShowLoading();
    // 0.1 s into a 0.25 s animation, so the window is still Showing.
    Step(1, 0.1f);
    EXPECT_EQ(loading->State, WindowState::Showing);
    EXPECT_FALSE(loading->EndShow()) << "still in its show animation";
    StepUntil(WindowState::Show);
    EXPECT_TRUE(loading->EndShow());
    EXPECT_EQ(loading->m_loadingTip->text(), "Loading...");
    EXPECT_FALSE(loading->m_helpBtn->gameObject().activeSelf());
}

TEST_F(LoadingWindowTest, AnEarlyHideWaitsForTheMinimumTimeAndAShowCancelsIt) {
    loading->SetDuration(1.0f);
    const float shownAt = Now();
    ShowFully();  // 0.25 s
    loading->HideLoading();
    EXPECT_EQ(loading->State, WindowState::Show) << "the minimum time is not over";
    EXPECT_TRUE(loading->m_needHide);
    // The show has used about 0.25 s of the 1 s, which leaves roughly 0.75 s; the bounds below
    // allow for whole frames.
    const float waited = StepUntil(WindowState::Hiding);
    EXPECT_GT(Now() - shownAt, 1.0f);
    EXPECT_GE(waited, 0.7f);
    EXPECT_LE(waited, 0.85f);
    StepUntil(WindowState::Hide);

    // The finished hide has reset the minimum, so it is set again before the second show.
    loading->SetDuration(1.0f);
    ShowFully();
    loading->HideLoading();
    // Only about 0.45 s have passed since the show began, so the hide is still waiting when the
    // new show comes.
    StepFor(0.2f);
    loading->ShowLoading();
    EXPECT_FALSE(loading->m_needHide);
    // Two seconds outlast the minimum even if the second show had restarted it, so a hide that was
    // still waiting would have begun by now.
    StepFor(2.0f);
    EXPECT_EQ(loading->State, WindowState::Show) << "the show cancelled the waiting hide";
}

TEST_F(LoadingWindowTest, ItHidesByItselfOnceTheMinimumIsOverAndTheConditionHolds) {
    bool loaded = false;
    int asked = 0;
    // The condition holds references to both locals: the test flips loaded to let the hide go, and
    // asked tells when the window starts to ask.
    loading->SetDuration(1.0f).AutoHideCondition([&] {
        ++asked;
        return loaded;
    });
    ShowFully();
    // 0.25 s of show and 0.5 s here make 0.75 s, still inside the minimum; the next second takes
    // it to about 1.75 s.
    StepFor(0.5f);
    EXPECT_EQ(asked, 0) << "not asked within the minimum time";
    StepFor(1.0f);
    EXPECT_GT(asked, 0);
    EXPECT_EQ(loading->State, WindowState::Show);
    loaded = true;
    Step(1, kFrame);
    EXPECT_EQ(loading->State, WindowState::Hiding);
    EXPECT_FALSE(loading->m_autoHideCondition) << "the condition is used once";
}

TEST_F(LoadingWindowTest, ShowAndHideActionsRunOnceAndALaterHideActionRunsTheEarlierOneAtOnce) {
    std::vector<std::string> ran;
    // Each action keeps its own copy of the label but shares ran, so the vector records the order
    // across all of them.
    auto logs = [&](std::string what) { return [&ran, what] { ran.push_back(what); }; };
    loading->SetDuration(1.0f).OnShowOver(logs("shown")).OnHideOver(logs("hidden 1"));
    loading->ShowLoading();
    EXPECT_TRUE(ran.empty());
    StepUntil(WindowState::Show);
    EXPECT_EQ(ran, std::vector<std::string>{"shown"});

    // A second hide action does not silently replace the first: the first runs at once and the
    // second takes its place in waiting.
    loading->OnHideOver(logs("hidden 2"));
    EXPECT_EQ(ran, (std::vector<std::string>{"shown", "hidden 1"})) << "the waiting one runs now";
    // About 1.25 s after the show began the minimum is over, so an action given to OnShowOver has
    // nothing left to wait for.
    StepFor(1.0f);
    loading->OnShowOver(logs("shown later"));
    EXPECT_EQ(ran.back(), "shown later") << "EndShow holds: at once";
    loading->HideLoading();
    StepUntil(WindowState::Hide);
    EXPECT_EQ(ran, (std::vector<std::string>{"shown", "hidden 1", "shown later", "hidden 2"}));
    EXPECT_EQ(loading->m_duration, 0) << "the hide resets the minimum";

    // A second round with no new actions: anything kept from the first would run again and push
    // the count past 4.
    ShowFully();
    loading->HideLoading();
    StepUntil(WindowState::Hide);
    EXPECT_EQ(ran.size(), 4u) << "every action ran once";
}

TEST_F(LoadingWindowTest, APlainBundleLoadRestartsTheMinimumTimeButBackgroundDownloadsDoNot) {
    struct Case {
        BundleRequestKind kind;
        bool pushes;
    };
    const Case cases[] = {{BundleRequestKind::Local, true},
                          {BundleRequestKind::RemoteLoad, true},
                          {BundleRequestKind::CacheLoad, true},
                          {BundleRequestKind::Download, false},
                          {BundleRequestKind::HotUpgrade, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        loading->SetDuration(1.0f);
        const float shownAt = Now();
        ShowFully();
        // Places the event 0.9 s after the show began, whatever number of frames the animation
        // took, so it falls just inside the 1 s minimum.
        StepFor(0.9f - (Now() - shownAt));
        FakeRequest request(c.kind, "room/room3", 0.5f);
        GameBundleManager::OnBundleProgressChange.Invoke(request, 0.25f);
        // The first minimum is over by now, but only 0.2 s have passed since the event, so EndShow
        // is still false for the kinds that restart it.
        StepFor(0.2f);  // 1.1 s after the show
        EXPECT_EQ(loading->EndShow(), !c.pushes);
        // 0.2 + 0.85 = 1.05 s after the event, so a restarted minimum has run out as well.
        StepFor(0.85f);  // just over 1 s after the event
        EXPECT_TRUE(loading->EndShow());
        loading->HideLoading();
        StepUntil(WindowState::Hide);
    }
    EXPECT_EQ(GameBundleManager::OnBundleProgressChange.Count(), 0u) << "a hidden window does not listen";
}

TEST_F(LoadingWindowTest, WhileContentComesOverTheNetworkTheTextNamesTheBundleAndBothProgresses) {
    ShowFully();
    loading->m_showProgress = true;  // as the frame sets it while a bundle downloads
    FakeRequest request(BundleRequestKind::RemoteLoad, "room/room3", 0.123456f);
    // The request's own progress, 0.123456, becomes 12.35% inside the brackets, and the event's
    // 0.5 becomes the 50.00% after them. The flag is set just before, because the next frame
    // clears it when nothing downloads.
    GameBundleManager::OnBundleProgressChange.Invoke(request, 0.5f);
    EXPECT_EQ(loading->m_loadingTip->text(), "Loading...[room/room3-12.35%] 50.00%");
    Step(1, kFrame);
    EXPECT_FALSE(loading->m_showProgress) << "nothing downloads";
    EXPECT_EQ(loading->m_loadingTip->text(), "Loading...");
}

TEST_F(LoadingWindowTest, TheTipsWalkInOrderFromTheirRandomStart) {
    // Seeding again with the constructor's seed replays the draw the window made, so the two
    // numbers must match.
    platform::Random::setSeed(7);
    EXPECT_EQ(loading->m_random, platform::Random::range(0, UILoading::kTipCount)) << "drawn when the window is made";
    ASSERT_EQ(loading->m_tipsGroup.size(), 6u);

    // Starting at index 4 makes four shows cross the end of the six groups: indexes 4, 5, 0, 1,
    // whose names count from one.
    loading->m_random = 4;
    std::vector<std::string> shown;
    for (int show = 0; show < 4; ++show) {
        ShowFully();
        shown.push_back(ActiveTips());
        EXPECT_EQ(loading->currentTipObj.get(), loading->m_tipsGroup[(4 + show) % 6].get());
        loading->HideLoading();
        StepUntil(WindowState::Hide);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"Group5", "Group6", "Group1", "Group2"}));
}

}  // namespace
}  // namespace tovanest
