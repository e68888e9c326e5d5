#pragma once

// A running app for the effect tests: the packed templates of tests/fixtures/effects loaded from
// the bundle "effects/effects_test", a current state whose pool the effects draw from, the effect
// manager updated from the app's per-frame hook (as the game application does), and an audio
// back end that records the sounds it is asked to play. Frames are 0.125 s so that times add up
// exactly.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/GameBundleManager.h"
#include "framework/app/App.h"
#include "framework/services/GameAudioManager.h"
#include "framework/app/State.h"
#include "platform/anim/Animation.h"
#include "platform/device/Log.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/Scene.h"
#include "platform/testing/TestHost.h"
#include "platform/time/Time.h"
#include "tests/framework/AppTestSupport.h"
#include "tests/framework/RecordingAudio.h"
#include "ui/effects/EffectManager.h"

namespace tovanest::testing {

// The screen the effects play on; it loads at once.
class EffectTestState : public State {
protected:
    void OnFirstLoadStart() override { LoadSubscribeBundles(); }
    void OnSecondLoadStart() override { LoadSubscribeBundles(); }
};

class EffectHost {
public:
    static constexpr float kDt = 0.125f;

    EffectHost() {
        platform::ParticleSystem::registerType();
        platform::Animation::registerType();
        App::developMode = true;
        platform::TestHostOptions options;
        options.readOnlyDir = TOVANEST_EFFECTS_FIXTURE_DIR;
        m_host = std::make_unique<platform::TestHost>(options);
        m_host->runtime().registerPhaseHook(platform::Phase::Update, [] { GameBundleManager::Update(); });
        GameBundleManager::Init(RemoteServerType::Release, "https://cdn.test");
        RecordingLoader& loader = StartApp(*m_host);
        App::developMode = true;
        App::m_useSFX = true;
        m_app = &AppOf(loader);
        m_app->onUpdate = [] {
            if (EffectManager::Instance) EffectManager::Instance->Update();
        };
        m_app->ChangeState(std::make_unique<EffectTestState>());
        m_host->pumpUntil([this] { return m_app->CurentState() != nullptr; }, 10);
        bool loaded = false;
        GameBundleManager::LoadBundle("effects/effects_test").OnComplete([&](IBundleRequestState&) { loaded = true; }).Start();
        m_host->pumpUntil([&] { return loaded; }, 60);
        bundleLoaded = loaded;
        GameAudioManager::Init(std::make_unique<RecordingAudio>(sounds));
        manager = std::make_unique<EffectManager>();
        AlignClock();
        platform::Log::clear();
    }
    ~EffectHost() {
        manager.reset();
        GameAudioManager::Init(nullptr);
        GameBundleManager::Reset();
        m_host.reset();
        App::developMode = false;
    }
    EffectHost(const EffectHost&) = delete;
    EffectHost& operator=(const EffectHost&) = delete;

    // Frames of kDt seconds.
    void Step(int frames = 1) { m_host->step(frames, kDt); }
    // Frames until at least `seconds` more game time has passed.
    void Advance(float seconds) {
        const float end = Now() + seconds;
        while (Now() < end) Step();
    }
    float Now() const { return platform::Time::time(); }
    // One frame that ends on a multiple of kDt, so that later frame times are exact.
    void AlignClock() {
        const double now = platform::Time::timeAsDouble();
        double target = std::ceil(now / kDt) * kDt;
        if (target - now < 1e-3) target += kDt;
        m_host->step(1, static_cast<float>(target - now));
    }

    State& CurrentState() { return *m_app->CurentState(); }
    platform::SceneObject& CreateNode(const std::string& name, platform::Transform* parent = nullptr) {
        return platform::Scene::createObject(name, parent);
    }

    bool bundleLoaded = false;
    std::vector<std::string> sounds;
    std::unique_ptr<EffectManager> manager;

private:
    std::unique_ptr<platform::TestHost> m_host;
    RecordingApp* m_app = nullptr;
};

}  // namespace tovanest::testing
