#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ads_analytics/PacedEventQueue.h"
#include "framework/services/RemoteConfigKit.h"

namespace tovanest {

// The facade of the second analytics service. It holds the dependency status the remote-
// configuration kit reports and, once that status says ready, starts the remote-flag fetch once.
// Events are queued under their name with ":" replaced by "_", tagged with the player's A/B
// group, the minutes since registration and the player's stage, and sent at most one every
// 0.2 s (real time); more than 8 parameters are refused with an error log.
// The service's own kit is not there yet: sending only marks an event sent in Events(), and user
// properties are only kept in UserProperties().
class FireBaseDimension {
public:
    ~FireBaseDimension();
    // The service's installation token and messaging token (empty until known). Not there yet:
    // the service's kit; the tokens stay as they are set and a token request is only counted.
    std::string InstanceToken;
    std::string MessageToken;
    void RequestInstanceToken();

    using Parameters = std::vector<std::pair<std::string, std::string>>;
    struct Event {
        std::string name;
        Parameters parameters;
        int abGroup = 0;
        int minutesSinceRegistration = 0;
        int stage = 0;
    };
    static constexpr size_t kMaxParameters = 8;
    // The player's highest open stage, which every event carries; the player's record fills it in
    // once there is a player, and before then an event carries a fresh player's stage.
    static inline int (*playerStage)() = nullptr;
    static constexpr int kFreshPlayerStage = 1;
    static constexpr float kSendInterval = 0.2f;
    // Once every logged event is sent and this many are kept, the kept ones are dropped.
    static constexpr size_t kKeptEvents = PacedEventQueue<Event>::kKeptEvents;

    // 7 until the kit has reported; 0 once it is ready; another number when it cannot run.
    int state = RemoteConfigKit::kStatusUnreported;

    void LogEvent(std::string_view name, Parameters parameters = {});
    void SetUserProperty(std::string_view key, std::string_view value);
    void Update();

    // The logged events in order: the first SentCount() were sent, the rest wait.
    const std::vector<Event>& Events() const { return m_queue.Events(); }
    size_t SentCount() const { return m_queue.SentCount(); }
    const std::map<std::string, std::string, std::less<>>& UserProperties() const { return m_userProperties; }

private:
    bool m_fetchStarted = false;
    PacedEventQueue<Event> m_queue{kSendInterval};
    std::map<std::string, std::string, std::less<>> m_userProperties;
};

}  // namespace tovanest
