#pragma once

#include <string>
#include <vector>

#include "ads_analytics/AdsAdapter.h"

namespace tovanest::QLPlugin {

// The ad network's adapter, the one the game makes. Not there yet: the ad-mediation kit, its
// consent and its loads; an ad is ready only when a test or a developer says so (videoReady,
// insertReady: a desktop has no ad network, so by default none is), a show completes at once with
// no revenue, HoldAds keeps it open until WatchPendingAd or DropPendingAd, and FailShows makes
// every show fail to start.
class ApplovinAdapter : public AdsAdapter {
public:
    ApplovinAdapter() : AdsAdapter("ApplovinAdapter") {}

    bool videoReady = false;
    bool insertReady = false;
    bool HoldAds = false;
    // Shows fail to start although an ad was ready (the network's display failed).
    bool FailShows = false;
    // The ad units of every show that started, in order.
    std::vector<std::string> ShownAdUnits;
    int HideBannerCount = 0;

    bool ShowVideo(const std::string& id, RevenueCallback callBack) override;
    bool ShowInsert(const std::string& adUnitId, RevenueCallback callback) override;
    void HideBanner() override { ++HideBannerCount; }
    bool IsVedioLoaded(const std::string& /*adunitId*/) const override { return videoReady; }
    bool IsInsertLoaded(const std::string& /*adunitId*/) const override { return insertReady; }

    bool HasPendingAd() const { return static_cast<bool>(m_pending); }
    // The held ad ends as watched (its reward earned, or displayed) with the revenue.
    void WatchPendingAd(double revenue = 0);
    // The held ad ends without its completion (failed, or closed before the reward).
    void DropPendingAd() { m_pending = nullptr; }

private:
    bool Show(const std::string& id, RevenueCallback callback);
    RevenueCallback m_pending;
};

}  // namespace tovanest::QLPlugin
