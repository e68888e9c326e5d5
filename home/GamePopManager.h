#pragma once

#include <array>
#include <memory>

#include "ui/windows/UIWindowManager.h"

namespace tovanest {

// The windows that open one after another when a level ends (a static class). Each waits in a
// numbered slot, so their order is fixed whoever registers them: slot 0 opens first. The level
// win puts the win window into slot 5 and pops the first filled slot; each close of a level
// screen's pop window pops the next; clearing the board empties every slot. A slot whose window has gone reads empty.
class GamePopManager {
public:
    GamePopManager() = delete;

    static constexpr int kSlotCount = 15;
    // The slot of the level-win window.
    static constexpr int kGameWinOrder = 5;

    // Places the window in slot `order`, or in the first empty slot above it. False (with a
    // logged error naming the order reached) when `order` lies outside the slots or every slot
    // from it upwards is taken; false without a log for no window or a window already placed.
    static bool SetPopWindowOnGameEnd(UIWindow* window, int order);
    static bool HasWindow(const UIWindow* window);
    // A window waits in some slot.
    static bool NeedPopWindowOnGameEnd();
    // Empties the lowest filled slot and pops its window on the current state's windows.
    static void PopWindowOnGameEnd();
    // Empties the first slot holding the window.
    static bool RemoveWindow(const UIWindow* window);
    static void ClearWindow();

private:
    static std::array<std::weak_ptr<UIWindow>, kSlotCount> m_onGameEndNeedPopWindow;
};

}  // namespace tovanest
