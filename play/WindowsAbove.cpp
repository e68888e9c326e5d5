/*
 * Maps window names to maker functions in one table shared by the whole program. Fill writes the
 * table, Get looks a name up and calls its maker, and LevelWindow wraps Get to turn a thrown
 * standard exception into a log line and a null window.
 */
#include "play/WindowsAbove.h"

#include <exception>
#include <map>

#include "framework/services/GameDebug.h"

namespace tovanest {

namespace {

std::map<std::string, WindowsAbove::Maker, std::less<>>& Makers() {
    // Built on first use, so Fill works even during static initialisation. The transparent
    // comparison lets find take a string_view without building a string.
    static std::map<std::string, WindowsAbove::Maker, std::less<>> makers;
    return makers;
}

}  // namespace

void WindowsAbove::Fill(std::string_view name, Maker maker) {
    if (maker == nullptr) {
        Makers().erase(std::string(name));
    } else {
        Makers().insert_or_assign(std::string(name), maker);
    }
}

UIWindow* WindowsAbove::Get(std::string_view name) {
    if (UIWindowManager::Instance == nullptr) return nullptr;
    const auto it = Makers().find(name);
    if (it == Makers().end()) {
        GameDebug::LogError("WindowsAbove", "no window maker for " + std::string(name));
        return nullptr;
    }
    return it->second();
}

UIWindow* WindowsAbove::LevelWindow(std::string_view name) {
    try {
        return Get(name);
    } catch (const std::exception& e) {
        GameDebug::LogError("GameLogic", e.what());
        return nullptr;
    }
}

}  // namespace tovanest
