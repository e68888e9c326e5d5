#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cloud/CloudLoginFlow.h"
#include "cloud/CloudLoginState.h"
#include "framework/util/Singleton.h"

namespace tovanest {

class CloudGameUser;
class CloudSyncManager;

inline constexpr char kCloudLoginManagerTwice[] = "";

// The player's cloud identity. Every install has a backend account without asking the player:
// its login name is the device's identifier (a generated one when the device reports none, or a
// games-platform id once one is bound), its password a random secret made once per install and
// kept in the platform's secret store, and the session token the backend hands out is kept there
// too ("kiitoken"), so later starts log in with the token alone.
//
// The login is a small state machine (CurrLoginState, CurrLoginFlow); a completed login loads the
// player's public records, allows one download-merge of the player record (SyncDataToClient, when
// the home map starts) and, once that merge has run, uploads: UploadUserData asks for one, and
// 0.25 s of game time later Update writes the synchronised fields into CurrentUser and saves
// it, one save in flight at a time. A server record written by a newer build blocks the merge and
// every upload until the next start (IsLowVersion).
class CloudLoginManager : public Singleton<CloudLoginManager, kCloudLoginManagerTwice> {
public:
    using Action = std::function<void()>;
    using StateChange = std::function<void(CloudLoginState state)>;

    // Makes an empty CurrentUser and chooses the account name (SetupDeviceId). Throws an
    // exception without a message when one exists.
    CloudLoginManager();
    CloudLoginManager(const CloudLoginManager&) = delete;
    CloudLoginManager& operator=(const CloudLoginManager&) = delete;
    ~CloudLoginManager();

    static inline CloudLoginManager*& Instance = s_instance;

    Action OnUploadDataToServer;
    Action OnDownloadDataFromServer;
    CloudLoginState CurrLoginState = CloudLoginState::UnLogin;
    CloudLoginFlow CurrLoginFlow = CloudLoginFlow::None;
    // Runs for every state change, also when the state stays what it was; subscribers add
    // themselves and keep the returned number to remove themselves.
    int AddLoginStateChange(StateChange handler);
    void RemoveLoginStateChange(int id);
    std::shared_ptr<CloudGameUser> CurrentUser;
    std::string Account;
    bool IsUploadingUserData = false;
    static inline bool HighProbableLoseAccount = false;
    bool IsLowVersion = false;

    // Stored keys.
    static constexpr const char* AccountKey = "CloudAccount";
    static constexpr const char* AutoGenDevicesIdKey = "AutoGenDevicesId";
    static constexpr const char* AccountAlertKey = "CloudAccountAlert";
    // The install's account secret, in the platform's secret store.
    static constexpr const char* SecretKey = "CloudAccountSecret";
    static constexpr const char* ZeroDeviceId = "00000000-0000-0000-0000-000000000000";

    // The account name chosen at start-up.
    static std::string GenerateAccount();
    void SetupDeviceId();

    // ---- the login ----
    void AutoLogin();
    // Only records the flow step unless the state is Logining.
    void Login(const std::string& account, const std::string& password, Action onSuccess);
    // Not there yet: the second analytics service's player id ("player_id", "player_uid") that a
    // token login hands on; that service has no such setter.
    void LoginWithToken();
    void RegisterToLogin();
    void LoadPublicData();
    void RetryAutoLogin();
    void LogOut();
    void ChangeLoginFlow(CloudLoginFlow flow) { CurrLoginFlow = flow; }
    void ChangeLoginState(CloudLoginState state);
    bool IsLogined() const { return CurrLoginState == CloudLoginState::LoginSuccess; }

    // Binds the games-platform account `platformId` to this install. The backend first checks
    // the kit's identity token (server code "verify_platform_token", which answers {"id": the id
    // it proves} and, when an account of that id exists already, {"access_token": a session of
    // that account}); an answer for another id fails. An existing account is then entered with
    // the answered session (the device account is logged out); otherwise the device account is
    // renamed to the id. onError runs for every failure.
    void RegeisterToLoginWithSocial(const std::string& platformId, const std::string& identityToken,
                                    const std::string& nickName, const std::string& headUrl, Action onSuccess,
                                    Action onError);

    // The download-merge of the home map's start: true once per login, when the merge ran.
    bool SyncDataToClient();
    // Asks for an upload 0.25 s of game time from now; dropped while one is pending or in flight.
    void UploadUserData(Action onSuccess = nullptr, Action onError = nullptr);
    // The save of the pending upload has ended (CloudGameUser::Save); frees the slot.
    void UploadFinished() { IsUploadingUserData = false; }
    void Update();
    void RefreshMyPublicData();
    // Asks the backend to build its index (GET <base>/api/apps/<app id>/index, no headers).
    void CreateIndex();

    // The installed build's number, as compared with the server record's "AppVer".
    static int BuildNumber();

private:
    void OnRegistered(Action onSuccess, const std::string& account);
    void SetState(CloudLoginState state);
    void RaiseStateChange(CloudLoginState state);
    void OnFiledChange(const std::string& key);
    void StoreToken();
    void LogRegisterTime() const;
    // The install's secret, made and stored the first time.
    static std::string AccountSecret();
    // A fresh account name for an install whose name is held by an account it has no secret for.
    void TakeNewAccountName();

    std::vector<std::pair<int, StateChange>> m_stateHandlers;
    int m_nextHandler = 1;
    bool m_needSyncDataToClient = false;
    bool m_syncToClient = false;
    static inline double m_uploadStartTime = 0.0;
    static inline std::string m_account;
    Action m_onLoginSuccess;
    Action m_onUploadSuccess;
    Action m_onUploadError;
    bool m_renamedOnce = false;
};

}  // namespace tovanest
