#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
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
    // A level's progression: started, completed or failed.
    enum class StageStatus { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };
    struct Stage {
        StageStatus status;
        std::string name;
        std::string sub1;
        std::string sub2;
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
    // A store purchase: amount in cents, with the store's purchase data and signature.
    struct Business {
        std::string currency;
        int amount;
        std::string itemType;
        std::string itemId;
        std::string cartType;
        std::string receipt;
        std::string signature;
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
    // A progression event; kept in Stages() (not paced).
    void LogStage(StageStatus status, std::string_view name, std::string_view sub1, std::string_view sub2);
    // A purchase's business event; kept in Businesses() (not paced).
    void LogBusinessEvent(Business business) { m_businesses.push_back(std::move(business)); }
    void Update();

    // The logged events in order: the first SentCount() were sent, the rest wait.
    const std::vector<Event>& Events() const { return m_queue.Events(); }
    size_t SentCount() const { return m_queue.SentCount(); }
    const std::vector<Resource>& Resources() const { return m_resources; }
    const std::vector<Stage>& Stages() const { return m_stages; }
    const std::vector<Business>& Businesses() const { return m_businesses; }

private:
    std::vector<Resource> m_resources;
    std::vector<Stage> m_stages;
    std::vector<Business> m_businesses;
    PacedEventQueue<Event> m_queue{kSendInterval};
};

}  // namespace tovanest
