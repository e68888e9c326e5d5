// The window base: hook order of shows and hides, the show/hide mode check, click binding with
// its debounce, locks and veto, child lookup and the PopFrom walk.
#include "ui/windows/UIWindow.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/app/App.h"
#include "framework/services/GameAudioManager.h"
#include "platform/device/Log.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"
#include "tests/ui/WindowTestSupport.h"

namespace tovanest {
namespace {

using platform::LogLevel;
using testing::LoggingWindow;
using namespace testing::windows;
using testing::WindowLog;
using State_ = UIWindowManager::UIWindowState;
using Mode = UIWindowManager::WindowMode;


// Drives windows through the manager and checks what they leave behind: the order of hooks in
// WindowLog, their state and show count, the sounds played, and the errors logged or thrown. Shows
// and hides that animate stay unfinished until Step advances the frames, while those of
// UITestInstant complete inside the call. WindowLog is shared by all windows of a test, so a test
// clears it just before the call whose entries it compares. Clicks depend on the simulated clock,
// so the steps between them decide which ones the debounce lets through.
class WindowTest : public testing::WindowWorld {
protected:
    // The click-sound expectations rest on this setup: effects are on, the recorder writes into
    // sounds, and a binding that names no sound falls back to sound_button1. As a member, sounds
    // is already constructed when this body runs.
    WindowTest() {
        App::m_useSFX = true;
        GameAudioManager::Init(std::make_unique<testing::RecordingAudio>(sounds));
        UIWindowManager::DefaultClickSound = "sound_button1";
    }
    std::vector<std::string> sounds;
};

TEST_F(WindowTest, AShowThatPlaysNothingFinishesInsideShowInOrder) {
    LogStateChanges();
    UITestInstant* w = manager->Get<UITestInstant>();
    // Drops whatever making the window logged, so the comparison below sees the show alone.
    WindowLog().clear();
    manager->Show(w, [] { WindowLog().push_back("callback"); });
    // The callback runs between OnIdleOver and OnShowOver, and the Show state is announced last.
    // Code in a show callback therefore runs before that announcement.
    EXPECT_EQ(WindowLog(), (std::vector<std::string>{"UITestInstant:OnPreShow", "UITestInstant:Showing",
                                                     "UITestInstant:OnIdleOver", "callback",
                                                     "UITestInstant:OnShowOver", "UITestInstant:Show"}));
    EXPECT_EQ(w->State, State_::Show);
    EXPECT_EQ(w->ShowCount, 1);
    EXPECT_FALSE(w->IsEventLocked());

    WindowLog().clear();
    manager->Hide(w, [] { WindowLog().push_back("hidden"); });
    // Hiding has the same shape: the callback comes before OnHideOver, and the Hide state is
    // announced last.
    EXPECT_EQ(WindowLog(), (std::vector<std::string>{"UITestInstant:OnPreHide", "UITestInstant:Hiding", "hidden",
                                                     "UITestInstant:OnHideOver", "UITestInstant:Hide"}));
    EXPECT_EQ(w->ShowMode, Mode::None) << "reset when a hide finishes";
    EXPECT_TRUE(w->IsEventLocked()) << "locked until the next show has finished";
}

TEST_F(WindowTest, HidingAnUnfinishedShowKeepsItsCallbackForTheNextAnimatedShow) {
    int shown = 0;
    UITestPopA* a = manager->Pop<UITestPopA>([&] { ++shown; });
    ASSERT_EQ(a->State, State_::Showing);
    WindowLog().clear();
    // The window hides itself here instead of going through ClosePop, so its hide mode is set by
    // hand to match the Pop it was shown with.
    a->SetHideMode(Mode::Pop);
    a->Hide();
    // The log was cleared after Pop, so both show hooks come from Hide itself: it closes off the
    // unfinished show before it starts the hide.
    EXPECT_EQ(WindowLog(), (std::vector<std::string>{"UITestPopA:OnPreShow", "UITestPopA:OnShowOver",
                                                     "UITestPopA:OnPreHide"}));
    Step(3);
    EXPECT_EQ(a->State, State_::Hide);
    EXPECT_EQ(a->ShowCount, 0) << "the interrupted show is not counted";

    manager->ShowWithoutAnim(a);
    EXPECT_EQ(a->State, State_::Show);
    EXPECT_EQ(a->ShowCount, 0) << "an immediate show is not counted";
    EXPECT_EQ(shown, 0) << "nor does it run the pending callback";
    manager->HideWithoutAnim(a);

    // No callback is passed here, so shown can reach 1 only through the one given to Pop at the
    // start.
    a->Show();
    Step(3);
    EXPECT_EQ(a->ShowCount, 1);
    EXPECT_EQ(shown, 1) << "the pending callback runs after the next animated show";
    a->SetHideMode(Mode::Normal);
    a->Hide();
    Step(3);
    a->Show();
    Step(3);
    EXPECT_EQ(shown, 1) << "one-shot";
}

TEST_F(WindowTest, AFailingShowCallbackDoesNotRunAgain) {
    UITestInstant* w = manager->Get<UITestInstant>();
    int runs = 0;
    manager->Show(w, [&] {
        ++runs;
        // The logged line joins the window's name and the error text with nothing between, hence
        // the leading space.
        throw std::runtime_error(" bad callback");
    });
    EXPECT_EQ(platform::Log::count(LogLevel::Error, "UITestInstant bad callback"), 1u);
    EXPECT_EQ(w->State, State_::Show);
    manager->Hide(w);
    // Shown again without a callback: had the one that threw stayed pending, runs would become 2
    // here.
    manager->Show(w);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(platform::Log::count(LogLevel::Error, "bad callback"), 1u);
}

TEST_F(WindowTest, HidingInAnotherModeThanTheShowIsRefused) {
    struct Case {
        std::string name;
        std::function<void(UIWindow*)> show;
        std::function<void(UIWindow*)> hide;
        std::string message;
    };
    // The first case makes a window shown with Show the current pop, so ClosePop meets ShowMode
    // Normal with HideMode Pop. The second is the reverse. Each message ends with the call that
    // fits how the window was shown.
    const Case cases[] = {
        {"shown with Show, closed with ClosePop",
         [&](UIWindow* w) {
             manager->Show(w);
             manager->SetCurrentPop(w);
         },
         [&](UIWindow*) { manager->ClosePop(); },
         "UITestInstantPop 的显示和隐藏不匹配 ShowMode:Normal HideMode:Pop 应调用App.Instance.CurentState.UI.Hide"},
        {"popped, closed with Hide", [&](UIWindow* w) { manager->Pop(w); }, [&](UIWindow* w) { manager->Hide(w); },
         "UITestInstantPop 的显示和隐藏不匹配 ShowMode:Pop HideMode:Normal 应调用App.Instance.CurentState.UI.ClosePop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UITestInstantPop* w = manager->Get<UITestInstantPop>();
        c.show(w);
        ASSERT_EQ(w->State, State_::Show);
        // Caught by hand instead of with EXPECT_THROW because the whole message is compared.
        try {
            c.hide(w);
            ADD_FAILURE() << "no error";
        } catch (const std::logic_error& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
        EXPECT_EQ(w->State, State_::Show) << "nothing changes";
        // The refused hide changed nothing, so the current pop is cleared by hand before the
        // window is destroyed, and the next case starts without it.
        manager->SetCurrentPop(nullptr);
        w->DestoryWindow();
        Step();
    }
}

TEST_F(WindowTest, ClicksOfAWindowAreDebouncedForThreeTenthsOfASecond) {
    UITestInstant* w = manager->Get<UITestInstant>();
    std::vector<float> clicks;
    std::vector<std::string> which;
    w->AddClickEvent("Ok", [&] {
        clicks.push_back(platform::Time::time());
        which.push_back("Ok");
    });
    w->AddClickEvent(w->GetChildComponent<platform::Button>("Other"), [&] { which.push_back("Other"); }, true,
                     "sound_coin");
    manager->Show(w);
    Step(1, 0.5f);

    Click(*w, "Ok");
    Click(*w, "Ok", 0.14f, 0.15f);  // 0.29 s after the accepted click
    EXPECT_EQ(clicks.size(), 1u);
    // The refused click must not restart the count: 0.29 + 0.01 gives 0.30 s since the accepted
    // one, which is enough.
    Click(*w, "Ok", 0.005f, 0.005f);  // 0.30 s after it
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_NEAR(clicks[1] - clicks[0], 0.30f, 1e-3f);
    // 0.2 s after the second accepted Ok, so refused although Other was never clicked. The same
    // wait once more makes 0.4 s, and that click passes.
    Click(*w, "Other", 0.1f, 0.1f);
    EXPECT_EQ(which, (std::vector<std::string>{"Ok", "Ok"})) << "the debounce is per window, not per button";
    Click(*w, "Other", 0.1f, 0.1f);
    EXPECT_EQ(which.back(), "Other");
    // Five clicks, three sounds: the two refused ones are silent.
    EXPECT_EQ(sounds, (std::vector<std::string>{"sound_button1", "sound_button1", "sound_coin"}))
        << "the default click sound unless the binding names one";
}

TEST_F(WindowTest, ClicksAreIgnoredWhileLockedOrVetoed) {
    bool veto = false;
    // Captures veto by reference, so the test switches the answer later without binding again.
    manager->OnClickValidate += [&](UIWindow*) { return !veto; };
    UITestPopA* a = manager->Get<UITestPopA>();
    int clicks = 0;
    a->AddClickEvent("Ok", [&] { ++clicks; });
    Step(1, 0.5f);

    manager->Pop(a);
    ASSERT_EQ(a->State, State_::Showing);
    Click(*a, "Ok");
    EXPECT_EQ(clicks, 0) << "while the window shows";
    Step(3);
    ASSERT_EQ(a->State, State_::Show);
    veto = true;
    Click(*a, "Ok");
    EXPECT_EQ(clicks, 0) << "vetoed by the application";
    veto = false;
    // No step separates this from the vetoed click, so its success also shows that a vetoed click
    // does not start the debounce.
    Click(*a, "Ok");
    EXPECT_EQ(clicks, 1);
    // Outlasts the debounce of the accepted click, so the refusal below can only come from the
    // hide.
    Step(1, 0.5f);
    manager->ClosePop();
    ASSERT_EQ(a->State, State_::Hiding);
    Click(*a, "Ok");
    EXPECT_EQ(clicks, 1) << "while the window hides";
    EXPECT_TRUE(sounds.size() == 1u) << "ignored clicks play no sound";
}

TEST_F(WindowTest, AFailingClickHandlerIsLoggedAndStillStartsTheDebounce) {
    UITestInstant* w = manager->Get<UITestInstant>();
    int runs = 0;
    std::vector<std::string> tracked;
    // Records first and throws afterwards, so one click exercises both a failing handler and a
    // failing tracking hook.
    manager->OnWindowEventHandle += [&](UIWindow* window, platform::Button* button) {
        tracked.push_back(window->Name() + "/" + button->gameObject().name());
        throw std::runtime_error("track failed");
    };
    w->AddClickEvent("Ok", [&] {
        ++runs;
        throw std::runtime_error("boom");
    });
    // The last argument turns tracking off for this button.
    w->AddClickEvent("Other", [] {}, false);
    manager->Show(w);
    Step(1, 0.5f);
    Click(*w, "Ok");
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(platform::Log::contains(
        LogLevel::Error, "[UITestInstant] Click Event Error: EventObj:Ok ShowCount:1 PopPath: ErrorMsg:boom"));
    EXPECT_EQ(tracked, (std::vector<std::string>{"UITestInstant/Ok"})) << "the tracking hook still runs";
    EXPECT_TRUE(platform::Log::contains(LogLevel::Error, "Click Track Error: EventObj:Ok"));
    Click(*w, "Ok");
    EXPECT_EQ(runs, 1) << "the failed click started the debounce";
    // Without this wait the debounce would swallow the click on Other, and the unchanged count
    // would prove nothing about tracking.
    Step(1, 0.5f);
    Click(*w, "Other");
    EXPECT_EQ(tracked.size(), 1u) << "an untracked button";
}

TEST_F(WindowTest, TogglesRunOnlyWhileUnlocked) {
    UITestInstant* w = manager->Get<UITestInstant>();
    platform::SceneObject& object = host.runtime().scene().createObject("Switch", w->transform.get());
    auto& toggle = object.addComponent<platform::Toggle>();
    std::vector<bool> values;
    w->AddToggleEvent(&toggle, [&](bool on) { values.push_back(on); });
    // Flipped from its current value, so it is a real change whatever state the toggle starts in.
    toggle.setIsOn(!toggle.isOn());
    EXPECT_TRUE(values.empty()) << "locked before the first show";
    manager->Show(w);
    toggle.setIsOn(!toggle.isOn());
    EXPECT_EQ(values.size(), 1u);
    w->AddToggleEvent(nullptr, [](bool) {});
    EXPECT_TRUE(platform::Log::contains(LogLevel::Error, "[UITestInstant] try append click event with null object!"));
}

TEST_F(WindowTest, ChildLookupIsAPreOrderSearch) {
    UITestInstant* w = manager->Get<UITestInstant>();
    auto& scene = host.runtime().scene();
    platform::SceneObject& root = scene.createObject("Root");
    platform::SceneObject& first = scene.createObject("First", &root.transform());
    platform::SceneObject& deep = scene.createObject("Target", &first.transform());
    // A second Target directly under Root, one level higher than the first. A breadth-first search
    // would return this one.
    scene.createObject("Target", &root.transform());
    EXPECT_EQ(UIWindow::Find("Target", &root.transform()), &deep.transform()) << "the earlier child's subtree wins";
    // The search includes the object it starts from.
    EXPECT_EQ(UIWindow::Find("Root", &root.transform()), &root.transform());
    EXPECT_EQ(UIWindow::Find("Nothing", &root.transform()), nullptr);
    EXPECT_EQ(UIWindow::Find("Root", nullptr), nullptr);

    EXPECT_NE(w->GetChildComponent<platform::Button>("Ok"), nullptr);
    EXPECT_EQ(w->GetChildComponent<platform::Toggle>("Ok"), nullptr);
    // Has to stay ahead of the Missing lookup below, which logs this very text.
    EXPECT_FALSE(platform::Log::contains(LogLevel::Error, "cloud not found")) << "a found object without T is silent";
    // One bad name logs two errors, one from the lookup and one from the binding.
    w->AddClickEvent("Missing", [] {});
    EXPECT_TRUE(platform::Log::contains(LogLevel::Error, "[UITestInstant] cloud not found Missing"));
    EXPECT_TRUE(platform::Log::contains(LogLevel::Error, "[UITestInstant] Transform:Missing not found UIButton script!"));
    EXPECT_EQ(w->FindAll<platform::Button>().size(), 0u) << "the root is inactive before its first show";
    manager->Show(w);
    EXPECT_EQ(w->FindAll<platform::Button>().size(), 2u);
    EXPECT_EQ(w->GetChildComponents<platform::Button>("Ok").size(), 1u);
    EXPECT_TRUE(w->GetChildComponents<platform::Button>("Nowhere").empty());
}

TEST_F(WindowTest, ThePopFromWalkEndsOnALoopingChain) {
    UITestPopA* a = manager->Get<UITestPopA>();
    UITestPopB* b = manager->Get<UITestPopB>();
    // Made but never popped, so it is on no chain. Asking for it forces the walk to run to its
    // end.
    manager->Get<UITestPopC>();
    EXPECT_TRUE(a->IsPopFrom<UITestPopA>()) << "never popped from another: only its own class";
    EXPECT_FALSE(a->IsPopFrom<UITestPopB>());

    manager->Pop(a);
    manager->Pop(b);  // b was popped from a
    EXPECT_EQ(b->PopFrom(), a);
    EXPECT_TRUE(b->IsPopFrom<UITestPopA>());
    // b hides itself without an animation (keeping its PopFrom) and a is popped again from b:
    // the chain a -> b -> a loops.
    b->SetHideMode(Mode::Pop);
    b->Hide(false);
    manager->Pop(a);
    // b hid itself and was not closed with ClosePop, so it was still the current pop when a was
    // popped.
    EXPECT_EQ(a->PopFrom(), b);
    EXPECT_EQ(b->PopFrom(), a);
    EXPECT_TRUE(a->IsPopFrom<UITestPopB>());
    EXPECT_TRUE(a->IsPopFrom<UITestPopA>());
    // From a the walk visits b and then meets a again. It must stop there and answer false, or it
    // would circle forever.
    EXPECT_FALSE(a->IsPopFrom<UITestPopC>()) << "the walk ends where the chain comes back";

    // The current pop hidden by itself and popped again points to itself.
    a->SetHideMode(Mode::Pop);
    a->Hide(false);
    manager->Pop(a);
    // The shortest loop, a chain of one window.
    EXPECT_EQ(a->PopFrom(), a);
    EXPECT_FALSE(a->IsPopFrom<UITestPopC>());
    EXPECT_TRUE(a->IsPopFrom<UITestPopA>());
}

}  // namespace
}  // namespace tovanest
