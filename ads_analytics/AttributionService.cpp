/*
 * Holds the attribution state in static members and fans install data out to whoever asked for it.
 * Start arms a single delivery through s_pending, and DeliverPending consumes it on the next frame
 * or earlier if called directly.
 */
#include "ads_analytics/AttributionService.h"

#include <utility>

#include "ads_analytics/AnalyticsStream.h"
#include "framework/app/App.h"
#include "platform/json/Document.h"

namespace tovanest {

bool AttributionService::s_started = false;
bool AttributionService::s_pending = false;
AttributionService::Settings AttributionService::s_settings;
std::string AttributionService::s_componentName;
AttributionService::ConversionDataHandler AttributionService::s_onConversionData;
std::vector<AttributionService::InstallDataHandler> AttributionService::s_listeners;
std::vector<AttributionService::TrackedEvent> AttributionService::s_events;

void AttributionService::ActivateComponent(std::string objectName) { s_componentName = std::move(objectName); }

void AttributionService::Start(Settings settings, ConversionDataHandler onConversionData) {
    s_started = true;
    s_settings = std::move(settings);
    s_onConversionData = std::move(onConversionData);
    s_pending = s_settings.deliverInstallData;
    // Waiting a frame lets listeners added right after the start still get the data. A Reset
    // before then clears the flag, and the queued call does nothing.
    if (s_pending) App::ExecNextFrame([] { DeliverPending(); });
}

bool AttributionService::DeliverPending() {
    if (!s_pending) return false;
    // Cleared before delivering, so a handler that calls back in here cannot cause a second
    // delivery.
    s_pending = false;
    DeliverInstallData(OrganicInstallData());
    return true;
}

void AttributionService::AddInstallDataListener(InstallDataHandler listener) {
    if (listener) s_listeners.push_back(std::move(listener));
}

void AttributionService::DeliverInstallData(const InstallData& data) {
    if (!s_started || !s_settings.deliverInstallData) return;
    if (s_onConversionData) {
        platform::json::Value text = platform::json::Value::object();
        for (const auto& [key, value] : data) text[key] = value;
        s_onConversionData(platform::json::dumpCompact(text));
    }
    // Iterates over a copy because a listener may add another one, which could reallocate the
    // vector under the loop. The newcomer misses this delivery.
    const auto listeners = s_listeners;
    for (const auto& listener : listeners) listener(data);
}

void AttributionService::TrackEvent(std::string name, std::map<std::string, std::string> values) {
    // The stream comes first, as the next line moves the name and values away.
    if (AnalyticsStream::IsOpen()) AnalyticsStream::Record("Attribution", "event", name, {values.begin(), values.end()});
    s_events.push_back(TrackedEvent{std::move(name), std::move(values)});
}

void AttributionService::Reset() {
    s_started = false;
    s_pending = false;
    s_settings = {};
    s_componentName.clear();
    s_onConversionData = nullptr;
    s_listeners.clear();
    s_events.clear();
}

}  // namespace tovanest
