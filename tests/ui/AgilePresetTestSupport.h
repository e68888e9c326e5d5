#pragma once

// The world of the animation preset tests: a running app on a simulated 1080 x 1920 phone with a
// plain current state (whose pool makes the carriers), the packed game content's animation panel
// and its sprite atlas (bundle "ui/windows"), the animation data of the test, the
// camera "AgileCamera" and the object "Agile", and frames of 1/64 s in which the app's update
// advances the game clock and runs AgileManager::Update before the tween step, as the game does.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "content/GameBundleManager.h"
#include "framework/app/App.h"
#include "framework/services/GameAudioManager.h"
#include "framework/util/GameObjectPool.h"
#include "framework/app/State.h"
#include "framework/util/Timer.h"
#include "platform/device/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderComponents.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/Runtime.h"
#include "platform/testing/TestHost.h"
#include "platform/time/Time.h"
#include "platform/ui/PresentationAssetKinds.h"
#include "platform/ui/UiTypes.h"
#include "tests/framework/AppTestSupport.h"
#include "tests/ui/AgileTestSupport.h"
#include "ui/animation/AgileDBRuntime.h"
#include "ui/animation/AgileManager.h"
#include "ui/animation/UIAgileObject.h"

namespace tovanest::testing {

// Test agiles, one step each unless said otherwise:
//  "Fly_Half"     a 0.5 s move to the path's target (linear);
//  "Rise"         a 1.5 s move 10 units up from where the object is;
//  "Grow"         a 0.5 s scale from 1 to 2 times the object's scale;
//  "Three_Steps"  three steps of 0.25 s scale each (0.75 s).
inline AgileTables PresetTables() {
    const std::string linear = R"("curve":{"keys":[{"time":0,"value":0,"inTangent":1,"outTangent":1},)"
                               R"({"time":1,"value":1,"inTangent":1,"outTangent":1}]})";
    return {
        {"Agile", Rows(R"({"Name":"Fly_Half","Id":"1","type":1,"datas":[{"name":"Fly_Half_Move","usePos":true}]},
                          {"Name":"Rise","Id":"2","type":1,"datas":[{"name":"Rise_Up","usePos":true}]},
                          {"Name":"Grow","Id":"3","type":1,"datas":[{"name":"Grow_Scale","useScale":true}]},
                          {"Name":"Three_Steps","Id":"4","type":1,"datas":[
                            {"name":"Step_A","useScale":true},{"name":"Step_B","useScale":true},
                            {"name":"Step_C","useScale":true}]})")},
        {"TweenerPos", Rows(R"({"id":"Fly_Half_Move","duration":0.5,"posType":1,)" + linear + R"(},
                               {"id":"Rise_Up","duration":1.5,"posType":0,"from":{"x":0,"y":0,"z":0},
                                "to":{"x":0,"y":10,"z":0},)" + linear + "}")},
        {"TweenerScale", Rows(R"({"id":"Grow_Scale","duration":0.5,"scaleType":0,"from":{"x":1,"y":1,"z":1},"to":{"x":2,"y":2,"z":1}},
                                 {"id":"Step_A","duration":0.25,"scaleType":0,"from":{"x":1,"y":1,"z":1},"to":{"x":1,"y":1,"z":1}},
                                 {"id":"Step_B","duration":0.25,"scaleType":0,"from":{"x":1,"y":1,"z":1},"to":{"x":1,"y":1,"z":1}},
                                 {"id":"Step_C","duration":0.25,"scaleType":0,"from":{"x":1,"y":1,"z":1},"to":{"x":1,"y":1,"z":1}})")},
    };
}

// A screen with nothing to load.
class PlainPresetState : public State {
protected:
    void OnFirstLoadStart() override { LoadSubscribeBundles(); }
};

class PresetWorld : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 64.0f;

    static platform::TestHostOptions ContentOptions() {
        platform::TestHostOptions options;
        options.readOnlyDir = TOVANEST_CONTENT_DIR;
        return options;
    }

    explicit PresetWorld(AgileTables tables = PresetTables()) : host(ContentOptions()) {
        platform::registerRenderComponents();
        platform::registerPresentationAssetKinds();
        platform::registerUiTypes();
        UIAgileObject::registerType();
        host.runtime().device().screenWidth = 1080;
        host.runtime().device().screenHeight = 1920;
        platform::Log::setCapture(true);
        AgileManager::Reset();
        GameBundleManager::Init(RemoteServerType::Release, "https://cdn.test");
        const platform::Runtime::HookId bundles =
            host.runtime().registerPhaseHook(platform::Phase::Update, [] { GameBundleManager::Update(); });
        EXPECT_TRUE(Load("ui/windows"));
        host.runtime().unregisterPhaseHook(bundles);
        RecordingLoader& loader = StartApp(host, 10500, true);
        app = &AppOf(loader);
        app->ChangeState(std::make_unique<PlainPresetState>());
        EXPECT_TRUE(host.pumpUntil([&] { return app->CurentState() != nullptr; }, 10));
        AgileDBRuntime::Clear();
        AgileDBRuntime::Load(ReaderOf(std::move(tables)));

        platform::SceneObject& cameraObject = platform::Scene::createObject("AgileCamera");
        cameraObject.transform().setPosition({0.0f, 0.0f, -1000.0f});
        agileCamera = &cameraObject.addComponent<platform::Camera>();
        agileCamera->setOrthographicSize(9.6f);
        agileCamera->setDepth(10);
        platform::Scene::createObject("Agile");
        AgileManager::Init();
        Timer::Reset();
        app->onUpdate = [] {
            Timer::AdvanceClocks(platform::Time::deltaTime());
            AgileManager::Update();
        };
        platform::Log::clear();
    }

    ~PresetWorld() override {
        app->onUpdate = nullptr;
        AgileManager::Reset();
        AgileDBRuntime::Clear();
        GameBundleManager::Reset();
        GameAudioManager::Init(nullptr);
        Timer::Reset();
        platform::Log::clear();
    }

    bool Load(const std::string& bundle) {
        bool done = false;
        GameBundleManager::LoadBundle(bundle).OnComplete([&](IBundleRequestState&) { done = true; }).Start();
        return host.pumpUntil([&] { return done; }, 60);
    }

    void Frame(int frames = 1) { host.step(frames, kDt); }
    // Frames until the game clock has reached `time`.
    void RunUntil(float time) {
        while (Now() < time) Frame();
    }
    static float Now() { return Timer::s_currentGameTime; }

    platform::SceneObject& Make(const std::string& name, platform::Transform* parent = nullptr) {
        return platform::Scene::createObject(name, parent);
    }
    State::StateObjectPool& Pool() { return app->CurentState()->Pool; }

    platform::TestHost host;
    RecordingApp* app = nullptr;
    platform::Camera* agileCamera = nullptr;
};

// The message of the std::logic_error that `call` throws ("" when it throws none).
template <class Call>
std::string LogicErrorOf(Call&& call) {
    try {
        call();
    } catch (const std::logic_error& e) {
        return e.what();
    }
    return "";
}

}  // namespace tovanest::testing
