#pragma once

// The window tests' world: a simulated 1080 × 1920 phone with the packed game content (window
// templates of the bundles "ui/windows" and "ui/windows_test"), the animation tables of
// tests/fixtures/windows, an overlay canvas "UI" with the layers "Normal" and "PopUp", the
// window manager with its shared mask, stepped once per frame, and windows that write their
// hooks to one log.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "content/GameBundleManager.h"
#include "framework/services/GameAudioManager.h"
#include "framework/util/GameObjectPool.h"
#include "platform/device/DeviceProfile.h"
#include "platform/device/Log.h"
#include "platform/input/InputState.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneGraph.h"
#include "platform/testing/TestHost.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PresentationAssetKinds.h"
#include "platform/ui/UiTypes.h"
#include "tests/framework/RecordingAudio.h"
#include "tests/support/Stretch.h"
#include "tests/support/Tap.h"
#include "ui/animation/AgileDBRuntime.h"
#include "ui/animation/UIAgileObject.h"
#include "ui/windows/UIWindowAnimation.h"
#include "ui/windows/UIWindowManager.h"

namespace tovanest::testing {

inline std::vector<std::string>& WindowLog() {
    static std::vector<std::string> log;
    return log;
}

// A window that writes "<name>:<hook>" for each of its hooks.
class LoggingWindow : public UIWindow {
public:
    int backKeys = 0;
    using UIWindow::OnBackKey;

protected:
    void Write(const char* hook) { WindowLog().push_back(Name() + ":" + hook); }
    void OnCreate() override { Write("OnCreate"); }
    void OnPreShow() override { Write("OnPreShow"); }
    void OnShowOver() override { Write("OnShowOver"); }
    void OnPreHide() override { Write("OnPreHide"); }
    void OnHideOver() override { Write("OnHideOver"); }
    void OnIdleOver() override { Write("OnIdleOver"); }
    void OnBackKey() override {
        ++backKeys;
        Write("OnBackKey");
    }
};

inline std::optional<std::string> ReadFixture(std::string_view assetName) {
    std::ifstream in(std::string(TOVANEST_FIXTURES_DIR) + "/windows/" + std::string(assetName) + ".json");
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class WindowWorld : public ::testing::Test {
protected:
    static platform::TestHostOptions ContentOptions() {
        platform::TestHostOptions options;
        options.readOnlyDir = TOVANEST_CONTENT_DIR;
        return options;
    }

    WindowWorld() : host(ContentOptions()) {
        platform::registerPresentationAssetKinds();
        platform::registerUiTypes();
        UIAgileObject::registerType();
        UIWindowAnimation::registerType();
        host.runtime().device().isEditor = true;  // logged errors reach the captured log
        host.runtime().device().screenWidth = 1080;
        host.runtime().device().screenHeight = 1920;
        platform::Log::setCapture(true);

        GameBundleManager::Init(RemoteServerType::Release, "https://cdn.test");
        m_bundleHook = host.runtime().registerPhaseHook(platform::Phase::Update, [] { GameBundleManager::Update(); });
        EXPECT_TRUE(Load("ui/windows"));
        EXPECT_TRUE(Load("ui/windows_test"));
        AgileDBRuntime::Clear();
        AgileDBRuntime::Load(ReadFixture);

        platform::SceneObject& ui = host.runtime().scene().createObject("UI");
        ui.addComponent<platform::Canvas>();
        for (const char* layer : {"Normal", "PopUp"}) testsupport::Stretch(host.runtime().scene().createObject(layer, &ui.transform()));
        manager = std::make_unique<UIWindowManager>();
        manager->InitLayer(ui.transform());
        platform::SceneObject* mask = GameObjectPool::Instance().CreatePrefab("UIMask", manager->layerPopUp());
        EXPECT_NE(mask, nullptr);
        if (mask) manager->InitUIMask(*mask);
        m_windowHook = host.runtime().registerPhaseHook(platform::Phase::Update, [this] {
            if (manager) manager->Update();
        });
        WindowLog().clear();
        platform::Log::clear();
    }

    ~WindowWorld() override {
        host.runtime().unregisterPhaseHook(m_windowHook);
        host.runtime().unregisterPhaseHook(m_bundleHook);
        manager.reset();
        GameObjectPool::Instance().DisposeAll();
        GameBundleManager::Reset();
        AgileDBRuntime::Clear();
        GameAudioManager::Init(nullptr);
        UIWindowManager::DefaultClickSound.clear();
        UIWindowAnimation::DefaultAnimation.clear();
        WindowLog().clear();
        platform::Log::clear();
    }

    bool Load(const std::string& bundle) {
        bool done = false;
        GameBundleManager::LoadBundle(bundle).OnComplete([&](IBundleRequestState&) { done = true; }).Start();
        return host.pumpUntil([&] { return done; }, 60);
    }

    // Frames of `dt` seconds.
    void Step(int frames = 1, float dt = 1.0f / 8.0f) { host.step(frames, dt); }

    // A tap on the centre of the object at `path` below `window`'s root: pressed in one frame of
    // `pressDt` seconds, released in the next of `releaseDt` seconds (the click happens then).
    void Click(UIWindow& window, std::string_view path, float pressDt = 0.005f, float releaseDt = 0.005f) {
        testsupport::TapCentre(host, *window.transform, path, pressDt, releaseDt);
    }

    // The game's window T from the manager, on the default animation whose shows and hides take
    // 0.25 s, half a second of frame time after it was made.
    template <class T>
    T* GetOnQuarterSecondShows() {
        UIWindowAnimation::DefaultAnimation = "20211130022507960UIStage";
        T* window = manager->Get<T>();
        Step(1, 0.5f);
        return window;
    }

    static std::string StateName(UIWindowManager::UIWindowState state) {
        switch (state) {
            case UIWindowManager::UIWindowState::None: return "None";
            case UIWindowManager::UIWindowState::Show: return "Show";
            case UIWindowManager::UIWindowState::Showing: return "Showing";
            case UIWindowManager::UIWindowState::Hide: return "Hide";
            case UIWindowManager::UIWindowState::Hiding: return "Hiding";
            case UIWindowManager::UIWindowState::Destory: return "Destory";
        }
        return "?";
    }

    // Logs every state the manager's hook reports, as "<name>:<state>".
    void LogStateChanges() {
        manager->OnWindowStateChange += [](UIWindow* window) {
            WindowLog().push_back(window->Name() + ":" + StateName(window->State));
        };
    }

    platform::TestHost host;
    std::unique_ptr<UIWindowManager> manager;

private:
    platform::Runtime::HookId m_bundleHook = 0;
    platform::Runtime::HookId m_windowHook = 0;
};


// The test windows, named after their templates in the game's test window bundle.
namespace windows {
class UITestChildOnly : public LoggingWindow {};
class UITestChildren : public LoggingWindow {};
class UITestDefault : public LoggingWindow {};
class UITestIdleLoop : public LoggingWindow {};
class UITestInstant : public LoggingWindow {};
class UITestInstantPop : public LoggingWindow {};
class UITestMissing : public LoggingWindow {};
class UITestNoAnim : public LoggingWindow {};
class UITestNoSchema : public LoggingWindow {};
class UITestPopA : public LoggingWindow {};
class UITestPopB : public LoggingWindow {};
class UITestPopC : public LoggingWindow {};
class UITestTestMode : public LoggingWindow {};
class UITestTwins : public LoggingWindow {};
}  // namespace windows

}  // namespace tovanest::testing
