/*
 * Keeps its data in whichever ServiceState is current at the time of each call, so runtimes do not
 * see each other's notifications. Only schedule() insists on an earlier initialize(). An entry
 * stays stored after its time has passed, until cancelAll(), and pending() filters by the clock on
 * each call.
 */
#include "platform/services/Notifications.h"

#include <cmath>

#include "platform/device/Log.h"
#include "platform/services/ServiceState.h"
#include "platform/text/TimeSpan.h"
#include "platform/time/Clock.h"

namespace platform {

void Notifications::initialize() { ServiceState::current().notificationsInitialized = true; }

bool Notifications::isInitialized() { return ServiceState::current().notificationsInitialized; }

int Notifications::schedule(const LocalNotification& notification) {
    ServiceState& state = ServiceState::current();
    if (!state.notificationsInitialized) {
        Log::error("Notifications: schedule(\"" + notification.title + "\") before initialize(); not scheduled");
        return -1;
    }
    // NaN needs the isfinite() test, since NaN < 0.0 is false. Zero is accepted for both values.
    auto bad = [](double seconds) { return !std::isfinite(seconds) || seconds < 0.0; };
    if (bad(notification.delaySeconds) || bad(notification.repeatIntervalSeconds)) {
        Log::error("Notifications: \"" + notification.title + "\" has an invalid delay or repeat interval; not scheduled");
        return -1;
    }
    ScheduledNotification scheduled;
    // Rejected requests returned above, so they use up no id, and cancelAll() leaves the counter
    // alone, so ids are not handed out again.
    scheduled.id = state.nextNotificationId++;
    scheduled.notification = notification;
    scheduled.fireTimeUtc = Clock::utcNow() + TimeSpan::fromSeconds(notification.delaySeconds);
    state.notifications.push_back(std::move(scheduled));
    return state.notifications.back().id;
}

void Notifications::cancelAll() { ServiceState::current().notifications.clear(); }

std::vector<ScheduledNotification> Notifications::pending() {
    ServiceState& state = ServiceState::current();
    DateTime now = Clock::utcNow();
    std::vector<ScheduledNotification> out;
    for (const auto& n : state.notifications) {
        // The comparison is strict: a one-shot with delay 0 is due the moment it is scheduled and
        // is left out.
        if (n.notification.repeatIntervalSeconds > 0.0 || n.fireTimeUtc.ticks() > now.ticks()) out.push_back(n);
    }
    return out;
}

std::optional<std::string> Notifications::openedWithData() { return ServiceState::current().openedWithData; }

void Notifications::simulateOpenedBy(std::optional<std::string> data) {
    ServiceState::current().openedWithData = std::move(data);
}

}  // namespace platform
