#pragma once

#include <memory>
#include <string>

#include "ads_analytics/AdMediationKit.h"
#include "ads_analytics/AdsAdapter.h"

namespace tovanest::QLPlugin {

// The ad network's adapter, the one the game makes: it starts the mediation kit once (from the
// home map), settles advertising consent, keeps one interstitial and one rewarded ad loading or
// loaded with a doubling back-off on the timer's clock, shows them when the gate asks and runs
// the gate's completion (an interstitial's when it starts displaying, a rewarded ad's once it has
// closed after its reward), and accounts every ad's revenue. Banners are not served.
//
// A show that cannot start answers the gate false and keeps no callback; a display that fails
// after the gate heard true ends the show without completion (the sound comes back).
class ApplovinAdapter : public AdsAdapter {
public:
    // Revenue since the last high-value report at which "purchase" and "HighValueUser" go out.
    static constexpr float kHighValueRevenue = 0.1f;
    static constexpr int kMaxBackOffPower = 6;

    ApplovinAdapter();
    ~ApplovinAdapter() override;

    void Init(std::function<void()> callback = {}) override;
    bool ShowVideo(const std::string& id, RevenueCallback callBack) override;
    bool ShowInsert(const std::string& adUnitId, RevenueCallback callback) override;
    void SendAcceptGdpr() override {}
    bool IsVedioLoaded(const std::string& adunitId) const override;
    bool IsInsertLoaded(const std::string& adunitId) const override;

    // Registers the consent pop-up "PopAdsGdpr"; without a window, nothing is stored and the
    // network keeps no consent for this run.
    void PopGdprWindow();
    void AnalyticsRevenue(const AdMediationKit::AdInfo& adInfo);
    void LoadInterstitial(const std::string& id) { m_kit->LoadInterstitial(id); }
    void LoadRewardedAd(const std::string& id) { m_kit->LoadRewardedAd(id); }

    // The mediation kit the adapter drives (tests and the developer's ads file script it).
    AdMediationKit& Kit() { return *m_kit; }
    const AdMediationKit& Kit() const { return *m_kit; }
    const AdMediationKit::SdkConfiguration& Config() const { return m_config; }
    bool NeedPopGdpr() const { return needPopGdpr; }
    int InsterRetryAttempt() const { return insterRetryAttempt; }
    int VideoRetryAttempt() const { return videoRetryAttempt; }
    bool HasVideoReward() const { return static_cast<bool>(videoReward); }
    bool HasInsertCallback() const { return static_cast<bool>(insertCallback); }
    // The delay before the next load after `attempt` consecutive failures: 2^min(6, attempt) s.
    static float BackOffSeconds(int attempt);

private:
    void OnSdkInitialized(const AdMediationKit::SdkConfiguration& config, const std::function<void()>& callback);
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void RetryLater(AdMediationKit::Format format, const std::string& adUnitId, int attempt);
    void LogGa(const std::string& name) const;
    bool StartShow(AdMediationKit::Format format, const std::string& adUnitId);
    void DisplayFailed(const std::string& what);

    std::unique_ptr<AdMediationKit> m_kit;
    RevenueCallback videoReward;
    RevenueCallback insertCallback;
    bool shouldSendReward = false;
    std::string rewardId;
    int insterRetryAttempt = 0;
    int videoRetryAttempt = 0;
    AdMediationKit::SdkConfiguration m_config;
    bool needPopGdpr = false;
    bool m_initialized = false;
    bool m_showing = false;
    bool m_displayFailed = false;
    // Lets a delayed reload know the adapter is gone.
    std::shared_ptr<bool> m_alive;
};

}  // namespace tovanest::QLPlugin
