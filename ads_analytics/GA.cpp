#include "ads_analytics/GA.h"

#include "platform/time/Time.h"

namespace tovanest {

void GA::LogEvent(std::string_view name) { m_queue.Push(Event{std::string(name), std::nullopt}); }

void GA::LogEvent(std::string_view name, float value) { m_queue.Push(Event{std::string(name), value}); }

void GA::LogResource(ResourceFlow flow, std::string_view currency, float amount, std::string_view itemType,
                     std::string_view itemId) {
    m_resources.push_back(Resource{flow, std::string(currency), amount, std::string(itemType), std::string(itemId)});
}

void GA::LogStage(StageStatus status, std::string_view name, std::string_view sub1, std::string_view sub2) {
    m_stages.push_back(Stage{status, std::string(name), std::string(sub1), std::string(sub2)});
}

void GA::Update() {
    if (!active) return;
    m_queue.SendDue(platform::Time::realTimeSinceStart);
}

}  // namespace tovanest
