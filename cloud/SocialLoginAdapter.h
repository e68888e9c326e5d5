#pragma once

#include <string>

namespace tovanest {

// What the social sign-in manager asks of one outside sign-in kit. The manager holds exactly one
// current adapter; the kit's answers come back through SocialLoginManager::FillUserData and
// ChangeSDKState.
class SocialLoginAdapter {
public:
    virtual ~SocialLoginAdapter() = default;

    // The class name: the stored keys of the adapter's user start with it.
    virtual const char* Name() const = 0;
    // Starts the kit's interactive sign-in.
    virtual void Authorize(int loginType) = 0;
    // Signs out of the kit and forgets the stored authorisation.
    virtual void CancelAuthorize() = 0;
    // A stored authorisation exists and is usable without the kit.
    virtual bool IsAuthorizedValid() = 0;
    virtual void RefreshHead() = 0;
    // The platform user id.
    virtual std::string GetSocialLoginID() = 0;
    // Stores the kit's current authorisation.
    virtual void SaveAuthorizeState() = 0;
    // The kit's proof of the signed-in id, for the backend to check; empty when there is none.
    virtual std::string GetIdentityToken() { return {}; }
};

}  // namespace tovanest
