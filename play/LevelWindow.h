#pragma once

#include <exception>
#include <string>

#include "framework/services/GameDebug.h"
#include "ui/windows/UIWindowManager.h"

namespace tovanest {

// The level's window T from the window manager; none without a manager, and none (with a logged
// error) when the content has no template for it, so that the level goes on without the window.
template <class T>
T* LevelWindow() {
    UIWindowManager* windows = UIWindowManager::Instance;
    if (windows == nullptr) return nullptr;
    try {
        return windows->Get<T>();
    } catch (const std::exception& e) {
        GameDebug::LogError("GameLogic", e.what());
        return nullptr;
    }
}

// Opens the level's window T as a pop-up; false when there is none to open.
template <class T>
bool PopLevelWindow() {
    T* window = LevelWindow<T>();
    if (window == nullptr) return false;
    UIWindowManager::Instance->Pop(window);
    return true;
}

}  // namespace tovanest
