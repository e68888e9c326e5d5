#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/Bridge.h"
#include "platform/services/JavaClassDefinition.h"
#include "platform/services/Notifications.h"

namespace platform {

class Runtime;

// What the small device services remember for one runtime: the clipboard, opened links and quit
// requests, local notifications, and the phone bridge's classes and call record. Without a
// runtime (plain unit tests) one process-wide state stands in.
struct ServiceState {
    explicit ServiceState(Runtime& runtime);
    ServiceState();
    ServiceState(const ServiceState&) = delete;
    ServiceState& operator=(const ServiceState&) = delete;

    // The current runtime's state, else the process-wide one.
    static ServiceState& current();

    Runtime* runtime = nullptr;  // not owned; null for the process-wide state

    std::string clipboard;
    std::vector<std::string> openedUrls;
    std::vector<int> quitRequests;

    bool notificationsInitialized = false;
    int nextNotificationId = 1;
    std::vector<ScheduledNotification> notifications;
    std::optional<std::string> openedWithData;

    std::map<std::string, bridge::JavaClassDefinition> javaClasses;
    std::vector<bridge::JavaCall> javaCalls;
    bool activityAvailable = true;
    bridge::JavaObject activity;  // the player's one activity object
    std::map<std::string, std::vector<bridge::BridgeMessage>> nativeAdsAnswers;

private:
    void installStandInClasses();
};

}  // namespace platform
