// The start of the game up to the home screen's first frame: a fresh runtime on the packaged
// content and without a network (every request fails), the start scene, the start screen with
// its managers, the login window's play button pressed as soon as it shows, the home state behind
// its loading window, until the first frame on which the home state is current and loaded. The
// player is past the first level, so the home screen stays. Frames are simulated (1/60 s each):
// the time measured is the processor's work of those frames, not the loading windows' minimum
// display times. The goal is under 100 ms.

#include <benchmark/benchmark.h>

#include "framework/app/App.h"
#include "framework/app/State.h"
#include "home/MapState.h"
#include "home/StartState.h"
#include "home/UILogin.h"
#include "platform/prefs/Prefs.h"
#include "platform/testing/TestHost.h"
#include "platform/web/ScriptedTransport.h"
#include "platform/web/Web.h"
#include "tests/app/StartSceneWorld.h"
#include "ui/windows/UIWindowManager.h"

namespace {

using namespace tovanest;

bool OnHomeScreen() {
    State* state = App::Instance ? App::Instance->CurentState() : nullptr;
    return dynamic_cast<MapState*>(state) && state->IsLoadComplete();
}

void PressPlayWhenShown() {
    if (!dynamic_cast<StartState*>(App::Instance ? App::Instance->CurentState() : nullptr)) return;
    if (!UIWindowManager::Instance) return;
    UILogin* login = UIWindowManager::Instance->Get<UILogin>(UIWindowManager::GetWindowName<UILogin>());
    if (login && login->PlayBtnShown()) login->OnClickPlay();
}

void startToHomeScreen(benchmark::State& state) {
    const platform::TestHostOptions options = testsupport::StartSceneOptions();
    int frames = 0;
    for (auto _ : state) {
        platform::TestHost host(options);
        startPlatformServices(host.runtime());
        platform::Web::scripted().on("GET", "*", platform::ScriptedAnswer::connectionError("offline"),
                                     platform::RuleUse::Repeat);
        platform::Prefs::setInt("AvailabeStage", 3);
        frames = 0;
        while (!OnHomeScreen() && frames < 1200) {
            host.step();
            PressPlayWhenShown();
            ++frames;
        }
        if (!OnHomeScreen()) {
            state.SkipWithError("the home screen was not reached");
            break;
        }
        host.step();  // the home screen's first frame
    }
    state.counters["frames"] = frames;
}

}  // namespace

BENCHMARK(startToHomeScreen)->Unit(benchmark::kMillisecond)->Iterations(5);
