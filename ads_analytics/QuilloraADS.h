#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ads_analytics/AdPlatform.h"
#include "ads_analytics/AdType.h"
#include "framework/util/MBSingleton.h"
#include "platform/services/Bridge.h"
#include "platform/services/BridgeMessageReceiver.h"
#include "platform/ui/UiEvent.h"

namespace tovanest::QLPlugin {

// The bridge to the maker's own native Android ad library, which mediates several ad networks
// (platforms). It keeps the platforms in priority order with their app ids and keys and the ad
// units registered per platform and ad type; it starts the library with one JSON text, asks it to
// load, show and hide ads, tracks a state per unit, retries failed loads on a growing delay
// (4, 16, 64, 256, 1024 s, then no more) and runs a shown ad's completion when it closes. The
// library answers by calling InitCallback, AdCallback and AdRevenueCallback on the scene object
// "QuilloraADS" by name; each message is read and checked whole before anything changes.
//
// An offered service: the game's ads run through the ad network adapter, and nothing in the game
// makes, configures or calls this bridge.
class QuilloraADS : public MBSingleton<QuilloraADS>, public platform::bridge::BridgeMessageReceiver {
public:
    using AdPlatform = tovanest::QuilloraADS::AdPlatform;
    using AdType = tovanest::QuilloraADS::AdType;
    enum class AdState { None = 0, Loaded = 1, Click = 2, Played = 3, Cancel = 4, Error = 5, Reward = 6, Requesting = 7 };

    struct SdkParameter {
        AdPlatform platform = AdPlatform::none;
        std::string appid;
        std::string appkey;
        bool hasinit = false;
    };
    struct AdParameter {
        AdState state = AdState::None;
        std::string id;
        AdType type = AdType::Insert;
        float errorCount = 0;
        float startPlayTime = 0;
        bool isReward = false;
        float nextRequestTime = 0;
        std::function<void()> callback;
        std::string netWork;
    };
    struct TimeAction {
        float execTime = 0;
        std::function<void()> action;
        std::function<bool()> condition;
    };

    // The native ad manager class of the library.
    static constexpr const char* kNativeClass = platform::bridge::kNativeAdsClass;
    static constexpr int kMaxLoadErrors = 5;
    static constexpr float kRewardPlaySeconds = 15;
    static constexpr float kDefaultRevenueLimit = 0.1f;

    // ---- set-up ----
    void SetAppId(AdPlatform sdk, const std::string& appId, const std::string& appkey);
    void SetAdvertisementId(AdPlatform sdk, AdType type, const std::string& id);
    void SetDebug(bool isDebug);
    void SetRunOnUiThread(bool runOnUiThread);
    void Init();

    // ---- use ----
    void ShowInterstitialAd(const std::string& insertId, std::function<void()> callback);
    void ShowVideoAd(const std::string& videoId, std::function<void()> callback, bool downloadAndWatch = false);
    void ShowNativeAd();
    void ShowBannerAd(const std::string& /*bannerId*/) {}
    void HideBannerAd();
    void HideNativeAd();
    void LoadAd(AdPlatform sdk, AdType adtype, const std::string& id);
    AdPlatform GetWorkingPlatform(AdType adtype, const std::string& id) const;
    bool FindState(AdType adtype, AdState state, const std::string& id) const;
    bool HasInited(AdPlatform sdk) const;
    const SdkParameter* GetSDK(AdPlatform platform) const;
    void SendAcceptGdpr();
    void onPause();
    void onResume();
    void onDestory();

    // ---- the library's messages ----
    void InitCallback(const std::string& result);
    void AdCallback(const std::string& result);
    void AdRevenueCallback(const std::string& result);
    void onBridgeMessage(const std::string& method, const std::string& text) override;

    // The handlers of the messages.
    void OnSdkInitSuccess(AdPlatform sdk);
    void OnSdkInitFailed(AdPlatform sdk);
    void OnSdkInitGDPR(AdPlatform sdk);
    void OnAdLoaded(AdPlatform sdk, AdType type, const std::string& id, const std::string& network);
    void OnAdClick(AdPlatform sdk, AdType type, const std::string& id, const std::string& network);
    void OnAdPlayed(AdPlatform sdk, AdType type, const std::string& id, const std::string& network);
    void OnAdCancel(AdPlatform sdk, AdType type, const std::string& id, const std::string& network);
    void OnAdReward(AdPlatform sdk, AdType type, const std::string& id, const std::string& network);
    void OnAdError(AdPlatform sdk, AdType type, const std::string& id);
    void ApplovinRevenueCallback(const std::string& result);
    void AdmobRevenueCallback(const std::string& result);

    // The events for subscribers.
    platform::UiEvent<AdPlatform> OnInitSuccess;
    platform::UiEvent<AdPlatform> OnInitError;
    platform::UiEvent<AdPlatform> OnInitGdpr;
    platform::UiEvent<AdPlatform, AdType, std::string> OnLoaded;
    platform::UiEvent<AdPlatform, AdType, std::string> OnPlayed;
    platform::UiEvent<AdPlatform, AdType, std::string> OnError;
    platform::UiEvent<AdPlatform, AdType, std::string> OnCancel;
    platform::UiEvent<AdPlatform, AdType, std::string> OnClick;
    platform::UiEvent<AdPlatform, AdType, std::string> OnReward;

    // ---- reading the state ----
    const std::vector<AdPlatform>& SdkList() const { return m_sdklist; }
    bool PluginSet() const { return m_pluginSet; }
    AdParameter* FindUnit(AdPlatform sdk, AdType type, const std::string& id);
    static const std::vector<TimeAction>& TimeActions() { return m_timeActions; }
    // The start-up JSON text Init would hand the library now.
    std::string StartUpJson() const;
    // The random install identifier the library is given as "deviceId" (never the device's own).
    static std::string InstallId();

    // Drops the pending delayed actions (they are the class's).
    static void ClearTimeActions() { m_timeActions.clear(); }

protected:
    void update() override;

private:
    struct TypeUnits {
        AdType type;
        std::vector<AdParameter> units;  // in registration order
    };
    using PlatformUnits = std::vector<TypeUnits>;  // types in registration order

    const PlatformUnits* UnitsOf(AdPlatform sdk) const;
    const AdParameter* FindUnit(AdPlatform sdk, AdType type, const std::string& id) const;
    bool HasType(AdPlatform sdk, AdType type) const;
    SdkParameter* Sdk(AdPlatform sdk);
    const SdkParameter* Sdk(AdPlatform sdk) const;
    void CallNative(const std::string& method, const std::vector<std::string>& args = {});
    void CallNativeBool(const std::string& method, bool value);
    static void Ga(const std::string& name);

    std::vector<AdPlatform> m_sdklist;
    bool m_pluginSet = false;
    std::map<AdPlatform, SdkParameter> m_sdkParameters;
    std::map<AdPlatform, PlatformUnits> m_adParameters;
    static inline std::vector<TimeAction> m_timeActions;
    std::string m_loaclPriority;
    std::vector<std::string> m_revenuesTracks;
};

}  // namespace tovanest::QLPlugin
