/*
 * Turns the mediation kit's events into answers for the ad gate and into revenue records. Init
 * subscribes to the kit's start; the answer settles consent, then subscribes the handlers of both
 * formats and asks for the first loads. The show methods leave a callback in insertCallback or
 * videoReward, and a handler takes it out before running it, so it runs at most once. From then on
 * loading feeds itself: a failed load schedules a retry, and a display, a display failure or a
 * close asks for the next ad.
 */
#include "ads_analytics/ApplovinAdapter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <utility>

#include "ads_analytics/AdsPlaySetting.h"
#include "ads_analytics/ConsentPopUp.h"
#include "ads_analytics/FireBaseDimension.h"
#include "ads_analytics/GA.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "ads_analytics/RevenueAttributionService.h"
#include "framework/app/App.h"
#include "framework/data/DB.h"
#include "framework/services/GameDebug.h"
#include "framework/util/Timer.h"
#include "platform/device/Log.h"

namespace tovanest::QLPlugin {

namespace {

using Format = AdMediationKit::Format;
using AdInfo = AdMediationKit::AdInfo;
using ErrorInfo = AdMediationKit::ErrorInfo;

// Only the presence of this key is looked at, not its value.
constexpr const char* kGdprKey = "AdsGdpr";
// The total only grows here, while the second sum starts again from zero at each high-value
// report.
constexpr const char* kRevenueTotalKey = "ApplovinRevenueTotal";
constexpr const char* kRevenueKey = "ApplovinRevenue";

// The shortest text that reads back as the same double, with a point as decimal separator whatever
// the locale: 0.25 gives "0.25". to_chars writes no terminator, so the string is built from the
// range up to `end`.
std::string Number(double value) {
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

std::string Failure(const std::string& unit, const ErrorInfo& error) {
    return unit + ":" + AdMediationKit::CodeName(error.Code) + ":" + error.Message;
}

}  // namespace

ApplovinAdapter::ApplovinAdapter()
    : AdsAdapter("ApplovinAdapter"), m_kit(std::make_unique<AdMediationKit>()), m_alive(std::make_shared<bool>(true)) {}

// Releasing m_alive expires the weak pointers held by the retry timers and the consent pop-up,
// which turns their late calls into no-ops. The kit's own handlers capture `this` without such a
// check because the adapter owns the kit.
ApplovinAdapter::~ApplovinAdapter() = default;

// Without a GA instance the event is dropped, so callers need no check of their own.
void ApplovinAdapter::LogGa(const std::string& name) const {
    if (GA* ga = QuilloraPlugin::GA()) ga->LogEvent(name);
}

// Clamping the power to 0..6 bounds the wait on both sides: attempt 1 gives 2 s, 3 gives 8 s, 6
// and everything above give 64 s, and zero or a negative number gives 1 s.
float ApplovinAdapter::BackOffSeconds(int attempt) {
    return std::pow(2.0f, static_cast<float>(std::clamp(attempt, 0, kMaxBackOffPower)));
}

// A repeated call still reaches the base class's Init but stops before the kit, and its callback
// is not kept. Without that guard every handler would be subscribed twice.
void ApplovinAdapter::Init(std::function<void()> callback) {
    AdsAdapter::Init();
    if (m_initialized) {
        platform::Log::warning("AppLovin: the kit was started already");
        return;
    }
    m_initialized = true;
    // Subscribed before InitializeSdk, so that an answer raised inside that call is not missed.
    // The key has to be set before the start as well.
    m_kit->OnSdkInitializedEvent.add(
        [this, callback](const AdMediationKit::SdkConfiguration& config) { OnSdkInitialized(config, callback); });
    m_kit->SetSdkKey(QuilloraPlugin::AdsPlatform().appKey);
    m_kit->InitializeSdk();
}

// Runs when the kit answers its start. The configuration is kept because AnalyticsRevenue later
// reads the country code from it.
void ApplovinAdapter::OnSdkInitialized(const AdMediationKit::SdkConfiguration& config,
                                       const std::function<void()>& callback) {
    m_config = config;
    GameDebug::Log("QLGame", "AppLovin SDK is initialized");
    // Consent is given only where the rules do not apply or the player has accepted; a state the
    // network could not tell means no consent.
    using State = AdMediationKit::ConsentDialogState;
    const bool stored = DB::HasKey(kGdprKey);
    // Four cases: rules apply and the key is stored, consent is true; rules apply and nothing is
    // stored, consent is false and the player is asked; rules do not apply, consent is true; state
    // unknown, the stored key alone decides and no window is opened.
    if (config.ConsentDialog == State::Applies && !stored) {
        m_kit->SetHasUserConsent(false);
        PopGdprWindow();
    } else {
        m_kit->SetHasUserConsent(stored || config.ConsentDialog == State::DoesNotApply);
    }
    // Consent is set above before these calls because they issue the first ad requests, which
    // should already go out under that decision.
    InitializeInterstitialAds();
    InitializeRewardedAds();
    // Runs last of the set-up, so the callback finds the handlers of both formats subscribed and
    // the first loads requested.
    if (callback) callback();
    if (App::developMode) m_kit->ShowMediationDebugger();
}

void ApplovinAdapter::PopGdprWindow() {
    // Both hooks are tested before either is called, since calling an empty std::function throws.
    // PrepareWindow comes last so that no window is made when there is no queue to register it
    // with.
    if (ConsentPopUp::PrepareWindow && ConsentPopUp::RegisterPop && ConsentPopUp::PrepareWindow()) {
        // Set before registering because the pop-up's condition reads it; the second function
        // clears it once the window has popped, which ends the condition. Both functions test
        // `alive` before they touch a member.
        needPopGdpr = true;
        std::weak_ptr<bool> alive = m_alive;
        ConsentPopUp::RegisterPop([this, alive] { return !alive.expired() && needPopGdpr; },
                                  [this, alive] {
                                      if (!alive.expired()) needPopGdpr = false;
                                  });
    } else {
        // Nobody was asked, so nobody agreed: nothing is stored and the next start asks again.
        platform::Log::error("Applovin: the consent window cannot be made; ads run without consent");
    }
    platform::Log::info("Applovin: PopGdprWindow");
}

// Schedules one load after the back-off. If that load fails too, the failure handler comes back
// here with a higher attempt, so retries go on without a limit until a load succeeds and resets
// the counter. The unit is captured by value because the timer fires after the event's reference
// is gone.
void ApplovinAdapter::RetryLater(Format format, const std::string& adUnitId, int attempt) {
    std::weak_ptr<bool> alive = m_alive;
    Timer::AddDelayFunc(BackOffSeconds(attempt), [this, alive, format, adUnitId] {
        if (alive.expired()) return;
        if (format == Format::Interstitial) {
            m_kit->LoadInterstitial(adUnitId);
        } else {
            m_kit->LoadRewardedAd(adUnitId);
        }
    });
}

// All handlers are added before the first load at the end, so its outcome cannot slip past them.
// Later loads reuse the unit named by the event instead of the configured one.
void ApplovinAdapter::InitializeInterstitialAds() {
    AdMediationKit::FormatEvents& events = m_kit->Interstitial;
    events.OnAdLoadedEvent.add([this](const std::string&, const AdInfo&) {
        platform::Log::info("AppLovin:OnInterstitialLoadedEvent");
        insterRetryAttempt = 0;
        LogGa("Applovin:Insert:Loaded");
    });
    events.OnAdLoadFailedEvent.add([this](const std::string& unit, const ErrorInfo& error) {
        platform::Log::info("AppLovin:OnInterstitialFailedEvent:" + Failure(unit, error));
        // Raised before the delay is computed, so the first failure waits 2 s, not 1 s.
        ++insterRetryAttempt;
        RetryLater(Format::Interstitial, unit, insterRetryAttempt);
        LogGa("Applovin:Insert:LoadFailed");
    });
    events.OnAdDisplayFailedEvent.add([this](const std::string& unit, const ErrorInfo& error, const AdInfo&) {
        platform::Log::info("AppLovin:InterstitialFailedToDisplayEvent:" + Failure(unit, error));
        m_kit->LoadInterstitial(unit);
        // The failure is passed on only if a show was still waiting for its completion. Taking the
        // callback out also keeps a later display event from running it.
        if (std::exchange(insertCallback, nullptr)) DisplayFailed("the interstitial failed to display");
        LogGa("Applovin:Insert:FailedToDisplay");
    });
    events.OnAdDisplayedEvent.add([this](const std::string& unit, const AdInfo& info) {
        platform::Log::info("AppLovin:OnInterstitialDismissedEvent");
        // The callback is moved out before it runs, so a completion that asks for another show can
        // store a new callback without having it wiped afterwards. This can happen inside
        // StartShow, before ShowInsert has returned.
        if (RevenueCallback completion = std::exchange(insertCallback, nullptr)) completion(info.Revenue);
        m_kit->LoadInterstitial(unit);
        LogGa("Applovin:Insert:Dismissed");
    });
    events.OnAdRevenuePaidEvent.add([this](const std::string&, const AdInfo& info) { AnalyticsRevenue(info); });
    m_kit->LoadInterstitial(AdsPlaySetting::adInsertId);
}

// Unlike an interstitial, a rewarded ad completes in two steps: the reward event only sets
// shouldSendReward, and the hidden event runs the completion. The callback therefore stays in
// videoReward throughout the display.
void ApplovinAdapter::InitializeRewardedAds() {
    AdMediationKit::FormatEvents& events = m_kit->Rewarded;
    events.OnAdLoadedEvent.add([this](const std::string&, const AdInfo&) {
        platform::Log::info("AppLovin:OnRewardedAdLoadedEvent");
        videoRetryAttempt = 0;
        LogGa("Applovin:Video:Loaded");
    });
    events.OnAdLoadFailedEvent.add([this](const std::string& unit, const ErrorInfo& error) {
        platform::Log::info("AppLovin:Rewarded_OnAdLoadFailedEvent:" + Failure(unit, error));
        ++videoRetryAttempt;
        RetryLater(Format::Rewarded, unit, videoRetryAttempt);
        LogGa("Applovin:Video:LoadFailed");
    });
    events.OnAdDisplayFailedEvent.add([this](const std::string& unit, const ErrorInfo& error, const AdInfo&) {
        platform::Log::info("AppLovin:OnRewardedAdFailedToDisplayEvent:" + Failure(unit, error));
        m_kit->LoadRewardedAd(unit);
        // Cleared together with the callback, so no reward mark outlives the failed show.
        shouldSendReward = false;
        if (std::exchange(videoReward, nullptr)) DisplayFailed("the rewarded ad failed to display");
        LogGa("Applovin:Video:FailedToDisplay");
    });
    events.OnAdDisplayedEvent.add([this](const std::string&, const AdInfo&) {
        platform::Log::info("AppLovin:OnRewardedAdDisplayedEvent");
        LogGa("Applovin:Video:Displayed");
    });
    events.OnAdClickedEvent.add([this](const std::string&, const AdInfo&) {
        platform::Log::info("AppLovin:OnRewardedAdClickedEvent");
        LogGa("Applovin:Video:Clicked");
    });
    events.OnAdReceivedRewardEvent.add([this](const std::string& unit, const AdMediationKit::Reward&, const AdInfo&) {
        // Only a reward for the unit last passed to ShowVideo counts; one for another unit is
        // logged but leaves the mark alone.
        if (unit == rewardId) shouldSendReward = true;
        platform::Log::info("AppLovin:OnRewardedAdReceivedRewardEvent");
        LogGa("Applovin:Video:ReceivedReward");
    });
    events.OnAdHiddenEvent.add([this](const std::string& unit, const AdInfo& info) {
        // Needs both the reward mark and a waiting callback, so closing the ad without a reward
        // pays nothing. The next load is requested in either case.
        if (shouldSendReward && videoReward) {
            RevenueCallback completion = std::exchange(videoReward, nullptr);
            // Both pieces of state are reset before the completion runs, because it may call
            // ShowVideo, which sets them up anew.
            shouldSendReward = false;
            completion(info.Revenue);
            platform::Log::info("AppLovin:SendReward");
        }
        platform::Log::info("AppLovin:OnRewardedAdDismissedEvent");
        m_kit->LoadRewardedAd(unit);
        LogGa("Applovin:Video:Dismissed");
    });
    // Accounting hangs on the paid event alone; the revenue handed to the completions is not added
    // to the sums.
    events.OnAdRevenuePaidEvent.add([this](const std::string&, const AdInfo& info) { AnalyticsRevenue(info); });
    m_kit->LoadRewardedAd(AdsPlaySetting::adVideoId);
}

// Splits failures by moment. Inside the kit's show call the failure is only noted, and StartShow
// turns it into a false answer; later the gate has already heard true, so the show has to be ended
// through EndWithoutCompletion.
void ApplovinAdapter::DisplayFailed(const std::string& what) {
    // Still inside the show: the gate hears false and brings the sound back itself.
    if (m_showing) {
        m_displayFailed = true;
        return;
    }
    EndWithoutCompletion(what);
}

// m_showing is true exactly for the length of the kit's call. A failure event raised within it
// travels through the display-failed handler to DisplayFailed, which sets m_displayFailed, and the
// result is false; without one the result is true, even though the display may still fail later.
bool ApplovinAdapter::StartShow(Format format, const std::string& adUnitId) {
    m_showing = true;
    m_displayFailed = false;
    if (format == Format::Interstitial) {
        m_kit->ShowInterstitial(adUnitId);
    } else {
        m_kit->ShowRewardedAd(adUnitId);
    }
    m_showing = false;
    return !std::exchange(m_displayFailed, false);
}

bool ApplovinAdapter::ShowInsert(const std::string& adUnitId, RevenueCallback callback) {
    const bool ready = m_kit->IsInterstitialReady(adUnitId);
    // Stored before the show starts, because the displayed event may arrive inside that call. When
    // no ad is ready, a callback from an earlier show is left in place.
    if (ready) insertCallback = std::move(callback);
    platform::Log::info("AppLovin:ShowInsertAD:" + adUnitId);
    return ready && StartShow(Format::Interstitial, adUnitId);
}

bool ApplovinAdapter::ShowVideo(const std::string& id, RevenueCallback callBack) {
    // The unit and the cleared mark must be in place before the show, since the reward handler
    // compares against one and sets the other. Clearing keeps a reward of an earlier ad from
    // paying for this one.
    rewardId = id;
    shouldSendReward = false;
    const bool ready = m_kit->IsRewardedAdReady(id);
    // Without a ready ad nothing will ever complete, so nothing is kept for it.
    videoReward = ready ? std::move(callBack) : nullptr;
    platform::Log::info("AppLovin:ShowVideo:" + id);
    return ready && StartShow(Format::Rewarded, id);
}

bool ApplovinAdapter::IsVedioLoaded(const std::string& adunitId) const {
    const bool ready = m_kit->IsRewardedAdReady(adunitId);
    platform::Log::info("AppLovin:IsVideoADReady:" + adunitId + ":" + (ready ? "True" : "False"));
    return ready;
}

bool ApplovinAdapter::IsInsertLoaded(const std::string& adunitId) const {
    const bool ready = m_kit->IsInterstitialReady(adunitId);
    platform::Log::info("AppLovin:IsInsertADReady:" + adunitId + ":" + (ready ? "True" : "False"));
    return ready;
}

// Reports one paid ad in three places: the analytics events, the two stored sums and the
// attribution service. An ad without positive revenue still produces the events but goes no
// further.
void ApplovinAdapter::AnalyticsRevenue(const AdInfo& adInfo) {
    try {
        GameDebug::Log("Applovin", "Revenue:" + adInfo.ToString());
        if (FireBaseDimension* firebase = QuilloraPlugin::Firebase()) {
            // Seven parameters, within the eight that LogEvent accepts for an ordinary event; a
            // longer list would be turned away whole.
            firebase->LogEvent(firebase->QLAd_Revenue, {{"Revenue", Number(adInfo.Revenue)},
                                                         {"Country", m_config.CountryCode},
                                                         {"Network", adInfo.NetworkName},
                                                         {"UnitId", adInfo.AdUnitIdentifier},
                                                         {"Format", adInfo.AdFormat},
                                                         {"Placement", adInfo.Placement},
                                                         {"CreativeId", adInfo.CreativeIdentifier}});
            firebase->LogEvent("ad_impression", {{"ad_platform", "AppLovin"},
                                                 {"ad_source", adInfo.NetworkName},
                                                 {"ad_unit_name", adInfo.AdUnitIdentifier},
                                                 {"ad_format", adInfo.AdFormat},
                                                 {"value", Number(adInfo.Revenue)},
                                                 {"currency", "USD"}});
        }
        const float revenue = static_cast<float>(adInfo.Revenue);
        // Written as a negation so that NaN leaves here too; once added, it would stay in the
        // stored sums.
        if (!(revenue > 0)) return;
        DB::SetFloat(kRevenueTotalKey, DB::GetFloat(kRevenueTotalKey, 0) + revenue);
        const float sum = DB::GetFloat(kRevenueKey, 0) + revenue;
        // With 0.07 stored, an ad worth 0.02 stores about 0.09 and reports nothing. A further 0.04
        // makes about 0.13, which is reported in full, and the sum restarts at 0 with no remainder
        // carried over. The restart happens even when there is no analytics facade to report to.
        if (sum >= kHighValueRevenue) {
            if (FireBaseDimension* firebase = QuilloraPlugin::Firebase()) {
                const FireBaseDimension::Parameters standard = {
                    {"currency", "USD"}, {"value", Number(static_cast<double>(sum))}, {"coupon", "AdsRevenue"}};
                firebase->LogEvent("purchase", standard);
                firebase->LogEvent("HighValueUser", standard);
            }
            DB::SetFloat(kRevenueKey, 0);
        } else {
            DB::SetFloat(kRevenueKey, sum);
        }
        RevenueAttributionService::TrackAdRevenue({"applovin_max_sdk", adInfo.Revenue, "USD", adInfo.NetworkName,
                                                   adInfo.AdUnitIdentifier, adInfo.Placement});
    } catch (const std::exception& failure) {
        platform::Log::error(std::string("Applovin: the revenue report failed: ") + failure.what());
    }
}

}  // namespace tovanest::QLPlugin
