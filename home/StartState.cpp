#include "home/StartState.h"

#include "framework/App.h"
#include "framework/Timer.h"

namespace tovanest {

void StartState::OnFirstLoadStart() { LoadSubscribeBundles(); }

void StartState::OnLoadComplete() {
    if (App::Instance) App::Instance->RefreshAppLanuchInfo();
    Timer::AddDelayFunc(0.01f, [this] { UnLoadAfterChangeState(); });
}

}  // namespace tovanest
