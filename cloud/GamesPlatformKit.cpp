/*
 * Plays the sign-in kit from a script: a request parks its callback, and an answer takes it out,
 * updates the signed-in state and runs it. Interactive and silent sign-ins wait in separate slots,
 * so both can be pending, but they share one signed-in state and the later answer decides it.
 */
#include "cloud/GamesPlatformKit.h"

#include <optional>
#include <utility>

#include "cloud/GamesPlatformKitCalls.h"
#include "framework/services/GameDebug.h"
#include "platform/device/Files.h"
#include "platform/json/Json.h"
#include "platform/json/Record.h"

namespace tovanest {

namespace {

constexpr const char* kTag = "GamesPlatformKit";

struct DeveloperFile {
    bool Succeeds = true;
    std::string PlayerId;
    std::string DisplayName;
    std::string PortraitUrl;
    std::string IdentityToken;
    bool SilentSignedIn = false;
    static constexpr auto jsonFields =
        platform::json::Fields{PJ_FIELD(Succeeds), PJ_FIELD(PlayerId), PJ_FIELD(DisplayName), PJ_FIELD(PortraitUrl),
                               PJ_FIELD(IdentityToken), PJ_FIELD(SilentSignedIn)};
};

}  // namespace

GamesPlatformKit& GamesPlatformKit::Instance() {
    static GamesPlatformKit kit;
    return kit;
}

void GamesPlatformKit::Authenticate(SignInCallback callback) {
    ++GamesPlatformKitCalls::Authenticates;
    m_pending = std::move(callback);
    // Here the callback runs before Authenticate returns, so the caller's own state must be ready
    // before the call.
    if (script.AnswerAtOnce) Answer();
}

void GamesPlatformKit::AuthenticateSilent(SilentCallback callback) {
    ++GamesPlatformKitCalls::SilentAuthenticates;
    m_pendingSilent = std::move(callback);
    if (script.AnswerAtOnce) AnswerSilent(script.Silent);
}

// Waiting sign-ins are left alone, so a later successful answer signs a player in again.
void GamesPlatformKit::SignOut() {
    ++GamesPlatformKitCalls::SignOuts;
    m_signedIn = false;
}

void GamesPlatformKit::Answer(bool success, const std::string& message) {
    // Emptying the slot first lets the callback start a new sign-in without losing it, and makes a
    // second Answer do nothing.
    SignInCallback run = std::exchange(m_pending, nullptr);
    if (!run) return;
    // A failed answer also ends an earlier player's session.
    m_signedIn = success;
    // A copy, so later script edits do not alter the player already signed in.
    if (success) m_player = script;
    run(success, message);
}

void GamesPlatformKit::AnswerSilent(SilentStatus status) {
    SilentCallback run = std::exchange(m_pendingSilent, nullptr);
    if (!run) return;
    m_signedIn = status == SilentStatus::Success;
    if (m_signedIn) m_player = script;
    run(status);
}

void GamesPlatformKit::LoadDeveloperFile(const std::string& dataDir) {
    const std::string path = dataDir + "/" + DeveloperFileName;
    if (dataDir.empty() || !platform::Files::exists(path)) return;
    auto text = platform::Files::readAllText(path);
    std::string error = text ? std::string() : text.error;
    std::optional<DeveloperFile> file;
    if (text) file = platform::json::fromJson<DeveloperFile>(text.value, &error);
    // The script is untouched until this check passes, so a rejected file changes nothing.
    if (!file || file->PlayerId.empty()) {
        GameDebug::LogError(kTag, path + " cannot be read: " + (file ? std::string("\"PlayerId\" is empty") : error));
        return;
    }
    script.Succeeds = file->Succeeds;
    script.PlayerId = file->PlayerId;
    script.DisplayName = file->DisplayName;
    script.PortraitUrl = file->PortraitUrl;
    script.IdentityToken = file->IdentityToken;
    // The file's flag can give two statuses only: false becomes SignInRequired, which leaves
    // IsSignedIn false after a silent sign-in.
    script.Silent = file->SilentSignedIn ? SilentStatus::Success : SilentStatus::SignInRequired;
    script.AnswerAtOnce = true;
    GameDebug::Log(kTag, "scripted from " + path);
}

void GamesPlatformKit::Reset() {
    GamesPlatformKit& kit = Instance();
    // Assigning over the shared object keeps references from Instance valid; waiting callbacks are
    // dropped without running.
    kit = GamesPlatformKit();
    GamesPlatformKitCalls::Authenticates = GamesPlatformKitCalls::SilentAuthenticates = GamesPlatformKitCalls::SignOuts = 0;
}

}  // namespace tovanest
