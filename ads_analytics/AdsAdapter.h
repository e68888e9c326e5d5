#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "ads_analytics/AdsPlaySetting.h"
#include "platform/ui/UiEvent.h"

namespace tovanest::QLPlugin {

// The one gate every ad of the game goes through. Features name a placement and ask ShowAds to
// show an ad there, or IsActive whether one could show now; the gate applies the global rules
// (the kit started, the ads switch, the network, ads removed), lets the placement's rules decide,
// reports around the show, and once the ad completes records the play, starts the placement's
// cool-down and runs the caller's completion. It also keeps the ads-removed mark that purchases
// and the subscription set. The ad network's adapter derives from it and overrides the virtual
// operations; the base shows nothing and calls every ad ready.
class AdsAdapter {
public:
    using RevenueCallback = std::function<void(double)>;

    static constexpr const char* kRemoveAdKey = "RemoveAD";
    static constexpr const char* kRewardedCountKey = "ADS_V_COUNT";
    static constexpr const char* kGameWinCountKey = "ADS_V_COUNT_GAMEWIN";
    static constexpr int kRewardedMilestone = 10;
    static constexpr int kGameWinMilestone = 15;

    explicit AdsAdapter(std::string tag = "AdsAdapter") : m_tag(std::move(tag)) {}
    AdsAdapter(const AdsAdapter&) = delete;
    AdsAdapter& operator=(const AdsAdapter&) = delete;
    virtual ~AdsAdapter() = default;

    AdsPlaySetting Setting;

    // Whether the ad kit was started (the player's globals fill it in; false until then).
    static inline bool (*kitStarted)() = nullptr;
    // Told once a rewarded ad has earned its reward (the achievement points fill it in).
    static inline std::function<void()> onWatchAdsV;

    bool RemovedPopAds() const { return m_hasRemoveAd; }
    platform::UiEvent<> OnTagPurchase;
    platform::UiEvent<> OnUnTagPurchase;
    platform::UiEvent<> OnBeforeShowAds;

    // Reads the ads-removed mark from the store. The network's adapter then starts its kit.
    virtual void Init(std::function<void()> callback = {});
    // Shows a rewarded ad of the ad unit: true when one started. `callBack` runs once, with the
    // ad's revenue, when the reward was earned; never for an ad that failed or closed early.
    virtual bool ShowVideo(const std::string& id, RevenueCallback callBack);
    // Shows an interstitial of the ad unit: true when one started; `callback` runs once, with the
    // revenue, when it was displayed.
    virtual bool ShowInsert(const std::string& adUnitId, RevenueCallback callback);
    virtual void ShowBanner(const std::string& bannerId);
    virtual void HideBanner();
    virtual void PingAD();
    virtual void SendAcceptGdpr();
    virtual bool IsVedioLoaded(const std::string& adunitId) const;
    virtual bool IsInsertLoaded(const std::string& adunitId) const;

    void OnPause() {}
    void OnResume() {}

    // Tries to show an ad at the placement; `onComplete` runs after a completed ad. True when an
    // ad started; false when the gate refused or the adapter showed nothing.
    bool ShowAds(std::string_view logicPoint, std::function<void()> onComplete = {});
    // Whether the placement would show an ad now by its rules; with `track`, an offer that shows
    // is reported.
    bool IsActive(std::string_view logicPoint, bool track) const { return Setting.IsActive(logicPoint, track); }
    void TagPurchase();
    void UnTagPurchase();
    // The common interstitial cool-down starts again from now.
    void ExtendInsertAdPlayTime() { AdsPlaySetting::ExtendInsertAdPlayTime(); }

protected:
    // A show the gate heard start ended without its completion (its display failed): the sound
    // comes back and the placement records nothing.
    void EndWithoutCompletion(const std::string& what);

    bool m_hasRemoveAd = false;
    // The adapter's name in its log lines.
    const std::string m_tag;

private:
    void OnInsertComplete(const std::string& placement, const AdLogicUnit& unit, const std::function<void()>& onComplete,
                          double revenue);
    void OnVideoComplete(const std::string& placement, const AdLogicUnit& unit, const std::function<void()>& onComplete,
                         double revenue);
};

}  // namespace tovanest::QLPlugin
