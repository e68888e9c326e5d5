#include "ads_analytics/ApplovinAdapter.h"

#include <utility>

namespace tovanest::QLPlugin {

bool ApplovinAdapter::ShowVideo(const std::string& id, RevenueCallback callBack) {
    return videoReady && Show(id, std::move(callBack));
}

bool ApplovinAdapter::ShowInsert(const std::string& adUnitId, RevenueCallback callback) {
    return insertReady && Show(adUnitId, std::move(callback));
}

bool ApplovinAdapter::Show(const std::string& id, RevenueCallback callback) {
    if (FailShows) return false;
    ShownAdUnits.push_back(id);
    if (HoldAds) {
        m_pending = std::move(callback);
        return true;
    }
    if (callback) callback(0);
    return true;
}

void ApplovinAdapter::WatchPendingAd(double revenue) {
    if (RevenueCallback watched = std::exchange(m_pending, nullptr)) watched(revenue);
}

}  // namespace tovanest::QLPlugin
