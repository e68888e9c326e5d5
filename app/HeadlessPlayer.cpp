#include "app/HeadlessPlayer.h"

#include <string>

#include "framework/App.h"
#include "framework/State.h"
#include "home/StartState.h"
#include "home/UILogin.h"
#include "platform/device/Log.h"
#include "platform/scene/Phase.h"
#include "platform/scene/Runtime.h"
#include "ui/UIWindowManager.h"

namespace tovanest {

namespace {

const State* s_lastState = nullptr;

void Watch() {
    App* app = App::Instance;
    State* state = app ? app->CurentState() : nullptr;
    if (state != s_lastState) {
        s_lastState = state;
        if (state) platform::Log::info("Screen state: " + state->ClassName());
    }
    if (!dynamic_cast<StartState*>(state) || !UIWindowManager::Instance) return;
    UILogin* login = UIWindowManager::Instance->Get<UILogin>(UIWindowManager::GetWindowName<UILogin>());
    if (login && login->PlayBtnShown()) login->OnClickPlay();
}

}  // namespace

void HeadlessPlayer::Install(platform::Runtime& runtime) {
    s_lastState = nullptr;
    runtime.registerPhaseHook(platform::Phase::Update, &Watch, 1000);
}

}  // namespace tovanest
