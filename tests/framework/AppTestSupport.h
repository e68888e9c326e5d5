#pragma once

// A small harness for tests of the application object: a loader component whose app records its
// hooks, on a simulated runtime with a fresh data folder.

#include <memory>
#include <string>
#include <vector>

#include "framework/app/App.h"
#include "framework/app/AppLoader.h"
#include "framework/app/State.h"
#include "platform/device/DeviceProfile.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/SceneGraph.h"
#include "platform/testing/TestHost.h"

namespace tovanest::testing {

// Every hook call, in order, as text ("OnInit", "OnPause 1", ...).
inline std::vector<std::string>& HookLog() {
    static std::vector<std::string> log;
    return log;
}

class RecordingApp : public App {
public:
    std::string ClassName() const override { return "TovanesteApp"; }
    std::function<void()> onUpdate;

protected:
    void OnInit() override { HookLog().push_back("OnInit"); }
    void OnUpdate() override {
        HookLog().push_back("OnUpdate");
        if (onUpdate) onUpdate();
    }
    void OnPause(int count) override { HookLog().push_back("OnPause " + std::to_string(count)); }
    void OnResume(int count) override { HookLog().push_back("OnResume " + std::to_string(count)); }
    void OnQuit() override { HookLog().push_back("OnQuit"); }
    void OnLoginDayChange(int gap) override { HookLog().push_back("OnLoginDayChange " + std::to_string(gap)); }
    void OnTodayLogin() override { HookLog().push_back("OnTodayLogin"); }
    void OnContinuousLogin(bool interrupt) override {
        HookLog().push_back(std::string("OnContinuousLogin ") + (interrupt ? "interrupted" : "continued"));
    }
    void OnConnectNet(NetState net, bool isFirst) override {
        HookLog().push_back(std::string("OnConnectNet ") + ToString(net) + (isFirst ? " first" : ""));
    }
    void OnPing(NetState net, const std::string& tag, float) override {
        HookLog().push_back(std::string("OnPing ") + ToString(net) + " " + tag);
    }
};

class RecordingLoader : public AppLoader {
public:
    bool createNone = false;

protected:
    std::unique_ptr<App> CreateApp() override {
        if (createNone) return nullptr;
        return std::make_unique<RecordingApp>();
    }
};

// Starts an app on the host: adds the loader (build number as given) and runs one frame, in whose
// start pass the loader creates and initialises the app.
inline RecordingLoader& StartApp(platform::TestHost& host, int build = 10500, bool editorMode = false) {
    HookLog().clear();
    App::PingSites = {{"t1", "https://ping.test/1"}};
    host.runtime().device().isEditor = editorMode;
    auto& object = host.runtime().scene().createObject("App");
    auto& loader = object.addComponent<RecordingLoader>();
    loader.BuildVersionNum = build;
    loader.IsEditorMode = editorMode;
    host.step();
    return loader;
}

inline RecordingApp& AppOf(RecordingLoader& loader) { return static_cast<RecordingApp&>(*loader.app()); }

}  // namespace tovanest::testing
