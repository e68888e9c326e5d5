#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ads_analytics/AdsAdapter.h"
#include "ads_analytics/AdsPlaySetting.h"
#include "ads_analytics/ApplovinAdapter.h"
#include "ads_analytics/AttributionService.h"
#include "ads_analytics/FireBaseDimension.h"
#include "ads_analytics/GA.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "ads_analytics/RevenueAttributionService.h"
#include "ads_analytics/VedidEdadedovAnalytics.h"
#include "content/GameBundleManager.h"
#include "framework/app/App.h"
#include "framework/services/CloudFlag.h"
#include "framework/util/CountDownManager.h"
#include "home/app/TovanestSettingData.h"
#include "platform/device/Log.h"
#include "platform/testing/TestHost.h"
#include "player/GlobalVars.h"
#include "tests/framework/AppTestSupport.h"
#include "tests/support/ScriptedFlags.h"

namespace tovanest::testing {

// The ad gate over the shipped game data: the game's table and the ads switch of its settings,
// scripted remote flags, the stored countdowns, the network's adapter with both kinds of ad ready,
// the kit started (its stand-in filling every load and playing every ad through) and the
// analytics facades made.
class AdGateWorld : public ::testing::Test {
protected:
    using Format = QLPlugin::AdMediationKit::Format;

    static platform::TestHostOptions ContentOptions() {
        platform::TestHostOptions options;
        options.readOnlyDir = TOVANEST_CONTENT_DIR;
        return options;
    }

    AdGateWorld() : host(ContentOptions()), loader(StartApp(host)) {
        host.runtime().device().isEditor = true;  // debug lines reach the captured log
        platform::Log::setCapture(true);
        TovanestSettingData::registerType();
        GameBundleManager::Init(RemoteServerType::Release, "https://cdn.test");
        m_bundleHook = host.runtime().registerPhaseHook(platform::Phase::Update, [] { GameBundleManager::Update(); });
        bool loaded = false;
        GameBundleManager::LoadBundle("datas/gamedatas").OnComplete([&](IBundleRequestState&) { loaded = true; }).Start();
        EXPECT_TRUE(host.pumpUntil([&] { return loaded; }, 60));
        auto scripted = std::make_unique<testsupport::ScriptedFlags>();
        flags = scripted.get();
        CloudFlag::SetInstance(std::move(scripted));
        countDowns = std::make_unique<CountDownManager>();
        countDowns->Load();
        QuilloraPlugin::RuntimeInit();
        QuilloraPlugin::InitAdsAdapter();
        ads = static_cast<QLPlugin::ApplovinAdapter*>(QuilloraPlugin::Ads());
        ads->Init();
        ads->Kit().script.fillsLoads = true;
        ads->Kit().script.playsThrough = true;
        SetVideoReady(true);
        SetInsertReady(true);
        analytics = std::make_unique<VedidEdadedovAnalytics>();
        GlobalVars::InitAds = true;
        App::m_pingDuration = 0;
        App::LT = 1;
        stage = 1;
        QLPlugin::AdsPlaySetting::availableStage = [] { return stage; };
        platform::Log::clear();
    }

    ~AdGateWorld() override {
        QLPlugin::AdsPlaySetting::availableStage = nullptr;
        GlobalVars::InitAds = false;
        App::m_pingDuration = 0;
        analytics.reset();
        VedidEdadedovAnalytics::Reset();
        QuilloraPlugin::Reset();
        AttributionService::Reset();
        RevenueAttributionService::Reset();
        countDowns.reset();
        CloudFlag::SetInstance(nullptr);
        host.runtime().unregisterPhaseHook(m_bundleHook);
        GameBundleManager::Reset();
        platform::Log::clear();
    }

    // A placement's rules: a rewarded ad (or an interstitial) without limits.
    static QLPlugin::AdLogicUnit Unit(std::string name, QuilloraADS::AdType type = QuilloraADS::AdType::Video) {
        QLPlugin::AdLogicUnit unit;
        unit.type = type;
        unit.logicPoint = std::move(name);
        return unit;
    }
    void Use(std::vector<QLPlugin::AdLogicUnit> units) { ads->Setting.logicUnits = std::move(units); }

    // The design events sent or waiting, by name.
    std::vector<std::string> GaEvents() const {
        std::vector<std::string> names;
        for (const GA::Event& e : QuilloraPlugin::GA()->Events()) names.push_back(e.name);
        return names;
    }
    bool GaHas(std::string_view name) const {
        for (const GA::Event& e : QuilloraPlugin::GA()->Events()) {
            if (e.name == name) return true;
        }
        return false;
    }
    bool FirebaseHas(std::string_view name) const {
        for (const FireBaseDimension::Event& e : QuilloraPlugin::Firebase()->Events()) {
            if (e.name == name) return true;
        }
        return false;
    }
    static bool Logged(std::string_view text) {
        for (const auto& entry : platform::Log::entries()) {
            if (entry.text.find(text) != std::string::npos) return true;
        }
        return false;
    }
    // The network has a rewarded ad (an interstitial) ready for every placement, or none.
    void SetVideoReady(bool ready) { ads->Kit().SetReady(Format::Rewarded, QLPlugin::AdsPlaySetting::adVideoId, ready); }
    void SetInsertReady(bool ready) {
        ads->Kit().SetReady(Format::Interstitial, QLPlugin::AdsPlaySetting::adInsertId, ready);
    }
    // A shown ad stays on the screen until the test ends it.
    void HoldAds() { ads->Kit().script.playsThrough = false; }
    // The held rewarded ad earns its reward and closes, with the revenue.
    void WatchPendingAd(double revenue) {
        QLPlugin::AdMediationKit& kit = ads->Kit();
        kit.script.revenue = revenue;
        kit.RevenuePaid(Format::Rewarded, QLPlugin::AdsPlaySetting::adVideoId);
        kit.ReceivedReward(QLPlugin::AdsPlaySetting::adVideoId);
        kit.Hidden(Format::Rewarded, QLPlugin::AdsPlaySetting::adVideoId);
    }
    // The held rewarded ad closes before its reward.
    void DropPendingAd() { ads->Kit().Hidden(Format::Rewarded, QLPlugin::AdsPlaySetting::adVideoId); }

    // A later start of the game on the same install: the table and the counters read anew.
    void Restart() {
        QLPlugin::AdsPlaySetting::Reset();
        QLPlugin::AdsPlaySetting::RuntimeLoad();
    }
    // Game time passes, in quarter-second frames.
    void Wait(float seconds) { host.step(static_cast<int>(seconds * 4) + 1, 0.25f); }

    static inline int stage = 1;
    platform::TestHost host;
    RecordingLoader& loader;
    testsupport::ScriptedFlags* flags = nullptr;
    std::unique_ptr<CountDownManager> countDowns;
    std::unique_ptr<VedidEdadedovAnalytics> analytics;
    QLPlugin::ApplovinAdapter* ads = nullptr;

private:
    platform::Runtime::HookId m_bundleHook = 0;
};

}  // namespace tovanest::testing
