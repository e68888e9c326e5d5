#include "ads_analytics/AttributionService.h"

#include <utility>

namespace tovanest {

bool AttributionService::s_started = false;
AttributionService::Settings AttributionService::s_settings;
std::string AttributionService::s_componentName;
AttributionService::InstallDataHandler AttributionService::s_onInstallData;
std::vector<AttributionService::InstallDataHandler> AttributionService::s_listeners;
std::vector<AttributionService::TrackedEvent> AttributionService::s_events;

void AttributionService::ActivateComponent(std::string objectName) { s_componentName = std::move(objectName); }

void AttributionService::Start(Settings settings, InstallDataHandler onInstallData) {
    s_started = true;
    s_settings = std::move(settings);
    s_onInstallData = std::move(onInstallData);
}

void AttributionService::AddInstallDataListener(InstallDataHandler listener) {
    if (listener) s_listeners.push_back(std::move(listener));
}

void AttributionService::DeliverInstallData(const InstallData& data) {
    if (!s_started || !s_settings.deliverInstallData) return;
    if (s_onInstallData) s_onInstallData(data);
    const auto listeners = s_listeners;
    for (const auto& listener : listeners) listener(data);
}

void AttributionService::TrackEvent(std::string name, std::map<std::string, std::string> values) {
    s_events.push_back(TrackedEvent{std::move(name), std::move(values)});
}

void AttributionService::Reset() {
    s_started = false;
    s_settings = {};
    s_componentName.clear();
    s_onInstallData = nullptr;
    s_listeners.clear();
    s_events.clear();
}

}  // namespace tovanest
