/*
 * Signs the player in through GamesPlatformKit and mirrors the outcome in two members that are
 * written through to DB, so the constructor can restore them at the next start. Authorize hands
 * the kit's answer to OnLogin, which updates both members first and only then tells
 * SocialLoginManager which state to enter. The silent sign-in runs apart from this: it is static,
 * keeps its own progress state and store key, and leaves the stored authorisation alone.
 */
#include "cloud/GoogleLoginAdapter.h"

#include <utility>

#include "cloud/GamesPlatformKit.h"
#include "cloud/SocialLoginManager.h"
#include "framework/app/App.h"
#include "framework/data/DB.h"
#include "framework/services/GameDebug.h"

namespace tovanest {

namespace {

constexpr const char* kTag = "GoogleLoginAdapter";

// True for an empty string as well as for one made up of whitespace, such as " \t".
bool Blank(const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; }

void Request(SocialLoginState state) {
    // Without a manager the state request is dropped.
    if (SocialLoginManager::Instance) SocialLoginManager::Instance->ChangeSDKState(state);
}

}  // namespace

GoogleLoginAdapter::GoogleLoginAdapter() {
    if (App::DevelopMode()) GamesPlatformKit::Instance().SetDebugLog(true);
    // Only a stored 1 counts as signed in; a missing key reads as 0.
    m_isAuthenticated = DB::GetInt(AuthenticatedKey, 0) == 1;
    m_userId = DB::GetString(UserIdKey, "");
}

void GoogleLoginAdapter::IsAuthenticated(bool value) {
    m_isAuthenticated = value;
    DB::SetInt(AuthenticatedKey, value ? 1 : 0);
}

void GoogleLoginAdapter::UserId(std::string value) {
    m_userId = std::move(value);
    // Stores the member, because value has already been moved from.
    DB::SetString(UserIdKey, m_userId);
}

void GoogleLoginAdapter::Authorize(int) {
    GameDebug::Log(kTag, "Authorize");
    GamesPlatformKit::Instance().Authenticate(
        [](bool success, const std::string& message) {
            // The kit answers after the adapter may have been replaced: the manager's current
            // adapter takes the answer.
            if (auto* self = SocialLoginManager::Instance
                                 ? dynamic_cast<GoogleLoginAdapter*>(&SocialLoginManager::Instance->CurrentAdapter())
                                 : nullptr) {
                // When there is no manager, or its current adapter is of another type, the answer
                // is dropped.
                self->OnLogin(success, message);
            }
        });
}

void GoogleLoginAdapter::OnLogin(bool success, const std::string& message) {
    GameDebug::Log(kTag, std::string("Login:") + (success ? "True" : "False") + ":" + message);
    GamesPlatformKit& kit = GamesPlatformKit::Instance();
    if (!success) {
        IsAuthenticated(false);
        UserId("");
        Request(SocialLoginState::Failed);
        return;
    }
    IsAuthenticated(kit.IsSignedIn());
    UserId(kit.PlayerId());
    // FillUserData has to come before the state request: on LoginingToKii the manager fails the
    // sign-in if the id it holds is empty.
    if (SocialLoginManager::Instance) SocialLoginManager::Instance->FillUserData(kit.DisplayName(), kit.PlayerId(), kit.PortraitUrl());
    Request(SocialLoginState::LoginingToKii);
}

// The manager also calls this when it enters Failed, so it may run just after OnLogin has cleared
// the same values.
void GoogleLoginAdapter::CancelAuthorize() {
    IsAuthenticated(false);
    UserId("");
    GamesPlatformKit::Instance().SignOut();
    GameDebug::Log(kTag, "CancelAuthorize");
}

// Asked by the home screen's dots and buttons as they draw: not logged.
bool GoogleLoginAdapter::IsAuthorizedValid() { return m_isAuthenticated && !Blank(m_userId); }

std::string GoogleLoginAdapter::GetSocialLoginID() {
    GameDebug::Log(kTag, "GetSocialLoginID:" + m_userId);
    return m_userId;
}

void GoogleLoginAdapter::SaveAuthorizeState() {
    GamesPlatformKit& kit = GamesPlatformKit::Instance();
    // A sign-in carried over from storage has no kit session behind it; its stored one stands.
    if (!kit.IsSignedIn()) return;
    IsAuthenticated(kit.IsSignedIn());
    UserId(kit.PlayerId());
    GameDebug::Log(kTag, "SaveAuthorizeState:" + m_userId);
}

std::string GoogleLoginAdapter::GetIdentityToken() {
    GamesPlatformKit& kit = GamesPlatformKit::Instance();
    // The token is handed out only if the kit's player is the stored one: with "A" stored and "B"
    // signed in to the kit, the result is empty.
    return kit.IsSignedIn() && kit.PlayerId() == m_userId ? kit.IdentityToken() : std::string();
}

bool GoogleLoginAdapter::IsAuthorized() {
    const GamesPlatformKit& kit = GamesPlatformKit::Instance();
    return m_silentAuthorizeState == SilentAuthorizeState::Finished && kit.IsSignedIn() && !Blank(kit.PlayerId());
}

bool GoogleLoginAdapter::HasCheckSilentLogin() { return DB::HasKey(SilentLoginKey); }

void GoogleLoginAdapter::AuthorizeSilent() {
    m_silentAuthorizeState = SilentAuthorizeState::Loading;
    GamesPlatformKit::Instance().AuthenticateSilent([](GamesPlatformKit::SilentStatus status) {
        // Finished means that the kit has answered, whatever the status; IsAuthorized checks the
        // session separately.
        m_silentAuthorizeState = SilentAuthorizeState::Finished;
        GameDebug::Log(kTag, "AuthorizeSilent:" + std::to_string(static_cast<int>(status)));
        if (HasCheckSilentLogin()) return;
        // The key is written before the status is examined, so a successful first attempt also
        // uses up the one interactive sign-in.
        DB::SetInt(SilentLoginKey, 1);
        if (status == GamesPlatformKit::SilentStatus::Success) return;
        GamesPlatformKit::Instance().Authenticate([](bool success, const std::string&) {
            GameDebug::Log(kTag, std::string("First Authenticate:") + (success ? "True" : "False"));
        });
    });
}

}  // namespace tovanest
