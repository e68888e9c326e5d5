#pragma once

#include <functional>
#include <string>

namespace tovanest {

// The games platform's sign-in kit, as the game uses it: one shared kit (Instance), its debug
// log, the interactive sign-in, the silent sign-in without a prompt, the signed-in player's id,
// display name, portrait address and identity token (a proof of the id that the backend checks,
// server code "verify_platform_token"), and sign-out.
//
// Not there yet: the platform's own kit. This stand-in answers what its Script says and records
// what it was asked (GamesPlatformKitCalls). A sign-in waits until Answer (tests), or answers
// at once when Script.AnswerAtOnce is set. A developer build reads the script from
// `<data-dir>/games_platform.json` when that file exists ("Succeeds", "PlayerId",
// "DisplayName", "PortraitUrl", "IdentityToken", "SilentSignedIn"), so a headless run can sign in.
// Callbacks run on the main thread.
class GamesPlatformKit {
public:
    // The silent sign-in's outcome: success or one of the kit's failure reasons.
    enum class SilentStatus { Success = 0, SignInRequired = 1, NetworkError = 2, Canceled = 3 };
    using SignInCallback = std::function<void(bool success, const std::string& message)>;
    using SilentCallback = std::function<void(SilentStatus status)>;

    struct Script {
        // The interactive sign-in's answer and its message.
        bool Succeeds = true;
        std::string Message;
        // The silent sign-in's answer.
        SilentStatus Silent = SilentStatus::SignInRequired;
        bool AnswerAtOnce = false;
        // The player a successful sign-in signs in.
        std::string PlayerId = "g-player-1";
        std::string DisplayName = "Mira";
        std::string PortraitUrl;
        std::string IdentityToken = "kit-identity-1";
    };

    static GamesPlatformKit& Instance();

    void SetDebugLog(bool on) { m_debugLog = on; }
    bool DebugLog() const { return m_debugLog; }
    // The interactive sign-in; a newer one replaces a waiting one (whose callback never runs).
    void Authenticate(SignInCallback callback);
    // The silent sign-in.
    void AuthenticateSilent(SilentCallback callback);
    bool IsSignedIn() const { return m_signedIn; }
    // The signed-in player's facts; empty while nobody is signed in.
    std::string PlayerId() const { return m_signedIn ? m_player.PlayerId : std::string(); }
    std::string DisplayName() const { return m_signedIn ? m_player.DisplayName : std::string(); }
    std::string PortraitUrl() const { return m_signedIn ? m_player.PortraitUrl : std::string(); }
    std::string IdentityToken() const { return m_signedIn ? m_player.IdentityToken : std::string(); }
    void SignOut();

    // ---- the stand-in's script ----
    Script script;
    bool Pending() const { return static_cast<bool>(m_pending); }
    bool PendingSilent() const { return static_cast<bool>(m_pendingSilent); }
    // Ends the waiting interactive sign-in with the script's answer, or with the one given.
    void Answer() { Answer(script.Succeeds, script.Message); }
    void Answer(bool success, const std::string& message = {});
    void AnswerSilent(SilentStatus status);
    // Reads `<data-dir>/games_platform.json` into the script (developer builds; logs a bad file).
    void LoadDeveloperFile(const std::string& dataDir);
    // Signed out, no sign-in waiting, the default script, the calls cleared.
    static void Reset();

    static constexpr const char* DeveloperFileName = "games_platform.json";

private:
    bool m_debugLog = false;
    bool m_signedIn = false;
    Script m_player;
    SignInCallback m_pending;
    SilentCallback m_pendingSilent;
};

}  // namespace tovanest
