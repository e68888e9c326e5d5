#pragma once

#include <functional>
#include <string>
#include <utility>

namespace tovanest {

// The server-code operations on the player's cloud account. Not there yet: the account (the
// cloud user and its login) that the server-code call "clear_user1" (CloudServerCodeEntry) needs;
// Clear1 keeps the request until a test answers it with Answer, and exactly one of its two
// actions runs then.
class CloudGameUser {
public:
    CloudGameUser() = delete;
    using Action = std::function<void()>;

    // Asks the server to clear the account of `loginName`; a newer request replaces one waiting.
    static void Clear1(std::string loginName, Action onSuccess, Action onFailure);
    static bool Pending() { return s_pending; }
    // Ends the waiting request with the server's answer.
    static void Answer(bool success) {
        if (!s_pending) return;
        s_pending = false;
        Action run = std::exchange(success ? s_onSuccess : s_onFailure, nullptr);
        s_onSuccess = s_onFailure = nullptr;
        if (run) run();
    }
    static void Reset();

    // The current cloud user's login name. Not there yet: the account; empty.
    static inline std::string LoginName;
    static inline std::string LastLoginName;

private:
    static inline bool s_pending = false;
    static inline Action s_onSuccess;
    static inline Action s_onFailure;
};

}  // namespace tovanest
