#include "ads_analytics/QuilloraPlugin.h"

#include "ads_analytics/AdsAdapter.h"
#include "ads_analytics/AdsPlaySetting.h"
#include "ads_analytics/ApplovinAdapter.h"
#include "ads_analytics/FireBaseDimension.h"
#include "ads_analytics/GA.h"
#include "framework/app/App.h"
#include "framework/app/AppSkin.h"
#include "framework/data/DB.h"

namespace tovanest {

namespace {
struct Facades {
    std::unique_ptr<tovanest::GA> ga;
    std::unique_ptr<FireBaseDimension> firebase;
    std::unique_ptr<QLPlugin::AdsAdapter> ads;
    std::vector<std::string> steps;
};
Facades& facades() {
    static Facades held;
    return held;
}

std::string ValueOr(const AttributionService::InstallData& data, const char* key, const char* fallback) {
    auto it = data.find(key);
    return it == data.end() || it->second.empty() ? std::string(fallback) : it->second;
}
}  // namespace

GA* QuilloraPlugin::GA() { return facades().ga.get(); }
FireBaseDimension* QuilloraPlugin::Firebase() { return facades().firebase.get(); }
QLPlugin::AdsAdapter* QuilloraPlugin::Ads() { return facades().ads.get(); }

void QuilloraPlugin::RuntimeInit() {
    if (!facades().ga) facades().ga = std::make_unique<tovanest::GA>();
    if (!facades().firebase) facades().firebase = std::make_unique<FireBaseDimension>();
}

void QuilloraPlugin::InitAdsAdapter() {
    if (facades().ads) return;
    const AppSkin* skin = App::Skin();
    QLPlugin::AdsPlaySetting::adInsertId = skin ? skin->AdInsertId : std::string();
    QLPlugin::AdsPlaySetting::adVideoId = skin ? skin->AdVideoId : std::string();
    facades().ads = std::make_unique<QLPlugin::ApplovinAdapter>();
    QLPlugin::AdsPlaySetting::RuntimeLoad();
}

void QuilloraPlugin::OnceStepTracker(std::string_view name) {
    if (!App::isVersionNewUser) return;
    const std::string key = "OnceStep_" + std::string(name);
    if (DB::GetInt(key, 0) == 1) return;
    DB::SetInt(key, 1);
    facades().steps.emplace_back(name);
}

const std::vector<std::string>& QuilloraPlugin::TrackedSteps() { return facades().steps; }

void QuilloraPlugin::OnInstallData(const AttributionService::InstallData& data) {
    App::MediaSource = ValueOr(data, "media_source", "Organic");
    App::Campaign = ValueOr(data, "campaign", "Organic");
}

void QuilloraPlugin::Reset() {
    facades() = Facades{};
    QLPlugin::AdsPlaySetting::Reset();
}

}  // namespace tovanest
