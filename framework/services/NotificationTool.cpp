/*
 * Schedules two notifications when the game loses focus and reports the openings they cause when
 * it regains it. SetHeartMaxMinutes leaves a delay in the shared heartMaxMinutes; losing focus
 * uses it, and Begin, run at start and on each return of focus, resets it to 0. Each of the two
 * carries a data text, which OnAnalysis compares with the OPEN_FROM_ constants to tell which one
 * opened the game.
 */
#include "framework/services/NotificationTool.h"

#include <string>

#include "framework/app/App.h"
#include "framework/app/AppSkin.h"
#include "framework/services/CloudFlag.h"
#include "framework/services/GameDebug.h"
#include "framework/data/LocalizationManager.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/services/Notifications.h"
#include "platform/text/DateTime.h"

namespace tovanest {

namespace {

constexpr const char* kTag = "NotifacationTool";

platform::LocalNotification Localised(const char* titleKey, const char* bodyKey, const char* icon,
                                      const char* data, double delaySeconds) {
    platform::LocalNotification notification;
    notification.title = LocalizationManager::GetLocalizationStr(titleKey);
    notification.body = LocalizationManager::GetLocalizationStr(bodyKey);
    notification.smallIcon = icon;
    notification.data = data;
    notification.delaySeconds = delaySeconds;
    return notification;
}

// Without an application object the answer is no, so no event is reported rather than one per
// opening.
bool FirstTimeToday(const char* flag) {
    if (App::Instance == nullptr) {
        GameDebug::LogError(kTag, std::string("no application object to ask the day's flag ") + flag);
        return false;
    }
    return App::Instance->StartPerDayLogic(flag);
}

}  // namespace

bool NotificationTool::IsNotificationBUser() {
    const AppSkin* skin = App::Skin();
    if (skin == nullptr) return false;
    return skin->Equals(&AppSkin::Solvane()) && CloudFlag::Instance().GetIntFlag("NotificationABTest") == 1;
}

void NotificationTool::Begin() {
    platform::Notifications::initialize();
    // Zeroed so that an older delay is not scheduled again; a later loss of focus sends nothing
    // until SetHeartMaxMinutes accepts a new one.
    heartMaxMinutes = 0;
    OnAnalysis(platform::Notifications::openedWithData());
}

void NotificationTool::start() {
    Begin();
    m_init = true;
}

void NotificationTool::onApplicationFocus(bool focus) {
    // Focus changes before start() are ignored, as Begin has not run yet.
    if (!m_init) return;
    if (focus) {
        Begin();
        return;
    }
    if (heartMaxMinutes == 0) return;
    GameDebug::Log(kTag, "Send notification" + std::to_string(heartMaxMinutes));
    SendHeartNotification(heartMaxMinutes);
    // Counted from now, not from the heart notice: a delay of 45 minutes puts this one at 225
    // minutes, or 13500 seconds.
    SendRewardNotification(heartMaxMinutes + 180);
}

void NotificationTool::SetHeartMaxMinutes(int minutes) {
    if (!IsNotificationBUser()) return;
    // Also lifts the 0 of full hearts to 30, so a stored 0 can only mean that nothing is to be
    // sent.
    if (minutes <= 30) minutes = 30;
    // At 20:00, 95 minutes lead to 21:35 and are taken; at 20:30 they lead to 22:05, hour 22, and
    // are not.
    const int hour = platform::DateTime::now().addMinutes(minutes).hour();
    if (hour >= 10 && hour <= 21) heartMaxMinutes = minutes;
}

void NotificationTool::OnAnalysis(const std::optional<std::string>& str) {
    if (!IsNotificationBUser()) return;
    if (!str || str->empty()) {
        GameDebug::Log(kTag, "Null Str.");
        return;
    }
    GameDebug::Log(kTag, *str);
    // The text of a test notification matches neither branch, so it is only logged.
    if (*str == OPEN_FROM_HEART) {
        // One question covers both event names, so they are reported together or not at all.
        if (FirstTimeToday("SentHeartNotificationEvent")) {
            Report("Notification:OpenFromHeart");
            Report("Notification_OpenFromHeart");
        }
    } else if (*str == OPEN_FROM_REWARD) {
        if (FirstTimeToday("SentRewardNotificationEvent")) {
            Report("Notification:OpenFromReward");
            Report("Notification_OpenFromReward");
        }
    }
}

void NotificationTool::Report(const std::string& eventName) {
    if (AnalyticsEvent) {
        AnalyticsEvent(eventName);
    } else {
        GameDebug::Log(kTag, "analytics event " + eventName);
    }
}

void NotificationTool::SendHeartNotification(int delayMinutes) {
    platform::Notifications::schedule(Localised("HeartNotification_Title", "HeartNotification_Content", "iconheart",
                                                OPEN_FROM_HEART, delayMinutes * 60.0));
}

void NotificationTool::SendRewardNotification(int delayMinutes) {
    platform::Notifications::schedule(Localised("RewardNotification_Title", "RewardNotification_Content",
                                                "iconreward", OPEN_FROM_REWARD, delayMinutes * 60.0));
}

void NotificationTool::SendTestNotification() {
    GameDebug::Log(kTag, "Send test notification success!");
    platform::Notifications::schedule(
        Localised("RewardNotification_Title", "RewardNotification_Content", "iconreward", OPEN_FROM_TEST, 30.0));
}

void NotificationTool::SendRepeatNotification(int delayMinutes) {
    platform::LocalNotification notification;
    notification.title = "Game Title";
    notification.body = "Repeat Notification";
    notification.delaySeconds = delayMinutes * 60.0;
    notification.repeatIntervalSeconds = 30.0;
    platform::Notifications::schedule(notification);
}

void NotificationTool::registerType() {
    platform::ComponentRegistry::registerComponent<NotificationTool>("NotificationTool");
}

}  // namespace tovanest
