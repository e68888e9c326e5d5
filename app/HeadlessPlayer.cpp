#include "app/HeadlessPlayer.h"

#include <string>
#include <string_view>

#include "board/GameLogic.h"
#include "board/MatchConfig.h"
#include "framework/App.h"
#include "framework/State.h"
#include "home/DebugSwitch.h"
#include "home/GameState.h"
#include "home/HudManager.h"
#include "home/MapState.h"
#include "home/StartState.h"
#include "home/UILogin.h"
#include "platform/device/Log.h"
#include "platform/input/Input.h"
#include "platform/input/InputState.h"
#include "platform/input/KeyCode.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/scene/Phase.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "play/TGameFlow.h"
#include "play/UIAddStep.h"
#include "play/UIGameTop.h"
#include "play/UIGameWin.h"
#include "play/UIGiveUp.h"
#include "play/UIRecommedBooster.h"
#include "play/UIStage.h"
#include "player/LocalUser.h"
#include "player/UIGetMoreHeart.h"
#include "ui/UIFtue.h"
#include "ui/UIWindowManager.h"

namespace tovanest {

namespace {

const State* s_lastState = nullptr;
int s_stateChanges = 0;     // changes of screen state so far
int s_startPressedAt = -1;  // the change count when the home's start was last pressed
bool s_play = true;

// Where the finger goes for a cell of the board: the cell's centre seen through the board camera.
platform::Vector2 ScreenOf(const GameLogic& logic, const Position& cell) {
    const platform::Vector3 world{GameLogic::GameAreaOffetset.x + GameLogic::GetXPos(cell),
                                  GameLogic::GameAreaOffetset.y - GameLogic::GetYPos(cell), 0.0f};
    const platform::Camera* camera = logic.m_gameCamera.get();
    const platform::Vector3 screen = camera != nullptr ? camera->worldToScreenPoint(world) : world;
    return {screen.x, screen.y};
}

// On a level waiting for a move with its hint found, the finger drags the hint's piece onto its
// neighbour, as a player would: touch down, move and lift, one frame each.
void PlayLevel(const GameState& level) {
    const GameLogic* logic = level.Logic();
    platform::InputState* input = platform::Input::installed();
    if (logic == nullptr || input == nullptr || input->pendingEventCount() > 0 || input->touchCount() > 0) return;
    if (logic->GetGameFlow() != TGameFlow::EGameState_Playing || !logic->IsMoveAble() || !logic->IsNothingMoving(true) ||
        !logic->IsHelping()) {
        return;
    }
    const platform::Vector2 from = ScreenOf(*logic, logic->m_help.p1);
    const platform::Vector2 to = ScreenOf(*logic, logic->m_help.p2);
    input->touchBegin(0, from);
    input->touchMove(0, to);
    input->touchEnd(0, to);
}

// Template T's window when it is open and takes input.
template <class T>
T* OpenWindow() {
    UIWindowManager* windows = UIWindowManager::Instance;
    T* window = windows != nullptr ? windows->Get<T>(UIWindowManager::GetWindowName<T>()) : nullptr;
    return window != nullptr && window->GetState() == UIWindowManager::UIWindowState::Show && !window->IsEventLocked() ? window : nullptr;
}

// The finger presses the button when it is on screen and takes presses; whether it did.
bool Press(platform::Button* button) {
    if (button == nullptr || !button->gameObject().activeInHierarchy() || !button->isInteractable()) return false;
    button->onClick().invoke();
    return true;
}

// The window of template T while it is up or coming up.
template <class T>
bool Up() {
    UIWindowManager* windows = UIWindowManager::Instance;
    const T* window = windows != nullptr ? windows->Get<T>(UIWindowManager::GetWindowName<T>()) : nullptr;
    return window != nullptr && window->Activite();
}

bool PressChild(UIWindow& window, std::string_view name) {
    platform::Transform* found = UIWindow::Find(name, window.transform.get());
    return found != nullptr && Press(found->gameObject().getComponent<platform::Button>());
}

// The developer's auto-lose run (every level on its last move): the player loses on purpose. On
// the first try of a level the first out-of-moves offer spins the step wheel (with the diamonds
// for it), every other offer is declined; the second try is given up with the back key; retries are
// started while hearts last; when they are gone the lives window is closed and the retry screen
// left for home, where the lives window is left standing.
struct LoseRun {
    int tries = 0;         // retries of the level started so far
    bool spun = false;     // the wheel was spun
    bool gaveUp = false;   // the back key was pressed for the give-up
    bool leaving = false;  // out of hearts: on the way home
    int backKeyUp = 0;     // frames until the pressed back key is let go
};
LoseRun s_lose;

bool LoseOnPurpose(const GameState& level) {
    if (!DebugSwitch::AutoLose) return false;
    platform::InputState* input = platform::Input::installed();
    if (s_lose.backKeyUp > 0 && --s_lose.backKeyUp == 0 && input != nullptr) input->keyUp(platform::KeyCode::Escape);
    if (Up<UIGetMoreHeart>()) {
        if (UIGetMoreHeart* lives = OpenWindow<UIGetMoreHeart>(); lives != nullptr && PressChild(*lives, "ButtonClose")) {
            platform::Log::info("Headless: out of hearts, leaves the level");
            s_lose.leaving = true;
        }
        return true;
    }
    if (UIAddStep* offer = OpenWindow<UIAddStep>()) {
        if (s_lose.tries == 0 && !s_lose.spun && LocalUser::Current().Money >= MatchConfig::Instance().addStepDrawConfig) {
            s_lose.spun = true;
            platform::Log::info("Headless: spins the step wheel");
            Press(offer->m_addStepDrawBtn.get());
        } else {
            platform::Log::info("Headless: declines the out-of-moves offer");
            offer->OnClose();
        }
        return true;
    }
    if (UIGiveUp* giveUp = OpenWindow<UIGiveUp>()) {
        platform::Log::info("Headless: gives the level up");
        Press(giveUp->buttonSure.get());
        return true;
    }
    if (UIRecommedBooster* recommend = OpenWindow<UIRecommedBooster>()) {
        PressChild(*recommend, "ButtonQuit");
        return true;
    }
    if (UIStage* stage = OpenWindow<UIStage>()) {
        if (s_lose.leaving) {
            // The edition's close button: the small one beside the ad, else the window's own.
            if (PressChild(*stage, "CloseBtn1") || PressChild(*stage, "CloseBtn")) platform::Log::info("Headless: leaves the retry for home");
        } else {
            ++s_lose.tries;
            platform::Log::info("Headless: presses the retry's start");
            stage->StartGame();
        }
        return true;
    }
    const GameLogic* logic = level.Logic();
    if (s_lose.tries == 1 && !s_lose.gaveUp && logic != nullptr && input != nullptr && s_lose.backKeyUp == 0 &&
        logic->GetGameFlow() == TGameFlow::EGameState_Playing && logic->IsNothingMoving(true) && logic->IsHelping()) {
        s_lose.gaveUp = true;
        platform::Log::info("Headless: presses the back key");
        input->keyDown(platform::KeyCode::Escape);
        s_lose.backKeyUp = 2;
        return true;
    }
    return false;
}

// A lost level: the out-of-moves offer is declined (nothing is spent) and the retry screen's start
// pressed, so the run plays the level again while hearts last.
void AnswerLevelWindows() {
    if (UIAddStep* offer = OpenWindow<UIAddStep>()) {
        offer->OnClose();
    } else if (UIStage* stage = OpenWindow<UIStage>()) {
        stage->StartGame();
    }
}

// The home screen is up and its click gate lets taps through: not locked, no panel animating.
bool HudScreenTakesTaps() {
    const bool animating = HudManager::m_playingAgileCount >= 1 && HudManager::m_playingAgileCount != HudManager::m_finishedAgileCount;
    return HudManager::IsAcitve() && !HudManager::m_lockEvent && !animating;
}

// A level's tutorial waiting for the player: the finger presses its "Skip".
void SkipTutorial() {
    if (UIFtue* tutorial = OpenWindow<UIFtue>()) Press(tutorial->SkipButton());
}

// A timed level waits for its start: the finger presses the top bar's "StartBtn".
void StartTimedLevel() {
    if (UIGameTop* top = OpenWindow<UIGameTop>()) Press(top->rewardStartBtn.get());
}

// A won level's win screen, once it is up: the finger presses its way home (without an ad offer
// "NoAdsBtn", else "ContinueBtn").
void PressWinContinue() {
    if (UIGameWin* win = OpenWindow<UIGameWin>(); win != nullptr && !Press(win->noAdsBtn.get())) Press(win->continueBtn.get());
}

// The home screen's button at that path under its root, or none.
platform::Button* HomeButton(std::string_view path) {
    platform::Transform* found = HudManager::m_hud ? HudManager::m_hud->transform().find(path) : nullptr;
    return found != nullptr ? found->gameObject().getComponent<platform::Button>() : nullptr;
}

// A home pop-up (rate-us, offers, the build hint) that has finished opening: the finger closes it,
// and the home screen pops the next one when there is one. Whether one was open.
bool CloseHomePopUp(UIWindowManager& windows) {
    UIWindow* pop = windows.CurrentPop();
    if (pop == nullptr || dynamic_cast<UIStage*>(pop) != nullptr) return false;
    if (pop->GetState() == UIWindowManager::UIWindowState::Show && !pop->IsEventLocked()) windows.ClosePop();
    return true;
}

// Back home from a level, once the home has loaded, its screen takes taps and nothing else is up:
// the finger presses the home screen's "ButtonStart", which opens the level-start window for the
// player's next level, once per visit; then that window's start (an automatic-test run's window
// starts the level by itself).
void GoOnToTheNextLevel(const MapState& home) {
    App* app = App::Instance;
    if (app == nullptr || app->TargetState() != nullptr || !home.IsLoadComplete()) return;
    if (dynamic_cast<const GameState*>(app->PreState()) == nullptr) return;
    if (UIStage* stage = OpenWindow<UIStage>()) {
        const DebugSwitch* switches = DebugSwitch::Instance.get();
        if (switches == nullptr || !switches->AutoTest) stage->StartGame();
        return;
    }
    UIWindowManager* windows = UIWindowManager::Instance;
    if (windows != nullptr && CloseHomePopUp(*windows)) return;
    if (s_startPressedAt == s_stateChanges || windows == nullptr || windows->CurrentPop() != nullptr) return;
    if (!HudScreenTakesTaps()) return;
    if (Press(HomeButton("HUDUIWindow/Contents/MainBoard/Mid/ButtonStart"))) s_startPressedAt = s_stateChanges;
}

void Watch() {
    App* app = App::Instance;
    State* state = app ? app->CurentState() : nullptr;
    if (state != s_lastState) {
        s_lastState = state;
        ++s_stateChanges;
        s_lose = LoseRun{};
        if (state) platform::Log::info("Screen state: " + state->ClassName());
    }
    if (!s_play) return;
    if (const auto* level = dynamic_cast<const GameState*>(state)) {
        SkipTutorial();
        StartTimedLevel();
        PressWinContinue();
        if (LoseOnPurpose(*level)) return;
        AnswerLevelWindows();
        PlayLevel(*level);
        return;
    }
    if (const auto* home = dynamic_cast<const MapState*>(state)) {
        if (DebugSwitch::AutoLose && Up<UIGetMoreHeart>()) return;  // out of hearts: the run rests here
        GoOnToTheNextLevel(*home);
        return;
    }
    if (!dynamic_cast<StartState*>(state) || !UIWindowManager::Instance) return;
    UILogin* login = UIWindowManager::Instance->Get<UILogin>(UIWindowManager::GetWindowName<UILogin>());
    if (login && login->PlayBtnShown()) login->OnClickPlay();
}

}  // namespace

void HeadlessPlayer::Install(platform::Runtime& runtime, bool play) {
    s_lastState = nullptr;
    s_stateChanges = 0;
    s_startPressedAt = -1;
    s_lose = LoseRun{};
    s_play = play;
    runtime.registerPhaseHook(platform::Phase::Update, &Watch, 1000);
}

}  // namespace tovanest
