#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/UiEvent.h"

namespace tovanest::QLPlugin {

// The ad-mediation network's kit as the ad adapter uses it: start-up with its configuration,
// consent, and per format (interstitial, rewarded) loads, readiness, shows and the ad's events.
//
// Not there yet: a real network. This stand-in records every call (Calls()) and does what its
// script says: it starts at once or when FinishStart is called, fills every load or leaves loads
// waiting for the test's Loaded / LoadFailed, and plays a shown ad through by itself (displayed,
// revenue, reward, hidden, after playSeconds on the timer's clock) or leaves it to the test's
// Displayed / Hidden / ... calls. A developer build scripts it from the data folder's ads.json.
class AdMediationKit {
public:
    enum class ConsentDialogState { Unknown = 0, Applies = 1, DoesNotApply = 2 };
    enum class Format { Interstitial = 0, Rewarded = 1 };
    // The kit's error codes; an error record may carry a number outside them.
    enum class ErrorCode {
        Unspecified = -1,
        NoFill = 204,
        AdLoadFailed = -5001,
        NetworkError = -1000,
        NetworkTimeout = -1001,
        NoNetwork = -1009,
        FullscreenAdAlreadyShowing = -23,
        FullscreenAdNotReady = -24,
    };

    struct SdkConfiguration {
        ConsentDialogState ConsentDialog = ConsentDialogState::Unknown;
        std::string CountryCode;
    };
    struct AdInfo {
        std::string AdUnitIdentifier;
        std::string AdFormat;
        std::string NetworkName;
        std::string Placement;
        std::string CreativeIdentifier;
        double Revenue = 0;
        // The kit's text form, as its log lines write it.
        std::string ToString() const;
    };
    struct ErrorInfo {
        int Code = static_cast<int>(ErrorCode::Unspecified);
        std::string Message;
    };
    struct Reward {
        std::string Label;
        int Amount = 0;
    };
    // The name of an error code, or its number when it has none.
    static std::string CodeName(int code);

    // The events of one ad format. The interstitial kind raises no clicked and no reward event.
    struct FormatEvents {
        platform::UiEvent<std::string, AdInfo> OnAdLoadedEvent;
        platform::UiEvent<std::string, ErrorInfo> OnAdLoadFailedEvent;
        platform::UiEvent<std::string, ErrorInfo, AdInfo> OnAdDisplayFailedEvent;
        platform::UiEvent<std::string, AdInfo> OnAdDisplayedEvent;
        platform::UiEvent<std::string, AdInfo> OnAdClickedEvent;
        platform::UiEvent<std::string, AdInfo> OnAdHiddenEvent;
        platform::UiEvent<std::string, Reward, AdInfo> OnAdReceivedRewardEvent;
        platform::UiEvent<std::string, AdInfo> OnAdRevenuePaidEvent;
    };

    // What the stand-in does by itself.
    struct Script {
        SdkConfiguration configuration;
        bool startsAtOnce = true;  // false: the start waits for FinishStart
        bool fillsLoads = false;   // every load is answered loaded at once
        bool playsThrough = false; // a shown ad plays to its end by itself
        float playSeconds = 0;     // how long a played-through ad stays on the screen
        double revenue = 0;        // each ad's revenue, in US dollars
        std::string networkName = "StandInNetwork";
        bool failsDisplay = false;  // a show of a ready ad fails to display
    };

    AdMediationKit();
    AdMediationKit(const AdMediationKit&) = delete;
    AdMediationKit& operator=(const AdMediationKit&) = delete;

    Script script;
    platform::UiEvent<SdkConfiguration> OnSdkInitializedEvent;
    FormatEvents Interstitial;
    FormatEvents Rewarded;

    // A developer settings file (the data folder's "ads.json"): {"consent": "applies" |
    // "doesNotApply" | "unknown", "country": "US", "startsAtOnce": true, "fills": true,
    // "playsThrough": true, "playSeconds": 3, "revenue": 0.02, "network": "...",
    // "failsDisplay": false}; a key left out keeps its value. False (logged) when the file does not
    // read as a JSON object; the script is then unchanged.
    bool LoadScript(const std::string& path);
    static constexpr const char* kScriptFile = "ads.json";

    // ---- what the adapter calls ----
    void SetSdkKey(const std::string& key);
    void InitializeSdk();
    void SetHasUserConsent(bool consent);
    void LoadInterstitial(const std::string& adUnitId);
    void LoadRewardedAd(const std::string& adUnitId);
    void ShowMediationDebugger();
    bool IsInterstitialReady(const std::string& adUnitId) const;
    bool IsRewardedAdReady(const std::string& adUnitId) const;
    void ShowInterstitial(const std::string& adUnitId);
    void ShowRewardedAd(const std::string& adUnitId);

    // ---- what a test scripts ----
    void FinishStart();
    // The unit has an ad ready, or none, without any event.
    void SetReady(Format format, const std::string& adUnitId, bool ready);
    void Loaded(Format format, const std::string& adUnitId);
    void LoadFailed(Format format, const std::string& adUnitId, int code = static_cast<int>(ErrorCode::NoFill),
                    const std::string& message = "No Fill");
    void DisplayFailed(Format format, const std::string& adUnitId);
    void Displayed(Format format, const std::string& adUnitId);
    void Clicked(const std::string& adUnitId);
    void ReceivedReward(const std::string& adUnitId);
    void Hidden(Format format, const std::string& adUnitId);
    void RevenuePaid(Format format, const std::string& adUnitId);
    // The ad information the events of this unit carry (the script's network and revenue).
    AdInfo Info(Format format, const std::string& adUnitId) const;

    // ---- what a test reads ----
    const std::vector<std::string>& Calls() const { return m_calls; }
    bool Started() const { return m_started; }
    std::optional<bool> UserConsent() const { return m_consent; }
    // The unit's last load request has not been answered yet.
    bool LoadWaiting(Format format, const std::string& adUnitId) const;

private:
    struct Unit {
        bool ready = false;
        bool loading = false;
    };
    Unit& UnitOf(Format format, const std::string& adUnitId) { return m_units[{format, adUnitId}]; }
    const Unit* FindUnit(Format format, const std::string& adUnitId) const;
    FormatEvents& EventsOf(Format format) { return format == Format::Interstitial ? Interstitial : Rewarded; }
    void Load(Format format, const std::string& adUnitId);
    void Show(Format format, const std::string& adUnitId);
    void PlayThrough(Format format, const std::string& adUnitId);

    std::vector<std::string> m_calls;
    std::map<std::pair<Format, std::string>, Unit> m_units;
    bool m_started = false;
    bool m_startAsked = false;
    std::optional<bool> m_consent;
    // Lets a delayed play-through know the kit is gone.
    std::shared_ptr<bool> m_alive;
};

}  // namespace tovanest::QLPlugin
