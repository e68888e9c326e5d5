#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/scene/Behaviour.h"

namespace tovanest {

// Local notifications for the players of the notification test (the first edition with the
// remote flag "NotificationABTest" at 1): when the player leaves the game it schedules a
// lives-full notice for when the hearts will be full and a reward reminder three hours after
// that, and it reports to analytics (once per day each) when the game was opened from one of
// them. A scene component (template type "NotificationTool"); it talks to the device through
// platform::Notifications.
class NotificationTool : public platform::Behaviour {
public:
    static constexpr const char* OPEN_FROM_HEART = "OpenFromHeart";
    static constexpr const char* OPEN_FROM_REWARD = "OpenFromReward";
    static constexpr const char* OPEN_FROM_TEST = "OpenFromTest";

    // Set once the component has started.
    bool m_init = false;
    // Delay in minutes of the lives-full notification at the next loss of focus; 0: none.
    static inline int heartMaxMinutes = 0;

    // Where the analytics events go ("Notification:OpenFromHeart" for the first analytics service,
    // "Notification_OpenFromHeart" for the second). Until the analytics facades are installed
    // here, the events are only logged.
    static inline std::function<void(const std::string& eventName)> AnalyticsEvent;

    void start() override;
    void onApplicationFocus(bool focus) override;

    // Hearts call this after every change with the minutes until they are full (0 when full).
    // Test group only: at least 30 minutes; taken only when the moment that many minutes from
    // now (local time) falls between 10:00 and 21:59, otherwise the earlier value stays.
    static void SetHeartMaxMinutes(int minutes);
    // Reports an opening from a notification; none or empty text: the app was not opened from one.
    void OnAnalysis(const std::optional<std::string>& str);
    void SendHeartNotification(int delayMinutes);
    void SendRewardNotification(int delayMinutes);
    // The developer panel's test: a reward notification 30 seconds from now.
    static void SendTestNotification();
    // A notification with placeholder texts, repeating every 30 seconds. Unused by the game.
    void SendRepeatNotification(int delayMinutes);

    // Whether the player belongs to the notification test.
    static bool IsNotificationBUser();

    static void registerType();

private:
    void Begin();
    static void Report(const std::string& eventName);
};

}  // namespace tovanest
