#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>

#include "framework/util/Singleton.h"

namespace tovanest {

// Social sign-in (platforms: 0 Facebook, 1 Apple, 2 Google). Login starts a sign-in; exactly one
// of its two actions runs when it ends, from the per-frame Update; a sign-in of the platform that
// is signed in already succeeds at once.
//
// Not there yet: the sign-in services and the backend wait that Update times out. No sign-in
// adapter is ever set: a sign-in ends only when Answer gives its outcome (tests script it), and
// HasLogined is false until a sign-in has succeeded.
class SocialLoginManager : public Singleton<SocialLoginManager> {
public:
    using Action = std::function<void()>;

    // Throws "重复的单例!" when one exists.
    SocialLoginManager() = default;
    SocialLoginManager(const SocialLoginManager&) = delete;
    SocialLoginManager& operator=(const SocialLoginManager&) = delete;
    ~SocialLoginManager();

    static inline SocialLoginManager*& Instance = s_instance;

    // Runs the outcome of the sign-in that has ended, if any.
    void Update();
    // A sign-in has succeeded.
    bool HasLogined() const { return m_signedInPlatform.has_value(); }

    // Starts a sign-in with `platform`; a newer one replaces one still running (whose actions
    // then never run).
    void Login(Action onSuccess, Action onFailure, int platform);

    // ---- the stand-in's script ----
    // Ends the running sign-in; its action runs at the next Update.
    void Answer(bool success) {
        if (m_pending) m_answer = success;
    }
    bool Pending() const { return m_pending; }
    int PendingPlatform() const { return m_pending ? m_platform : -1; }
    // As if `platform` were signed in already (-1: signed out).
    void SetSignedIn(int platform) {
        if (platform < 0) m_signedInPlatform.reset();
        else m_signedInPlatform = platform;
    }

private:
    Action m_onSuccess;
    Action m_onFailure;
    int m_platform = -1;
    bool m_pending = false;
    std::optional<bool> m_answer;
    std::optional<int> m_signedInPlatform;
};

}  // namespace tovanest
