#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tovanest {

// The attribution service (a static class): started once with the edition's key, it delivers the
// install's attribution data to its start callback and to every listener.
// Not there yet: the service's own kit; DeliverInstallData hands over the data it is given.
class AttributionService {
public:
    using InstallData = std::map<std::string, std::string>;
    using InstallDataHandler = std::function<void(const InstallData&)>;

    struct Settings {
        std::string devKey;
        std::string appId;
        bool debugLog = false;
        bool deliverInstallData = false;
    };

    AttributionService() = delete;

    // The kit's scene component is active under the object name the kit expects.
    static void ActivateComponent(std::string objectName);
    static void Start(Settings settings, InstallDataHandler onInstallData);
    static void AddInstallDataListener(InstallDataHandler listener);
    // The install data arrived: the start callback, then the listeners, get it (only when
    // started with install-data delivery on).
    static void DeliverInstallData(const InstallData& data);

    // A named in-app event with its values. Not there yet: the kit; the event is only kept in
    // TrackedEvents().
    struct TrackedEvent {
        std::string name;
        std::map<std::string, std::string> values;
    };
    static void TrackEvent(std::string name, std::map<std::string, std::string> values = {});
    static const std::vector<TrackedEvent>& TrackedEvents() { return s_events; }

    static bool Started() { return s_started; }
    static const Settings& CurrentSettings() { return s_settings; }
    static const std::string& ComponentName() { return s_componentName; }
    static size_t ListenerCount() { return s_listeners.size(); }
    static void Reset();

private:
    static bool s_started;
    static Settings s_settings;
    static std::string s_componentName;
    static InstallDataHandler s_onInstallData;
    static std::vector<InstallDataHandler> s_listeners;
    static std::vector<TrackedEvent> s_events;
};

}  // namespace tovanest
