/*
 * Takes an ad request through its checks, the show and what follows it. ShowAds tests the global
 * conditions, has Setting validate the placement's rules, pauses the game audio and hands the ad
 * unit to the virtual ShowVideo or ShowInsert. A true result from those means only that a show
 * began; its completion arrives later through the callback, which runs OnVideoComplete or
 * OnInsertComplete. Only these two handlers start the cool-down and record the play, so a show
 * that fails leaves the placement's counts as they were.
 */
#include "ads_analytics/AdsAdapter.h"

#include "ads_analytics/AttributionService.h"
#include "ads_analytics/FireBaseDimension.h"
#include "ads_analytics/GA.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "ads_analytics/RevenueAttributionService.h"
#include "ads_analytics/VedidEdadedovAnalytics.h"
#include "framework/app/App.h"
#include "framework/app/AppSkin.h"
#include "framework/data/DB.h"
#include "framework/data/ModuleSwitch.h"
#include "framework/services/CloudFlag.h"
#include "framework/services/GameAudioManager.h"
#include "framework/util/CountDownManager.h"
#include "platform/device/Log.h"

namespace tovanest::QLPlugin {

using QuilloraADS::AdType;

namespace {

GA* Ga() { return QuilloraPlugin::GA(); }
FireBaseDimension* Firebase() { return QuilloraPlugin::Firebase(); }

// A milestone goes to the app analytics, the install attribution and the revenue attribution
// (by the edition's token for it).
void SendMilestone(const std::string& name, const std::string& token) {
    if (FireBaseDimension* firebase = Firebase()) firebase->LogEvent(name);
    AttributionService::TrackEvent(name);
    // An empty token, which is also what a missing skin yields, skips only the revenue
    // attribution; the other two services still get the milestone.
    if (!token.empty()) RevenueAttributionService::TrackEvent(token);
}

// Takes its length from WatchCoolDown and its key from logicPoint, the same pair Validate checks,
// so the two must change together. With a watchCD of 0 no countdown starts, except for an
// interstitial on a small-memory device, where WatchCoolDown gives 600.
void StartOwnCoolDown(const AdLogicUnit& unit) {
    const int coolDown = unit.WatchCoolDown();
    if (coolDown <= 0) return;
    if (CountDownManager* countDowns = CountDownManager::Instance) countDowns->StartCountDown(unit.logicPoint, coolDown);
}

}  // namespace

// The base never runs the callback. An override has to call this one too, or m_hasRemoveAd stays
// false for a player whose stored mark is set.
void AdsAdapter::Init(std::function<void()> /*callback*/) {
    m_hasRemoveAd = DB::GetInt(kRemoveAdKey, 0) > 0;
    platform::Log::info(std::string("------------ADRemove = ") + (m_hasRemoveAd ? "True" : "False"));
}

// False means that nothing started and the callback is dropped; ShowAds then resumes the audio and
// returns false.
bool AdsAdapter::ShowVideo(const std::string& /*id*/, RevenueCallback /*callBack*/) { return false; }
bool AdsAdapter::ShowInsert(const std::string& /*adUnitId*/, RevenueCallback /*callback*/) { return false; }
void AdsAdapter::ShowBanner(const std::string& /*bannerId*/) {}
void AdsAdapter::HideBanner() {}
void AdsAdapter::PingAD() {}
void AdsAdapter::SendAcceptGdpr() {}
bool AdsAdapter::IsVedioLoaded(const std::string& /*adunitId*/) const { return true; }
bool AdsAdapter::IsInsertLoaded(const std::string& /*adunitId*/) const { return true; }

bool AdsAdapter::ShowAds(std::string_view logicPoint, std::function<void()> onComplete) {
    const ModuleSwitch* switches = ModuleSwitch::Instance();
    if (kitStarted == nullptr || !kitStarted() || switches == nullptr || !switches->Ads.IsActive()) return false;
    // The network test is off unless the flag is 1. With the default limit of 3, a quality value
    // of 4 is refused and 3 still passes.
    if (CloudFlag::Instance().GetIntFlag("AdsNetController", 0) == 1 && App::Instance != nullptr &&
        static_cast<int>(App::Instance->GetNetQuality()) > CloudFlag::Instance().GetIntFlag("BaseAdsNetQuality", 3)) {
        return false;
    }
    const AdLogicUnit* found = Setting.GetUnit(logicPoint);
    if (found == nullptr) return false;
    // GetUnit points into the table or the remote cache, which RuntimeLoad and Reset can replace.
    // The copy, like the owned placement string, lets the callbacks finish with the rules the show
    // started under.
    const AdLogicUnit unit = *found;
    const std::string placement(logicPoint);
    switch (unit.Validate()) {
        case ShowResult::Success: break;
        case ShowResult::AdsNotFill:
            if (GA* ga = Ga(); ga != nullptr && unit.type == AdType::Video) ga->LogEvent("ADS_V_Show:NoFill:" + placement);
            if (GA* ga = Ga(); ga != nullptr && unit.type == AdType::Insert) ga->LogEvent("ADS_I_Show:NoFill:" + placement);
            return false;
        // Each refused request uses up one step of the spacing. With showSpace 2, the two requests
        // after a completed ad are refused (2 to 1, 1 to 0) and the third gets past this rule.
        case ShowResult::SpaceErr: AdsPlaySetting::SpaceReduce(placement); return false;
        default: return false;
    }
    platform::Log::info(m_tag + " Try Show ADS:" + placement);
    OnBeforeShowAds.invoke();
    const bool rewarded = unit.type != AdType::Insert;
    if (rewarded) {
        // Reported before the adapter is asked, so these events count attempts, including shows
        // that then fail to start.
        if (GA* ga = Ga()) ga->LogEvent("ADS_V:" + placement);
        if (FireBaseDimension* firebase = Firebase()) {
            firebase->LogEvent("ADS_V_" + placement);
            firebase->LogEvent("ADS_V", {{"T", placement}});
        }
    } else {
        // Removing ads stops interstitials only; a player who paid can still choose rewarded ads.
        if (m_hasRemoveAd) return false;
        if (GA* ga = Ga()) ga->LogEvent("ADS_I_Show:" + placement);
        if (FireBaseDimension* firebase = Firebase()) firebase->LogEvent("ADS_I_Show_" + placement);
    }
    GameAudioManager::Pause(0);
    const std::string id = unit.GetAdUnitId();
    const bool started =
        rewarded ? ShowVideo(id, [this, placement, unit, onComplete](double revenue) { OnVideoComplete(placement, unit, onComplete, revenue); })
                 : ShowInsert(id, [this, placement, unit, onComplete](double revenue) { OnInsertComplete(placement, unit, onComplete, revenue); });
    if (!started) {
        // Nothing covers the game, so nothing will bring the sound back but this.
        GameAudioManager::UnPause(0);
        platform::Log::info(m_tag + " No ADS shown:" + placement);
        return false;
    }
    return true;
}

void AdsAdapter::EndWithoutCompletion(const std::string& what) {
    GameAudioManager::UnPause(0);
    platform::Log::info(m_tag + " ADS ended without completion: " + what);
}

// The caller's completion runs after the cool-down and the record, so a new ad request made from
// inside it is already judged with this play counted.
void AdsAdapter::OnInsertComplete(const std::string& placement, const AdLogicUnit& unit,
                                  const std::function<void()>& onComplete, double revenue) {
    if (GA* ga = Ga()) ga->LogEvent("ADS_I:" + placement);
    if (FireBaseDimension* firebase = Firebase()) {
        firebase->LogEvent("ADS_I_" + placement);
        firebase->LogEvent("ADS_I", {{"T", placement}});
    }
    StartOwnCoolDown(unit);
    Setting.Record(placement);
    if (VedidEdadedovAnalytics* analytics = VedidEdadedovAnalytics::Instance) analytics->Track_ads_insert(placement, revenue);
    if (onComplete) onComplete();
    platform::Log::info(m_tag + " End Show ADS:" + placement);
}

void AdsAdapter::OnVideoComplete(const std::string& placement, const AdLogicUnit& unit,
                                 const std::function<void()>& onComplete, double revenue) {
    StartOwnCoolDown(unit);
    Setting.Record(placement);
    const AppSkin* skin = App::Skin();
    // Matches any placement whose name contains this text, in this exact case. Such a play also
    // counts towards the overall rewarded total below.
    if (placement.find("GameWin") != std::string::npos) {
        const int count = DB::GetInt(kGameWinCountKey, 0) + 1;
        DB::SetInt(kGameWinCountKey, count);
        // Testing for equality sends the milestone once: a stored 14 becomes 15 and reports, the
        // next play makes 16 and does not. The count lives in the store, so it carries on across
        // runs.
        if (count == kGameWinMilestone) {
            SendMilestone("ADS_V_COUNT_GAMEWIN_15", skin ? skin->AdjustKey_ADS_V_COUNT_GAMEWIN_15 : std::string());
        }
    }
    const int count = DB::GetInt(kRewardedCountKey, 0) + 1;
    DB::SetInt(kRewardedCountKey, count);
    if (count == kRewardedMilestone) SendMilestone("ADS_V_COUNT_10", skin ? skin->AdjustKey_ADS_V_COUNT_10 : std::string());
    if (onWatchAdsV) onWatchAdsV();
    if (VedidEdadedovAnalytics* analytics = VedidEdadedovAnalytics::Instance) analytics->Track_ads_reward(placement, revenue);
    if (onComplete) onComplete();
    platform::Log::info(m_tag + " End Show ADS:" + placement);
}

void AdsAdapter::TagPurchase() {
    m_hasRemoveAd = true;
    // Listeners hear of the purchase only when the stored mark goes from 0 to 1, so repeated
    // calls, such as a restored purchase, stay silent. The flag in memory is set either way.
    if (DB::GetInt(kRemoveAdKey, 0) == 0) {
        DB::SetInt(kRemoveAdKey, 1);
        OnTagPurchase.invoke();
    }
    if (AdsAdapter* ads = QuilloraPlugin::Ads()) ads->HideBanner();
}

void AdsAdapter::UnTagPurchase() {
    DB::SetInt(kRemoveAdKey, 0);
    m_hasRemoveAd = false;
    OnUnTagPurchase.invoke();
}

}  // namespace tovanest::QLPlugin
