#pragma once

namespace tovanest {

// The A/B-test registry (a static class). Not there yet: the tests and their recorded events;
// Init only counts its calls (ABTestManagerCalls).
class ABTestManager {
public:
    ABTestManager() = delete;

    // Drops the recorded event tests that the A/B settings no longer list.
    static void Init();
};

}  // namespace tovanest
