// The window manager: creation from templates, the pop stack, the shared mask, the back key and
// the per-frame step, on the packed window templates.
#include "ui/windows/UIWindowManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/app/App.h"
#include "framework/app/State.h"
#include "platform/device/Log.h"
#include "platform/input/InputState.h"
#include "platform/scene/Template.h"
#include "tests/framework/AppTestSupport.h"
#include "tests/ui/WindowTestSupport.h"

namespace tovanest {
namespace {

using testing::LoggingWindow;
using namespace testing::windows;
using testing::WindowLog;
using State_ = UIWindowManager::UIWindowState;
using Mode = UIWindowManager::WindowMode;


// Exercises the manager's whole cycle on small test windows: creating and binding them, stacking
// pops, placing the shared mask, passing on the back key, and taking hidden or destroyed windows
// away. Calls on the manager change State at once, while animation ends, key handling,
// deactivation and removal happen during Step, so the tests assert both before and after stepping.
// PopSub puts the covered pop on a stack for ClosePop to return to, whereas Pop leaves that stack
// alone. Windows are kept by name and reused until destroyed, so the looping tests undo their
// changes between cases.
class WindowManagerTest : public testing::WindowWorld {
protected:
    // Long enough for every show or hide animation of the test tables (0.25 s).
    void Settle() { Step(3); }
};

TEST_F(WindowManagerTest, CreatesEachWindowOnceFromItsTemplate) {
    EXPECT_FALSE(manager->HasLoad<UITestPopA>());
    // The query itself creates the window, so the Get below returns one that already exists.
    EXPECT_FALSE(manager->IsActive<UITestPopA>()) << "a window never opened is created, inactive";
    UITestPopA* a = manager->Get<UITestPopA>("UITestPopA");
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(manager->HasLoad<UITestPopA>());
    EXPECT_EQ(a->Name(), "UITestPopA");
    EXPECT_EQ(a->State, State_::None);
    EXPECT_TRUE(a->IsEventLocked()) << "locked until its first show has finished";
    EXPECT_FALSE(a->transform->gameObject().activeSelf());
    EXPECT_EQ(a->transform->parent(), manager->layerPopUp()) << "its template asks for the pop-up layer";
    EXPECT_EQ(manager->Create<UITestInstant>()->transform->parent(), manager->layerNormal());
    // A single OnCreate for UITestPopA, although IsActive, Get and now Create have touched it or
    // its neighbour: later requests reuse the first window.
    EXPECT_EQ(WindowLog(), (std::vector<std::string>{"UITestPopA:OnCreate", "UITestInstant:OnCreate"}));
    EXPECT_EQ(manager->Get<UITestPopA>(), a);
    EXPECT_EQ(manager->Create<UITestPopA>(""), a) << "one window per name";
    // A class that doesn't match the name gives null from Get but an exception from Create, so
    // callers of Get have to check the result.
    EXPECT_EQ(manager->Get<UITestPopB>("UITestPopA"), nullptr) << "the named form only casts";
    EXPECT_THROW(manager->Create<UITestPopB>("UITestPopA"), std::logic_error) << "another class under that name";
}

TEST_F(WindowManagerTest, BrokenTemplatesAreProgrammingErrors) {
    struct Case {
        // Wrapped so that two calls with different window types fit in one table; the returned
        // pointer is dropped.
        std::function<void()> create;
        std::string message;
        std::string name;
    };
    const Case cases[] = {
        {[&] { manager->Create<UITestMissing>(); }, "Window:UITestMissing不存在!请检查资源文件!", "UITestMissing"},
        {[&] { manager->Get<UITestNoAnim>(); }, "Please Add script UIWindowAnimation!", "UITestNoAnim"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Caught by hand because the exact text is compared, which EXPECT_THROW can't do.
        try {
            c.create();
            ADD_FAILURE() << "no error";
        } catch (const std::exception& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
        EXPECT_EQ(manager->Get(c.name), nullptr) << "nothing is kept of a failed creation";
    }
    // This case differs from the missing template: a copy had been instantiated before the script
    // was found lacking, so it had to be cleaned up.
    EXPECT_EQ(platform::Scene::find("UITestNoAnim"), nullptr) << "the half-bound copy is destroyed";
}

// A window that counts the ends it heard of, as a window that unsubscribes there would.
class EndCountingWindow : public UIWindow {
public:
    // Static, so the count can still be read after the manager and its windows are gone.
    static inline int ends = 0;

protected:
    void OnDestroy() override { ++ends; }
};

// A manager that goes (the end of the app, a test world) ends the windows still standing, once
// each: whatever they subscribed to would otherwise call into windows that are gone.
TEST_F(WindowManagerTest, AManagerThatGoesEndsTheWindowsStillStandingOnce) {
    EndCountingWindow::ends = 0;
    platform::SceneObject& standing = platform::Scene::createObject("Standing");
    // Creation refuses an object without this component, so it goes on before Create.
    standing.addComponent<UIWindowAnimation>();
    manager->Create<EndCountingWindow>(standing);
    // Leaves the fixture's manager pointer empty; no window may be used from here on.
    manager.reset();
    EXPECT_EQ(EndCountingWindow::ends, 1);
}

TEST_F(WindowManagerTest, AWindowCanBindAnObjectTheCallerHas) {
    platform::Ref<platform::Template> instant = GameBundleManager::GetPrefab("UITestInstant");
    platform::Ref<platform::Template> broken = GameBundleManager::GetPrefab("UITestNoAnim");
    // Both templates are dereferenced below, so stop here if either is absent.
    ASSERT_TRUE(instant && broken);
    platform::SceneObject& object = platform::Scene::instantiate(*instant);
    UITestInstant* w = manager->Create<UITestInstant>(object);
    EXPECT_EQ(&w->transform->gameObject(), &object);
    EXPECT_EQ(w->Name(), "UITestInstant");
    // Binding the caller's object registered the window under its class name, so no second copy is
    // made.
    EXPECT_EQ(manager->Create<UITestInstant>(), w);

    // The Ref turns null once its object is destroyed, which lets the check after the failed
    // Create tell whether the object survived.
    platform::Ref<platform::SceneObject> mine(&platform::Scene::instantiate(*broken));
    EXPECT_THROW(manager->Create<UITestNoAnim>(*mine), std::logic_error);
    EXPECT_NE(mine, nullptr) << "the caller's object is the caller's to destroy";
}

TEST_F(WindowManagerTest, ClosePopReturnsToTheCoveredPopSkippingReplacedOnes) {
    struct Case {
        std::string name;
        bool popC;  // Pop C over B before closing
        std::string closing;
        // HideMode expected on the window that ClosePop hides; PopSub in both cases because A is
        // still on the stack at that moment.
        Mode closingHideMode;
    };
    const Case cases[] = {
        {"PopSub A, PopSub B, ClosePop", false, "UITestPopB", Mode::PopSub},
        {"PopSub A, PopSub B, Pop C, ClosePop", true, "UITestPopC", Mode::PopSub},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Nothing is covered yet, so the stack stays empty; PopSub B then puts A on it, giving the
        // count of 1 below.
        UITestPopA* a = manager->PopSub<UITestPopA>();
        Settle();
        UITestPopB* b = manager->PopSub<UITestPopB>();
        Settle();
        EXPECT_EQ(a->State, State_::Hide);
        EXPECT_EQ(a->HideMode, Mode::PopSub);
        EXPECT_EQ(manager->ShouldShowWindowCount(), 1);
        if (c.popC) {
            UITestPopC* popped = manager->Pop<UITestPopC>();
            // C remembers B as the window it replaced, yet B is not put on the stack, so ClosePop
            // goes past it to A.
            EXPECT_EQ(popped->PopFrom(), b);
            Settle();
            EXPECT_EQ(b->HideMode, Mode::Pop);
            EXPECT_EQ(manager->ShouldShowWindowCount(), 1) << "Pop leaves the stack as it is";
        }
        // Fetched by name before ClosePop, since CurrentPop names A afterwards.
        UIWindow* closing = manager->Get(c.closing);
        manager->ClosePop();
        EXPECT_EQ(closing->State, State_::Hiding);
        EXPECT_EQ(closing->HideMode, c.closingHideMode) << "the stack still held A";
        EXPECT_EQ(manager->CurrentPop(), a);
        EXPECT_EQ(a->State, State_::Showing) << "the covered pop is shown again";
        EXPECT_EQ(a->ShowMode, Mode::Pop) << "the stack is empty now";
        EXPECT_EQ(manager->ShouldShowWindowCount(), 0);
        Settle();
        EXPECT_EQ(a->State, State_::Show);
        EXPECT_EQ(b->State, State_::Hide) << "B is not shown again";
        EXPECT_EQ(closing->State, State_::Hide);

        // Back to nothing for the next case.
        manager->ClosePop();
        Settle();
        EXPECT_EQ(manager->CurrentPop(), nullptr);
        // DestoryWindow leaves the list as it is until the next update, so the loop can walk it;
        // the Step below empties it. The next case then starts with new windows that carry no old
        // modes.
        for (UIWindow* window : manager->GetUIWindows()) window->DestoryWindow();
        Step();
        EXPECT_TRUE(manager->GetUIWindows().empty());
    }
}

TEST_F(WindowManagerTest, PopOfAShowingWindowChangesNothing) {
    int pops = 0;
    manager->OnPopWindow += [&] { ++pops; };
    UITestPopA* a = manager->Pop<UITestPopA>();
    EXPECT_EQ(pops, 1);
    EXPECT_EQ(a->State, State_::Showing);
    bool called = false;
    // The window is returned as if accepted, so the return value does not reveal the refusal.
    EXPECT_EQ(manager->Pop(a, [&] { called = true; }), a);
    EXPECT_EQ(manager->PopSub(a, [&] { called = true; }), a);
    Step(3);
    EXPECT_FALSE(called) << "the callback of a refused pop is dropped";
    EXPECT_EQ(pops, 1);
    // The refused PopSub did not put the window on the stack as its own cover.
    EXPECT_EQ(manager->ShouldShowWindowCount(), 0);

    bool closed = false;
    // Hides the current pop and leaves none behind it, which sets up the second ClosePop.
    manager->ClosePop();
    Step(3);
    manager->ClosePop([&] { closed = true; });
    Step(3);
    EXPECT_FALSE(closed) << "ClosePop without a current pop does nothing";
}

// Screen states that load at once (they subscribe nothing).
class QuickState : public State {
protected:
    // Both load stages go straight to the load call without subscribing a bundle, so a state
    // change finishes within a few pumped frames.
    void OnFirstLoadStart() override { LoadSubscribeBundles(); }
    void OnSecondLoadStart() override { LoadSubscribeBundles(); }
    void OnLoadComplete() override { UnLoadAfterChangeState(); }
};
// Two separate classes are needed because the test tells the states apart by ClassName.
class HomeState : public QuickState {};
class LevelState : public QuickState {};

TEST_F(WindowManagerTest, ClosePopNamesTheStateCurrentAtTheCall) {
    testing::RecordingLoader& loader = testing::StartApp(host);
    App& app = *loader.app();
    auto enter = [&](std::unique_ptr<State> state) {
        // Read before the move below, after which the pointer is empty.
        const std::string name = state->ClassName();
        app.ChangeState(std::move(state));
        // Waits until the new state has become current, giving up after the limit of 60.
        // ASSERT_TRUE needs a function returning void, as this lambda does.
        ASSERT_TRUE(host.pumpUntil([&] { return app.CurentState() && app.CurentState()->ClassName() == name; }, 60));
    };
    enter(std::make_unique<HomeState>());
    std::vector<std::string> closed;
    manager->OnClosePopWindow += [&](const std::string& state) { closed.push_back(state); };

    // Without a callback: after the hide, with the state of the call.
    UITestPopA* a = manager->Pop<UITestPopA>();
    Step(3);
    manager->ClosePop();
    EXPECT_TRUE(closed.empty()) << "not before the hide has ended";
    enter(std::make_unique<LevelState>());
    // Checks the set-up: had the hide already ended, HomeState below would say nothing about which
    // state was picked.
    EXPECT_EQ(a->State, State_::Hiding) << "the state changed while the pop was hiding";
    Step(3);
    EXPECT_EQ(a->State, State_::Hide);
    EXPECT_EQ(closed, (std::vector<std::string>{"HomeState"}));

    // With a callback: the notification at once, the callback after the hide.
    closed.clear();
    manager->Pop<UITestPopB>();
    Step(3);
    bool hidden = false;
    manager->ClosePop([&] { hidden = true; });
    // LevelState became current before this call, so it is the name reported here, with no Step in
    // between.
    EXPECT_EQ(closed, (std::vector<std::string>{"LevelState"}));
    EXPECT_FALSE(hidden);
    Step(3);
    EXPECT_TRUE(hidden);
    // The end of the hide must not notify a second time.
    EXPECT_EQ(closed.size(), 1u);
}

TEST_F(WindowManagerTest, TheMaskLiesUnderTheTopmostWindowThatWantsIt) {
    platform::Transform* mask = manager->Mask();
    ASSERT_NE(mask, nullptr);
    EXPECT_FALSE(mask->gameObject().activeSelf());
    EXPECT_EQ(mask->parent(), manager->layerPopUp());
    // True when the mask is active and sits directly before the window among their siblings, for
    // instance mask at 2 and window at 3.
    auto under = [&](UIWindow* window) {
        return mask->gameObject().activeSelf() && mask->siblingIndex() + 1 == window->transform->siblingIndex();
    };

    struct Case {
        std::string name;
        bool hideBFirst;
    };
    for (const Case& c : {Case{"hidden in reverse order", true}, Case{"the lower one hidden first", false}}) {
        SCOPED_TRACE(c.name);
        UITestPopA* a = manager->Get<UITestPopA>();
        UITestPopB* b = manager->Get<UITestPopB>();
        // Shown and hidden without animation, so the mask can be checked right after the call with
        // no stepping.
        manager->ShowWithoutAnim(a);
        EXPECT_TRUE(under(a));
        manager->ShowWithoutAnim(b);
        EXPECT_TRUE(under(b));
        // The cast gives both branches the type UIWindow*; pointers to two unrelated window
        // classes have no common type.
        UIWindow* first = c.hideBFirst ? static_cast<UIWindow*>(b) : a;
        UIWindow* second = c.hideBFirst ? static_cast<UIWindow*>(a) : b;
        manager->HideWithoutAnim(first);
        EXPECT_TRUE(under(second)) << "the mask stays with the window still shown";
        // Hiding takes the window out of this list whichever position it had, and the mask follows
        // what remains.
        EXPECT_EQ(manager->NeedMaskWindows(), (std::vector<UIWindow*>{second}));
        manager->HideWithoutAnim(second);
        EXPECT_FALSE(mask->gameObject().activeSelf());
        EXPECT_TRUE(manager->NeedMaskWindows().empty());
    }

    // A normal-layer window never touches the mask.
    manager->ShowWithoutAnim(manager->Get<UITestInstant>());
    EXPECT_FALSE(mask->gameObject().activeSelf());
}

TEST_F(WindowManagerTest, ADestroyedMaskWindowIsPassedOver) {
    UITestPopA* a = manager->Get<UITestPopA>();
    UITestPopB* b = manager->Get<UITestPopB>();
    UITestPopC* c = manager->Get<UITestPopC>();
    for (UIWindow* w : std::vector<UIWindow*>{a, b, c}) manager->ShowWithoutAnim(w);
    // Destroys the middle one of three. After c is hidden, b would be next in line for the mask,
    // and the search has to go on to a.
    b->DestoryWindow();
    Step();
    // Cleared after the Step, so the check below covers the hide alone.
    platform::Log::clear();
    manager->HideWithoutAnim(c);
    EXPECT_FALSE(platform::Log::contains(platform::LogLevel::Error, "UIWindowManager"));
    platform::Transform* mask = manager->Mask();
    EXPECT_TRUE(mask->gameObject().activeSelf());
    EXPECT_EQ(mask->siblingIndex() + 1, a->transform->siblingIndex());
}

TEST_F(WindowManagerTest, TheBackKeyReachesTheShownCurrentPopOneFrameLater) {
    struct Case {
        std::string name;
        bool subscribe;
        bool answer;
        bool lock;
        int expected;
    };
    const Case cases[] = {
        {"no subscriber: never forwarded", false, true, false, 0},
        {"the application refuses", true, false, false, 0},
        {"events locked", true, true, true, 0},
        {"forwarded", true, true, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Handlers stay on the manager from case to case; without this the no-subscriber case
        // would hold true only by being first.
        manager->OnShowWindowBackKey.Clear();
        if (c.subscribe) manager->OnShowWindowBackKey += [answer = c.answer] { return answer; };
        // Has no show animation, so it reaches Show inside the call and can take the key straight
        // away.
        UITestInstantPop* pop = manager->Pop<UITestInstantPop>();
        // A second shown window that is not the current pop, to prove that the key isn't handed to
        // whatever is visible.
        UITestInstant* other = manager->Get<UITestInstant>();
        manager->Show(other);
        ASSERT_EQ(pop->State, State_::Show);
        if (c.lock) pop->LockEvent();
        // The window is reused by each case, so its count has to start again.
        pop->backKeys = 0;
        host.runtime().input().keyDown(platform::KeyCode::Escape);
        Step();  // the press is seen
        EXPECT_EQ(pop->backKeys, 0) << "not in the frame of the press";
        // Released before the frame that forwards the press, so the key need not be held down for
        // the call to come.
        host.runtime().input().keyUp(platform::KeyCode::Escape);
        Step();
        EXPECT_EQ(pop->backKeys, c.expected);
        EXPECT_EQ(other->backKeys, 0) << "only the current pop";
        Step(2);
        EXPECT_EQ(pop->backKeys, c.expected) << "one press, one call";
        // Undoes the lock of the third case. The calls after it close both windows, because a pop
        // still showing would refuse the next Pop.
        pop->UnLockEvent();
        manager->ClosePop();
        manager->Hide(other);
        Step();
    }
}

TEST_F(WindowManagerTest, TheBackKeyWaitsForAShowToFinish) {
    manager->OnShowWindowBackKey += [] { return true; };
    UITestPopA* pop = manager->Pop<UITestPopA>();
    host.runtime().input().keyDown(platform::KeyCode::Escape);
    // Two frames of 0.01 s use up 0.02 s of the 0.25 s show, so the window is still animating when
    // the press is handled.
    Step(1, 0.01f);
    host.runtime().input().keyUp(platform::KeyCode::Escape);
    Step(1, 0.01f);
    ASSERT_EQ(pop->State, State_::Showing);
    EXPECT_EQ(pop->backKeys, 0) << "still Showing when the press is handled";
    // Lets the show finish; a press that had been stored would arrive now.
    Step(3);
    EXPECT_EQ(pop->backKeys, 0) << "the press is not kept for later";
}

TEST_F(WindowManagerTest, HiddenWindowsAreDeactivatedAtTheNextUpdateUnlessInTestMode) {
    UITestInstant* plain = manager->Get<UITestInstant>();
    UITestTestMode* tested = manager->Get<UITestTestMode>();
    // Neither window has to be stepped to finish, so State is already Hide after these two calls
    // and only the deactivation is left for the update.
    for (UIWindow* w : std::vector<UIWindow*>{plain, tested}) {
        manager->Show(w);
        manager->Hide(w);
        EXPECT_EQ(w->State, State_::Hide);
        EXPECT_TRUE(w->transform->gameObject().activeSelf()) << "still active until the manager's update";
    }
    Step();
    EXPECT_FALSE(plain->transform->gameObject().activeSelf());
    EXPECT_TRUE(tested->transform->gameObject().activeSelf()) << "test mode keeps it visible";
}

TEST_F(WindowManagerTest, DestroyedWindowsLeaveAtTheNextUpdate) {
    UITestInstant* first = manager->Get<UITestInstant>();
    // Held as a Ref to see the scene object go: it becomes null on destruction, whereas a plain
    // pointer would not change.
    platform::Ref<platform::SceneObject> object(&first->transform->gameObject());
    manager->Destory<UITestInstant>();
    EXPECT_EQ(first->State, State_::Destory);
    EXPECT_EQ(manager->Get("UITestInstant"), nullptr) << "a destroyed window is not found by name";
    EXPECT_EQ(manager->GetUIWindows().size(), 1u) << "it leaves the list at the next update";
    // Has to come before the Step: the window is still in the list here, and first must not be
    // used once the update has removed it.
    manager->Show(first);
    EXPECT_EQ(first->State, State_::Destory) << "a destroyed window ignores show";
    Step();
    EXPECT_TRUE(manager->GetUIWindows().empty());
    EXPECT_EQ(object, nullptr) << "its scene object is destroyed";
    // The name is free again, so this builds a new window from the template, back in its initial
    // state.
    UITestInstant* again = manager->Get<UITestInstant>();
    EXPECT_NE(again->transform.get(), nullptr);
    EXPECT_EQ(again->State, State_::None);
}

TEST_F(WindowManagerTest, StateFacadeRecordsTheWindowsItCreates) {
    // Two instances of one class are enough, as the record belongs to the instance and not to the
    // class.
    class Probe : public State {};
    Probe home;
    Probe level;
    UITestPopA* a = home.UI.Get<UITestPopA>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(level.UI.Get<UITestPopA>(), a) << "another state's window is returned as it is";
    // Getting a window that already exists does not make it this state's own, which decides below
    // what Dispose takes away.
    EXPECT_EQ(level.UI.Recorded().count("UITestPopA"), 0u);
    level.UI.Create<UITestPopB>("  ");
    EXPECT_EQ(level.UI.Recorded().count("UITestPopB"), 1u) << "a blank name means the class's name";
    level.UI.Pop<UITestPopB>();
    EXPECT_TRUE(level.UI.IsActive<UITestPopB>());
    EXPECT_EQ(level.UI.CurrentPop(), manager->Get("UITestPopB"));
    // Destroys what level recorded, UITestPopB, and leaves home's UITestPopA. No Step is needed,
    // since a destroyed window can't be found by name.
    level.UI.Dispose();
    EXPECT_EQ(manager->Get("UITestPopB"), nullptr);
    EXPECT_NE(manager->Get("UITestPopA"), nullptr) << "not this state's window";
}

TEST_F(WindowManagerTest, TheCoveredPopPathNamesTheStackNewestFirst) {
    EXPECT_EQ(manager->GetCurrentPopPath(), "");
    manager->PopSub<UITestPopA>();
    manager->PopSub<UITestPopB>();
    manager->PopSub<UITestPopC>();
    // C is the current pop and not on the stack, so it is absent; B covered A, so B comes first,
    // joined by an underscore.
    EXPECT_EQ(manager->GetCurrentPopPath(), "UITestPopB_UITestPopA");
    // Forgets the covered pops and leaves the current one in place.
    manager->ClearWindowStack();
    EXPECT_EQ(manager->GetCurrentPopPath(), "");
    EXPECT_EQ(manager->CurrentPop(), manager->Get("UITestPopC"));
}

// A plain TEST, because the fixture of the other tests brings a manager of its own and first would
// already be the second.
TEST(WindowManagerSingleton, ASecondManagerIsRefused) {
    UIWindowManager first;
    try {
        UIWindowManager second;
        ADD_FAILURE() << "no error";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "重复的单件UIWindowManager");
    }
    // The failed constructor must leave the registered instance as it was.
    EXPECT_EQ(UIWindowManager::Instance, &first);
}

}  // namespace
}  // namespace tovanest
