#pragma once

#include <cstdint>
#include <string>

#include "cloud/SocialLoginAdapter.h"

namespace tovanest {

// The games-platform account (platform 2) through the games platform's kit (GamesPlatformKit).
// It keeps the kit's authorisation in the store ("KeyGoogleAuthenticated" 0 / 1 and
// "KeyGoogleUserId"), so that a later start knows the player signed in without asking the kit;
// only both together are a valid authorisation. A failed or cancelled kit sign-in clears it and
// reports Failed; nothing is retried here.
class GoogleLoginAdapter : public SocialLoginAdapter {
public:
    enum class SilentAuthorizeState : std::uint8_t { None = 0, Loading = 1, Finished = 2 };

    static constexpr const char* AuthenticatedKey = "KeyGoogleAuthenticated";
    static constexpr const char* UserIdKey = "KeyGoogleUserId";
    static constexpr const char* SilentLoginKey = "KeyGoogleSilentLogin";

    // Reads the stored authorisation; in develop mode switches on the kit's debug log.
    GoogleLoginAdapter();

    const char* Name() const override { return "GoogleLoginAdapter"; }
    void Authorize(int loginType) override;
    void CancelAuthorize() override;
    bool IsAuthorizedValid() override;
    void RefreshHead() override {}
    std::string GetSocialLoginID() override;
    void SaveAuthorizeState() override;
    std::string GetIdentityToken() override;

    bool IsAuthenticated() const { return m_isAuthenticated; }
    void IsAuthenticated(bool value);
    const std::string& UserId() const { return m_userId; }
    void UserId(std::string value);

    // This run's silent sign-in has finished and the kit reports a signed-in player with an id.
    static bool IsAuthorized();
    // The silent sign-in of this run; the first one of an install that fails starts one
    // interactive sign-in, whose outcome is only logged.
    static void AuthorizeSilent();
    static bool HasCheckSilentLogin();
    static SilentAuthorizeState SilentState() { return m_silentAuthorizeState; }
    // A new run (tests).
    static void ResetSilentState() { m_silentAuthorizeState = SilentAuthorizeState::None; }

private:
    void OnLogin(bool success, const std::string& message);

    bool m_isAuthenticated = false;
    std::string m_userId;
    static inline SilentAuthorizeState m_silentAuthorizeState = SilentAuthorizeState::None;
};

}  // namespace tovanest
