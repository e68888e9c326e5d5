#pragma once

#include <functional>
#include <utility>

namespace tovanest {

// The social-network kit (a static class): initialised once, it reports the app's activations.
// Not there yet: the network's own kit; initialising completes at once and an activation is only
// counted.
class SocialNetworkKit {
public:
    SocialNetworkKit() = delete;

    static bool IsInitialized() { return s_initialized; }
    // Initialises the kit; `onInitialized` runs once it has.
    static void Init(std::function<void()> onInitialized) {
        ++InitCalls;
        s_initialized = true;
        if (onInitialized) std::move(onInitialized)();
    }
    static void ActivateApp() { ++Activations; }

    static inline int InitCalls = 0;
    static inline int Activations = 0;

    static void Reset() {
        s_initialized = false;
        InitCalls = 0;
        Activations = 0;
    }

private:
    static inline bool s_initialized = false;
};

}  // namespace tovanest
