/*
 * Builds a simulated Runtime for tests and drives it frame by frame. The constructor finds the
 * content folder, resets the process-wide log and recorder state, then starts the runtime.
 * restart() swaps the runtime while the options and the data folder stay.
 */
#include "platform/testing/TestHost.h"

#include <chrono>
#include <cmath>
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/device/Log.h"
#include "platform/testing/Recorder.h"
#include "platform/time/Clocks.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

// Walks up from the executable's own folder, read from Linux's /proc/self/exe: for /a/b/test it
// tries /a/b, /a and then /. Gives an empty string if the link can't be read or nothing is found.
std::string findFixtureContent() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    for (fs::path dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
        fs::path candidate = dir / "fixture-content";
        if (fs::is_directory(candidate, ec)) return candidate.string();
        // The parent of the root is the root itself, so without this stop the loop would not end.
        if (dir == dir.root_path()) break;
    }
    return {};
}

}  // namespace

TestHost::TestHost(TestHostOptions options) : m_options(std::move(options)) {
    if (m_options.readOnlyDir.empty()) m_options.readOnlyDir = findFixtureContent();
    Log::setCapture(true);
    Log::clear();
    Recorder::clear();
    Recorder::registerType();
    startRuntime();
}

TestHost::~TestHost() {
    // Destroyed while capture is still on, so what it logs on the way out is captured and then
    // cleared.
    m_runtime.reset();
    Log::setCapture(false);
    Log::clear();
}

void TestHost::startRuntime() {
    RuntimeOptions ro;
    ro.mode = RunMode::Simulated;
    ro.dataDir = m_dataDir;
    ro.readOnlyDir = m_options.readOnlyDir;
    ro.deviceProfile = m_options.deviceProfile;
    ro.transport = TransportKind::Scripted;
    ro.startScene = m_options.startScene;
    m_runtime = std::make_unique<Runtime>(std::move(ro));
    // Set before startup(), so that code run there already sees the chosen time.
    m_runtime->clocks().setUtc(m_options.startUtcTicks);
    m_runtime->startup();
}

void TestHost::step(int n, float dt) {
    for (int i = 0; i < n; ++i) m_runtime->step(dt);
}

void TestHost::advance(double seconds) {
    const double dt = 1.0f / 60.0f;
    // Rounds up to whole frames, with a small allowance for rounding noise: 0.5 s divides to just
    // under 30 and gives 30 frames. Negative seconds give none.
    int frames = static_cast<int>(std::ceil(seconds / dt - 1e-6));
    step(std::max(frames, 0));
}

bool TestHost::pumpUntil(const std::function<bool()>& pred, int maxFrames, double realTimeoutSeconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realTimeoutSeconds);
    for (int i = 0; i < maxFrames; ++i) {
        if (pred()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        m_runtime->step(1.0f / 60.0f);
    }
    // The last step may have made it true, so it is asked once more.
    return pred();
}

void TestHost::restart() {
    // The wall clock keeps going across the restart.
    int64_t utc = m_runtime->clocks().utcTicks();
    // The old runtime must be gone before a new one opens the same data folder.
    m_runtime.reset();
    m_options.startUtcTicks = utc;
    startRuntime();
}

}  // namespace platform
