#pragma once

#include "framework/app/App.h"
#include "framework/app/State.h"
#include "home/MapState.h"
#include "home/StartState.h"
#include "home/UILogin.h"
#include "platform/testing/TestHost.h"
#include "ui/windows/UIWindowManager.h"

namespace testsupport {

// From the start scene to a loaded home screen as a returning player gets there: the start state
// loads, the login window's play button shows and is pressed, the home loads. Whether it got there.
inline bool LogInToTheHome(platform::TestHost& host) {
    using namespace tovanest;
    auto current = [] { return App::Instance ? App::Instance->CurentState() : nullptr; };
    if (!host.pumpUntil([&] { return dynamic_cast<StartState*>(current()) && current()->IsLoadComplete(); }, 600)) return false;
    UILogin* login = nullptr;
    if (!host.pumpUntil(
            [&] {
                login = UIWindowManager::Instance ? UIWindowManager::Instance->Get<UILogin>(UIWindowManager::GetWindowName<UILogin>()) : nullptr;
                return login && login->PlayBtnShown();
            },
            300)) {
        return false;
    }
    login->OnClickPlay();
    return host.pumpUntil([&] { return dynamic_cast<MapState*>(current()) && current()->IsLoadComplete(); }, 1500);
}

}  // namespace testsupport
