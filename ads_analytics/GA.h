#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ads_analytics/PacedEventQueue.h"

namespace tovanest {

// The facade of the design-event analytics service: design events with an optional value, queued
// and sent at most one a little over every second of game time once the facade is active; once-
// only events and first-session funnel steps remembered on the device ("GAOnceKey"); resource and
// progression events sent at once; three custom dimensions, each set once per run.
// Not there yet: the service's own kit; a sent event is only marked sent in Events(), and the
// start, resource, progression and dimension calls are only kept here; all of them are handed to
// the analytics stream as the service would receive them.
class GA {
public:
    struct Event {
        std::string name;  // the event's path, parts joined by ":"
        std::optional<float> value;
        std::optional<int> step;  // funnel steps only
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
    static constexpr const char* kOnceKey = "GAOnceKey";
    // Once every logged event is sent and this many are kept, the kept ones are dropped.
    static constexpr size_t kKeptEvents = PacedEventQueue<Event>::kKeptEvents;
    // At most this many design events wait for the service; more drop the oldest (logged).
    static constexpr size_t kMaxWaiting = PacedEventQueue<Event>::kMaxWaiting;
    static inline size_t MaxWaiting = kMaxWaiting;

    GA();

    // Sending allowed; the attribution start-up sets it once the service was started.
    bool Active() const { return m_active; }
    void SetActive(bool active) { m_active = active; }

    void LogEvent(std::string_view name);
    void LogEvent(std::string_view name, float value);
    void LogEvent(std::string_view name, int value) { LogEvent(name, static_cast<float>(value)); }
    // Once per installation: "OnceEvent:Normal:" + name, with or without a value (one entry).
    void OnceOnlyEvent(std::string_view name);
    void OnceOnlyEvent(std::string_view name, float value);
    // A first-session funnel step (the plugin's step tracker only).
    void OnceOnlyStepEvent(std::string_view name);
    // Sent at once, also before the facade is active; kept in Resources() and Stages().
    void LogResource(ResourceFlow flow, std::string_view currency, float amount, std::string_view itemType,
                     std::string_view itemId);
    void LogStage(StageStatus status, std::string_view name, std::string_view sub1, std::string_view sub2);
    // A purchase's business event; kept in Businesses() (not paced).
    void LogBusinessEvent(Business business);
    // Starts the service with the edition's game and secret keys and the build version. The keys
    // are handed to the service only; they never reach a log.
    void Init();
    bool Started() const { return m_started; }
    // Each custom dimension takes its first value of the run; later ones are ignored.
    void Dimension1(std::string_view value);
    void Dimension2(std::string_view value);
    void Dimension3(std::string_view value);
    const std::optional<std::string>& Dimension(int index) const { return m_dimensions[static_cast<size_t>(index - 1)]; }
    // Every frame: sends the oldest waiting event when more than a second has passed since the
    // last send.
    void Update();

    // The logged events in order: the first SentCount() were sent, the rest wait.
    const std::vector<Event>& Events() const { return m_queue.Events(); }
    size_t SentCount() const { return m_queue.SentCount(); }
    size_t DroppedCount() const { return m_queue.Dropped(); }
    const std::vector<Resource>& Resources() const { return m_resources; }
    const std::vector<Stage>& Stages() const { return m_stages; }
    const std::vector<Business>& Businesses() const { return m_businesses; }
    // The names of the once-only events reported on this device (read from the store when the
    // facade is made, once per run).
    const std::vector<std::string>& OnceOnlyKeys() const { return m_gaOnceOnlyKey; }

private:
    void Queue(Event event);
    // Adds the name to the once-list and stores the list; false when it was there.
    bool RememberOnce(std::string_view name);

    std::vector<std::string> m_gaOnceOnlyKey;
    bool m_active = false;
    bool m_started = false;
    int m_onceProgress = 0;
    float m_updateTime = 0;
    std::optional<std::string> m_dimensions[3];
    std::vector<Resource> m_resources;
    std::vector<Stage> m_stages;
    std::vector<Business> m_businesses;
    PacedEventQueue<Event> m_queue;
};

}  // namespace tovanest
