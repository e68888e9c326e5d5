#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace tovanest {

// The analytics facades' queue: events in the order they were logged, sent one at a time, at most
// one every send interval of the clock the caller gives. The services' own kits are not there
// yet: sending an event only marks it sent.
template <class Event>
class PacedEventQueue {
public:
    // Once every logged event is sent and this many are kept, the kept ones are dropped.
    static constexpr size_t kKeptEvents = 256;

    explicit PacedEventQueue(float sendInterval) : m_sendInterval(sendInterval) {}

    void Push(Event event) { m_events.push_back(std::move(event)); }

    // Sends the first waiting event, unless the one before went less than the send interval ago
    // by `now` (read only when an event waits).
    void SendDue(float (*now)()) {
        if (m_sent >= m_events.size()) return;
        const float time = now();
        if (m_hasSent && time - m_lastSendTime < m_sendInterval) return;
        m_hasSent = true;
        m_lastSendTime = time;
        ++m_sent;
        if (m_sent == m_events.size() && m_sent >= kKeptEvents) {
            m_events.clear();  // keeps its room: later events are queued without a new allocation
            m_sent = 0;
        }
    }

    // The logged events in order: the first SentCount() were sent, the rest wait.
    const std::vector<Event>& Events() const { return m_events; }
    size_t SentCount() const { return m_sent; }

private:
    float m_sendInterval;
    std::vector<Event> m_events;
    size_t m_sent = 0;
    bool m_hasSent = false;
    float m_lastSendTime = 0;
};

}  // namespace tovanest
