#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads_analytics/PacedEventQueue.h"

namespace tovanest {

// The facade of the first analytics service: design events, with an optional value, queued and
// sent at most one a second (real time) while the facade is active. Never fails.
// The service's own kit is not there yet: sending an event only marks it sent in Events().
class GA {
public:
    struct Event {
        std::string name;
        std::optional<float> value;
    };
    static constexpr float kSendInterval = 1.0f;
    // Once every logged event is sent and this many are kept, the kept ones are dropped.
    static constexpr size_t kKeptEvents = PacedEventQueue<Event>::kKeptEvents;

    bool active = true;

    void LogEvent(std::string_view name);
    void LogEvent(std::string_view name, float value);
    void Update();

    // The logged events in order: the first SentCount() were sent, the rest wait.
    const std::vector<Event>& Events() const { return m_queue.Events(); }
    size_t SentCount() const { return m_queue.SentCount(); }

private:
    PacedEventQueue<Event> m_queue{kSendInterval};
};

}  // namespace tovanest
