#include "ads_analytics/GA.h"

#include "platform/time/Time.h"

namespace tovanest {

void GA::LogEvent(std::string_view name) { m_events.push_back(Event{std::string(name), std::nullopt}); }

void GA::LogEvent(std::string_view name, float value) { m_events.push_back(Event{std::string(name), value}); }

void GA::Update() {
    if (!active || m_sent >= m_events.size()) return;
    const float now = platform::Time::realTimeSinceStart();
    if (m_hasSent && now - m_lastSendTime < kSendInterval) return;
    m_hasSent = true;
    m_lastSendTime = now;
    ++m_sent;
    if (m_sent == m_events.size() && m_sent >= kKeptEvents) {
        m_events.clear();  // keeps its room: later events are queued without a new allocation
        m_sent = 0;
    }
}

}  // namespace tovanest
