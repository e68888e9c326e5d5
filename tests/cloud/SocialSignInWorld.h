#pragma once

#include <memory>

#include "cloud/CloudGameUser.h"
#include "cloud/CloudLoginManager.h"
#include "cloud/CloudLoginState.h"
#include "cloud/GamesPlatformKit.h"
#include "cloud/SocialLoginManager.h"
#include "framework/data/DB.h"

namespace tovanest::testing {

// The social sign-in on the games-platform kit stand-in, beside a cloud login that holds the
// account the kit's player was bound to before: a kit sign-in binds at once, without a backend
// request. With `gamesPlatformStored` the install signed in with the games platform once, so its
// adapter stands behind every sign-in button (signed out until SignIn). Make it after the
// runtime (the store) and before the windows.
class SocialSignInWorld {
public:
    explicit SocialSignInWorld(bool gamesPlatformStored = false) {
        GamesPlatformKit::Reset();
        cloud = std::make_unique<CloudLoginManager>();
        cloud->CurrLoginState = CloudLoginState::LoginSuccess;
        cloud->CurrentUser->UserId("bound-user-id");
        cloud->CurrentUser->Account(GamesPlatformKit::Instance().script.PlayerId);
        if (gamesPlatformStored) DB::SetInt(SocialLoginManager::LoginTypeKey, 2);
        social = std::make_unique<SocialLoginManager>();
    }
    ~SocialSignInWorld() {
        social.reset();
        cloud.reset();
        GamesPlatformKit::Reset();
    }

    // The kit has been asked to sign in and has not answered yet.
    static bool KitAsked() { return GamesPlatformKit::Instance().Pending(); }
    // The kit answers the waiting sign-in.
    static void Answer(bool success) { GamesPlatformKit::Instance().Answer(success); }
    // Signed in with the games platform, as if done earlier in this run.
    void SignIn() {
        social->Login(nullptr, nullptr, 2);
        Answer(true);
    }
    // Signed out of the platform; the sign-in's state stays as it was.
    void SignOut() { social->CancelSDKLogin(); }

    std::unique_ptr<CloudLoginManager> cloud;
    std::unique_ptr<SocialLoginManager> social;
};

}  // namespace tovanest::testing
