#include "app/WindowGuide.h"

#include "app/HeadlessFinger.h"

#include <cmath>
#include <string>
#include <vector>

#include "play/GameLogic.h"
#include "board/Position.h"
#include "board/TGameFlow.h"
#include "framework/app/App.h"
#include "framework/util/Delegate.h"
#include "framework/app/State.h"
#include "home/GameState.h"
#include "platform/device/Log.h"
#include "platform/render/Camera.h"
#include "platform/scene/Phase.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/window/WindowFit.h"
#include "ui/tutorial/FtueData.h"
#include "ui/tutorial/FtueManager.h"
#include "ui/tutorial/FtuePrepare.h"
#include "ui/tutorial/UIFtue.h"
#include "ui/windows/UIWindow.h"
#include "ui/windows/UIWindowManager.h"

namespace tovanest {
namespace {

// Frames a window's offer must stand still before it is logged (a button flying in is not
// offered until it has landed).
constexpr int kStillFrames = 5;

struct Pixel {
    int x = -1, y = -1;
    bool operator==(const Pixel&) const = default;
};

// One button a window offers: its index in the window's button list and its centre.
struct Offer {
    size_t button = 0;
    Pixel at;
    bool operator==(const Offer&) const = default;
};

struct WatchedWindow {
    std::string name;
    std::vector<platform::Ref<platform::Button>> buttons;  // gathered when the window showed
    std::vector<Offer> pending;                             // what it offered last frame
    std::vector<Offer> logged;                              // what was logged last
    bool everLogged = false;
    int stillFrames = 0;
};

// A swap the board points at.
struct Swap {
    Position from, to;
    Pixel fromAt, toAt;
    bool tutorial = false;
    bool operator==(const Swap&) const = default;
};

struct TapWait {
    int step = -1;
    Pixel at;
    bool operator==(const TapWait&) const = default;
};

const platform::WindowFit* s_fit = nullptr;
UIWindowManager* s_manager = nullptr;
std::vector<WatchedWindow> s_windows;
std::vector<Offer> s_current;  // this frame's offer of one window (kept for its capacity)
bool s_windowsChanged = false;  // some window changed state: what covers what may have changed
bool s_boardWaits = false;
Swap s_lastSwap;
bool s_tapWaits = false;
TapWait s_lastTap;

Pixel PixelOf(platform::Vector2 screen) {
    const platform::Vector2 p = WindowGuide::WindowPixel(*s_fit, screen);
    return {static_cast<int>(p.x), static_cast<int>(p.y)};
}

std::string Text(const Pixel& p) { return std::to_string(p.x) + "," + std::to_string(p.y); }

// The screen point of a world point seen through `camera` (none: the world is the screen).
platform::Vector2 ScreenThrough(const platform::Camera* camera, platform::Vector3 world) {
    if (camera == nullptr) return {world.x, world.y};
    const platform::Vector3 s = camera->worldToScreenPoint(world);
    return {s.x, s.y};
}

// The centre of a UI object's rectangle on the screen, through its canvas's camera.
platform::Vector2 UiCentre(const platform::Transform& rect) {
    const auto corners = rect.getWorldCorners();
    const platform::Vector3 centre{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2,
                                   (corners[0].z + corners[2].z) / 2};
    const platform::Canvas* canvas = rect.gameObject().getComponentInParent<platform::Canvas>();
    return ScreenThrough(canvas != nullptr ? canvas->rootCanvas().eventCamera() : nullptr, centre);
}

// ---- windows ----

void OnWindowState(UIWindow* window) {
    s_windowsChanged = true;
    if (window == nullptr || window->GetState() != UIWindowManager::UIWindowState::Show || !window->transform) return;
    WatchedWindow* watched = nullptr;
    for (WatchedWindow& w : s_windows) {
        if (w.name == window->Name()) watched = &w;
    }
    if (watched == nullptr) {
        s_windows.emplace_back();
        watched = &s_windows.back();
        watched->name = window->Name();
    }
    // Shown again: its buttons are gathered anew and its offer is logged again.
    watched->buttons.clear();
    for (platform::Button* button : window->transform->gameObject().getComponentsInChildren<platform::Button>(true)) {
        watched->buttons.emplace_back(button);
    }
    watched->pending.clear();
    watched->logged.clear();
    watched->everLogged = false;
    watched->stillFrames = 0;
}

// The buttons a window offers as far as their own state tells (not yet whether they are covered).
void CurrentOffer(const WatchedWindow& watched, std::vector<Offer>& out) {
    out.clear();
    const UIWindow* window = s_manager->Get(watched.name);
    if (window == nullptr || window->GetState() != UIWindowManager::UIWindowState::Show || window->IsEventLocked()) return;
    for (size_t i = 0; i < watched.buttons.size(); ++i) {
        const platform::Button* button = watched.buttons[i].get();
        if (button == nullptr || !button->enabled() || !button->gameObject().activeInHierarchy() || !button->isInteractable()) {
            continue;
        }
        out.push_back({i, PixelOf(UiCentre(button->transform()))});
    }
}

// Whether a press at the button's centre lands on it: the topmost UI graphic there is its own.
bool OnTop(const platform::Button& button) {
    const platform::EventSystem* events = platform::EventSystem::current();
    if (events == nullptr) return true;
    const auto hits = events->raycastAll(UiCentre(button.transform()));
    return !hits.empty() && hits.front().graphic != nullptr &&
           hits.front().graphic->transform().isChildOf(button.transform());
}

void LogOffer(WatchedWindow& watched) {
    std::vector<Offer> shown;
    for (const Offer& offer : watched.pending) {
        if (const platform::Button* button = watched.buttons[offer.button].get(); button != nullptr && OnTop(*button)) {
            shown.push_back(offer);
        }
    }
    if (watched.everLogged && shown == watched.logged) return;
    watched.logged = shown;
    watched.everLogged = true;
    if (shown.empty()) {
        platform::Log::info("Window: " + watched.name + " shows no button");
        return;
    }
    for (const Offer& offer : shown) {
        platform::Log::info("Window: " + watched.name + " shows " + watched.buttons[offer.button]->gameObject().name() +
                            " at " + Text(offer.at));
    }
}

void WatchWindows() {
    if (UIWindowManager::Instance != s_manager) {
        s_manager = UIWindowManager::Instance;
        s_windows.clear();
        if (s_manager != nullptr) s_manager->OnWindowStateChange += Delegate<void(UIWindow*)>(&OnWindowState);
    }
    if (s_manager == nullptr) return;
    for (WatchedWindow& watched : s_windows) {
        CurrentOffer(watched, s_current);
        if (s_current != watched.pending) {
            watched.pending.swap(s_current);
            watched.stillFrames = 0;
            continue;
        }
        if (watched.stillFrames < kStillFrames) {
            if (++watched.stillFrames == kStillFrames) LogOffer(watched);
        } else if (s_windowsChanged) {
            LogOffer(watched);
        }
    }
    s_windowsChanged = false;
}

// ---- the board and the tutorial ----

const FtueData::FTUE::Item* WaitingTutorialStep(const UIFtue** overlay) {
    const FtueManager* ftue = FtueManager::Instance;
    const FtueManager::FtuePrepare* prepared = FtueManager::Prepared();
    if (ftue == nullptr || prepared == nullptr || ftue->State() != FtueManager::FtueState::WaitingAction || s_manager == nullptr) {
        return nullptr;
    }
    const FtueData::FTUE* record = prepared->Data();
    static const std::string kOverlay = UIWindowManager::GetWindowName<UIFtue>();
    const UIFtue* window = s_manager->Get<UIFtue>(kOverlay);
    if (record == nullptr || window == nullptr || window->Flow() != UIFtue::FtueUIFlow::WaitingAction) return nullptr;
    const int index = window->CurrentIndex();
    if (index < 0 || index >= static_cast<int>(record->items.size())) return nullptr;
    *overlay = window;
    return &record->items[static_cast<size_t>(index)];
}

// The cells of a step's pointer targets in finger order (as the overlay orders them).
bool FingerPair(const FtueData::FTUE::Item& step, Position& from, Position& to) {
    int found = 0;
    const auto& targets = step.action.lightObjPaths;
    for (int order = static_cast<int>(FingerOrder::Finger1); order <= static_cast<int>(FingerOrder::Finger10) && found < 2; ++order) {
        for (const auto& target : targets) {
            if (static_cast<int>(target.fingerOrder) != order) continue;
            if (!target.HasGameXY()) return false;
            (found == 0 ? from : to) = Position(static_cast<int>(target.gameX), static_cast<int>(target.gameY));
            ++found;
            break;
        }
    }
    return found == 2;
}

void WatchBoard(const GameLogic* logic, const FtueData::FTUE::Item* step) {
    Swap swap;
    bool waits = false;
    // A tutorial's drag step holds the board where it is (its lifted cells count as moving), so
    // its wait is the step's; without a tutorial the board waits once nothing on it moves.
    if (logic != nullptr && logic->GetGameFlow() == TGameFlow::EGameState_Playing) {
        if (step != nullptr) {
            waits = step->action.continueType == ContinueType::DragObj && FingerPair(*step, swap.from, swap.to);
            swap.tutorial = true;
        } else if (!(FtueManager::Instance != nullptr && FtueManager::Instance->Working()) && logic->IsNothingMoving(true) &&
                   logic->IsMoveAble() && logic->IsHelping()) {
            waits = true;
            swap.from = logic->m_help.p1;
            swap.to = logic->m_help.p2;
        }
    }
    // A press over a window goes to the window, not to the board.
    const platform::EventSystem* events = platform::EventSystem::current();
    if (waits && events != nullptr) {
        waits = !events->isPointerOverUIAt(HeadlessFinger::CellCentre(*logic, swap.from)) && !events->isPointerOverUIAt(HeadlessFinger::CellCentre(*logic, swap.to));
    }
    if (waits) {
        swap.fromAt = PixelOf(HeadlessFinger::CellCentre(*logic, swap.from));
        swap.toAt = PixelOf(HeadlessFinger::CellCentre(*logic, swap.to));
        if (!s_boardWaits || !(swap == s_lastSwap)) {
            platform::Log::info("Board: waits for the swap " + std::to_string(swap.from.x) + "," + std::to_string(swap.from.y) +
                                " -> " + std::to_string(swap.to.x) + "," + std::to_string(swap.to.y) + " at " +
                                Text(swap.fromAt) + " -> " + Text(swap.toAt) +
                                (swap.tutorial ? " (the tutorial's finger)" : " (the hint)"));
        }
        s_lastSwap = swap;
    }
    s_boardWaits = waits;
}

// Where a tap step wants its tap: its first target's centre, else anywhere (the screen's centre).
platform::Vector2 TapPoint(const UIFtue& overlay, const FtueData::FTUE::Item& step, const GameLogic* logic) {
    for (const auto& target : step.action.lightObjPaths) {
        if (target.uiObjPath.empty() && target.HasGameXY() && logic != nullptr) {
            return HeadlessFinger::CellCentre(*logic, Position(static_cast<int>(target.gameX), static_cast<int>(target.gameY)));
        }
    }
    for (const auto& object : overlay.ClickObjs()) {
        if (const platform::SceneObject* target = object.get()) {
            const platform::Transform& t = target->transform();
            if (t.isRect()) return UiCentre(t);
            return ScreenThrough(UIFtue::GetWorkingCamera(t.position()), t.position());
        }
    }
    return {static_cast<float>(s_fit->screenWidth()) / 2, static_cast<float>(s_fit->screenHeight()) / 2};
}

void WatchTutorialTap(const UIFtue* overlay, const FtueData::FTUE::Item* step, const GameLogic* logic) {
    const bool waits = step != nullptr && step->action.continueType != ContinueType::DragObj;
    if (waits) {
        const TapWait tap{overlay->CurrentIndex(), PixelOf(TapPoint(*overlay, *step, logic))};
        if (!s_tapWaits || !(tap == s_lastTap)) {
            platform::Log::info("Tutorial: step " + std::to_string(tap.step + 1) + " waits for a tap at " + Text(tap.at));
        }
        s_lastTap = tap;
    }
    s_tapWaits = waits;
}

void Watch() {
    WatchWindows();
    const App* app = App::Instance;
    const auto* level = app != nullptr ? dynamic_cast<const GameState*>(app->CurentState()) : nullptr;
    const GameLogic* logic = level != nullptr ? level->Logic() : nullptr;
    const UIFtue* overlay = nullptr;
    const FtueData::FTUE::Item* step = WaitingTutorialStep(&overlay);
    WatchBoard(logic, step);
    WatchTutorialTap(overlay, step, logic);
}

}  // namespace

platform::Vector2 WindowGuide::WindowPixel(const platform::WindowFit& fit, platform::Vector2 screen) {
    const platform::WindowFit::View& view = fit.view();
    if (view.empty() || fit.screenWidth() <= 0 || fit.screenHeight() <= 0) return {-1.0f, -1.0f};
    const double x = view.x + static_cast<double>(screen.x) * view.width / fit.screenWidth();
    const double y = view.y + (fit.screenHeight() - static_cast<double>(screen.y)) * view.height / fit.screenHeight();
    return {static_cast<float>(std::floor(x)), static_cast<float>(std::floor(y))};
}

void WindowGuide::Install(platform::Runtime& runtime, const platform::WindowFit& fit) {
    s_fit = &fit;
    s_manager = nullptr;
    s_windows.clear();
    s_windowsChanged = false;
    s_boardWaits = false;
    s_tapWaits = false;
    // After the game's own work of the frame, so what it logs is what the frame shows.
    runtime.registerPhaseHook(platform::Phase::Update, &Watch, 1001);
}

}  // namespace tovanest
