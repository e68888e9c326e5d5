/*
 * Takes the player from start-up to a logged-in account and then moves data between client and
 * server. AutoLogin enters with a stored token or registers and logs in; both ways lead to
 * LoadPublicData, which alone reports LoginSuccess. After that SyncDataToClient must bring the
 * server's data down before UploadUserData accepts anything, and Update sends the accepted upload
 * a moment later. CurrLoginState tells handlers what is happening, while CurrLoginFlow remembers
 * the step reached so that RetryAutoLogin can resume there. Answers check that this manager is
 * still Instance before they act.
 */
#include "cloud/CloudLoginManager.h"

#include <algorithm>
#include <utility>

#include "ads_analytics/GA.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "cloud/CloudGameUser.h"
#include "cloud/CloudInitializing.h"
#include "cloud/CloudLoginManagerCalls.h"
#include "cloud/CloudServerCodeEntry.h"
#include "cloud/CloudStore.h"
#include "cloud/CloudSyncManager.h"
#include "cloud/CloudTool.h"
#include "cloud/RequestHelper.h"
#include "cloud/SocialLoginManager.h"
#include "framework/app/App.h"
#include "framework/data/DB.h"
#include "framework/services/GameDebug.h"
#include "platform/device/Application.h"
#include "platform/device/SystemInfo.h"
#include "platform/prefs/SecretStore.h"
#include "platform/text/Guid.h"
#include "platform/json/Document.h"
#include "platform/time/Time.h"

namespace tovanest {

namespace {

constexpr const char* kTag = "Cloud";
// Seconds between an accepted UploadUserData and its save. The data is gathered when the delay
// ends, so changes made meanwhile travel in the same upload.
constexpr double kUploadDelay = 0.25;

// Without an analytics object the event is dropped, so callers need no check of their own.
void Track(std::string_view event) {
    if (GA* ga = QuilloraPlugin::GA()) ga->LogEvent(event);
}

// Seconds since 1970 in the first four bytes of a hexadecimal user id. Throws for a missing id
// or a digit pair that is no hexadecimal number.
platform::DateTime ParseToDate(std::string s) {
    if (s.empty()) throw std::invalid_argument("s is null");
    // Padding gives the loop whole pairs: "abc" is read as "0abc".
    if (s.size() % 2 == 1) s = "0" + s;
    std::uint32_t seconds = 0;
    // Reads at most eight digits, highest byte first. "5f5e1000ab" uses 5f, 5e, 10 and 00, which
    // make 0x5f5e1000, or 1600000000 seconds; the rest is ignored.
    for (size_t i = 0; i < 8 && i < s.size(); i += 2) {
        const std::string pair = s.substr(i, 2);
        // Checked by hand because std::stoul would accept "1g" as 1 instead of refusing it.
        const bool hex = std::all_of(pair.begin(), pair.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
        if (!hex) {
            throw std::invalid_argument("Invalid hex string " + s + ". Problem with substring " + pair +
                                        " starting at position " + std::to_string(i));
        }
        seconds = (seconds << 8) | static_cast<std::uint32_t>(std::stoul(pair, nullptr, 16));
    }
    // Widened to 64 bits before multiplying: 1600000000 * 1000 does not fit into 32 bits.
    return platform::DateTime::fromUnixTimeMilliseconds(static_cast<std::int64_t>(seconds) * 1000);
}

}  // namespace

// CurrentUser exists from construction on, and LogOut replaces it with a blank user instead of
// clearing it. The constructor settles the account name but sends nothing.
CloudLoginManager::CloudLoginManager() : CurrentUser(CloudGameUser::Make()) {
    // The sync manager and the social sign-in are made by the application's start-up.
    SetupDeviceId();
}

CloudLoginManager::~CloudLoginManager() { CloudLoginManagerCalls::Forget(this); }

int CloudLoginManager::BuildNumber() { return App::BuildVersionNum(); }

std::string CloudLoginManager::GenerateAccount() { return m_account; }

// Settles m_account from three sources: the name stored at the last login, the device id and a
// generated id. With nothing stored, the device id is used, or the generated one if the device
// gives none. With "A" stored and "B" from the device, "A" stays unless a social sign-in supplies
// its own id. HighProbableLoseAccount marks the cases where the device id cannot vouch for the
// account.
void CloudLoginManager::SetupDeviceId() {
    // Makes the id once and stores it, so that later starts get the same account name. The event
    // is therefore tracked when an id is created, not when it is reused.
    auto generated = [] {
        std::string id = DB::GetString(AutoGenDevicesIdKey);
        if (id.empty()) {
            id = platform::Guid::newGuid();
            DB::SetString(AutoGenDevicesIdKey, id);
            Track("LoginTrack:0000000000");
        }
        return id;
    };
    std::string device = platform::SystemInfo::deviceUniqueIdentifier();
    const bool zero = device.empty() || device == ZeroDeviceId;
    if (!DB::HasKey(AccountKey)) {
        if (zero) {
            HighProbableLoseAccount = true;
            device = generated();
        }
        m_account = device;
        return;
    }
    const std::string stored = DB::GetString(AccountKey);
    if (stored.empty()) {
        m_account = zero ? generated() : device;
    } else if (stored != device) {
        // The stored account and the device disagree, so reinstalling could leave the player
        // without a way back to this name.
        HighProbableLoseAccount = true;
        SocialLoginManager* social = SocialLoginManager::Instance;
        if (social && social->HasLogined()) {
            m_account = social->GetSocialLoginID();
            if (m_account.empty()) {
                // A bound account without an id: the sign-in goes, and the install keeps the
                // name it last logged in with rather than a blank one.
                social->CancelSDKLogin();
                DB::SetInt(AccountAlertKey, 1);
                Track("LoginTrack:FBLogout");
                m_account = stored;
            }
        } else {
            Track("LoginTrack:ChangeAccount");
            m_account = stored;
            DB::SetInt(AccountAlertKey, 2);
        }
    } else {
        m_account = stored;
    }
    GameDebug::Log(kTag, "Account:" + m_account);
}

int CloudLoginManager::AddLoginStateChange(StateChange handler) {
    m_stateHandlers.emplace_back(m_nextHandler, std::move(handler));
    // The value stored with the handler is the one returned; the counter moves on afterwards, so
    // an id is not handed out twice.
    return m_nextHandler++;
}

void CloudLoginManager::RemoveLoginStateChange(int id) {
    std::erase_if(m_stateHandlers, [id](const auto& h) { return h.first == id; });
}

void CloudLoginManager::RaiseStateChange(CloudLoginState state) {
    // Because of the copy, a handler removed during the pass still gets this state, and one added
    // during it first hears the next.
    const auto handlers = m_stateHandlers;  // a handler may subscribe or leave
    for (const auto& [id, handler] : handlers) {
        if (handler) handler(state);
    }
}

// Sets the state without the analytics events and without running the waiting success action.
// ChangeLoginState is the one that ends a login.
void CloudLoginManager::SetState(CloudLoginState state) {
    CurrLoginState = state;
    RaiseStateChange(state);
}

// The event and the success action belong to a real change of state; the handlers are told even
// when the state stays the same.
void CloudLoginManager::ChangeLoginState(CloudLoginState state) {
    if (state != CurrLoginState) {
        if (state == CloudLoginState::LoginSuccess) {
            if (GA* ga = QuilloraPlugin::GA()) ga->LogEvent("LoginTrack:Login Time", platform::Time::time());
            // Emptied before it is called, so one login runs it once. It runs while CurrLoginState
            // still holds the previous state; the handlers follow after the new one is set.
            if (Action run = std::exchange(m_onLoginSuccess, nullptr)) run();
        } else if (state == CloudLoginState::LoginFailed) {
            Track("LoginTrack:Login Failed");
        }
        CurrLoginState = state;
    }
    RaiseStateChange(state);
}

// The password of this install's account, made on first use and the same from then on.
// Registration and login must both use it: a different value would make the backend refuse the
// account. LogOut removes the token but not this secret, so the account can be entered again.
std::string CloudLoginManager::AccountSecret() {
    std::string secret = platform::SecretStore::get(SecretKey);
    if (secret.empty()) {
        secret = platform::SecretStore::newSecret();
        platform::SecretStore::set(SecretKey, secret);
    }
    return secret;
}

void CloudLoginManager::StoreToken() {
    const CloudInitializing* settings = CloudInitializing::Instance.get();
    // The settings component's token has precedence; the user's own request parameters serve when
    // there is no component.
    const std::string token = settings ? settings->Token : CurrentUser->HeadPars.Token;
    platform::SecretStore::set(CloudInitializing::TokenKey, token);
}

void CloudLoginManager::AutoLogin() {
    ++CloudLoginManagerCalls::Of(this).AutoLoginCount;
    CloudInitializing* settings = CloudInitializing::Instance.get();
    // Returns before any state changes, so handlers do not hear of a login that cannot take place.
    if (settings == nullptr || settings->ServerType == CloudServerType::None || settings->Url.empty()) {
        GameDebug::Log(kTag, " no backend: the game plays on local data");
        return;
    }
    // Must run before Token is tested below, because it is what loads the stored one.
    settings->DetectToken();
    SetState(CloudLoginState::Logining);
    if (settings->Token.empty()) {
        GameDebug::Log(kTag, "Register Login");
        RegisterToLogin();
    } else {
        LoginWithToken();
    }
}

void CloudLoginManager::RegisterToLogin() {
    CurrLoginFlow = CloudLoginFlow::TryRegisterUser;
    Account = m_account;
    // Starts from a blank user, so fields of an earlier account are not sent with the
    // registration.
    CurrentUser = CloudGameUser::Make();
    CurrentUser->Account(Account);
    CurrentUser->Passward(AccountSecret());
    CurrentUser->DisplayName("User001");
    const platform::json::Value values = CloudSyncManager::GetNeedSyncData();
    // The local progress goes up with the registration itself. Device and AppVer are set after the
    // loop, so they win over equal keys in the synchronised data.
    for (auto it = values.begin(); it != values.end(); ++it) CurrentUser->Item(it.key(), it.value());
    CurrentUser->Item("Device", platform::Application::platform());
    CurrentUser->Item("AppVer", BuildNumber());
    GameDebug::Log(kTag, " try to register with:" + Account);
    // The answer comes in a later frame, when the Account member may have changed; the copy keeps
    // the name that was registered.
    const std::string account = Account;
    CurrentUser->Register([this, account](const CloudRequestState& outcome) {
        // An answer that arrives when this is no longer the manager in force is dropped before a
        // member is touched.
        if (Instance != this) return;
        // 409 means that the name is already registered. Login then finds out whether it was
        // registered with this install's secret.
        if (outcome.IsSuccess() || outcome.ResponseCode == 409) {
            Login(account, AccountSecret(), nullptr);
        } else {
            ChangeLoginState(CloudLoginState::LoginFailed);
        }
    });
}

void CloudLoginManager::TakeNewAccountName() {
    // Set before registering again, so a second refusal ends in LoginFailed instead of a chain of
    // new names. The new name is stored under AccountKey once its login succeeds.
    m_renamedOnce = true;
    const std::string taken = m_account;
    m_account = platform::Guid::newGuid();
    GameDebug::Log(kTag, " the account " + taken + " belongs to another install; a new account " + m_account);
    RegisterToLogin();
}

void CloudLoginManager::Login(const std::string& account, const std::string& password, Action onSuccess) {
    CurrLoginFlow = CloudLoginFlow::TryLoginAccount;
    // Callers must set Logining first, as OnRegistered and RetryAutoLogin do; in another state
    // nothing is sent and onSuccess is dropped.
    if (CurrLoginState != CloudLoginState::Logining) return;
    // Replaces an action still waiting from an earlier attempt; passing nullptr clears it.
    m_onLoginSuccess = std::move(onSuccess);
    if (!CurrentUser) CurrentUser = CloudGameUser::Make();
    CurrentUser->Account(account);
    CurrentUser->Passward(password);
    GameDebug::Log(kTag, " try login with account:" + account);
    // The answer works on this user even if LogOut replaces CurrentUser in the meantime, and the
    // capture keeps it alive until then.
    auto user = CurrentUser;
    user->Login([this, user](std::shared_ptr<CloudUser> answered, const CloudRequestState& outcome) {
        if (Instance != this) return;
        if (!answered || !outcome.IsSuccess()) {
            // A name of this install's choosing that the backend holds with another secret: the
            // install takes a new name rather than failing for ever.
            const bool wrongSecret = outcome.ResponseCode == 400 || outcome.ResponseCode == 401;
            // The rename applies to m_account alone. If "A" is this install's name and "A" gets a
            // 401, a new name is taken; a refused account with another name simply fails.
            if (wrongSecret && !m_renamedOnce && CurrLoginFlow == CloudLoginFlow::TryLoginAccount &&
                user->Account() == m_account) {
                return TakeNewAccountName();
            }
            ChangeLoginState(CloudLoginState::LoginFailed);
            return;
        }
        user->OnFieldsChange = [this](const std::string& key) {
            if (Instance == this) OnFiledChange(key);
        };
        Account = user->Account();
        // Written after the backend has accepted the account, so SetupDeviceId finds a name that
        // worked at the next start.
        DB::SetString(AccountKey, Account);
        StoreToken();
        GameDebug::Log(kTag, " servertime:" + user->ServerTime().toString("o") +
                                 " number id:" + std::to_string(user->NumberId()));
        // The login is not finished yet: the state stays Logining until the share data has
        // arrived.
        LoadPublicData();
    });
}

void CloudLoginManager::OnFiledChange(const std::string& key) { DB::ClearCoreResourceChange(key); }

void CloudLoginManager::LoginWithToken() {
    CurrLoginFlow = CloudLoginFlow::TryLoginWithToken;
    CurrentUser = CloudGameUser::Make();
    if (!CloudInitializing::Instance) return;
    auto user = CurrentUser;
    user->LoginWithToken([this, user](std::shared_ptr<CloudUser> answered, const CloudRequestState& outcome) {
        if (Instance != this) return;
        if (!answered || !outcome.IsSuccess()) {
            // Handlers hear LoginFailed and then UnLogin. LogOut also discards the refused token
            // and resets the flow, so RetryAutoLogin goes through AutoLogin and registers instead
            // of trying the same token again.
            ChangeLoginState(CloudLoginState::LoginFailed);
            LogOut();
            return;
        }
        Account = user->Account();
        DB::SetString(AccountKey, Account);
        GameDebug::Log(kTag, "servertime:" + user->ServerTime().toString("o") + " account: " + Account +
                                 "  number id:" + std::to_string(user->NumberId()));
        LoadPublicData();
    });
}

void CloudLoginManager::LoadPublicData() {
    CurrLoginFlow = CloudLoginFlow::TryGetShareData;
    auto onSuccess = [this] {
        if (Instance != this) return;
        CurrLoginFlow = CloudLoginFlow::EndLogin;
        // Set before the state change, so a handler of LoginSuccess can call SyncDataToClient
        // straight away.
        m_needSyncDataToClient = true;
        ChangeLoginState(CloudLoginState::LoginSuccess);
    };
    auto onError = [this] {
        // The flow stays at TryGetShareData, so a retry repeats this step without logging in
        // again.
        if (Instance == this) ChangeLoginState(CloudLoginState::LoginFailed);
    };
    if (CloudStore* store = CloudStore::Instance) {
        store->RefreshPublicData(CurrentUser, std::move(onSuccess), std::move(onError));
    } else {
        // Without a store there is no share data to wait for, and the login completes within this
        // call.
        onSuccess();
    }
}

// Resumes at the step that failed; after a failed registration it registers again, for example. A
// login still running is left alone, so two cannot overlap.
void CloudLoginManager::RetryAutoLogin() {
    if (CurrLoginState == CloudLoginState::Logining) return;
    switch (CurrLoginFlow) {
    case CloudLoginFlow::None:
        SetState(CloudLoginState::UnLogin);
        AutoLogin();
        break;
    case CloudLoginFlow::TryRegisterUser:
        // RegisterToLogin does not set the state itself, and the Login that follows it returns
        // unless the state is Logining.
        SetState(CloudLoginState::Logining);
        RegisterToLogin();
        break;
    case CloudLoginFlow::TryLoginAccount:
        SetState(CloudLoginState::Logining);
        Login(Account, AccountSecret(), nullptr);
        break;
    case CloudLoginFlow::TryLoginWithToken:
        SetState(CloudLoginState::Logining);
        LoginWithToken();
        break;
    case CloudLoginFlow::TryGetShareData:
        SetState(CloudLoginState::Logining);
        LoadPublicData();
        break;
    case CloudLoginFlow::EndLogin: break;
    }
}

void CloudLoginManager::LogOut() {
    CurrentUser = CloudGameUser::Make();
    platform::SecretStore::remove(CloudInitializing::TokenKey);
    // "kiitoken" is removed from the plain preferences too, because DetectToken would otherwise
    // move it back into the secret store.
    for (const char* key : {"kiitoken", "kiiEmail", "HeadUrl", "DisplayName", "UserShortId", "SocialHeadUrl"}) {
        DB::DeleteKey(key);
    }
    // Reset before the handlers are told, so one that retries starts from the beginning.
    CurrLoginFlow = CloudLoginFlow::None;
    SetState(CloudLoginState::UnLogin);
    if (CloudInitializing* settings = CloudInitializing::Instance.get()) settings->Token.clear();
}

void CloudLoginManager::OnRegistered(Action onSuccess, const std::string& account) {
    LogOut();
    // LogOut leaves UnLogin, in which Login would do nothing.
    SetState(CloudLoginState::Logining);
    Login(account, AccountSecret(), std::move(onSuccess));
}

// Binds a social id in two stages. The backend first checks the identity token and names the id it
// proves. If it also returns a session, an account for that id exists and is entered; if not, the
// current user is renamed to the id and so keeps its data.
void CloudLoginManager::RegeisterToLoginWithSocial(const std::string& platformId, const std::string& identityToken,
                                                   const std::string& nickName, const std::string&, Action onSuccess,
                                                   Action onError) {
    auto fail = [this, onError](const std::string& why) {
        GameDebug::Log(kTag, " bind social account failed! " + why);
        if (Instance == this) ChangeLoginState(CloudLoginState::LoginFailed);
        if (onError) onError();
    };
    if (platformId.empty() || identityToken.empty() || !CloudInitializing::Instance) return fail("no identity to check");
    CloudServerCodeEntry entry;
    entry.Execute(
        "verify_platform_token", platform::json::Value{{"token", identityToken}},
        [this, platformId, nickName, onSuccess, fail](std::optional<platform::json::Value> answer,
                                                      const CloudRequestState& outcome) {
            if (Instance != this) return;
            if (!outcome.IsSuccess() || !answer) return fail("the identity token was refused");
            const std::string proven = platform::json::getString(*answer, "id");
            // The caller's id counts only when the token proves the same one; otherwise a valid
            // token for one id could open or rename to another.
            if (proven != platformId) return fail("the identity token proves another id");
            const std::string session = platform::json::getString(*answer, "access_token");
            if (!session.empty()) {
                // The account of that id exists: enter it with the session the backend made for it.
                GameDebug::Log(kTag, " find social account in server!");
                // Has to come before the session is set, since LogOut clears the settings' token.
                LogOut();
                Account = platformId;
                if (CloudInitializing* settings = CloudInitializing::Instance.get()) settings->Token = session;
                SetState(CloudLoginState::Logining);
                // Kept until ChangeLoginState reports LoginSuccess, which happens after the share
                // data has loaded.
                m_onLoginSuccess = onSuccess;
                auto user = CloudGameUser::Make();
                CurrentUser = user;
                CurrLoginFlow = CloudLoginFlow::TryLoginWithToken;
                user->LoginWithToken([this, user](std::shared_ptr<CloudUser> entered, const CloudRequestState& state) {
                    if (Instance != this) return;
                    if (!entered || !state.IsSuccess()) {
                        ChangeLoginState(CloudLoginState::LoginFailed);
                        return;
                    }
                    Account = user->Account();
                    DB::SetString(AccountKey, Account);
                    // The session goes into the secret store once the backend has accepted it;
                    // until then it is held in memory.
                    StoreToken();
                    LoadPublicData();
                });
                return;
            }
            GameDebug::Log(kTag, " regeister social account in server!");
            auto user = CurrentUser;
            user->Account(platformId);
            user->DisplayName(nickName);
            user->Item("NewSocialUser", 1);
            // A std::logic_error thrown by Update is turned into the same failure path as a
            // refused request, so the caller's onError still runs.
            try {
                user->Update([this, platformId, onSuccess, fail](std::shared_ptr<CloudUser> renamed,
                                                                 const CloudRequestState& state) {
                    if (Instance != this) return;
                    if (renamed && state.IsSuccess()) {
                        // Stored after the rename is confirmed; an earlier write would leave the
                        // next start with a name the backend does not know.
                        DB::SetString(AccountKey, platformId);
                        if (onSuccess) onSuccess();
                        return;
                    }
                    fail(state.ResponseCode == 409 ? "the id is taken by an account the backend did not name"
                                                   : "the rename was refused");
                });
            } catch (const std::logic_error& e) {
                fail(e.what());
            }
        },
        CloudSecrecy::BodyAndAnswer);  // the identity token in, a session out
}

// ParseToDate throws for an empty or non-hexadecimal id. Catching it here keeps a log line from
// breaking the synchronisation that calls it.
void CloudLoginManager::LogRegisterTime() const {
    try {
        const platform::DateTime registered = ParseToDate(CurrentUser->UserId());
        GameDebug::Log(kTag, "<color=green>user register time:</color>" + registered.toString("o"));
    } catch (const std::exception& e) {
        GameDebug::LogError(kTag, std::string("the user id gives no register time: ") + e.what());
    }
}

// Works once per login: LoadPublicData raises the flag and the first call takes it down. Returns
// true when the synchronisation was started and false when there is nothing to do or this client
// is too old.
bool CloudLoginManager::SyncDataToClient() {
    if (CurrLoginState != CloudLoginState::LoginSuccess || !m_needSyncDataToClient) return false;
    m_needSyncDataToClient = false;
    if (CurrentUser->Has("AppVer")) {
        int serverBuild = 0;
        try {
            serverBuild = CurrentUser->Get<int>("AppVer");
        } catch (const std::exception& e) {
            // serverBuild stays 0 after an unreadable value, so the version check below does not
            // stop the synchronisation for a positive build number.
            GameDebug::LogError(kTag, std::string("the server record's AppVer is unreadable: ") + e.what());
        }
        // Build 120 facing a record written by build 130 stops here, and IsLowVersion then blocks
        // uploads as well. Equal builds go on.
        if (BuildNumber() < serverBuild) {
            GameDebug::LogError(kTag, "client app is low version! sync data fail!");
            IsLowVersion = true;
            return false;
        }
    }
    CloudSyncManager::SetSyncServerObject(CurrentUser);
    CloudSyncManager::SyncDataToClient([this] {
        if (Instance != this) return;
        // Opens the way for UploadUserData. Until the server's data has been applied, an upload
        // could overwrite it with local values that are behind.
        m_syncToClient = true;
        CurrentUser->LoginTime(CurrentUser->ServerTime());
        if (OnDownloadDataFromServer) OnDownloadDataFromServer();
        GameDebug::Log(kTag, "<color=green>login account:" + Account + "</color>");
        LogRegisterTime();
    });
    return true;
}

// Only books the upload; Update sends it. A call that is refused, for instance while another
// upload is running, drops both of its actions without running them.
void CloudLoginManager::UploadUserData(Action onSuccess, Action onError) {
    ++CloudLoginManagerCalls::Of(this).UploadRequestCount;
    if (CurrLoginState != CloudLoginState::LoginSuccess || !m_syncToClient || IsUploadingUserData) return;
    if (IsLowVersion) return;
    if (CurrentUser->Has("AppVer")) {
        try {
            // Keeps an older client from writing over data of a newer one. A value that cannot be
            // read does not block the upload.
            if (CurrentUser->Get<int>("AppVer") > BuildNumber()) return;
        } catch (const std::exception&) {
        }
    }
    m_onUploadSuccess = std::move(onSuccess);
    m_onUploadError = std::move(onError);
    IsUploadingUserData = true;
    // Update reads 0 as "nothing waiting", so a request made at time 0 is lifted to a tiny
    // positive start time.
    m_uploadStartTime = std::max(platform::Time::timeAsDouble(), 1e-6);
}

void CloudLoginManager::Update() {
    ++CloudLoginManagerCalls::Of(this).UpdateCount;
    if (!m_syncToClient || !IsUploadingUserData || m_uploadStartTime <= 0.0) return;
    // Booked at 10.00, the upload goes out in the first Update at or after 10.25.
    if (platform::Time::timeAsDouble() - m_uploadStartTime < kUploadDelay) return;
    // Marks the upload as picked up, so the next frames do not send it again. IsUploadingUserData
    // stays set until the answer frees the slot.
    m_uploadStartTime = 0.0;
    auto user = CurrentUser;
    // The actions are taken out of the members first, so that a new upload booked later cannot mix
    // with them.
    Action success = std::exchange(m_onUploadSuccess, nullptr);
    Action error = std::exchange(m_onUploadError, nullptr);
    // Whatever stops the pass before the save is sent, the slot is freed, so that later changes
    // still travel.
    try {
        // Written on the user before the save, so the record names the build that produced it;
        // SyncDataToClient and UploadUserData compare against this number.
        user->Item("AppVer", BuildNumber());
        CloudSyncManager::SetSyncServerObject(user);
        CloudSyncManager::SyncDataToCloud();
        if (OnUploadDataToServer) OnUploadDataToServer();
        // error is copied, not moved, because the catch below still needs it when Save throws.
        user->Save(std::move(success), error);
    } catch (const std::exception& e) {
        GameDebug::LogError(kTag, std::string("the upload could not start: ") + e.what());
        IsUploadingUserData = false;
        if (error) error();
    }
}

void CloudLoginManager::RefreshMyPublicData() {
    if (CurrLoginState != CloudLoginState::LoginSuccess) return;
    // No actions are passed, so the result changes neither the login state nor the flow.
    if (CloudStore* store = CloudStore::Instance) store->RefreshPublicData(CurrentUser, nullptr, nullptr);
}

void CloudLoginManager::CreateIndex() {
    const CloudInitializing* settings = CloudInitializing::Instance.get();
    if (!settings) return;
    // The app id is escaped because it becomes one segment of the path; a slash inside it would
    // otherwise split the address.
    auto request = RequestHelper::GET(settings->Url + "/api/apps/" + CloudTool::EscapePath(settings->AppID) + "/index");
    CloudInitializing::Run(std::move(request), CloudSecrecy::None,
                           [](CloudRequestState& outcome, const platform::WebRequest& done) {
                               if (outcome.IsSuccess()) {
                                   GameDebug::Log(kTag, "<color=green>index create success!</color>" + std::string(done.text()));
                               }
                           });
}

}  // namespace tovanest
