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
    // Gain (Source) or spend (Sink) of a resource.
    enum class ResourceFlow { Undefined = 0, Source = 1, Sink = 2 };
    struct Resource {
        ResourceFlow flow;
        std::string currency;
        float amount;
        std::string itemType;
        std::string itemId;
    };
    static constexpr float kSendInterval = 1.0f;
    // Once every logged event is sent and this many are kept, the kept ones are dropped.
    static constexpr size_t kKeptEvents = PacedEventQueue<Event>::kKeptEvents;

    bool active = true;

    void LogEvent(std::string_view name);
    void LogEvent(std::string_view name, float value);
    // A resource event; kept in Resources() (not paced).
    void LogResource(ResourceFlow flow, std::string_view currency, float amount, std::string_view itemType,
                     std::string_view itemId);
    void Update();

    // The logged events in order: the first SentCount() were sent, the rest wait.
    const std::vector<Event>& Events() const { return m_queue.Events(); }
    size_t SentCount() const { return m_queue.SentCount(); }
    const std::vector<Resource>& Resources() const { return m_resources; }

private:
    std::vector<Resource> m_resources;
    PacedEventQueue<Event> m_queue{kSendInterval};
};

}  // namespace tovanest
