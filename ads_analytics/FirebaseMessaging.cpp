/*
 * Keeps one handler list for tokens and one for messages, and calls a list's handlers in the order
 * they were added.
 */
#include "ads_analytics/FirebaseMessaging.h"

#include <stdexcept>
#include <utility>

namespace tovanest {

void FirebaseMessaging::SetTokenRegistrationOnInitEnabled(bool enabled) {
    // Thrown before the assignment, so a failed start leaves the stored setting unchanged.
    if (FailStart) throw std::runtime_error("the messaging service is not available");
    s_registration = enabled;
}

void FirebaseMessaging::AddTokenReceived(Handler handler) {
    if (handler) s_onToken.push_back(std::move(handler));
}

void FirebaseMessaging::AddMessageReceived(Handler handler) {
    if (handler) s_onMessage.push_back(std::move(handler));
}

void FirebaseMessaging::DeliverToken(const std::string& token) {
    // A copy is walked, so a handler may add handlers or call Reset during the delivery.
    const auto handlers = s_onToken;
    for (const auto& handler : handlers) handler(token);
}

void FirebaseMessaging::DeliverMessage(const std::string& message) {
    const auto handlers = s_onMessage;
    for (const auto& handler : handlers) handler(message);
}

void FirebaseMessaging::Reset() {
    FailStart = false;
    s_registration = false;
    s_onToken.clear();
    s_onMessage.clear();
}

}  // namespace tovanest
