#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tovanest {

// The push-messaging member of the app-analytics service family (a static class): token
// registration at start, and the token and message events.
// Not there yet: the service's own kit. This stand-in records the set-up, and tests hand it a
// token or a message (DeliverToken, DeliverMessage) or make its start fail (FailStart).
class FirebaseMessaging {
public:
    using Handler = std::function<void(const std::string&)>;

    FirebaseMessaging() = delete;

    // Throws std::runtime_error while FailStart is set, as a kit that cannot start would.
    static void SetTokenRegistrationOnInitEnabled(bool enabled);
    static void AddTokenReceived(Handler handler);
    static void AddMessageReceived(Handler handler);

    static void DeliverToken(const std::string& token);
    static void DeliverMessage(const std::string& message);

    static bool TokenRegistrationOnInit() { return s_registration; }
    static size_t HandlerCount() { return s_onToken.size() + s_onMessage.size(); }
    static inline bool FailStart = false;
    static void Reset();

private:
    static inline bool s_registration = false;
    static inline std::vector<Handler> s_onToken;
    static inline std::vector<Handler> s_onMessage;
};

}  // namespace tovanest
