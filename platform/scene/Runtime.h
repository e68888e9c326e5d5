#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/scene/Phase.h"
#include "platform/text/TimeSpan.h"

namespace platform {

class Clocks;
class InputState;
class PrefsStore;
class DeviceProfile;
class SceneGraph;

enum class RunMode { Simulated, Realtime };
enum class TransportKind { Scripted, Curl };

struct RuntimeOptions {
    RunMode mode = RunMode::Simulated;
    std::string dataDir;          // stored preferences, bundle cache, logs
    std::string readOnlyDir;      // the packed content (build/content)
    std::string deviceProfile;    // path of a profile JSON; empty: the default profile
    TransportKind transport = TransportKind::Scripted;
    std::string startScene;       // name of scenes/<name>.scene.json; empty: none
    std::string edition = "solvane";  // the app's edition (build flavour), read by game code
};

struct RunOptions {
    int64_t frames = -1;      // stop after this many frames (-1: no limit)
    double seconds = -1.0;    // stop after this much unscaled time (-1: no limit)
    bool realtime = false;    // pace frames to Application::targetFrameRate
    float fixedDt = 1.0f / 60.0f;  // the frame time of a simulated run
    // Screen captures to save during the run: the PNG at `path` shows what the cameras saw in
    // frame `frame` of the run (1 = the first); frame -1 means the run's last frame, which needs a
    // frame limit. run() hands each one to the frame-capture handler before its frame.
    struct FrameCapture {
        int64_t frame = -1;
        std::string path;
    };
    std::vector<FrameCapture> captures;
};

// The one running engine instance: it owns the clocks, input, stored preferences, device facts and
// the scene, and drives the frame. Libraries above the scene add their per-frame work through
// phase hooks and keep their per-runtime state as services. The static facades (Time, Input,
// Prefs, Scene, ...) read the current runtime; constructing a second one while one exists throws.
class Runtime {
public:
    explicit Runtime(RuntimeOptions options);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& current();    // throws std::logic_error when none exists
    static Runtime* tryCurrent();

    const RuntimeOptions& options() const { return m_options; }

    // Opens stored preferences and loads the start scene (its roots start in the first frame).
    void startup();
    // One frame with the given unscaled frame time (Simulated mode only).
    void step(float unscaledDt);
    // Runs frames until a quit is requested or the run's limits are reached; returns the exit code.
    int run(const RunOptions& options);
    // Acts in the teardown phase: every behaviour gets onApplicationQuit, everything is torn down.
    void requestQuit(int code);
    bool hasQuit() const { return m_quit; }
    int exitCode() const { return m_exitCode; }

    // Application focus and pause, as a phone sends them.
    void sendToBackground();
    void bringToForeground();
    // The clocks move on while the app is in the background; no frames run.
    void advanceWhileBackground(double seconds);
    void advanceWhileBackground(const TimeSpan& span) { advanceWhileBackground(span.totalSeconds()); }

    // Per-frame work of other libraries. Hooks of one phase run in (order, registration) order.
    using HookId = int;
    HookId registerPhaseHook(Phase phase, std::function<void()> fn, int order = 0);
    void unregisterPhaseHook(HookId id);

    // Thread-safe; the function runs on the main thread in the next main-thread-queue phase.
    void postToMainThread(std::function<void()> fn);

    // The hook point of RunOptions::captures: run() calls the handler with the PNG path just
    // before the frame to capture, so the renderer (which installs it) draws that frame's screen
    // and saves it at the end of the frame. Without a handler a capture logs an error.
    using FrameCaptureHandler = std::function<void(const std::string& pngPath)>;
    void setFrameCaptureHandler(FrameCaptureHandler handler) { m_frameCaptureHandler = std::move(handler); }

    // Per-runtime state of a library above the scene, created on first use as T(Runtime&) and
    // destroyed with the runtime, newest first.
    template <class T>
    T& service() {
        auto it = m_services.find(std::type_index(typeid(T)));
        if (it != m_services.end()) return *static_cast<T*>(it->second.ptr);
        auto owned = std::make_shared<T>(*this);
        T* raw = owned.get();
        m_services.emplace(std::type_index(typeid(T)), ServiceSlot{raw, m_serviceOrder.size()});
        m_serviceOrder.push_back(std::static_pointer_cast<void>(owned));
        return *raw;
    }
    template <class T>
    T* findService() {
        auto it = m_services.find(std::type_index(typeid(T)));
        return it == m_services.end() ? nullptr : static_cast<T*>(it->second.ptr);
    }

    Clocks& clocks() { return *m_clocks; }
    InputState& input() { return *m_input; }
    PrefsStore& prefs();  // opened by startup(), or on first use
    DeviceProfile& device() { return *m_device; }
    SceneGraph& scene() { return *m_scene; }

    int64_t frameCount() const;
    Phase currentPhase() const { return m_phase; }
    bool inFrame() const { return m_inFrame; }

private:
    struct FramePhase;
    static const FramePhase kFrame[kPhaseCount];

    void runFrame(float unscaledDt);
    void runHooks(Phase phase);
    void phaseFrameStart();
    void phaseInput();
    void drainMainThreadQueue();
    void phaseStart();
    void phaseUpdate();
    void phaseLateUpdate();
    void phaseTeardown();
    void quitNow();
    void tearDownEverything();
    void installFacades();
    void uninstallFacades();

    struct Hook {
        HookId id;
        Phase phase;
        int order;
        std::function<void()> fn;
        bool removed;  // unregistered during a walk; freed when the walk ends
    };
    struct ServiceSlot {
        void* ptr;
        size_t index;
    };

    RuntimeOptions m_options;
    std::unique_ptr<Clocks> m_clocks;
    std::unique_ptr<InputState> m_input;
    std::unique_ptr<PrefsStore> m_prefs;
    std::unique_ptr<DeviceProfile> m_device;
    std::unique_ptr<SceneGraph> m_scene;

    std::vector<std::unique_ptr<Hook>> m_hooks;  // by (phase, order, registration)
    std::vector<Hook*> m_hookWalk;                // the hooks of the phase being walked
    bool m_walkingHooks = false;
    bool m_hooksRemoved = false;
    HookId m_nextHookId = 1;

    std::mutex m_queueMutex;
    std::vector<std::function<void()>> m_mainThreadQueue;
    std::vector<std::function<void()>> m_mainThreadBatch;  // the queue being run (main thread only)

    FrameCaptureHandler m_frameCaptureHandler;
    std::map<std::type_index, ServiceSlot> m_services;
    std::vector<std::shared_ptr<void>> m_serviceOrder;

    Phase m_phase = Phase::FrameStart;
    bool m_inFrame = false;
    bool m_started = false;
    bool m_firstFrameEventsSent = false;
    bool m_quitRequested = false;
    bool m_quit = false;
    int m_exitCode = 0;
    bool m_inBackground = false;
    float m_pendingDt = 0.0f;  // the frame time handed to the frame-start phase
};

}  // namespace platform
