#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tovanest {

// The social-network kit (a static class): initialised once, it reports the app's activations.
// Not there yet: the network's own kit; initialising completes at once, an activation is only
// counted (SocialNetworkKitCalls) and an app event only kept.
class SocialNetworkKit {
public:
    SocialNetworkKit() = delete;

    static bool IsInitialized() { return s_initialized; }
    // Initialises the kit; `onInitialized` runs once it has.
    static void Init(std::function<void()> onInitialized);
    static void ActivateApp();
    // An app event with its values; only kept in AppEvents().
    struct AppEvent {
        std::string name;
        std::map<std::string, std::string> values;
    };
    static void LogAppEvent(std::string name, std::map<std::string, std::string> values = {}) {
        AppEvents.push_back(AppEvent{std::move(name), std::move(values)});
    }
    static inline std::vector<AppEvent> AppEvents;

    static void Reset();

private:
    static inline bool s_initialized = false;
};

}  // namespace tovanest
