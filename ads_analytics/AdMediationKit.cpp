/*
 * Acts as an ad network held in memory: adapter requests are recorded as text, a ready and a
 * loading flag are kept per format and ad unit, and outcomes are raised as events. A load marks
 * the unit as loading until Loaded, LoadFailed or SetReady settles it. A show uses up the
 * readiness, then fails, plays through or waits for outside calls, as the script says. The script
 * is consulted at the moment of each call, so LoadScript has to run before InitializeSdk for its
 * start settings to count.
 */
#include "ads_analytics/AdMediationKit.h"

#include <sstream>

#include "framework/services/GameDebug.h"
#include "framework/util/Timer.h"
#include "platform/device/Files.h"
#include "platform/json/Document.h"

namespace tovanest::QLPlugin {

namespace {
const char* FormatName(AdMediationKit::Format format) {
    return format == AdMediationKit::Format::Interstitial ? "INTER" : "REWARDED";
}
}  // namespace

std::string AdMediationKit::AdInfo::ToString() const {
    std::ostringstream text;
    text << "[AdInfo adUnitIdentifier: " << AdUnitIdentifier << ", adFormat: " << AdFormat
         << ", networkName: " << NetworkName << ", placement: " << Placement
         << ", creativeIdentifier: " << CreativeIdentifier << ", revenue: " << Revenue << "]";
    return text.str();
}

// A number outside the enum matches no case and falls through to the end: 204 gives "NoFill", 7
// gives "7".
std::string AdMediationKit::CodeName(int code) {
    switch (static_cast<ErrorCode>(code)) {
        case ErrorCode::Unspecified: return "Unspecified";
        case ErrorCode::NoFill: return "NoFill";
        case ErrorCode::AdLoadFailed: return "AdLoadFailed";
        case ErrorCode::NetworkError: return "NetworkError";
        case ErrorCode::NetworkTimeout: return "NetworkTimeout";
        case ErrorCode::NoNetwork: return "NoNetwork";
        case ErrorCode::FullscreenAdAlreadyShowing: return "FullscreenAdAlreadyShowing";
        case ErrorCode::FullscreenAdNotReady: return "FullscreenAdNotReady";
    }
    return std::to_string(code);
}

AdMediationKit::AdMediationKit() : m_alive(std::make_shared<bool>(true)) {}

// The file is read onto a copy of the current script, whose values serve as the defaults, and the
// copy replaces the script at the end. Both failure returns come before that.
bool AdMediationKit::LoadScript(const std::string& path) {
    const auto text = platform::Files::readAllText(path);
    if (!text) {
        GameDebug::LogError("AdMediationKit", "The ads script " + path + " does not read: " + text.error);
        return false;
    }
    std::string error;
    const std::optional<platform::json::Value> read = platform::json::parse(text.value, &error);
    if (!read || !read->is_object()) {
        GameDebug::LogError("AdMediationKit", "The ads script " + path + " is not a JSON object: " + error);
        return false;
    }
    const platform::json::Value& file = *read;
    Script next = script;
    // A missing key reads as empty text and passes the branches without a log line. An unknown
    // word is logged, but the file's other keys still apply.
    const std::string consent = platform::json::getString(file, "consent", "");
    if (consent == "applies") {
        next.configuration.ConsentDialog = ConsentDialogState::Applies;
    } else if (consent == "doesNotApply") {
        next.configuration.ConsentDialog = ConsentDialogState::DoesNotApply;
    } else if (consent == "unknown") {
        next.configuration.ConsentDialog = ConsentDialogState::Unknown;
    } else if (!consent.empty()) {
        GameDebug::LogError("AdMediationKit", "The ads script's consent \"" + consent + "\" is none of applies, "
                                              "doesNotApply, unknown; it stays as it was");
    }
    next.configuration.CountryCode = platform::json::getString(file, "country", next.configuration.CountryCode);
    next.startsAtOnce = platform::json::getBool(file, "startsAtOnce", next.startsAtOnce);
    next.fillsLoads = platform::json::getBool(file, "fills", next.fillsLoads);
    next.playsThrough = platform::json::getBool(file, "playsThrough", next.playsThrough);
    next.playSeconds = static_cast<float>(platform::json::getDouble(file, "playSeconds", next.playSeconds));
    next.revenue = platform::json::getDouble(file, "revenue", next.revenue);
    next.networkName = platform::json::getString(file, "network", next.networkName);
    next.failsDisplay = platform::json::getBool(file, "failsDisplay", next.failsDisplay);
    script = std::move(next);
    GameDebug::Log("AdMediationKit", "The ads script " + path + " is in force");
    return true;
}

void AdMediationKit::SetSdkKey(const std::string& key) { m_calls.push_back("SetSdkKey:" + key); }

// The request is noted before FinishStart is called, since FinishStart does nothing until a start
// has been asked for.
void AdMediationKit::InitializeSdk() {
    m_calls.emplace_back("InitializeSdk");
    m_startAsked = true;
    if (script.startsAtOnce) FinishStart();
}

// Raises the initialized event at most once, however often it is called. The started flag is set
// before the event, so a handler already sees Started() as true and a nested call returns at once.
void AdMediationKit::FinishStart() {
    if (!m_startAsked || m_started) return;
    m_started = true;
    OnSdkInitializedEvent.invoke(script.configuration);
}

// Also ends a waiting load, so LoadWaiting answers false afterwards whichever way ready is set.
void AdMediationKit::SetReady(Format format, const std::string& adUnitId, bool ready) {
    Unit& unit = UnitOf(format, adUnitId);
    unit.ready = ready;
    unit.loading = false;
}

void AdMediationKit::SetHasUserConsent(bool consent) {
    m_calls.push_back(std::string("SetHasUserConsent:") + (consent ? "true" : "false"));
    // The optional stays empty until the first call, which keeps "not told yet" apart from a
    // refusal.
    m_consent = consent;
}

void AdMediationKit::LoadInterstitial(const std::string& adUnitId) {
    m_calls.push_back("LoadInterstitial:" + adUnitId);
    Load(Format::Interstitial, adUnitId);
}

void AdMediationKit::LoadRewardedAd(const std::string& adUnitId) {
    m_calls.push_back("LoadRewardedAd:" + adUnitId);
    Load(Format::Rewarded, adUnitId);
}

// A unit that already has an ad ignores the request and raises no event. Otherwise it is marked as
// loading first, because Loaded clears that mark when the script fills loads; without filling, the
// mark stays until a test answers.
void AdMediationKit::Load(Format format, const std::string& adUnitId) {
    Unit& unit = UnitOf(format, adUnitId);
    if (unit.ready) return;
    unit.loading = true;
    if (script.fillsLoads) Loaded(format, adUnitId);
}

void AdMediationKit::ShowMediationDebugger() { m_calls.emplace_back("ShowMediationDebugger"); }

// Looks up without inserting, unlike UnitOf, so const queries leave the map alone. A unit not seen
// before gives null, which the callers read as neither ready nor loading.
const AdMediationKit::Unit* AdMediationKit::FindUnit(Format format, const std::string& adUnitId) const {
    auto it = m_units.find({format, adUnitId});
    return it == m_units.end() ? nullptr : &it->second;
}

bool AdMediationKit::IsInterstitialReady(const std::string& adUnitId) const {
    const Unit* unit = FindUnit(Format::Interstitial, adUnitId);
    return unit != nullptr && unit->ready;
}

bool AdMediationKit::IsRewardedAdReady(const std::string& adUnitId) const {
    const Unit* unit = FindUnit(Format::Rewarded, adUnitId);
    return unit != nullptr && unit->ready;
}

bool AdMediationKit::LoadWaiting(Format format, const std::string& adUnitId) const {
    const Unit* unit = FindUnit(format, adUnitId);
    return unit != nullptr && unit->loading;
}

void AdMediationKit::ShowInterstitial(const std::string& adUnitId) {
    m_calls.push_back("ShowInterstitial:" + adUnitId);
    Show(Format::Interstitial, adUnitId);
}

void AdMediationKit::ShowRewardedAd(const std::string& adUnitId) {
    m_calls.push_back("ShowRewardedAd:" + adUnitId);
    Show(Format::Rewarded, adUnitId);
}

// Ends in one of five ways: not ready, scripted display failure, left to the test, played through
// at once, or played through over time.
void AdMediationKit::Show(Format format, const std::string& adUnitId) {
    Unit& unit = UnitOf(format, adUnitId);
    if (!unit.ready) {
        EventsOf(format).OnAdDisplayFailedEvent.invoke(
            adUnitId, ErrorInfo{static_cast<int>(ErrorCode::FullscreenAdNotReady), "No ad is ready"}, Info(format, adUnitId));
        return;
    }
    // Cleared before any event goes out, so one load serves one show, and an ad loaded by a
    // handler during those events is not wiped afterwards.
    unit.ready = false;
    if (script.failsDisplay) {
        DisplayFailed(format, adUnitId);
        return;
    }
    // The ad is used up but no event is raised; the test calls Displayed, Hidden and the others
    // itself.
    if (!script.playsThrough) return;
    if (script.playSeconds <= 0) {
        PlayThrough(format, adUnitId);
        return;
    }
    Displayed(format, adUnitId);
    // The timer can fire after the kit is destroyed. The callback holds a weak pointer and checks
    // it before touching this; a shared pointer would keep the flag alive and defeat the check.
    std::weak_ptr<bool> alive = m_alive;
    // With playSeconds 3, displayed is raised now and the rest three seconds later, in the same
    // order as PlayThrough; keep the two in step. The unit id is captured by copy because the
    // caller's string may be gone by then.
    Timer::AddDelayFunc(script.playSeconds, [this, alive, format, adUnitId] {
        if (alive.expired()) return;
        RevenuePaid(format, adUnitId);
        if (format == Format::Rewarded) ReceivedReward(adUnitId);
        Hidden(format, adUnitId);
    });
}

// Raises the whole sequence within the call. The reward comes before hidden, so a listener that
// settles the result when the ad closes already knows of it.
void AdMediationKit::PlayThrough(Format format, const std::string& adUnitId) {
    Displayed(format, adUnitId);
    RevenuePaid(format, adUnitId);
    if (format == Format::Rewarded) ReceivedReward(adUnitId);
    Hidden(format, adUnitId);
}

// Built afresh for each event from the current script, so a script changed during a timed play
// shows in the later events. Placement stays empty.
AdMediationKit::AdInfo AdMediationKit::Info(Format format, const std::string& adUnitId) const {
    AdInfo info;
    info.AdUnitIdentifier = adUnitId;
    info.AdFormat = FormatName(format);
    info.NetworkName = script.networkName;
    info.CreativeIdentifier = "creative-1";
    info.Revenue = script.revenue;
    return info;
}

// Both flags are settled before the event, so a handler may show the ad straight away.
void AdMediationKit::Loaded(Format format, const std::string& adUnitId) {
    Unit& unit = UnitOf(format, adUnitId);
    unit.ready = true;
    unit.loading = false;
    EventsOf(format).OnAdLoadedEvent.invoke(adUnitId, Info(format, adUnitId));
}

// The loading flag is cleared before the event, so a handler that asks for another load leaves the
// unit waiting again.
void AdMediationKit::LoadFailed(Format format, const std::string& adUnitId, int code, const std::string& message) {
    Unit& unit = UnitOf(format, adUnitId);
    unit.ready = false;
    unit.loading = false;
    EventsOf(format).OnAdLoadFailedEvent.invoke(adUnitId, ErrorInfo{code, message});
}

// Takes the readiness away itself, since a test may call it without a show before it.
void AdMediationKit::DisplayFailed(Format format, const std::string& adUnitId) {
    UnitOf(format, adUnitId).ready = false;
    EventsOf(format).OnAdDisplayFailedEvent.invoke(
        adUnitId, ErrorInfo{static_cast<int>(ErrorCode::Unspecified), "The ad failed to display"}, Info(format, adUnitId));
}

void AdMediationKit::Displayed(Format format, const std::string& adUnitId) {
    EventsOf(format).OnAdDisplayedEvent.invoke(adUnitId, Info(format, adUnitId));
}

void AdMediationKit::Clicked(const std::string& adUnitId) {
    Rewarded.OnAdClickedEvent.invoke(adUnitId, Info(Format::Rewarded, adUnitId));
}

void AdMediationKit::ReceivedReward(const std::string& adUnitId) {
    // The reward is fixed at one "move"; the script has no setting for it.
    Rewarded.OnAdReceivedRewardEvent.invoke(adUnitId, Reward{"move", 1}, Info(Format::Rewarded, adUnitId));
}

// Leaves the unit's flags alone: the show already used the ad up, and a new one needs another
// load.
void AdMediationKit::Hidden(Format format, const std::string& adUnitId) {
    EventsOf(format).OnAdHiddenEvent.invoke(adUnitId, Info(format, adUnitId));
}

void AdMediationKit::RevenuePaid(Format format, const std::string& adUnitId) {
    EventsOf(format).OnAdRevenuePaidEvent.invoke(adUnitId, Info(format, adUnitId));
}

}  // namespace tovanest::QLPlugin
