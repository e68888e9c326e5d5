#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ads_analytics/PacedEventQueue.h"
#include "framework/services/RemoteConfigKit.h"

namespace tovanest {

// The facade of the app-analytics service family: named events with parameters, queued under
// their name with ":" replaced by "_" and sent at most one every 0.2 s of game time once the
// family is ready (the first event of a run waits about 5 s); user properties; first-session
// funnel steps remembered on the device ("FirebaseOnceEvent"). Init starts the family: the
// dependency check (the remote-configuration kit's status), the user properties, then the remote
// flags' fetch, after which `onSuccess` runs.
// Not there yet: the service family's own kit; sending only marks an event sent in Events() (with the
// parameters added at submission), user properties are only kept in UserProperties(), and
// push messaging is not set up.
class FireBaseDimension {
public:
    using Parameters = std::vector<std::pair<std::string, std::string>>;
    struct Event {
        std::string name;
        Parameters parameters;
        int abGroup = 0;
        int minutesSinceRegistration = 0;
        int stage = 0;
        int open = 0;  // funnel steps only
    };
    static constexpr const char* Tag = "Firebase";
    static constexpr const char* kOnceKey = "FirebaseOnceEvent";
    static constexpr size_t kMaxParameters = 8;
    static constexpr size_t kMaxLevelParameters = 9;
    static constexpr float kSendInterval = 0.2f;
    static constexpr float kFirstEventDelay = 5.0f;
    // The player's next stage, which every event carries; the player's record fills it in once
    // there is a player, and before then an event carries a fresh player's stage.
    static inline int (*playerStage)() = nullptr;
    static constexpr int kFreshPlayerStage = 1;
    // Once every logged event is sent and this many are kept, the kept ones are dropped.
    static constexpr size_t kKeptEvents = PacedEventQueue<Event>::kKeptEvents;
    // At most this many events wait for the family; more drop the oldest (logged).
    static constexpr size_t kMaxWaiting = PacedEventQueue<Event>::kMaxWaiting;
    static inline size_t MaxWaiting = kMaxWaiting;

    // The event names the features pass.
    const std::string Login = "login";
    const std::string Level_Start = "level_start";
    const std::string Level_End = "level_end";
    const std::string Level_Up = "level_up";
    const std::string Spend_Virtual_Currency = "spend_virtual_currency";
    const std::string Earn_Virtual_Currency = "earn_virtual_currency";
    const std::string Parchase = "parchase";
    const std::string PurchaseUser = "purchase_user";
    const std::string ItemUserWin = "item_user_win";
    const std::string ItemUserFail = "item_user_fail";
    const std::string Level = "level";
    const std::string Currency = "currency";
    const std::string Value = "value";
    const std::string Coupon;
    const std::string QLAd_Revenue = "qlad_revenue";

    FireBaseDimension();
    ~FireBaseDimension();

    // The service's installation token and messaging token (empty until known); never logged.
    // Not there yet: the service's kit; the tokens stay as they are set and a token request is
    // only counted.
    std::string InstanceToken;
    std::string MessageToken;
    void RequestInstanceToken();

    // 7 until the family's dependency check has answered; 0 once it is ready; another number
    // when it cannot run (for the rest of the run).
    int state = RemoteConfigKit::kStatusUnreported;

    // Starts the family once per run; `onSuccess` runs once the remote flags of its fetch were
    // stored (never when the family cannot run).
    void Init(std::function<void()> onSuccess = {});
    void LogEvent(std::string_view name, Parameters parameters = {});
    void LogOnceStepEvent(std::string_view name);
    // Only while the family is ready.
    void SetUserProperty(std::string_view key, std::string_view value);
    // Every frame once the settings are loaded: the dependency check's answer, then one send at
    // most every 0.2 s.
    void Update();

    // The logged events in order: the first SentCount() were sent, the rest wait. A sent event's
    // parameters carry "LT" and, except the level events, "Lv".
    const std::vector<Event>& Events() const { return m_queue.Events(); }
    size_t SentCount() const { return m_queue.SentCount(); }
    size_t DroppedCount() const { return m_queue.Dropped(); }
    // The user id the family was given: a random id made once per install and stored, never the
    // device's identifier (empty until Init has run).
    const std::string& UserId() const { return m_userId; }
    const std::map<std::string, std::string, std::less<>>& UserProperties() const { return m_userProperties; }

private:
    void Queue(Event event);
    void CheckDependencies();
    void Started();

    bool m_initAsked = false;
    bool m_checkDone = false;
    std::function<void()> m_onSuccess;
    std::string m_userId;
    int m_progressStep = 0;
    std::vector<std::string> m_onceEvents;
    bool m_onceLoaded = false;
    bool m_syncRemoteConfig = false;
    float m_lastSumbitTime = 0;
    PacedEventQueue<Event> m_queue;
    std::map<std::string, std::string, std::less<>> m_userProperties;
};

}  // namespace tovanest
