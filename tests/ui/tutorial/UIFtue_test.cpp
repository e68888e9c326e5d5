/*
 * Runs the tutorial overlay and its engine together: a tutorial is written as JSON, prepared and
 * started, then stepped frame by frame while taps are sent to the overlay or to a window of
 * counting buttons. The fixture owns the engine and, for level tutorials, the board, while a frame
 * hook moves the engine, clocks, timers and animations on. Tests wait for a flow phase, act, and
 * then check both the overlay's flow and the engine's state, since the two change separately.
 * Finished tutorials are checked through the saved preference. The last test needs no overlay and
 * checks how a camera is picked for a point.
 */
#include "ui/tutorial/UIFtue.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/GameArea.h"
#include "play/GameLogic.h"
#include "framework/data/LocalizationManager.h"
#include "framework/util/Timer.h"
#include "home/HudManager.h"
#include "platform/json/Json.h"
#include "platform/physics2d/BoxCollider.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/time/Time.h"
#include "platform/ui/RichLabel.h"
#include "platform/ui/UiImage.h"
#include "tests/board/BoardPicture.h"
#include "tests/ui/WindowTestSupport.h"
#include "ui/animation/AgileManager.h"
#include "ui/tutorial/FtuePressReceiver.h"
#include "ui/widgets/UILocalization.h"

namespace tovanest::testing {

namespace windows {
// A screen with three buttons a tutorial points at; it counts their clicks.
class UITestFtueTargets : public LoggingWindow {
public:
    // Separate counters tell a tap that reached its own button from one that was swallowed or went
    // to a neighbour.
    int clicksA = 0;
    int clicksB = 0;
    int clicksC = 0;

protected:
    void OnCreate() override {
        LoggingWindow::OnCreate();
        AddClickEvent("ButtonA", [this] { ++clicksA; });
        AddClickEvent("ButtonB", [this] { ++clicksB; });
        AddClickEvent("ButtonC", [this] { ++clicksC; });
    }
};
}  // namespace windows

namespace {

using windows::UITestFtueTargets;
using Flow = UIFtue::FtueUIFlow;
using State = FtueManager::FtueState;

// The overlay from the game's window template over a screen of targets, with the tutorial
// engine, the game clock and the animation presets stepped each frame as the application does.
// Screen pixels are world units under the one camera.
class FtueOverlay : public WindowWorld {
protected:
    FtueOverlay() {
        // The component types are registered before the overlay is created further down, because
        // it is built from a template and tests look such components up on it.
        platform::BoxCollider::registerType();
        FtuePressReceiver::registerType();
        UILocalization::registerType();
        LocalizationManager::m_LocalizationData = {
            {"P1", "Page one"}, {"P2", "Page two"}, {"Typed", "Typed out slowly"}, {"UI_Btn_Skip", "Skip"}};
        platform::SceneObject& eye = host.runtime().scene().createObject("Camera");
        // An orthographic size is half the height, so a camera centred at y 960 with size 960 sees
        // y from 0 to 1920, and one world unit is one pixel.
        eye.transform().setPosition({540.0f, 960.0f, -10.0f});
        eye.addComponent<platform::Camera>().setOrthographicSize(960.0f);
        Timer::Reset();
        // The engine goes first, so what it starts in a frame is moved by the clocks, timers and
        // animations of that same frame. The null check is needed because the hook is registered
        // before the engine is made.
        m_frameHook = host.runtime().registerPhaseHook(platform::Phase::Update, [this] {
            if (engine) engine->Update();
            Timer::AdvanceClocks(platform::Time::deltaTime());
            Timer::Update();
            AgileManager::Update();
        });

        engine = std::make_unique<FtueManager>();
        // No map or stage is loaded in this fixture, so the two flags are set by hand before any
        // tutorial starts.
        FtueManager::LoadedMapData = true;
        FtueManager::LoadedStageData = true;
        ftue = manager->Create<UIFtue>();
        // The engine reaches the overlay through this adapter, so it has to be set before Play
        // starts a tutorial.
        engine->SetFtue(ftue->Adapter());
        targets = manager->Create<UITestFtueTargets>();
        manager->Show(targets);
        Step();
        // Clears what the set-up itself logged, so a test begins with an empty log.
        WindowLog().clear();
    }
    // The hook goes first because its lambda holds this fixture and uses the engine. The engine
    // and board are then freed while the host in the base class still exists, and the static
    // managers are reset so that nothing leaks into the next test.
    ~FtueOverlay() override {
        host.runtime().unregisterPhaseHook(m_frameHook);
        AgileManager::Clear();
        engine.reset();
        board.reset();
        Timer::Reset();
        HudManager::Reset();
        LocalizationManager::Reset();
    }

    // Call this before the tutorial starts: a lifted button hangs under LightPanel, so find on its
    // own window would give null and the dereference would fail.
    std::string PathOf(const char* button) const { return targets->transform->find(button)->gameObject().path(); }

    // Prepares and starts a tutorial from its JSON text.
    void Play(const std::string& text) {
        // The ASSERT macros return from the function they stand in, so Play has to be void, and a
        // failure here ends Play but not the test that called it.
        std::string error;
        const auto record = platform::json::fromJson<FtueData::FTUE>(text, &error);
        ASSERT_TRUE(record) << error;
        ASSERT_EQ(record->Problem(), "");
        // Prepare and Test come before Start, which is given the record's own trigger type so that
        // the two agree.
        FtueManager::Prepare()->Test(&*record);
        ASSERT_TRUE(engine->Start(record->condition.type));
    }
    bool WaitFor(Flow flow) {
        // The wait is bounded, so a flow that is not reached gives false and a failed assertion
        // instead of a hang.
        return host.pumpUntil([&] { return ftue->Flow() == flow; }, 240);
    }
    // The path must exist, as the result is dereferenced unchecked. Inactive children are found
    // too, which the checks on a hidden TapNext or dialog rely on.
    platform::SceneObject& Child(const char* path) const { return ftue->transform->find(path)->gameObject(); }
    std::string Label() const { return ftue->Find<platform::RichLabel>("Content")->text(); }

    std::unique_ptr<FtueManager> engine;
    // Stays null unless a test makes a board; the window tutorials run without one.
    std::unique_ptr<GameLogic> board;
    UIFtue* ftue = nullptr;
    UITestFtueTargets* targets = nullptr;

private:
    platform::Runtime::HookId m_frameHook = 0;
};

// The steps text is pasted between the brackets as it stands, so two steps are passed as two
// objects with a comma between them. Tutorial(8, kShowUI, S) gives an id of 8, the window
// condition, and an items array holding S.
std::string Tutorial(int id, const std::string& trigger, const std::string& steps) {
    return R"({"id":)" + std::to_string(id) + R"(,"condition":)" + trigger + R"(,"items":[)" + steps + "]}";
}
// Names the window the fixture has already shown, so the tutorial's condition fits the screen it
// plays over.
const std::string kShowUI = R"({"type":1,"showUI":"UITestFtueTargets"})";

TEST_F(FtueOverlay, TapsReachTheLiftedTargetOnly) {
    Play(Tutorial(7, kShowUI, R"({"contents":[{"key":"P1"}],"action":{"continueType":2,"fingerTo":1,"lightMode":2,
        "lightObjPaths":[{"uiObjPath":")" + PathOf("ButtonA") + R"(","fingerOrder":1}]}})"));
    ASSERT_TRUE(WaitFor(Flow::WaitingAction));
    EXPECT_EQ(engine->State(), State::WaitingAction);
    EXPECT_TRUE(Child("Mask2").activeSelf()) << "the full mask dims the screen";
    ASSERT_NE(ftue->transform->find("LightPanel/ButtonA"), nullptr) << "the target is lifted above the mask";
    Step();  // the pointer shows from the next frame on
    EXPECT_TRUE(Child("FingerPoint/FingerClick").activeInHierarchy());
    EXPECT_EQ(Label(), "Page one");

    // This button is not among the step's targets, so it stays under the mask. The extra frames
    // give a wrongly accepted tap time to show up in the flow.
    Click(*targets, "ButtonB");
    Step(4);
    EXPECT_EQ(targets->clicksB, 0) << "the mask takes the tap";
    EXPECT_EQ(ftue->Flow(), Flow::WaitingAction);

    // The button is now looked up under the overlay, where the lift has moved it. One tap runs its
    // own handler and continues the tutorial, which ends because this was its single step.
    Click(*ftue, "LightPanel/ButtonA");
    EXPECT_EQ(targets->clicksA, 1) << "the target's own click runs once";
    EXPECT_EQ(engine->State(), State::End);
    // The saved text is the tutorial's id, 7.
    EXPECT_EQ(platform::Prefs::getString(FtueManager::FinishedFTUE), "7");
    EXPECT_NE(targets->transform->find("ButtonA"), nullptr) << "the target is back in its window";
    // The press receiver belongs to the lift and must leave with it, or the button would go on
    // reporting to the tutorial.
    EXPECT_EQ(targets->transform->find("ButtonA")->gameObject().getComponent<FtuePressReceiver>(), nullptr);
    ASSERT_TRUE(host.pumpUntil([&] { return ftue->State == UIWindowManager::UIWindowState::Hide; }, 120));
}

// The engine may start the prepared tutorial again; what the step had lifted goes back first.
TEST_F(FtueOverlay, StartingAgainGivesBackWhatTheStepLifted) {
    Play(Tutorial(12, kShowUI, R"({"contents":[{"key":"P1"}],"action":{"continueType":2,"lightMode":2,
        "lightObjPaths":[{"uiObjPath":")" + PathOf("ButtonA") + R"("}]}})"));
    ASSERT_TRUE(WaitFor(Flow::WaitingAction));
    ASSERT_NE(ftue->transform->find("LightPanel/ButtonA"), nullptr);
    // No frame is stepped before the checks below, so the button has to be given back within Start
    // itself.
    ASSERT_TRUE(engine->Start(TriggerType::ShowUI));
    EXPECT_NE(targets->transform->find("ButtonA"), nullptr);
    EXPECT_EQ(targets->transform->find("ButtonA")->gameObject().getComponent<FtuePressReceiver>(), nullptr);
    ASSERT_TRUE(WaitFor(Flow::WaitingAction));
    // A target left over from the first start would make this 2.
    EXPECT_EQ(ftue->LightObjs().size(), 1u);
    Click(*ftue, "LightPanel/ButtonA");
    EXPECT_EQ(targets->clicksA, 1);
    EXPECT_EQ(engine->State(), State::End);
}

// The fault this mends: the text phase took no tap, so a step with a second page (or one that
// hides its dialog) never reached its action, under a mask the skip button could not lift.
TEST_F(FtueOverlay, AStepWithTwoPagesShowsTheSecondOnATap) {
    HudManager::hudState = HudManager::HudState::Show;
    Play(Tutorial(8, kShowUI, R"({"contents":[{"key":"P1"},{"key":"P2"}],"action":{"lightMode":2,
        "lightObjPaths":[{"uiObjPath":")" + PathOf("ButtonA") + R"("}]}})"));
    ASSERT_TRUE(WaitFor(Flow::ShowText));
    // 24 steps of an eighth of a second are three seconds, enough to show that the page waits for
    // a tap and does not run out by itself.
    Step(24, 1.0f / 8.0f);
    EXPECT_EQ(ftue->Flow(), Flow::ShowText) << "the first page waits for a tap";
    EXPECT_EQ(Label(), "Page one");
    EXPECT_TRUE(targets->IsEventLocked());
    EXPECT_TRUE(HudManager::m_lockEvent);
    Click(*ftue, "ButtonSkip");
    EXPECT_EQ(engine->State(), State::Playing) << "nothing is skipped while the text is up";

    Step(3);  // past the click interval
    // This single tap does three things: it shows the last page, moves the flow on to the action,
    // and releases the locks on the window and the HUD.
    Click(*ftue, "TapNext");
    EXPECT_EQ(Label(), "Page two");
    EXPECT_EQ(ftue->Flow(), Flow::WaitingAction);
    EXPECT_FALSE(targets->IsEventLocked());
    EXPECT_FALSE(HudManager::m_lockEvent);
    EXPECT_FALSE(Child("TapNext").activeSelf()) << "the targets take the taps now";

    Step(3);  // past the click interval
    Click(*ftue, "ButtonSkip");
    EXPECT_EQ(engine->State(), State::End);
    EXPECT_EQ(platform::Prefs::getString(FtueManager::FinishedFTUE), "8") << "a skipped window tutorial is done";
}

// With a hidden dialog even a single page waits for a tap. The action does not follow at once as
// with two pages, because the dialog has to go first, hence the wait after the tap.
TEST_F(FtueOverlay, AStepThatHidesItsDialogHighlightsAfterATap) {
    Play(Tutorial(9, kShowUI, R"({"contents":[{"key":"P1"}],"action":{"hideDialog":true,"lightMode":2,
        "lightObjPaths":[{"uiObjPath":")" + PathOf("ButtonA") + R"("}]}})"));
    ASSERT_TRUE(WaitFor(Flow::ShowText));
    Step(24, 1.0f / 8.0f);
    EXPECT_EQ(ftue->Flow(), Flow::ShowText);
    Click(*ftue, "TapNext");
    ASSERT_TRUE(WaitFor(Flow::WaitingAction));
    EXPECT_FALSE(Child("Center/FtueDialog").activeSelf()) << "the dialog is gone before the action";
    Click(*ftue, "LightPanel/ButtonA");
    EXPECT_EQ(engine->State(), State::End);
}

TEST_F(FtueOverlay, ATapFinishesAPageBeingTyped) {
    Play(Tutorial(10, kShowUI, R"({"contents":[{"key":"Typed","txtDuration":2}],"action":{"lightMode":2,
        "lightObjPaths":[{"uiObjPath":")" + PathOf("ButtonA") + R"("}]}})"));
    ASSERT_TRUE(WaitFor(Flow::ShowText));
    // Six steps of an eighth of a second make 0.75 seconds, short of the txtDuration of 2, so the
    // label must hold some of its 16 characters but not the whole text.
    Step(6, 1.0f / 8.0f);
    const std::string typed = Label();
    EXPECT_FALSE(typed.empty());
    EXPECT_LT(typed.size(), std::string("Typed out slowly").size());
    // One tap both completes the text and, as this is the last page, goes on to the action; no
    // second tap is needed.
    Click(*ftue, "TapNext");
    EXPECT_EQ(Label(), "Typed out slowly");
    EXPECT_EQ(ftue->Flow(), Flow::WaitingAction);
}

// A step without a mask still blocks the screen, with an invisible full mask; the next dimmed
// step gets the mask's own colour back.
TEST_F(FtueOverlay, AStepWithoutAMaskBlocksTheScreenUnseen) {
    Play(Tutorial(11, kShowUI,
                  R"({"contents":[{"key":"P1"}],"action":{"continueType":2,"fingerTo":1,
        "lightObjPaths":[{"uiObjPath":")" + PathOf("ButtonC") + R"(","fingerOrder":1}]}},
        {"contents":[{"key":"P2"}],"action":{"lightMode":2}})"));
    ASSERT_TRUE(WaitFor(Flow::WaitingAction));
    // The same component is read in both steps, so alpha 0 here and 0.7 at the end show one mask
    // being hidden and then given its colour back.
    const auto* mask = Child("Mask2").getComponent<platform::UiImage>();
    EXPECT_TRUE(Child("Mask2").activeSelf());
    EXPECT_EQ(mask->color().a, 0.0f);
    Click(*targets, "ButtonB");
    EXPECT_EQ(targets->clicksB, 0);

    Click(*targets, "ButtonC");  // the pointed target: under the mask, yet the step's target
    EXPECT_EQ(targets->clicksC, 0) << "nothing was lifted, so its click does not run";
    ASSERT_TRUE(WaitFor(Flow::WaitingAction));
    // Index 1 proves that the tap on ButtonC continued the step even though the button's own
    // handler did not run.
    EXPECT_EQ(ftue->CurrentIndex(), 1);
    EXPECT_FLOAT_EQ(mask->color().a, 0.7f);
}

// A level tutorial: the swap of its two cells in order continues it, once the board has settled.
TEST_F(FtueOverlay, ADragStepAcceptsItsCellsInOrderOnly) {
    board = std::make_unique<GameLogic>();
    std::vector<platform::SceneObject*> cells;
    // The views stand at x 300 and 400, y 800, so the start of the pointer's path can be told
    // apart from its end.
    for (const auto& [x, y] : {std::pair{3, 5}, std::pair{4, 5}}) {
        board->gameArea->GridDatas[x][y] = std::make_unique<StageData::DataItem>(StageData::DataItem::CreateOne());
        platform::SceneObject& view = host.runtime().scene().createObject("Cell" + std::to_string(x));
        view.transform().setPosition({100.0f * static_cast<float>(x), 800.0f, 0.0f});
        board->m_gridImgs[x][y].layers.push_back({&view});
        cells.push_back(&view);
    }
    platform::SceneObject* a = cells[0];
    platform::SceneObject* b = cells[1];
    // The cells are listed against their finger order: 4,5 comes first but has order 2, and 3,5
    // has order 1. Lifting follows the list, while the pointer's path and the accepted swap follow
    // the finger order.
    Play(Tutorial(1, R"({"type":4,"stage":1})",
                  R"({"contents":[{"key":"P1"}],"action":{"continueType":3,"fingerTo":3,"lightMode":3,
        "lightObjPaths":[{"gameX":4,"gameY":5,"fingerOrder":2},{"gameX":3,"gameY":5,"fingerOrder":1}]}},
        {"contents":[{"key":"P2"}],"action":{"lightMode":2}})"));
    ASSERT_TRUE(WaitFor(Flow::WaitingAction));
    EXPECT_EQ(board->m_ftueLights, (std::vector<Position>{{4, 5}, {3, 5}})) << "both cells above the mask";
    Step();
    EXPECT_TRUE(Child("FingerPoint/FingerDrag").activeInHierarchy());
    // Finger order 1 is cell 3,5, so the pointer has to start at x 300 and not at 400, the first
    // cell listed.
    const platform::Vector3 start = Child("FingerPoint").transform().position();
    EXPECT_NEAR(start.x, a->transform().position().x, 1e-3f) << "the path starts at Finger1";
    EXPECT_NEAR(start.y, a->transform().position().y, 1e-3f);

    // The engine takes the pair in finger order; the reversed pair and a single cell are refused.
    EXPECT_TRUE(engine->IsFtueObj({a, b}));
    EXPECT_FALSE(engine->IsFtueObj({b, a}));
    EXPECT_FALSE(engine->IsFtueObj({a}));
    EXPECT_TRUE(engine->IsAction(ContinueType::DragObj));

    // The accepted swap drops the lifted cells at once but pauses the engine. Three seconds of
    // frames leave the flow at HideDialog, and ContinuePauseFtue is what lets the second step
    // begin.
    engine->OnEventTrigger({a, b});
    EXPECT_EQ(engine->State(), State::Pause);
    EXPECT_TRUE(board->m_ftueLights.empty());
    Step(24, 1.0f / 8.0f);
    EXPECT_EQ(ftue->Flow(), Flow::HideDialog) << "the next step waits for the board";
    engine->ContinuePauseFtue();
    ASSERT_TRUE(WaitFor(Flow::WaitingAction));
    EXPECT_EQ(ftue->CurrentIndex(), 1);

    Click(*ftue, "ButtonSkip");
    EXPECT_EQ(engine->State(), State::End);
    // Unlike the window tutorial with id 8, which is saved when skipped, this one leaves no
    // finished entry behind.
    EXPECT_FALSE(platform::Prefs::hasKey(FtueManager::FinishedFTUE)) << "a skipped level tutorial plays again";
}

// The board's hint does not play over the overlay, which points at cells of its own; once the
// overlay has gone it does.
TEST_F(FtueOverlay, TheBoardsHintWaitsWhileTheOverlayIsUp) {
    board = std::make_unique<GameLogic>();
    board->m_gameFlow = TGameFlow::EGameState_Playing;
    GameArea& area = *board->gameArea;
    area.StageType = StageData::StageType::TimeReward;  // with time left: not finished
    board->TimeStageDuration = 60.0f;
    // Swapping the G at column 2 of row 0 with the R below it puts three R in row 0. That is the
    // move to hint at, and the R at 0,0 is one of its blocks.
    Paint(area, {/*0*/ "R R G . . . . . .",
                          /*1*/ ". . R . . . . . ."});
    // The move has to be found before the overlay comes up, so that the missing animation below is
    // due to the overlay and not to a board without a hint.
    ASSERT_TRUE(board->Help(true));
    Play(Tutorial(1, kShowUI, R"({"contents":[{"key":"P1"}],"action":{"lightMode":2}})"));
    ASSERT_TRUE(WaitFor(Flow::WaitingAction));
    board->ShowHelpAnim();
    EXPECT_EQ(area.m_blocks[0][0]->LastAnimation(), "") << "not while the overlay is up";
    engine->End();
    // Ending the engine does not remove the overlay at once; the hint is held back until the
    // window is no longer active, so the test waits for that.
    ASSERT_TRUE(host.pumpUntil([&] { return !ftue->Activite(); }, 240));
    board->ShowHelpAnim();
    EXPECT_EQ(area.m_blocks[0][0]->LastAnimation(), "Help_Scale");
    Paint(area, {});
}

// Uses a host of its own instead of the fixture, whose camera would spoil the first check: with no
// camera at all the answer is null.
TEST(UIFtueCamera, TheWorkingCameraSeesThePointOnItsScreenEdgesIncluded) {
    platform::TestHost host;
    EXPECT_EQ(UIFtue::GetWorkingCamera({0.0f, 0.0f, 0.0f}), nullptr);
    auto camera = [&](const char* name, float x, float depth) -> platform::Camera* {
        platform::SceneObject& o = host.runtime().scene().createObject(name);
        o.transform().setPosition({x, 960.0f, -10.0f});
        auto& c = o.addComponent<platform::Camera>();
        c.setOrthographicSize(960.0f);
        c.setDepth(depth);
        return &c;
    };
    // With a screen of 1080 by 1920, this camera sees x from 0 to 1080 and the board camera x from
    // 5000 to 6080, both with y from 0 to 1920. The views do not overlap, so a point on a screen
    // has one right answer.
    platform::Camera* home = camera("Home", 540.0f, 0.0f);
    platform::Camera* board = camera("Board", 5540.0f, 1.0f);
    struct Case {
        platform::Vector3 point;
        platform::Camera* camera;
    };
    // The second and third points lie exactly on an edge and must still count as seen. The last,
    // at x 3000, falls between the two views and above both, so it gets the fallback.
    const Case cases[] = {
        {{540.0f, 960.0f, 0.0f}, home},
        {{1080.0f, 1920.0f, 0.0f}, home},  // the corner of the screen
        {{5000.0f, 0.0f, 0.0f}, board},    // the left edge of the board camera's screen
        {{3000.0f, 5000.0f, 0.0f}, home},  // off every screen: the first camera
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UIFtue::GetWorkingCamera(c.point), c.camera) << c.point.x << "," << c.point.y;
    }
}

}  // namespace
}  // namespace tovanest::testing
