#pragma once

// The shell tests' world: a simulated phone on fresh stored preferences with the packed game
// content, a scene with the start scene's frame (the "UI" root with its two layers, the
// "UICamera", the animation presets' "AgileCamera" and "Agile", and the entry component), scripted answers for the pings and for everything else,
// and every stand-in service back at its start.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ads_analytics/ABTestManager.h"
#include "ads_analytics/AdsPlaySetting.h"
#include "ads_analytics/AdsPlaySetting.h"
#include "ads_analytics/AttributionService.h"
#include "ads_analytics/FireBaseDimension.h"
#include "ads_analytics/GA.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "ads_analytics/VedidEdadedovAnalytics.h"
#include "ads_analytics/VedidEdadedovService.h"
#include "play/GameLogic.h"
#include "cloud/SocialNetworkKit.h"
#include "content/GameBundleManager.h"
#include "framework/app/App.h"
#include "framework/services/CloudFlag.h"
#include "framework/services/CrashReport.h"
#include "framework/services/GameAudioManager.h"
#include "framework/util/GameObjectPool.h"
#include "framework/services/LocalCrashReportKit.h"
#include "framework/util/MessageCenter.h"
#include "framework/services/RemoteConfigKit.h"
#include "home/app/TovanestLoader.h"
#include "home/app/TovanestSettingData.h"
#include "furnishing/RoomSetting.h"
#include "home/app/TovanesteApp.h"
#include "home/GamePopManager.h"
#include "home/HudManager.h"
#include "home/StartState.h"
#include "home/UIPreGameTips.h"
#include "platform/audio/AudioCatalogue.h"
#include "platform/scene/Template.h"
#include "platform/device/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderComponents.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/Transform.h"
#include "platform/testing/TestHost.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PresentationAssetKinds.h"
#include "platform/ui/UiTypes.h"
#include "platform/web/ScriptedTransport.h"
#include "platform/web/Web.h"
#include "player/GlobalVars.h"
#include "player/HeartManager.h"
#include "player/LocalUser.h"
#include "shop/PurchaseManager.h"
#include "shop/PurchaseManagerCalls.h"
#include "tests/support/Stretch.h"
#include "ui/animation/AgileDBRuntime.h"
#include "ui/tutorial/FtueData.h"
#include "ui/animation/UIAgileObject.h"
#include "ui/windows/UIWindowAnimation.h"
#include "ui/windows/UIWindowManager.h"

namespace tovanest::testing {

// Every stand-in service and process-wide fact the shell touches, back at its start.
inline void ResetShellServices() {
    TovanesteApp::StepTrace = nullptr;
    QuilloraPlugin::Reset();
    AttributionService::Reset();
    VedidEdadedovAnalytics::Reset();
    VedidEdadedovService::Reset();
    SocialNetworkKit::Reset();
    UIPreGameTips::Reset();
    HudManager::Reset();
    GamePopManager::ClearWindow();
    HeartManager::LoadedHeart = false;
    HeartManager::UpdateCount = 0;
    PurchaseManagerCalls::LoadCount = 0;
    ABTestManager::Reset();
    QLPlugin::AdsPlaySetting::Reset();
    LocalUser::Current() = LocalUser{};
    GameLogic::m_gameMode = GameMode::Normal;
    GlobalVars::CurStageNum = 0;
    CrashReport::Start({});
    CrashReport::Install(std::make_unique<LocalCrashReportKit>());
    App::developMode = false;
}

class ShellWorld : public ::testing::Test {
protected:
    static platform::TestHostOptions Options(std::string content = TOVANEST_CONTENT_DIR) {
        platform::registerRenderComponents();
        platform::registerPresentationAssetKinds();
        platform::registerUiTypes();
        platform::AudioCatalogue::registerType();
        TovanestSettingData::registerType();
        RoomSetting::registerType();
        FtueData::registerType();
        UIAgileObject::registerType();
        UIWindowAnimation::registerType();
        platform::TestHostOptions options;
        options.readOnlyDir = std::move(content);
        return options;
    }

    explicit ShellWorld(std::string content = TOVANEST_CONTENT_DIR) : host(Options(std::move(content))) {
        ResetShellServices();
        platform::Log::setCapture(true);
        App::PingSites = {{"t1", "https://ping.test/1"}};
    }

    ~ShellWorld() override {
        ResetShellServices();
        GameObjectPool::Instance().DisposeAll();
        GameBundleManager::Reset();
        AgileDBRuntime::Clear();
        GameAudioManager::Init(nullptr);
        CloudFlag::SetInstance(nullptr);
        RemoteConfigKit::Install(nullptr);
        MessageCenter::Instance().ClearMessage();
        UIWindowManager::DefaultClickSound.clear();
        UIWindowAnimation::DefaultAnimation.clear();
    }

    platform::ScriptedTransport& web() { return platform::Web::scripted(); }

    // Pings answered after `latencyFrames` frames, every other request refused.
    void AnswerPings(int latencyFrames = 1) {
        web().on("GET", "https://ping.test/1", platform::ScriptedAnswer::respond(200, "ok", {}, latencyFrames),
                 platform::RuleUse::Repeat);
        web().on("GET", "*", platform::ScriptedAnswer::respond(404), platform::RuleUse::Repeat);
    }

    // The start scene's frame, then the first frame, in whose start pass the entry component
    // creates and starts the application; `prepare` may set the entry component up before.
    TovanesteApp& Start(int build = 10500, const std::function<void(TovanestLoader&)>& prepare = {}) {
        auto& scene = host.runtime().scene();
        platform::SceneObject& ui = scene.createObject("UI");
        ui.addComponent<platform::Canvas>();
        for (const char* layer : {"Normal", "PopUp"}) testsupport::Stretch(scene.createObject(layer, &ui.transform()));
        uiCamera = &scene.createObject("UICamera").addComponent<platform::Camera>();
        scene.createObject("AgileCamera").addComponent<platform::Camera>();
        scene.createObject("Agile");
        TovanestLoader& loader = scene.createObject("App").addComponent<TovanestLoader>();
        loader.Version = "1.5.0";
        loader.BuildVersionNum = build;
        if (prepare) prepare(loader);
        host.step();
        TovanesteApp* app = TovanesteApp::RealInstance();
        if (!app) throw std::logic_error("the entry component made no game application");
        return *app;
    }

    static bool OnStartScreen() {
        State* state = App::Instance ? App::Instance->CurentState() : nullptr;
        return dynamic_cast<StartState*>(state) && state->IsLoadComplete();
    }

    // Frames until the start screen has loaded.
    void ReachStartScreen() { ASSERT_TRUE(host.pumpUntil(OnStartScreen, 120)) << "the start screen did not load"; }

    // A window of class T (named after T) bound to a copy of a test window template (by default
    // one whose animations end at once).
    template <class T>
    T& MakeWindow(const char* templateName = "UITestInstant") {
        if (!GameBundleManager::HasLoaded("ui/windows_test")) {
            bool done = false;
            GameBundleManager::LoadBundle("ui/windows_test").OnComplete([&](IBundleRequestState&) { done = true; }).Start();
            EXPECT_TRUE(host.pumpUntil([&] { return done; }, 60));
        }
        platform::Ref<platform::Template> copied = GameBundleManager::GetPrefab(templateName);
        if (!copied) throw std::logic_error("no test window template");
        return *UIWindowManager::Instance->Create<T>(platform::Scene::instantiate(*copied));
    }

    // The names of the first analytics service's events, in order.
    static std::vector<std::string> FirstEvents() {
        std::vector<std::string> names;
        if (const GA* ga = QuilloraPlugin::GA()) {
            for (const auto& event : ga->Events()) names.push_back(event.name);
        }
        return names;
    }
    static std::vector<std::string> SecondEvents() {
        std::vector<std::string> names;
        if (const FireBaseDimension* firebase = QuilloraPlugin::Firebase()) {
            for (const auto& event : firebase->Events()) names.push_back(event.name);
        }
        return names;
    }
    // Errors the game logged (outside develop mode they go to the crash-report kit).
    static int ErrorsReported() {
        const auto* kit = dynamic_cast<const LocalCrashReportKit*>(&CrashReport::Kit());
        if (!kit) return -1;
        return static_cast<int>(std::count_if(kit->Records().begin(), kit->Records().end(), [](const auto& r) {
            return r.level == CrashReportKit::Level::Error;
        }));
    }
    static std::vector<std::string> ErrorTexts() {
        std::vector<std::string> texts;
        if (const auto* kit = dynamic_cast<const LocalCrashReportKit*>(&CrashReport::Kit())) {
            for (const auto& r : kit->Records()) {
                if (r.level == CrashReportKit::Level::Error) texts.push_back(r.text);
            }
        }
        return texts;
    }
    static int Count(const std::vector<std::string>& names, std::string_view name) {
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }

    platform::TestHost host;
    platform::Camera* uiCamera = nullptr;
};

}  // namespace tovanest::testing
