/*
 * Runs the application frame by frame. The constructor installs the process-wide facades and
 * builds the scene graph; runFrame() then walks the kFrame table, doing each phase's own work and
 * then its hooks, with exceptions logged so the frame goes on. run() repeats this until a limit or
 * a quit, while step() drives single frames in Simulated mode. A requested quit is carried out in
 * the teardown phase. The destructor ends scene objects first, then services, then the facades.
 */
#include "platform/scene/Runtime.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/device/Application.h"
#include "platform/device/DeviceProfile.h"
#include "platform/device/Files.h"
#include "platform/device/Log.h"
#include "platform/input/Input.h"
#include "platform/input/InputState.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/scene/SceneGraph.h"
#include "platform/text/Culture.h"
#include "platform/text/DateTime.h"
#include "platform/time/Clocks.h"
#include "platform/time/Time.h"

namespace platform {

namespace {

Runtime* g_current = nullptr;

const char* phaseName(Phase phase) {
    switch (phase) {
        case Phase::FrameStart: return "frame start";
        case Phase::Input: return "input";
        case Phase::AsyncCompletions: return "async completions";
        case Phase::MainThreadQueue: return "main-thread queue";
        case Phase::Start: return "start";
        case Phase::UIEvents: return "UI events";
        case Phase::Update: return "update";
        case Phase::Tweens: return "tweens";
        case Phase::Routines: return "routines";
        case Phase::Animation: return "animation";
        case Phase::LateUpdate: return "late update";
        case Phase::Render: return "render";
        case Phase::EndOfFrame: return "end of frame";
        case Phase::Teardown: return "teardown";
    }
    return "?";
}

// Runs fn; an escaping exception is logged with the text describe() gives and does not stop the
// frame. The text is made only when something was caught, so a frame builds no strings.
template <class F, class D>
void guardedAs(F&& fn, D&& describe) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::error("Exception in " + describe() + ": " + e.what());
    } catch (...) {
        Log::error("Exception in " + describe() + ": unknown exception");
    }
}

template <class F>
void guarded(const char* what, F&& fn) {
    guardedAs(fn, [what] { return std::string(what); });
}

// What of a phase ran: its own work or one of its hooks.
enum class PhasePart { Work, Hook };

// Log lines read "Exception in a hook of the update phase: ..." for a hook and "Exception in the
// update phase: ..." for the phase's own work.
template <class F>
void guarded(Phase phase, PhasePart part, F&& fn) {
    guardedAs(fn, [phase, part] {
        return std::string(part == PhasePart::Work ? "the " : "a hook of the ") + phaseName(phase) + " phase";
    });
}

// Never gives null: an empty path means the default profile, and a file that fails to load is
// logged and replaced by it.
std::unique_ptr<DeviceProfile> loadProfile(const std::string& path) {
    if (path.empty()) return std::make_unique<DeviceProfile>();
    std::string error;
    if (auto loaded = DeviceProfile::loadFile(path, &error)) return std::make_unique<DeviceProfile>(std::move(*loaded));
    if (error.empty()) error = "Failed to read device profile '" + path + "'";
    Log::error(error + " (using the default profile)");
    return std::make_unique<DeviceProfile>();
}

}  // namespace

// The frame, written once: each phase's own work, then the hooks registered for it.
struct Runtime::FramePhase {
    Phase phase;
    void (Runtime::*work)();
};

// Rows run top to bottom, so their order is the frame's order and must match Phase. A new phase
// needs a row here, a value in Phase, a larger kPhaseCount and a name in phaseName().
const Runtime::FramePhase Runtime::kFrame[kPhaseCount] = {
    {Phase::FrameStart, &Runtime::phaseFrameStart},
    {Phase::Input, &Runtime::phaseInput},
    {Phase::AsyncCompletions, nullptr},  // the web and bundle libraries' hooks
    {Phase::MainThreadQueue, &Runtime::drainMainThreadQueue},
    {Phase::Start, &Runtime::phaseStart},
    {Phase::UIEvents, nullptr},
    {Phase::Update, &Runtime::phaseUpdate},
    {Phase::Tweens, nullptr},
    {Phase::Routines, nullptr},  // the routine scheduler's hook
    {Phase::Animation, nullptr},
    {Phase::LateUpdate, &Runtime::phaseLateUpdate},
    {Phase::Render, nullptr},
    {Phase::EndOfFrame, nullptr},  // the routine scheduler's end-of-frame hook
    {Phase::Teardown, &Runtime::phaseTeardown},
};

// A second runtime is refused before g_current changes, so the first stays current. A throwing
// constructor gets no destructor call, so the catch undoes the facades itself before passing the
// error on.
Runtime::Runtime(RuntimeOptions options) : m_options(std::move(options)) {
    if (g_current) throw std::logic_error("A Runtime already exists; destroy it before making another");
    g_current = this;
    try {
        installFacades();
    } catch (...) {
        uninstallFacades();
        throw;
    }
}

void Runtime::installFacades() {
    m_device = loadProfile(m_options.deviceProfile);
    DeviceProfile::install(m_device.get());
    DateTime::setLocalOffsetMinutes(m_device->timeZoneOffsetMinutes);
    Culture::setCurrent(Culture::byName(m_device->culture));

    m_clocks = std::make_unique<Clocks>(m_options.mode == RunMode::Simulated);
    Time::install(m_clocks.get());
    // The callback holds this and reads m_clocks, so uninstallFacades() must clear it before the
    // clocks go.
    Log::setFrameSource([this] { return frameCount(); });

    m_input = std::make_unique<InputState>();
    Input::install(m_input.get());

    if (!m_options.dataDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(m_options.dataDir, ec);
        if (ec) Log::error("Cannot create the data folder '" + m_options.dataDir + "': " + ec.message());
    }
    const std::string cacheDir = m_options.dataDir.empty() ? std::string() : m_options.dataDir + "/cache";
    Files::setPaths(m_options.dataDir, cacheDir, m_options.readOnlyDir);

    // The scene graph comes last: it loads the project settings from the read-only folder at
    // start-up, so the paths must be set first.
    m_scene = std::make_unique<SceneGraph>(*this);
}

void Runtime::uninstallFacades() {
    Prefs::install(nullptr);
    Input::install(nullptr);
    Time::install(nullptr);
    Log::setFrameSource({});
    Files::setPaths("", "", "");
    Culture::setCurrent(Culture::invariant());
    DateTime::setLocalOffsetMinutes(0);
    DeviceProfile::install(nullptr);
    g_current = nullptr;
}

Runtime::~Runtime() {
    // Behaviours get their last calls (onDisable, onDestroy) while every facility still works;
    // routines of their objects stop with them.
    guarded("runtime shutdown", [&] { m_scene->destroyAll(); });
    // Services newest first: a later service may use an earlier one.
    while (!m_serviceOrder.empty()) {
        // Unlisted first, so a service's destructor never finds an already-destroyed one.
        void* ptr = m_serviceOrder.back().get();
        std::erase_if(m_services, [ptr](const auto& entry) { return entry.second.ptr == ptr; });
        auto last = std::move(m_serviceOrder.back());
        m_serviceOrder.pop_back();
        last.reset();
    }
    m_services.clear();
    m_scene.reset();
    m_hooks.clear();
    uninstallFacades();
    // Freed after uninstallFacades(), so Prefs is not left pointing at a dead store.
    m_prefs.reset();
}

Runtime& Runtime::current() {
    if (!g_current) throw std::logic_error("No Runtime exists");
    return *g_current;
}

Runtime* Runtime::tryCurrent() { return g_current; }

// Opened on first use, then kept; startup() forces it so that Prefs is installed before the start
// scene loads.
PrefsStore& Runtime::prefs() {
    if (!m_prefs) {
        // Without a data folder (a throwaway runtime) preferences live in memory.
        std::string path = m_options.dataDir.empty() ? std::string(":memory:") : m_options.dataDir + "/prefs.sqlite";
        m_prefs = std::make_unique<PrefsStore>(path);
        Prefs::install(m_prefs.get());
    }
    return *m_prefs;
}

// Takes effect once, from run() or the first frame. A start scene that throws while loading is
// logged and not retried.
void Runtime::startup() {
    if (m_started) return;
    m_started = true;
    prefs();
    if (!m_options.startScene.empty()) {
        guarded("loading the start scene", [&] { m_scene->loadSceneNow(m_options.startScene); });
    }
}

int64_t Runtime::frameCount() const { return m_clocks->frameCount(); }

void Runtime::step(float unscaledDt) {
    if (m_options.mode != RunMode::Simulated) {
        throw std::logic_error("Runtime::step is for Simulated mode; a Realtime runtime measures its frames");
    }
    runFrame(unscaledDt);
}

// Does nothing after a quit, and throws when called from inside a phase or hook, since nested
// frames would share m_phase, m_pendingDt and the hook walk.
void Runtime::runFrame(float unscaledDt) {
    if (m_quit) return;
    if (m_inFrame) throw std::logic_error("A frame cannot be stepped from inside a frame");
    if (!m_started) startup();
    m_pendingDt = unscaledDt;
    m_inFrame = true;
    for (const FramePhase& p : kFrame) {
        m_phase = p.phase;
        if (p.work) {
            guarded(p.phase, PhasePart::Work, [&] { (this->*p.work)(); });
        }
        runHooks(p.phase);
    }
    m_inFrame = false;
}

void Runtime::phaseFrameStart() { m_clocks->beginFrame(m_pendingDt); }

void Runtime::phaseInput() { m_input->applyFrame(static_cast<float>(m_clocks->unscaledDeltaTime())); }

void Runtime::phaseStart() {
    m_scene->runStartPass();
    // Focus and pause events go out once, after the first start pass. The flag is set first, so a
    // throwing handler does not make them repeat next frame.
    if (!m_firstFrameEventsSent) {
        m_firstFrameEventsSent = true;
        m_scene->sendApplicationFocus(true);
        m_scene->sendApplicationPause(false);
    }
}

void Runtime::phaseUpdate() { m_scene->runUpdate(); }

void Runtime::phaseLateUpdate() { m_scene->runLateUpdate(); }

// Destroyed objects go first, then a pending scene load, then the quit. The guards are separate,
// so a failed teardown does not hold up the load, and a failed load leaves scene time running on.
void Runtime::phaseTeardown() {
    guarded("teardown", [&] { m_scene->runTeardown(); });
    bool loaded = false;
    guarded("the scene load", [&] { loaded = m_scene->applyPendingSceneLoad(); });
    if (loaded) m_clocks->resetSceneTime();
    if (m_quitRequested) quitNow();
}

// m_quit turns true only after the objects are gone; from then on runFrame() and further calls
// here return at once.
void Runtime::quitNow() {
    if (m_quit) return;
    guarded("onApplicationQuit", [&] { m_scene->sendApplicationQuit(); });
    tearDownEverything();
    m_quit = true;
}

void Runtime::tearDownEverything() {
    guarded("the final teardown", [&] { m_scene->destroyAll(); });
}

void Runtime::runHooks(Phase phase) {
    // Hooks may register or unregister hooks. The walk goes over the hooks the phase had when it
    // began (one registered meanwhile waits for the next frame) and skips those removed since;
    // removed hooks are freed only after the walk, so a hook may remove itself while it runs.
    m_hookWalk.clear();
    for (const std::unique_ptr<Hook>& h : m_hooks) {
        // Raw pointers stay good during the walk: m_hooks holds unique_ptrs, so an insertion moves
        // the owners, not the hooks.
        if (h->phase == phase) m_hookWalk.push_back(h.get());
    }
    if (m_hookWalk.empty()) return;
    struct Walk {
        Runtime& rt;
        explicit Walk(Runtime& runtime) : rt(runtime) { rt.m_walkingHooks = true; }
        ~Walk() {
            rt.m_walkingHooks = false;
            rt.m_hookWalk.clear();
            if (!rt.m_hooksRemoved) return;
            rt.m_hooksRemoved = false;
            std::erase_if(rt.m_hooks, [](const std::unique_ptr<Hook>& h) { return h->removed; });
        }
    } walk(*this);
    for (Hook* h : m_hookWalk) {
        if (!h->removed) guarded(phase, PhasePart::Hook, h->fn);
    }
}

Runtime::HookId Runtime::registerPhaseHook(Phase phase, std::function<void()> fn, int order) {
    HookId id = m_nextHookId++;
    auto hook = std::make_unique<Hook>(Hook{id, phase, order, std::move(fn), false});
    // Kept sorted by (phase, order, registration).
    auto pos = std::find_if(m_hooks.begin(), m_hooks.end(), [&](const std::unique_ptr<Hook>& h) {
        // Stops at the first hook that must come later, so equal orders keep registration order:
        // with Update hooks of order 0 and 5, a new order 0 lands between them.
        return static_cast<int>(h->phase) > static_cast<int>(phase) || (h->phase == phase && h->order > order);
    });
    m_hooks.insert(pos, std::move(hook));
    return id;
}

// During a walk the hook is only marked, because the walk holds pointers to it and its function
// may be running; the end of the walk frees it. An unknown id does nothing.
void Runtime::unregisterPhaseHook(HookId id) {
    if (!m_walkingHooks) {
        std::erase_if(m_hooks, [id](const std::unique_ptr<Hook>& h) { return h->id == id; });
        return;
    }
    for (const std::unique_ptr<Hook>& h : m_hooks) {
        if (h->id == id && !h->removed) {
            h->removed = true;
            m_hooksRemoved = true;
        }
    }
}

// The mutex lets other threads post while the main thread drains. An empty function is dropped
// here, as calling it would throw.
void Runtime::postToMainThread(std::function<void()> fn) {
    if (!fn) return;
    std::lock_guard<std::mutex> lock(m_queueMutex);
    m_mainThreadQueue.push_back(std::move(fn));
}

void Runtime::drainMainThreadQueue() {
    // The batch swaps storage with the queue, so both keep their capacity from frame to frame.
    {
        // Held for the swap alone: the functions run unlocked, so they can post more without
        // deadlocking on the non-recursive mutex.
        std::lock_guard<std::mutex> lock(m_queueMutex);
        m_mainThreadBatch.swap(m_mainThreadQueue);
    }
    // Functions posted while these run wait for the next frame.
    for (auto& fn : m_mainThreadBatch) guarded("a main-thread function", fn);
    // Must end empty, or the next swap would put finished functions back in the queue.
    m_mainThreadBatch.clear();
}

// Only records the request; the teardown phase acts on it, so the rest of the frame still runs. A
// later call overwrites the exit code.
void Runtime::requestQuit(int code) {
    m_quitRequested = true;
    m_exitCode = code;
}

// Focus is lost before the pause, and bringToForeground() mirrors it: unpause, then focus. A
// repeated call sends nothing.
void Runtime::sendToBackground() {
    if (m_inBackground) return;
    m_inBackground = true;
    guarded("onApplicationFocus", [&] { m_scene->sendApplicationFocus(false); });
    guarded("onApplicationPause", [&] { m_scene->sendApplicationPause(true); });
}

void Runtime::bringToForeground() {
    if (!m_inBackground) return;
    m_inBackground = false;
    guarded("onApplicationPause", [&] { m_scene->sendApplicationPause(false); });
    guarded("onApplicationFocus", [&] { m_scene->sendApplicationFocus(true); });
}

void Runtime::advanceWhileBackground(double seconds) { m_clocks->advanceWhileBackground(seconds); }

// A frame limit of 0 still starts up and quits, though no frame runs; a negative limit means none.
int Runtime::run(const RunOptions& options) {
    startup();
    using Clock = std::chrono::steady_clock;
    auto nextFrameAt = Clock::now();
    int64_t frames = 0;
    std::vector<RunOptions::FrameCapture> captures;
    for (const RunOptions::FrameCapture& c : options.captures) {
        RunOptions::FrameCapture capture = c;
        // A negative frame means the last one: with a limit of 100 it becomes 100; without a limit
        // it stays negative and is rejected below.
        if (capture.frame < 0) capture.frame = options.frames;
        if (capture.frame <= 0) {
            Log::error("capture " + capture.path + ": a last-frame capture needs a frame limit, and frames start at 1");
            continue;
        }
        captures.push_back(std::move(capture));
    }
    while (!m_quit) {
        if (options.frames >= 0 && frames >= options.frames) break;
        // A small tolerance: float frame times summed in double land a hair off whole seconds.
        if (options.seconds >= 0.0 && m_clocks->unscaledTime() >= options.seconds - 1e-6) break;
        float dt = options.fixedDt;
        if (options.realtime) {
            // Read every frame, so a changed target rate takes effect at the next one; zero or
            // below means 60.
            int rate = Application::targetFrameRate();
            if (rate <= 0) rate = 60;
            auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
            std::this_thread::sleep_until(nextFrameAt);
            // A late frame is not made up by a burst: at 30 frames per second, one due at 33 ms
            // but begun at 100 sets the next to 100, not 67.
            nextFrameAt = std::max(nextFrameAt + period, Clock::now());
            dt = static_cast<float>(1.0 / rate);
        }
        for (const RunOptions::FrameCapture& capture : captures) {
            // frames counts finished frames, so capture frame 10 is announced when 9 are done,
            // just before the tenth runs.
            if (capture.frame != frames + 1) continue;
            if (m_frameCaptureHandler)
                m_frameCaptureHandler(capture.path);
            else
                Log::error("capture " + capture.path + ": nothing renders the screen in this run");
        }
        runFrame(dt);
        ++frames;
    }
    // The run ended by its limits: the app still quits properly.
    quitNow();
    return m_exitCode;
}

}  // namespace platform
