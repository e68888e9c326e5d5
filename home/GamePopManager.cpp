/*
 * Keeps the windows waiting for a level's end in a fixed array of weak pointers, where the index
 * is the opening order. Placing searches upwards for a free slot, and popping takes the lowest
 * slot whose window still lives. The queue owns no window: one destroyed elsewhere frees its slot
 * by itself.
 */
#include "home/GamePopManager.h"

#include <string>

#include "framework/app/App.h"
#include "framework/services/GameDebug.h"
#include "framework/app/State.h"
#include "ui/windows/UIWindow.h"

namespace tovanest {

std::array<std::weak_ptr<UIWindow>, GamePopManager::kSlotCount> GamePopManager::m_onGameEndNeedPopWindow;

bool GamePopManager::SetPopWindowOnGameEnd(UIWindow* window, int order) {
    if (!window) return false;
    if (HasWindow(window)) return false;
    // Empty when no shared_ptr owns the window; such a window could not be tracked, so it is
    // refused.
    std::weak_ptr<UIWindow> held = window->weak_from_this();
    if (held.expired()) {
        GameDebug::LogError("GamePopManager", "Only a window of the window manager can wait for the level's end");
        return false;
    }
    // With slots 5 and 6 taken, order 5 ends in slot 7; with 5 to 14 all taken it reaches 15 and
    // fails.
    for (;; ++order) {
        if (order < 0 || order >= kSlotCount) {
            GameDebug::LogError("GamePopManager", "Too more pop ui in map please check again!" + std::to_string(order));
            return false;
        }
        std::weak_ptr<UIWindow>& slot = m_onGameEndNeedPopWindow[static_cast<size_t>(order)];
        if (slot.expired()) {
            slot = std::move(held);
            return true;
        }
    }
}

bool GamePopManager::HasWindow(const UIWindow* window) {
    if (!window) return false;
    for (const auto& slot : m_onGameEndNeedPopWindow) {
        if (slot.lock().get() == window) return true;
    }
    return false;
}

bool GamePopManager::NeedPopWindowOnGameEnd() {
    for (const auto& slot : m_onGameEndNeedPopWindow) {
        if (!slot.expired()) return true;
    }
    return false;
}

void GamePopManager::PopWindowOnGameEnd() {
    for (auto& slot : m_onGameEndNeedPopWindow) {
        // The locked pointer keeps the window alive through the pop, and the slot is emptied first
        // so that the queue no longer counts it.
        std::shared_ptr<UIWindow> window = slot.lock();
        slot.reset();
        if (!window) continue;
        State* state = App::Instance ? App::Instance->CurentState() : nullptr;
        if (state) state->UI.Pop(window.get());
        else if (UIWindowManager::Instance) UIWindowManager::Instance->Pop(window.get());
        // One window per call; the later slots wait for the next call.
        return;
    }
}

bool GamePopManager::RemoveWindow(const UIWindow* window) {
    if (!window) return false;
    for (auto& slot : m_onGameEndNeedPopWindow) {
        if (!slot.expired() && slot.lock().get() == window) {
            slot.reset();
            return true;
        }
    }
    return false;
}

void GamePopManager::ClearWindow() {
    for (auto& slot : m_onGameEndNeedPopWindow) slot.reset();
}

}  // namespace tovanest
