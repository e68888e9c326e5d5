/*
 * Keeps the windows in one owning list and tracks the current pop and those it covered. Adopt
 * takes a window in, and Forget removes it along with the raw pointers kept for popping. Every
 * show or hide ends in ShowNow or HideNow, which set the state before running the callback, so the
 * callback already sees the new state.
 */
#include "ui/UIWindowManager.h"

#include <algorithm>
#include <cxxabi.h>
#include <cstdlib>
#include <stdexcept>

namespace tovanest {

UIWindowManager* UIWindowManager::Instance = nullptr;

UIWindowManager::UIWindowManager() {
    if (Instance) throw std::logic_error("重复的单件UIWindowManager");
    Instance = this;
}

UIWindowManager::~UIWindowManager() {
    if (Instance == this) Instance = nullptr;
}

std::string UIWindowManager::GetWindowName(const std::type_info& type) {
    int status = 0;
    // The demangled buffer comes from malloc, so it is copied into a string and then freed. If
    // demangling fails, the raw type name is used. Cutting after the last "::" turns
    // tovanest::UIWindow into UIWindow.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    const auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

bool UIWindowManager::Blank(std::string_view name) {
    return std::all_of(name.begin(), name.end(), [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

UIWindow* UIWindowManager::Get(std::string_view windowName) const {
    for (const auto& window : m_windows) {
        if (window->m_name == windowName) return window.get();
    }
    return nullptr;
}

UIWindow* UIWindowManager::Adopt(std::unique_ptr<UIWindow> window, std::string name) {
    window->m_name = std::move(name);
    window->m_manager = this;
    UIWindow* raw = window.get();
    m_windows.push_back(std::move(window));
    // The window is listed under its name before this call, so OnCreate can already find it
    // through Get.
    raw->OnCreate();
    return raw;
}

void UIWindowManager::Forget(UIWindow& window) {
    if (m_currentPop == &window) m_currentPop = nullptr;
    // PopSub can stack one window more than once; this drops every entry. Both kinds of raw
    // pointer go first, because erasing the list entry deletes the window.
    std::erase(m_stackPopWindows, &window);
    auto it = std::find_if(m_windows.begin(), m_windows.end(), [&](const auto& w) { return w.get() == &window; });
    if (it != m_windows.end()) m_windows.erase(it);
}

void UIWindowManager::Show(UIWindow* window, Callback callback) {
    // For a window already active the callback does not run; Pop and PopSub make no such check.
    if (!window || window->IsActive()) return;
    window->ShowMode = UIWindow::WindowMode::Normal;
    window->ShowNow(std::move(callback));
}

void UIWindowManager::ShowWithoutAnim(UIWindow* window) { Show(window); }

void UIWindowManager::Hide(UIWindow* window, Callback callback) {
    if (!window || !window->IsActive()) return;
    window->HideMode = UIWindow::WindowMode::Normal;
    window->HideNow(std::move(callback));
}

void UIWindowManager::HideWithoutAnim(UIWindow* window) { Hide(window); }

UIWindow* UIWindowManager::Pop(UIWindow* window, Callback callback) {
    if (!window) return window;
    if (m_currentPop && m_currentPop != window) {
        m_currentPop->HideMode = UIWindow::WindowMode::Pop;
        m_currentPop->HideNow({});
    }
    m_currentPop = window;
    window->ShowMode = UIWindow::WindowMode::Pop;
    window->ShowNow(std::move(callback));
    return window;
}

UIWindow* UIWindowManager::PopSub(UIWindow* window, Callback callback) {
    if (!window) return window;
    // The covered pop is stacked but not hidden: with A current, PopSub(B) stacks A, and ClosePop
    // later hides B and makes A current again.
    if (m_currentPop && m_currentPop != window) m_stackPopWindows.push_back(m_currentPop);
    m_currentPop = window;
    window->ShowMode = UIWindow::WindowMode::PopSub;
    window->ShowNow(std::move(callback));
    return window;
}

void UIWindowManager::ClosePop(Callback callback) {
    UIWindow* closing = m_currentPop;
    m_currentPop = nullptr;
    if (closing) {
        closing->HideMode = closing->ShowMode;
        closing->HideNow(std::move(callback));
    }
    if (!m_stackPopWindows.empty()) {
        m_currentPop = m_stackPopWindows.back();
        m_stackPopWindows.pop_back();
        m_currentPop->ShowNow({});
    }
}

void UIWindow::ShowNow(std::function<void()> callback) {
    m_state = UIWindowState::Show;
    if (callback) callback();
}

void UIWindow::HideNow(std::function<void()> callback) {
    m_state = UIWindowState::Hide;
    if (callback) callback();
}

void UIWindow::DestoryWindow() {
    m_state = UIWindowState::Destory;
    OnDestroy();
    if (m_manager) m_manager->Forget(*this);  // deletes this window
}

}  // namespace tovanest
