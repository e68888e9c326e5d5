#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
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
// Once the family is ready it also sets up push messaging (token registration and the token and
// message handlers), once per run.
// Not there yet: the service family's own kit; sending only marks an event sent in Events() (with the
// parameters added at submission) and hands it to the analytics stream, and user properties are
// only kept in UserProperties() (and the stream); messaging and installation tokens are the
// recording stand-ins FirebaseMessaging and FirebaseInstallations.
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

    // The service's installation token and messaging token (empty until known); never logged and
    // never sent anywhere by the facade.
    std::string InstanceToken;
    std::string MessageToken;
    // Asks for the installation token with a forced refresh; a request that completes without
    // fault or cancellation stores it in InstanceToken.
    void PrintInstanceID();
    void RequestInstanceToken() { PrintInstanceID(); }
    // The messaging handlers: the latest token is kept; a message is written to the log.
    void OnTokenReceived(const std::string& token) { MessageToken = token; }
    void OnMessageReceived(const std::string& message);
    bool MessagingSetUp() const { return m_initMessaging; }

    // The random identifier of this install, made once and stored: the user id the analytics
    // services are given in place of the device's identifier.
    static std::string InstallUserId();
    // Whole minutes from the stored registration time ("RegDay", ticks of the local clock) to
    // now; 0 while none is stored or it cannot be read.
    int MinutesSinceRegistration();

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
    void InitMessaging();

    bool m_initAsked = false;
    bool m_checkDone = false;
    std::function<void()> m_onSuccess;
    std::string m_userId;
    int m_progressStep = 0;
    std::vector<std::string> m_onceEvents;
    bool m_onceLoaded = false;
    bool m_syncRemoteConfig = false;
    bool m_initMessaging = false;
    int64_t m_regDay = 0;
    // Read by the services' late answers: empty once this facade is gone.
    std::shared_ptr<FireBaseDimension*> m_self = std::make_shared<FireBaseDimension*>(this);
    float m_lastSumbitTime = 0;
    PacedEventQueue<Event> m_queue;
    std::map<std::string, std::string, std::less<>> m_userProperties;
};

}  // namespace tovanest
