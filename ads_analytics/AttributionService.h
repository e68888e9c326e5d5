#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tovanest {

// The install-attribution service (a static class): started once with the edition's key, it
// delivers the install's conversion data to its start callback (as a JSON object text) and to
// every listener.
// Not there yet: the service's own kit. This stand-in delivers an organic install's conversion
// data once, on the frame after a start that asked for it; DeliverInstallData hands over other data.
class AttributionService {
public:
    using InstallData = std::map<std::string, std::string>;
    using InstallDataHandler = std::function<void(const InstallData&)>;
    using ConversionDataHandler = std::function<void(std::string_view conversionData)>;

    struct Settings {
        std::string devKey;
        std::string appId;
        bool debugLog = false;
        bool deliverInstallData = false;
    };

    AttributionService() = delete;

    // The kit's scene component is active under the object name the kit expects.
    static void ActivateComponent(std::string objectName);
    static void Start(Settings settings, ConversionDataHandler onConversionData);
    static void AddInstallDataListener(InstallDataHandler listener);
    // The install data arrived: the start callback, then the listeners, get it (only when
    // started with install-data delivery on).
    static void DeliverInstallData(const InstallData& data);
    // The stand-in's own delivery, which a start with delivery on leaves for the next frame: the
    // organic install's data, once; false when nothing was left to deliver.
    static bool DeliverPending();
    // What the stand-in delivers for an install that no campaign brought.
    static InstallData OrganicInstallData() { return {{"af_status", "Organic"}, {"is_first_launch", "true"}}; }

    // A named in-app event with its values. Not there yet: the kit; the event is only kept in
    // TrackedEvents() and handed to the analytics stream.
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
    static bool s_pending;
    static Settings s_settings;
    static std::string s_componentName;
    static ConversionDataHandler s_onConversionData;
    static std::vector<InstallDataHandler> s_listeners;
    static std::vector<TrackedEvent> s_events;
};

}  // namespace tovanest
