/*
 * Runs the social sign-in as a state machine on top of one current adapter. Login picks the
 * adapter and enters LoginingToSDK; the adapter answers through FillUserData and ChangeSDKState,
 * which moves on to LoginingToKii. There the manager waits for the cloud sign-in, polled from
 * Update, and then binds the social id to the cloud user, ending in Success or Failed. A valid
 * stored sign-in skips the kit step. The caller's callbacks are held in members and taken out
 * before they are called, and asynchronous answers check m_alive before they touch the manager.
 */
#include "cloud/SocialLoginManager.h"

#include <utility>

#include "ads_analytics/GA.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "cloud/CloudGameUser.h"
#include "cloud/CloudHeadImages.h"
#include "cloud/CloudLoginManager.h"
#include "cloud/CloudLoginState.h"
#include "cloud/CloudSocialLoginManager.h"
#include "cloud/CloudStore.h"
#include "cloud/EmptyAdapter.h"
#include "cloud/GoogleLoginAdapter.h"
#include "cloud/SocialDatas.h"
#include "cloud/SocialLoginManagerCalls.h"
#include "framework/app/App.h"
#include "framework/data/DB.h"
#include "framework/services/GameDebug.h"
#include "platform/time/Time.h"

namespace tovanest {

namespace {

constexpr const char* kTag = "SocialLoginManager";
constexpr int kGamesPlatform = 2;

const char* StateName(SocialLoginState s) {
    switch (s) {
        case SocialLoginState::UnLogin: return "UnLogin";
        case SocialLoginState::Failed: return "Failed";
        case SocialLoginState::LoginingToSDK: return "LoginingToSDK";
        case SocialLoginState::LoginingToKii: return "LoginingToKii";
        case SocialLoginState::Success: return "Success";
    }
    // Reached only by a value outside the enum.
    return "?";
}

void Analytics(const char* event) {
    if (GA* ga = QuilloraPlugin::GA()) ga->LogEvent(event);
}

// Without a cloud manager the state counts as UnLogin, which EnterLoginingToKii treats as a
// failure.
CloudLoginState CloudState() {
    return CloudLoginManager::Instance ? CloudLoginManager::Instance->CurrLoginState : CloudLoginState::UnLogin;
}

// The empty adapter stands for "no platform chosen", which lets the other methods call the adapter
// without a null check.
bool IsEmpty(const SocialLoginAdapter& adapter) { return dynamic_cast<const EmptyAdapter*>(&adapter) != nullptr; }

}  // namespace

SocialLoginManager::SocialLoginManager() : m_curLoginAdapter(std::make_unique<EmptyAdapter>()) {
    const int stored = DB::GetInt(LoginTypeKey, -1);
    // Stored values 0 and 2 both restore the games-platform adapter; anything else, including the
    // -1 of a missing key, keeps the empty one.
    if (stored == 0 || stored == kGamesPlatform) m_curLoginAdapter = std::make_unique<GoogleLoginAdapter>();
    const std::string name = m_curLoginAdapter->Name();
    // The keys carry the adapter's name as prefix, for example "GoogleLoginAdapter_Id", and must
    // match those written by FillUserData.
    m_myInfo.Id = DB::GetString(name + "_Id");
    m_myInfo.NickName = DB::GetString(name + "_NickName");
    m_myInfo.PlatformHeadUrl = DB::GetString(name + "_HeadUrl");
    ListenToCloudLogin();
}

void SocialLoginManager::ListenToCloudLogin() {
    CloudLoginManager* cloud = CloudLoginManager::Instance;
    // A listener id of 0 means not yet registered. With no cloud manager nothing is registered, so
    // a later call can still do it; a repeated call adds no second listener.
    if (cloud == nullptr || m_cloudListener != 0) return;
    // The weak pointer expires with the manager, so a late notification does not touch a destroyed
    // object.
    std::weak_ptr<bool> alive = m_alive;
    m_cloudListener = cloud->AddLoginStateChange([this, alive](CloudLoginState state) {
        if (!alive.expired()) OnCloudLoginState(static_cast<int>(state));
    });
}

SocialLoginManager::~SocialLoginManager() {
    if (CloudLoginManager::Instance && m_cloudListener != 0) CloudLoginManager::Instance->RemoveLoginStateChange(m_cloudListener);
    SocialLoginManagerCalls::Forget(this);
}

float SocialLoginManager::Now() { return platform::Time::time(); }

bool SocialLoginManager::HasLogined() const {
    return HasCreatedSocialLoginAdapter() && m_curLoginAdapter->IsAuthorizedValid();
}

bool SocialLoginManager::HasCreatedSocialLoginAdapter() const {
    return m_curLoginAdapter != nullptr && !IsEmpty(*m_curLoginAdapter);
}

int SocialLoginManager::AdapterLogined() const { return DB::GetInt(LoginTypeKey, -1); }

std::string SocialLoginManager::GetSocialLoginID() const { return m_curLoginAdapter->GetSocialLoginID(); }

void SocialLoginManager::CancelSDKLogin() { m_curLoginAdapter->CancelAuthorize(); }

void SocialLoginManager::RefreshMyInfo() { m_curLoginAdapter->RefreshHead(); }

// ---- Login ----

void SocialLoginManager::Login(Action sucFunc, Action failedFunc, int loginPlatform) {
    ++SocialLoginManagerCalls::Of(this).LoginCount;
    // Done first because EnterLoginingToKii gives up at once when it finds the cloud state at
    // LoginFailed.
    if (CloudState() == CloudLoginState::LoginFailed && CloudLoginManager::Instance) CloudLoginManager::Instance->AutoLogin();

    if (loginPlatform < 0) {
        // A negative platform means the one stored by the last Success, or -1 if there is none.
        m_loginPlatform = AdapterLogined();
    } else if (loginPlatform == kGamesPlatform) {
        // The new adapter reads the stored authorisation again in its constructor.
        m_curLoginAdapter = std::make_unique<GoogleLoginAdapter>();
        m_loginPlatform = kGamesPlatform;
    } else if (dynamic_cast<GoogleLoginAdapter*>(m_curLoginAdapter.get()) != nullptr) {
        // A button of a platform without an adapter signs in with the games platform's, which
        // stands behind it: the sign-in is that platform's, and is stored as such.
        m_loginPlatform = kGamesPlatform;
    }
    if (IsEmpty(*m_curLoginAdapter)) {
        // No platform behind this button: the caller hears a failure, nothing starts.
        GameDebug::LogError(kTag, std::string("错误的SocialLoginAdapter:") + m_curLoginAdapter->Name());
        if (failedFunc) failedFunc();
        return;
    }
    // Compares with the platform stored at the last Success, not with the attempt in progress: on
    // a first sign-in 2 is compared with -1 and the result is false.
    const bool samePlatform = m_loginPlatform == AdapterLogined();
    if (samePlatform && (m_state == SocialLoginState::LoginingToSDK || m_state == SocialLoginState::LoginingToKii ||
                         m_state == SocialLoginState::Success)) {
        // A sign-in of this platform that still runs is answered as failed; the first goes on.
        Action answer = m_state == SocialLoginState::Success ? std::move(sucFunc) : std::move(failedFunc);
        if (answer) answer();
        return;
    }
    // The callbacks are stored before the state changes, because ChangeSDKState can reach Success
    // or Failed, and so use them, before it returns.
    m_loginSucFunc = std::move(sucFunc);
    m_loginFailedFunc = std::move(failedFunc);
    // A stored authorisation makes the kit's sign-in unnecessary; what remains is the cloud step,
    // or nothing if the cloud is signed in already.
    if (samePlatform && m_curLoginAdapter->IsAuthorizedValid()) {
        ChangeSDKState(CloudState() == CloudLoginState::LoginSuccess ? SocialLoginState::Success
                                                                     : SocialLoginState::LoginingToKii);
        return;
    }
    // Clears a wait left from an earlier attempt; otherwise Update would push the state to
    // LoginingToKii while the kit is still signing in.
    m_needWaittingKii = false;
    ChangeSDKState(SocialLoginState::LoginingToSDK);
}

// ---- the state machine ----

void SocialLoginManager::ChangeSDKState(SocialLoginState state) {
    GameDebug::Log(kTag, std::string("ChangeSDKState ") + StateName(m_state) + " -> " + StateName(state));
    // Failed can be left only by a new sign-in, so late answers from the kit or the cloud cannot
    // revive a failed attempt.
    if (m_state == SocialLoginState::Failed) {
        m_needWaittingKii = false;
        if (state != SocialLoginState::LoginingToSDK) {
            GameDebug::Log(kTag, std::string("[socialLogin]Can only change to LoginingToSDK from failed state") +
                                     StateName(state));
            return;
        }
        m_state = SocialLoginState::LoginingToSDK;
        AdapterLoginResult = false;
        Analytics("SocialLogin:Request Login");
        m_curLoginAdapter->Authorize(m_loginPlatform);
        return;
    }
    // A late or repeated kit answer must not start the cloud step again after Success.
    if (m_state == SocialLoginState::Success && state == SocialLoginState::LoginingToKii) return;
    switch (state) {
        case SocialLoginState::Failed: {
            // The state is set before the callback runs, so a callback that calls Login again
            // starts from Failed.
            m_state = SocialLoginState::Failed;
            // Clearing the stored authorisation sends the next Login through LoginingToSDK, the
            // only change accepted from Failed.
            m_curLoginAdapter->CancelAuthorize();
            // Taken out of the member before the call, since the callback may start a new Login
            // that stores its own callbacks.
            Action failed = std::exchange(m_loginFailedFunc, nullptr);
            m_loginSucFunc = nullptr;
            if (failed) failed();
            break;
        }
        case SocialLoginState::LoginingToSDK:
            m_state = SocialLoginState::LoginingToSDK;
            AdapterLoginResult = false;
            Analytics("SocialLogin:Request Login");
            // Comes last because the kit's answer re-enters ChangeSDKState and must find the new
            // state and the reset result in place.
            m_curLoginAdapter->Authorize(m_loginPlatform);
            break;
        case SocialLoginState::LoginingToKii:
            m_state = SocialLoginState::LoginingToKii;
            EnterLoginingToKii();
            break;
        case SocialLoginState::Success: {
            m_state = SocialLoginState::Success;
            // This is the value that the constructor and AdapterLogined read, so the platform is
            // remembered only after a complete sign-in.
            DB::SetInt(LoginTypeKey, m_loginPlatform);
            DB::SetInt(LoginStateKey, 1);
            m_curLoginAdapter->SaveAuthorizeState();
            AdapterLoginResult = true;
            Action success = std::exchange(m_loginSucFunc, nullptr);
            m_loginFailedFunc = nullptr;
            if (success) success();
            break;
        }
        case SocialLoginState::UnLogin: m_state = SocialLoginState::UnLogin; break;
    }
}

void SocialLoginManager::Fail(const char* event) {
    Analytics(event);
    ChangeSDKState(SocialLoginState::Failed);
}

void SocialLoginManager::EnterLoginingToKii() {
    // The id comes from FillUserData or from the store; without one there is nothing to bind to
    // the cloud user.
    if (m_myInfo.Id.empty()) {
        Fail("SocialLogin:User Data Error");
        return;
    }
    const CloudLoginState cloud = CloudState();
    if (cloud == CloudLoginState::Logining) {
        // Update comes through here each frame while the cloud is busy. The start time is taken
        // only on the first pass, or the time-out would never be reached.
        if (!m_needWaittingKii) {
            m_needWaittingKii = true;
            m_curLoginStateStartTime = Now();
        }
        return;
    }
    m_needWaittingKii = false;
    if (cloud == CloudLoginState::LoginSuccess) {
        BindToCloudServer();
        return;
    }
    Fail("SocialLogin:Cloud Login Faile");
}

void SocialLoginManager::BindToCloudServer() {
    CloudLoginManager* cloud = CloudLoginManager::Instance;
    // The shared pointer copy keeps the user object alive for the rest of the method, even if the
    // cloud manager replaces it.
    const std::shared_ptr<CloudGameUser> user = cloud ? cloud->CurrentUser : nullptr;
    if (!user || user->UserId().empty()) {
        GameDebug::LogError(kTag, "fb 登录发生意外!userid is null");
        ChangeSDKState(SocialLoginState::Failed);
        return;
    }
    // With the same account already bound, registration is skipped and only the name and portrait
    // are refreshed.
    if (user->Account() == m_myInfo.Id) {
        // This account is the bound one already.
        Analytics("SocialLogin:DirectLogin");
        if (SetPlayerNickName) SetPlayerNickName(m_myInfo.NickName);
        user->DisplayName(m_myInfo.NickName);
        TakePortrait();
        ChangeSDKState(SocialLoginState::Success);
        return;
    }
    // Zero switches the wait clock off: both the time-out in Update and the shift in OnResume
    // require a value above 0.
    m_curLoginStateStartTime = 0.0f;
    Analytics("SocialLogin:StartBind");
    std::weak_ptr<bool> alive = m_alive;
    cloud->RegeisterToLoginWithSocial(
        m_myInfo.Id, m_curLoginAdapter->GetIdentityToken(), m_myInfo.NickName, m_myInfo.PlatformHeadUrl,
        [this, alive] {
            if (alive.expired()) return;
            Analytics("SocialLogin:Logined");
            TakePortrait();
            // The user is fetched again instead of captured, because it may have changed or gone
            // by the time the answer arrives.
            if (CloudLoginManager::Instance && CloudLoginManager::Instance->CurrentUser) {
                CloudLoginManager::Instance->CurrentUser->DisplayName(m_myInfo.NickName);
            }
            if (SetPlayerNickName) SetPlayerNickName(m_myInfo.NickName);
            // Last, because Success runs the caller's callback, which then finds the name already
            // set.
            ChangeSDKState(SocialLoginState::Success);
        },
        [this, alive] {
            if (!alive.expired()) Fail("SocialLogin:RegisterToKiiFailed");
        });
}

void SocialLoginManager::TakePortrait() {
    if (m_myInfo.PlatformHeadUrl.empty()) return;
    DB::SetString(HeadUrlKey, m_myInfo.PlatformHeadUrl);
    if (CloudHeadImages* heads = CloudHeadImages::Instance) {
        heads->DownLoadHead(m_myInfo.PlatformHeadUrl, [](const CloudHeadImages::Texture& img) {
            // The instance is looked up again since the picture may arrive later; a null picture
            // leaves the current one in place.
            if (img && CloudHeadImages::Instance) CloudHeadImages::Instance->MyHeadImg(img);
        });
    }
}

void SocialLoginManager::OnCloudLoginState(int state) {
    if (static_cast<CloudLoginState>(state) != CloudLoginState::LoginFailed) return;
    // Runs before LogOut, so a waiting caller hears the failure first.
    ChangeSDKState(SocialLoginState::Failed);
    if (CloudLoginManager::Instance) CloudLoginManager::Instance->LogOut();
    // If the state was already Failed, ChangeSDKState returned before its own CancelAuthorize, so
    // the adapter is cleared here as well.
    m_curLoginAdapter->CancelAuthorize();
}

void SocialLoginManager::FillUserData(const std::string& nickName, const std::string& id, const std::string& headUrl,
                                      std::map<std::string, std::string> data) {
    GameDebug::Log(kTag, "FillUserData id:" + id + " nickName:" + nickName);
    // The whole record is replaced, including the extra data, which becomes empty if the caller
    // passes none.
    m_myInfo = SDKUser{nickName, id, headUrl, std::move(data)};
    if (SetPlayerNickName) SetPlayerNickName(nickName);
    const std::string name = m_curLoginAdapter->Name();
    DB::SetString(name + "_Id", id);
    DB::SetString(name + "_NickName", nickName);
    DB::SetString(name + "_HeadUrl", headUrl);
}

// ---- per frame ----

void SocialLoginManager::Update() {
    ++SocialLoginManagerCalls::Of(this).UpdateCount;
    // Entering the state again polls the cloud: it goes on waiting, binds or fails, and in the
    // last two cases the flag is already cleared.
    if (m_needWaittingKii) ChangeSDKState(SocialLoginState::LoginingToKii);
    if (m_state == SocialLoginState::LoginingToKii && m_needWaittingKii && m_curLoginStateStartTime > 0.0f &&
        Now() - m_curLoginStateStartTime > kCloudWaitSeconds) {
        m_needWaittingKii = false;
        Fail("SocialLogin:Time out");
    }
    // Once per run, the in-game friends go to the cloud's social layer after a signed-in login.
    if (m_needSyncSocialFriends && m_state == SocialLoginState::Success && CloudState() == CloudLoginState::LoginSuccess &&
        !SocialDatas::Instance.FriendsInsideGameList.empty()) {
        ++SocialLoginManagerCalls::Of(this).FriendsHandedOver;
        CloudSocialLoginManager::ImportSocialDatas(nullptr, 1);
        // Cleared only after a hand-over, so an empty friend list is looked at again on later
        // frames.
        m_needSyncSocialFriends = false;
    }
}

// ---- what nothing in the game calls ----

void SocialLoginManager::TryBindToGoogle() {
    if (hasTryBindToGoogle || CloudState() != CloudLoginState::LoginSuccess) return;
    // Set after the cloud check, so a call made before the cloud sign-in does not use up the
    // single attempt.
    hasTryBindToGoogle = true;
    auto* google = dynamic_cast<GoogleLoginAdapter*>(m_curLoginAdapter.get());
    const bool validGoogle = google != nullptr && google->IsAuthorizedValid();
    if (GoogleLoginAdapter::IsAuthorized()) {
        if (validGoogle) return;
        Login([] { GameDebug::Log(kTag, "AutoGoogleLogin"); Analytics("SocialLogin:AutoGoogleLogin"); },
              [] { GameDebug::Log(kTag, "AutoGoogleFailed"); Analytics("SocialLogin:AutoGoogleFailed"); }, kGamesPlatform);
    } else if (validGoogle) {
        // The store claims a valid sign-in that the kit does not confirm, so both the platform's
        // and the cloud's are dropped.
        DB::DeleteKey(LoginTypeKey);
        DB::DeleteKey(LoginStateKey);
        m_curLoginAdapter->CancelAuthorize();
        if (CloudLoginManager::Instance) CloudLoginManager::Instance->LogOut();
    }
}

void SocialLoginManager::LogOut() {
    DB::DeleteKey(LoginTypeKey);
    DB::DeleteKey(LoginStateKey);
    m_curLoginAdapter->CancelAuthorize();
    if (CloudLoginManager::Instance) CloudLoginManager::Instance->LogOut();
    if (CloudStore::Instance) CloudStore::Instance->ClearLocalProgress();
    // Saved after the deletions and before Quit, so that the next start does not find the old
    // sign-in.
    DB::Save();
    if (App::Instance) App::Instance->Quit();
}

void SocialLoginManager::ResetAccountToNewUser() {
    if (CloudLoginManager::Instance) CloudLoginManager::Instance->AutoLogin();
    // Assigned directly because ChangeSDKState refuses to go from Failed to UnLogin.
    m_state = SocialLoginState::UnLogin;
}

void SocialLoginManager::OnPause() { m_pauseTime = Now(); }

void SocialLoginManager::OnResume() {
    // Moves the start forward by the length of the pause, so only active time counts: started at
    // 10, paused at 20 and resumed at 50, the start becomes 40 and the wait still stands at 10
    // seconds.
    if (m_curLoginStateStartTime > 0.0f) m_curLoginStateStartTime += Now() - m_pauseTime;
}

}  // namespace tovanest
