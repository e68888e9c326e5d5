#pragma once

#include <string>

#include "framework/app/App.h"
#include "framework/app/State.h"
#include "ui/windows/UIGameTips.h"
#include "ui/windows/UIWindowManager.h"

namespace tovanest {

// The side pages' way to the windows: through the current state's window facade when there is a
// current state (so that its windows go when it unloads), else straight to the window manager.
// Every call does nothing when neither exists.
class HomeWindows {
public:
    HomeWindows() = delete;

    template <class T>
    static T* Get() {
        if (State* state = Current()) return state->UI.Get<T>();
        UIWindowManager* manager = UIWindowManager::Instance;
        return manager ? manager->Get<T>() : nullptr;
    }
    template <class T>
    static T* Pop() {
        if (State* state = Current()) return state->UI.Pop<T>();
        UIWindowManager* manager = UIWindowManager::Instance;
        return manager ? manager->Pop<T>() : nullptr;
    }
    static void ClosePop() {
        if (State* state = Current()) {
            state->UI.ClosePop();
        } else if (UIWindowManager* manager = UIWindowManager::Instance) {
            manager->ClosePop();
        }
    }
    // A toast of the localised text of `key`.
    static void Toast(const std::string& key, float seconds = 2.0f) {
        if (UIGameTips* tips = Get<UIGameTips>()) tips->ShowLocalizationTips(key, seconds);
    }
    // A toast of a text as it stands.
    static void ToastText(const std::string& text, float seconds = 2.0f) {
        if (UIGameTips* tips = Get<UIGameTips>()) tips->ShowTextTips(text, seconds);
    }

private:
    static State* Current() { return App::Instance ? App::Instance->CurentState() : nullptr; }
};

}  // namespace tovanest
