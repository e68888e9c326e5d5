#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/text/DateTime.h"

namespace platform {

// A local notification to show on the device after `delaySeconds`, then every
// `repeatIntervalSeconds` when that is above 0. `data` comes back through openedWithData() when
// the player opens the app from it.
struct LocalNotification {
    std::string title;
    std::string body;
    double delaySeconds = 0.0;
    std::string smallIcon;
    std::string largeIcon;
    std::string data;
    double repeatIntervalSeconds = 0.0;
};

struct ScheduledNotification {
    int id = 0;
    LocalNotification notification;
    DateTime fireTimeUtc;  // the first showing, on the runtime's wall clock
};

// The device's local notifications. Nothing is shown: scheduled notifications are kept, and a
// test says which notification opened the app.
class Notifications {
public:
    static void initialize();
    static bool isInitialized();
    // The id (from 1) of the new notification; -1, with an error logged, before initialize() or
    // for a negative or non-finite delay or interval.
    static int schedule(const LocalNotification& notification);
    static void cancelAll();
    // Scheduled notifications that are still to show (repeating ones always), by id.
    static std::vector<ScheduledNotification> pending();
    // The data of the notification the app was opened from; none when it was not.
    static std::optional<std::string> openedWithData();
    static void simulateOpenedBy(std::optional<std::string> data);
};

}  // namespace platform
