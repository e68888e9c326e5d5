#pragma once

// A runtime for the content manager's tests: a fresh data folder that survives restarts, the
// packed fixture game as read-only content, the manager's per-frame step in the update phase and
// a runner for routines. No application object: the build number is 1 and develop mode is on so
// every log line reaches the captured log.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "content/GameBundleManager.h"
#include "framework/app/App.h"
#include "platform/device/Log.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/SceneGraph.h"
#include "platform/testing/TempDir.h"
#include "platform/ui/PresentationAssetKinds.h"
#include "platform/web/ScriptedTransport.h"
#include "platform/web/WebService.h"

namespace tovanest::testing {

inline std::string FixtureDir(const std::string& version) { return std::string(TOVANEST_BUNDLE_FIXTURE_DIR) + "/" + version; }

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The bytes the packer wrote for a bundle of a fixture version.
inline std::string ServerBundle(const std::string& version, const std::string& bundle) {
    return ReadFile(FixtureDir(version) + "/server/" + bundle);
}

class RoutineRunner : public platform::Behaviour {};

class ContentHost {
public:
    explicit ContentHost(platform::TransportKind transport = platform::TransportKind::Scripted,
                         std::string readOnlyDir = FixtureDir("v1"))
        : m_transport(transport), m_readOnlyDir(std::move(readOnlyDir)) {
        platform::registerPresentationAssetKinds();
        App::developMode = true;
        App::installState = App::InstallState::Normal;
        StartRuntime();
    }
    ~ContentHost() {
        StopRuntime();
        App::developMode = false;
        App::installState = App::InstallState::Normal;
    }
    ContentHost(const ContentHost&) = delete;
    ContentHost& operator=(const ContentHost&) = delete;

    platform::Runtime& runtime() { return *m_runtime; }
    const std::filesystem::path& dataDir() const { return m_data.path(); }
    platform::ScriptedTransport& Scripted() { return m_runtime->service<platform::WebService>().scripted(); }

    // A start of the game as the shell does it: the manager starts afresh on the stored data.
    void Init(std::string server = "https://cdn-a.test", std::vector<std::string> backups = {},
              RemoteServerType type = RemoteServerType::Release) {
        GameBundleManager::Init(type, std::move(server), std::move(backups));
    }

    // The app quits and starts again on the same data folder (Init is the caller's).
    void Restart() {
        StopRuntime();
        StartRuntime();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) m_runtime->step(1.0f / 60.0f);
    }

    // Frames until pred holds, waiting on real sockets between frames (bounded, no sleeps).
    bool PumpUntil(const std::function<bool()>& pred, int maxFrames = 2000, double seconds = 15.0) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        for (int i = 0; i < maxFrames && std::chrono::steady_clock::now() < deadline; ++i) {
            if (pred()) return true;
            m_runtime->service<platform::WebService>().waitForActivity(5);
            Step();
        }
        return pred();
    }

    void Run(platform::Routine routine) { platform::startRoutine(*m_runner, std::move(routine)); }

private:
    void StartRuntime() {
        platform::RuntimeOptions options;
        options.mode = platform::RunMode::Simulated;
        options.dataDir = m_data.path().string();
        options.readOnlyDir = m_readOnlyDir;
        options.transport = m_transport;
        m_runtime = std::make_unique<platform::Runtime>(options);
        m_runtime->startup();
        m_runtime->registerPhaseHook(platform::Phase::Update, [] { GameBundleManager::Update(); });
        m_runner = &m_runtime->scene().createObject("Runner").addComponent<RoutineRunner>();
        platform::Log::setCapture(true);
        platform::Log::clear();
        Step();  // the runner starts
    }
    void StopRuntime() {
        if (!m_runtime) return;
        GameBundleManager::Reset();
        m_runtime.reset();
    }

    platform::TransportKind m_transport;
    std::string m_readOnlyDir;
    platform::TempDir m_data{"tovanest-content"};
    std::unique_ptr<platform::Runtime> m_runtime;
    RoutineRunner* m_runner = nullptr;
};

}  // namespace tovanest::testing
