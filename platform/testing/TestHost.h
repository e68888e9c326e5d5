#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/scene/Runtime.h"
#include "platform/testing/TempDir.h"

namespace platform {

struct TestHostOptions {
    // The packed read-only content. Empty: the nearest "fixture-content" folder above the test
    // executable (the build's packed test fixtures), else none.
    std::string readOnlyDir;
    std::string deviceProfile;  // a profile JSON path; empty: the default profile
    std::string startScene;     // empty: an empty scene
    // The wall clock starts here (Simulated, so tests are deterministic): 2024-01-01 00:00 UTC.
    int64_t startUtcTicks = 638396640000000000LL;
};

// A Simulated runtime for tests: a fresh temporary data folder (removed afterwards), the
// scripted web transport and a captured log. The runtime is started (stored preferences open).
class TestHost {
public:
    explicit TestHost(TestHostOptions options = {});
    ~TestHost();
    TestHost(const TestHost&) = delete;
    TestHost& operator=(const TestHost&) = delete;

    Runtime& runtime() { return *m_runtime; }
    const std::string& dataDir() const { return m_dataDir; }
    const std::string& readOnlyDir() const { return m_options.readOnlyDir; }

    // n frames of dt seconds each.
    void step(int n = 1, float dt = 1.0f / 60.0f);
    // Frames of 1/60 s until at least `seconds` of frame time has passed.
    void advance(double seconds);
    // Steps frames until pred() holds; false when maxFrames frames or realTimeoutSeconds of real
    // time pass first (the real timeout serves tests that wait on real sockets).
    bool pumpUntil(const std::function<bool()>& pred, int maxFrames = 600, double realTimeoutSeconds = 10.0);
    // An app restart: the runtime is destroyed and a new one starts on the same data folder.
    void restart();
    void sendToBackground() { m_runtime->sendToBackground(); }
    void bringToForeground() { m_runtime->bringToForeground(); }

private:
    void startRuntime();

    TestHostOptions m_options;
    TempDir m_dataFolder;
    std::string m_dataDir = m_dataFolder.path().string();
    std::unique_ptr<Runtime> m_runtime;
};

}  // namespace platform
