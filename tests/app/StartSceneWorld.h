#pragma once

// The app's start (app/main.cpp) on a test host: the component and asset types the app
// registers, the packed game content and the start scene. A test executable that includes this
// is built with the app's start-up sources (tovanest_app_start).

#include "app/GameTypes.h"
#include "app/PlatformTypes.h"
#include "app/StartFixture.h"
#include "platform/testing/TestHost.h"
#include "platform/web/ScriptedTransport.h"
#include "platform/web/Web.h"

namespace testsupport {

// The options of a test host that starts the game as the app does; registers the app's types.
inline platform::TestHostOptions StartSceneOptions() {
    tovanest::registerPlatformTypes();
    tovanest::StartFixture::registerType();
    tovanest::registerGameTypes();
    platform::TestHostOptions options;
    options.readOnlyDir = TOVANEST_CONTENT_DIR;
    options.startScene = "start";
    return options;
}

// Every request that no rule scripted before answers gets an empty success: the connectivity
// pings too, so the game knows it is online.
inline void AnswerEveryRequest() {
    platform::Web::scripted().on("GET", "*", platform::ScriptedAnswer::respond(200), platform::RuleUse::Repeat);
}

}  // namespace testsupport
