#pragma once

#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace tovanest {

// The analytics facades' queue: events in the order they were logged, sent one at a time by the
// facade's own pace. The events still waiting are bounded: once `maxWaiting` wait, a new event
// drops the oldest waiting one (a service that never starts cannot grow the queue all run). The
// services' own kits are not there yet: sending an event only marks it sent.
template <class Event>
class PacedEventQueue {
public:
    // Once every logged event is sent and this many are kept, the kept ones are dropped.
    static constexpr size_t kKeptEvents = 256;
    static constexpr size_t kMaxWaiting = 1000;

    explicit PacedEventQueue(size_t maxWaiting = kMaxWaiting) : m_maxWaiting(maxWaiting == 0 ? 1 : maxWaiting) {}

    // Queues the event; true when the oldest waiting one was dropped to make room.
    bool Push(Event event) {
        bool dropped = false;
        if (Waiting() >= m_maxWaiting) {
            m_events.erase(m_events.begin() + static_cast<std::ptrdiff_t>(m_sent));
            ++m_dropped;
            dropped = true;
        }
        m_events.push_back(std::move(event));
        return dropped;
    }

    // The oldest waiting event, or none.
    const Event* Next() const { return m_sent < m_events.size() ? &m_events[m_sent] : nullptr; }
    Event* Next() { return m_sent < m_events.size() ? &m_events[m_sent] : nullptr; }
    // Marks the oldest waiting event sent.
    void MarkSent() {
        if (m_sent >= m_events.size()) return;
        ++m_sent;
        if (m_sent == m_events.size() && m_sent >= kKeptEvents) {
            m_events.clear();  // keeps its room: later events are queued without a new allocation
            m_sent = 0;
        }
    }

    size_t Waiting() const { return m_events.size() - m_sent; }
    size_t Dropped() const { return m_dropped; }
    void SetMaxWaiting(size_t maxWaiting) { m_maxWaiting = maxWaiting == 0 ? 1 : maxWaiting; }

    // The logged events in order: the first SentCount() were sent, the rest wait.
    const std::vector<Event>& Events() const { return m_events; }
    size_t SentCount() const { return m_sent; }

private:
    size_t m_maxWaiting;
    std::vector<Event> m_events;
    size_t m_sent = 0;
    size_t m_dropped = 0;
};

}  // namespace tovanest
