#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "cloud/SocialLoginState.h"
#include "framework/util/Singleton.h"

namespace tovanest {

class SocialLoginAdapter;

// Binds the player's cloud account to an identity on an outside sign-in platform, so that the
// same progress is found again from another device. Platforms: 0 a social-network account, 1 the
// account behind the "Apple" buttons, 2 the games-platform account, -1 none; only 2 has an
// adapter (GoogleLoginAdapter). The platform's user id becomes the cloud account's login name:
// the first binding renames the device's account, and an account that holds the id already is
// entered instead; either happens only after the backend has checked the kit's identity token
// (CloudLoginManager::RegeisterToLoginWithSocial).
//
// Login starts a sign-in, or answers at once; exactly one of its two actions runs when it ends.
// The kit signs in (LoginingToSDK), the manager waits for the cloud login (LoginingToKii; timed on
// the frame clock by Update, failing after more than 40 s) and binds. A failed cloud login at any
// time ends the sign-in and clears its stored authorisation. The stored "SocialLoginType" and
// the adapter's stored authorisation carry a sign-in over restarts.
//
// A singleton made by the cloud login manager; a second construction throws "重复的单例!". Main
// thread only.
class SocialLoginManager : public Singleton<SocialLoginManager> {
public:
    using Action = std::function<void()>;

    // The signed-in platform user.
    struct SDKUser {
        std::string NickName;
        std::string Id;
        std::string PlatformHeadUrl;
        std::map<std::string, std::string> Data;
    };

    static constexpr const char* LoginTypeKey = "SocialLoginType";
    static constexpr const char* LoginStateKey = "SocialLoginState";
    static constexpr const char* HeadUrlKey = "SocialHeadUrl";
    // Seconds of frame clock the sign-in waits for the cloud login.
    static constexpr float kCloudWaitSeconds = 40.0f;

    // Rebuilds the adapter of the stored platform and its user, and listens to the cloud login
    // when there is one.
    SocialLoginManager();
    SocialLoginManager(const SocialLoginManager&) = delete;
    SocialLoginManager& operator=(const SocialLoginManager&) = delete;
    ~SocialLoginManager();

    static inline SocialLoginManager*& Instance = s_instance;

    // Listens to the cloud login made after this manager (once).
    void ListenToCloudLogin();

    void Login(Action sucFunc, Action failedFunc, int loginPlatform);
    // The current adapter is a platform's and its stored authorisation is valid.
    bool HasLogined() const;
    void Update();

    std::string GetSocialLoginID() const;
    void CancelSDKLogin();
    // The kit has signed in this user (called by the adapters).
    void FillUserData(const std::string& nickName, const std::string& id, const std::string& headUrl,
                      std::map<std::string, std::string> data = {});
    // The state machine; the adapters request LoginingToKii or Failed.
    void ChangeSDKState(SocialLoginState state);
    void RefreshMyInfo();
    bool HasCreatedSocialLoginAdapter() const;

    const SDKUser& MyInfo() const { return m_myInfo; }
    SocialLoginState CurrentLoginState() const { return m_state; }
    void CurrentLoginState(SocialLoginState state) { m_state = state; }
    // The stored platform of the last successful sign-in (-1: none).
    int AdapterLogined() const;
    int AdapterLogining() const { return m_loginPlatform; }
    bool AdapterLoginResult = false;
    void SetLoginPlatform(int platform) { m_loginPlatform = platform; }
    SocialLoginAdapter& CurrentAdapter() const { return *m_curLoginAdapter; }

    // Once per run while the cloud login holds: a finished silent kit sign-in binds the games
    // platform; a vanished one signs the player out of it. Nothing in the game calls it.
    void TryBindToGoogle();
    // Signs out of the platform and the cloud account, clears the local progress, saves and quits.
    void LogOut();
    void ResetAccountToNewUser();
    // A pause does not count towards the cloud wait.
    void OnPause();
    void OnResume();

    // The player record's nickname, set from above at start-up (the record sits above this
    // folder); none: the name is only stored.
    static inline std::function<void(const std::string& nickName)> SetPlayerNickName;

private:
    void Fail(const char* event);
    void EnterLoginingToKii();
    void BindToCloudServer();
    void TakePortrait();
    void OnCloudLoginState(int state);
    static float Now();

    SDKUser m_myInfo;
    std::unique_ptr<SocialLoginAdapter> m_curLoginAdapter;
    SocialLoginState m_state = SocialLoginState::UnLogin;
    bool m_needWaittingKii = false;
    Action m_loginSucFunc;
    Action m_loginFailedFunc;
    float m_curLoginStateStartTime = 0.0f;
    float m_pauseTime = 0.0f;
    int m_loginPlatform = -1;
    bool m_needSyncSocialFriends = true;
    bool hasTryBindToGoogle = false;
    int m_cloudListener = 0;
    // Answers of the backend that land after this manager is gone do nothing.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace tovanest
