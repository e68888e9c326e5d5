#pragma once

#include <string>
#include <utility>

#include "framework/app/App.h"
#include "home/app/TovanestLoader.h"
#include "platform/device/Log.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/SceneGraph.h"
#include "platform/testing/TestHost.h"
#include "platform/time/Clocks.h"

namespace tovanest {

// Child side of the crash tests: one start of the game on a data folder of the parent's choosing,
// as a TestHost runs it, through its first frame (the start pass: the application object is created
// and initialised, the content manager with it). The runtime is left to the process's end, which
// comes without tearing down, as a killed one would.
inline void StartGameInFolder(const std::string& dataDir, int build) {
    platform::Log::setCapture(true);
    platform::RuntimeOptions options;
    options.mode = platform::RunMode::Simulated;
    options.dataDir = dataDir;
    options.readOnlyDir = TOVANEST_FIXTURE_CONTENT_DIR;
    options.transport = platform::TransportKind::Scripted;
    auto* runtime = new platform::Runtime(std::move(options));
    runtime->clocks().setUtc(platform::TestHostOptions{}.startUtcTicks);
    runtime->startup();
    App::PingSites = {{"t1", "https://ping.test/1"}};
    auto& loader = runtime->scene().createObject("App").addComponent<TovanestLoader>();
    loader.BuildVersionNum = build;
    runtime->step(1.0f / 60.0f);
}

}  // namespace tovanest
