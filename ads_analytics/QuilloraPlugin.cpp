/*
 * Holds the app's analytics and ads services in one shared Facades value and works out which
 * labels a player gets in analytics. RuntimeInit makes the two analytics services and
 * InitAdsAdapter the ads adapter; Reset drops them all. Install conversion data enters as JSON
 * through OnLoadAppsFlyerInstallData, which stores media source and campaign in App, starts the
 * services and tells the subscribers. Init_GA_TD then reads those App fields and the remote flags
 * to choose the user type and three dimensions, so the data has to be stored before it runs.
 */
#include "ads_analytics/QuilloraPlugin.h"

#include <cctype>
#include <utility>

#include "ads_analytics/AdsAdapter.h"
#include "ads_analytics/AdsPlaySetting.h"
#include "ads_analytics/ApplovinAdapter.h"
#include "ads_analytics/FireBaseDimension.h"
#include "ads_analytics/GA.h"
#include "framework/app/App.h"
#include "framework/app/AppSkin.h"
#include "framework/data/DB.h"
#include "framework/services/CloudFlag.h"
#include "framework/services/GameDebug.h"
#include "platform/json/Document.h"
#include "platform/prefs/Prefs.h"

namespace tovanest {

namespace {
// The pointers stay null until RuntimeInit and InitAdsAdapter fill them, so whoever calls GA(),
// Firebase() or Ads() has to test the result.
struct Facades {
    std::unique_ptr<tovanest::GA> ga;
    std::unique_ptr<FireBaseDimension> firebase;
    std::unique_ptr<QLPlugin::AdsAdapter> ads;
    QLPlugin::AdParameters adsPlatform;
    std::vector<std::string> steps;
    std::vector<std::pair<int, QuilloraPlugin::InstallDataHandler>> installDataHandlers;
    // Starts at 1 because AddOnLoadAFInstallData answers 0 for an empty handler.
    int nextHandlerId = 1;
};
Facades& facades() {
    static Facades held;
    return held;
}

// The result is a view into the caller's text and must not outlive it. Text of whitespace alone
// gives an empty view.
std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n\f\v");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n\f\v");
    return text.substr(first, last - first + 1);
}
bool Blank(std::string_view text) { return Trimmed(text).empty(); }

// A key of the conversion data as text; an absent key or a null gives none.
std::optional<std::string> TextOf(const platform::json::Value& data, const char* key) {
    auto it = data.find(key);
    if (it == data.end() || it->is_null()) return std::nullopt;
    return platform::json::textForm(*it);
}

// Plain, case-sensitive; a blank flag matches no campaign (an empty text would match them all).
bool CampaignHolds(const std::string& campaign, const std::string& flag) {
    return !Blank(flag) && campaign.find(flag) != std::string::npos;
}

// The source dimension by media source: the first row whose text the lower-case source holds.
std::string SourceDimension(const std::string& mediaSource) {
    if (Blank(mediaSource)) return "Other";
    std::string lower = mediaSource;
    // The cast to unsigned char is needed because std::tolower is undefined for negative values
    // other than EOF, which a plain char can hold for non-ASCII bytes.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    struct Row {
        const char* match;
        const char* dimension;
    };
    // The match texts must stay lower case, and order decides when a source holds several:
    // "Facebook_Google" gives "Facebook".
    static constexpr Row kRows[] = {
        {"unityads", "UnityAds"}, {"facebook", "Facebook"},     {"adwords", "Adwords"}, {"google", "Adwords"},
        {"ironsource", "IronSource"}, {"applovin", "Applovin"}, {"vungle", "Vungle"},   {"mopub", "Mopub"},
        {"chartboost", "Chartboost"},
    };
    for (const Row& row : kRows) {
        if (lower.find(row.match) != std::string::npos) return row.dimension;
    }
    return "Other";
}
}  // namespace

GA* QuilloraPlugin::GA() { return facades().ga.get(); }
FireBaseDimension* QuilloraPlugin::Firebase() { return facades().firebase.get(); }
QLPlugin::AdsAdapter* QuilloraPlugin::Ads() { return facades().ads.get(); }

const QLPlugin::AdParameters& QuilloraPlugin::AdsPlatform() { return facades().adsPlatform; }

// Overwrites the one shared value, so a reference obtained earlier from AdsPlatform shows the new
// parameters too.
const QLPlugin::AdParameters& QuilloraPlugin::SetAdParameters(QuilloraADS::AdPlatform platform, std::string appid,
                                                              std::string appkey) {
    facades().adsPlatform = QLPlugin::AdParameters{platform, std::move(appid), std::move(appkey)};
    return facades().adsPlatform;
}

// Has to run before conversion data arrives: without the Firebase service,
// OnLoadAppsFlyerInstallData doesn't go on to Init_GA_TD. A repeated call keeps the existing
// services.
void QuilloraPlugin::RuntimeInit() {
    if (!facades().ga) facades().ga = std::make_unique<tovanest::GA>();
    if (!facades().firebase) facades().firebase = std::make_unique<FireBaseDimension>();
}

void QuilloraPlugin::InitAdsAdapter() {
    if (facades().ads) return;
    SetAdParameters(QuilloraADS::AdPlatform::applovin, "", "");
    const AppSkin* skin = App::Skin();
    // Both ids are in place before the adapter is built and RuntimeLoad runs; without a skin they
    // are empty.
    QLPlugin::AdsPlaySetting::adInsertId = skin ? skin->AdInsertId : std::string();
    QLPlugin::AdsPlaySetting::adVideoId = skin ? skin->AdVideoId : std::string();
    facades().ads = std::make_unique<QLPlugin::ApplovinAdapter>();
    QLPlugin::AdsPlaySetting::RuntimeLoad();
}

void QuilloraPlugin::OnceStepTracker(std::string_view name) {
    if (!App::isVersionNewUser) return;
    if (tovanest::GA* ga = GA()) ga->OnceOnlyStepEvent(name);
    if (FireBaseDimension* firebase = Firebase()) firebase->LogOnceStepEvent(name);
    // The step is recorded even if neither service exists yet, and a repeated name is added again.
    facades().steps.emplace_back(name);
}

const std::vector<std::string>& QuilloraPlugin::TrackedSteps() { return facades().steps; }

void QuilloraPlugin::OnLoadAppsFlyerInstallData(std::string_view conversionData) {
    if (Blank(conversionData)) return;
    std::string error;
    const auto data = platform::json::parse(conversionData, &error);
    if (!data || !data->is_object()) {
        GameDebug::LogError("QuilloraPlugin", "the conversion data is not a JSON object: " +
                                                  (error.empty() ? std::string("another value") : error));
        return;
    }
    const std::optional<std::string> mediaSource = TextOf(*data, "media_source");
    const std::optional<std::string> campaign = TextOf(*data, "campaign");
    const std::optional<std::string> campaignIdValue = TextOf(*data, "campaign_id");
    // An absent, null or blank id reaches the handlers as the text "null"; " 123 " becomes "123".
    const std::string campaignId =
        !campaignIdValue || Blank(*campaignIdValue) ? std::string("null") : std::string(Trimmed(*campaignIdValue));
    // Only an absent or null value becomes "Organic"; a blank one is stored as it is. The handlers
    // below get the bare optionals, so they can tell missing data from a real "Organic".
    App::MediaSource = mediaSource.value_or("Organic");
    App::Campaign = campaign.value_or("Organic");

    if (FireBaseDimension* firebase = Firebase()) {
        if (Blank(CloudFlag::Instance().GetStringFlag("PurchaseCampaignRoas"))) {
            // The campaign rules need this run's remote flags: the design-event service starts
            // once they were fetched and stored.
            firebase->Init(&QuilloraPlugin::Init_GA_TD);
        } else {
            firebase->Init();
            Init_GA_TD();
        }
    }
    // Iterates over a copy so that a handler may add or remove handlers while it runs; such
    // changes count from the next conversion data on.
    const auto handlers = facades().installDataHandlers;
    for (const auto& entry : handlers) entry.second(mediaSource, campaign, campaignId);
}

void QuilloraPlugin::Init_GA_TD() {
    tovanest::GA* ga = GA();
    // Once the service reports itself started, later conversion data no longer changes the user
    // type or dimensions here.
    if (ga == nullptr || ga->Started()) return;
    const bool organic = App::Campaign == "Organic";
    ga->Init();

    const CloudFlagInterface& flags = CloudFlag::Instance();
    const std::string purchaseRoas = flags.GetStringFlag("PurchaseCampaignRoas");
    const std::string purchaseAction = flags.GetStringFlag("PurchaseCampaignAction");
    // The high-value campaign rules sit inside this test as well, so a blank purchase flag
    // switches them off too.
    if (!Blank(purchaseRoas) && !Blank(purchaseAction) && !Blank(App::Campaign)) {
        if (CampaignHolds(App::Campaign, purchaseRoas) || CampaignHolds(App::Campaign, purchaseAction)) {
            ga->Dimension1("Purchase");
            App::SetUserType(App::UserType::AdvertisePurchase);
        }
        if (!App::IsUserType(App::UserType::AdvertisePurchase)) {
            if (CampaignHolds(App::Campaign, flags.GetStringFlag("HighValueCampaignRoas"))) {
                ga->Dimension1("HighValueRoas");
                App::SetUserType(App::UserType::AdvertiseHighValueRoas);
            } else if (CampaignHolds(App::Campaign, flags.GetStringFlag("HighValueCampaignAction"))) {
                ga->Dimension1("HighValue");
                App::SetUserType(App::UserType::AdvertiseHighValueAction);
            }
        }
    }
    // A score of 10 or more counts, a missing one is 0. This comes before the type tests below
    // because they read the type set here.
    if (platform::Prefs::getInt("HighValueUserScore", 0) > 9) App::SetUserType(App::UserType::HighValue);
    // The organic case is decided by campaign, since SourceDimension would turn "Organic" into
    // "Other".
    if (App::IsUserType(App::UserType::Normal)) ga->Dimension1(organic ? "Organic" : SourceDimension(App::MediaSource));

    if (App::IsUserType(App::UserType::HighValue)) {
        ga->Dimension2("HighValue");
    } else {
        // A new user with ABUser 1 gets "New_B"; any ABUser other than 1 falls under "_A".
        ga->Dimension2(std::string(App::isVersionNewUser ? "New" : "Upgrade") + (App::ABUser == 1 ? "_B" : "_A"));
    }
    ga->Dimension3(GetPlayDays());
    // Stays last so that the service is activated with its dimensions already set.
    ga->SetActive(true);
}

// Turns minutes played into days: 10080 minutes are 7 days, giving "Day5-10", while exactly 7200
// are 5 days and still "Day0-5".
std::string QuilloraPlugin::GetPlayDays() {
    const float days = static_cast<float>(App::PlayMinutes) / 60.0f / 24.0f;
    // Each bucket: above the bound before it, up to its own.
    static constexpr struct {
        float upTo;
        const char* name;
    } kBuckets[] = {
        {5, "Day0-5"},       {10, "Day5-10"},     {15, "Day10-15"},    {20, "Day15-20"},    {25, "Day20-25"},
        {30, "Day25-30"},    {40, "Day30-40"},    {50, "Day40-50"},    {60, "Day50-60"},    {90, "Day60-90"},
        {120, "Day90-120"},  {150, "Day120-150"}, {180, "Day150-180"}, {210, "Day180-210"}, {240, "Day210-240"},
        {270, "Day240-270"}, {300, "Day270-300"}, {330, "Day300-330"}, {360, "Day330-360"},
    };
    if (!(days > 5)) return "Day0-5";
    // The first bound that isn't exceeded wins, so the rows must stay in ascending order.
    for (const auto& bucket : kBuckets) {
        if (days <= bucket.upTo) return bucket.name;
    }
    return "Day360";
}

// The caller keeps the returned id to unsubscribe. Data that arrived earlier is not replayed to a
// new handler.
int QuilloraPlugin::AddOnLoadAFInstallData(InstallDataHandler handler) {
    if (!handler) return 0;
    const int id = facades().nextHandlerId++;
    facades().installDataHandlers.emplace_back(id, std::move(handler));
    return id;
}

// An unknown id, or the 0 given for an empty handler, removes nothing.
void QuilloraPlugin::RemoveOnLoadAFInstallData(int id) {
    auto& handlers = facades().installDataHandlers;
    std::erase_if(handlers, [id](const auto& entry) { return entry.first == id; });
}

size_t QuilloraPlugin::InstallDataHandlerCount() { return facades().installDataHandlers.size(); }

void QuilloraPlugin::Update() {
    if (tovanest::GA* ga = GA()) ga->Update();
    if (FireBaseDimension* firebase = Firebase()) firebase->Update();
}

// Destroys the held services, so pointers from GA(), Firebase() and Ads() must not be used
// afterwards. Handler ids restart at 1, so an old id could match a new handler.
void QuilloraPlugin::Reset() {
    facades() = Facades{};
    QLPlugin::AdsPlaySetting::Reset();
}

}  // namespace tovanest
