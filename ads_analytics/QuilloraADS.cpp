/*
 * Drives the native ads plugin through a Java bridge and keeps the state of each ad unit.
 * Platforms and units are registered first; Init then hands them to the plugin as JSON, and the
 * plugin answers through onBridgeMessage. Those messages mark platforms as started, move units
 * between their states and run the callbacks stored by the show calls. Closing an ad asks for the
 * next one, and a failed load is retried later from update, which must therefore be called
 * regularly. Revenue messages take a separate path that adds up stored sums and reports them to
 * the analytics services.
 */
#include "ads_analytics/QuilloraADS.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <exception>
#include <stdexcept>

#include "ads_analytics/AdParameters.h"
#include "ads_analytics/AttributionService.h"
#include "ads_analytics/FireBaseDimension.h"
#include "ads_analytics/GA.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "ads_analytics/RevenueAttributionService.h"
#include "framework/app/App.h"
#include "framework/data/DB.h"
#include "framework/services/CloudFlag.h"
#include "framework/services/GameDebug.h"
#include "framework/util/Timer.h"
#include "platform/device/Application.h"
#include "platform/device/Log.h"
#include "platform/json/Document.h"
#include "platform/scene/Ref.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/JavaClass.h"
#include "platform/text/DateTime.h"
#include "platform/text/Guid.h"
#include "platform/time/Time.h"

namespace tovanest::QLPlugin {

namespace {

using AdPlatform = QuilloraADS::AdPlatform;
using AdType = QuilloraADS::AdType;

constexpr const char* kPriorityKey = "Quillora_AdsPriority";
constexpr const char* kGdprKey = "AdsGdpr";
constexpr const char* kInstallIdKey = "FirebaseUserId";
// The order in which a started platform's ad types are loaded, whatever order they were registered
// in.
constexpr AdType kTypes[] = {AdType::Insert, AdType::Banner, AdType::Video, AdType::Native};
// The single-precision value of 0.1 the revenue steps are measured in.
constexpr double kTenthStep = 0.10000000149011612;

std::string Name(AdPlatform platform) { return std::string(tovanest::QuilloraADS::ToString(platform)); }

// The type's name, its number when it has none.
std::string Name(AdType type) {
    const int number = static_cast<int>(type);
    // The range check comes before ToString, so a number outside 0 to 3 is still readable in a log
    // line.
    return number >= 0 && number <= 3 ? std::string(tovanest::QuilloraADS::ToString(type)) : std::to_string(number);
}

std::string Lower(std::string text) {
    // std::tolower is undefined for negative values other than EOF, and a plain char may be
    // negative for non-ASCII bytes, hence the cast.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool Blank(std::string_view text) { return text.find_first_not_of(" \t\r\n\f\v") == std::string_view::npos; }

// Empty parts are kept, so fields hold their positions: "a||b" gives "a", "" and "b". An empty
// text gives one empty part, so the result has at least one element and front() may be called on
// it.
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(separator, start);
        parts.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return parts;
}

// Reads a number only when it fills the whole text apart from spaces around it: " 12 " gives 12,
// while "12x", "+12" and a blank text give nothing. A number too large for T is refused as well.
// from_chars ignores the locale, so the decimal separator is a point on every device.
template <class T>
std::optional<T> ReadNumber(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return std::nullopt;
    text = text.substr(first, text.find_last_not_of(' ') - first + 1);
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if constexpr (std::is_floating_point_v<T>) {
        // from_chars accepts "inf" and "nan"; one of these added to a stored revenue sum would
        // spoil it for good.
        if (!std::isfinite(value)) return std::nullopt;
    }
    return value;
}

std::string Decimal(double value) { return platform::json::textForm(platform::json::Value(value)); }

// May be null, so each caller in this code checks it first.
FireBaseDimension* Firebase() { return QuilloraPlugin::Firebase(); }

}  // namespace

// ---- set-up ----

void QuilloraADS::SetAppId(AdPlatform sdk, const std::string& appId, const std::string& appkey) {
    // The order of the first calls becomes the platform priority, unless Init finds a stored
    // order.
    if (std::find(m_sdklist.begin(), m_sdklist.end(), sdk) == m_sdklist.end()) m_sdklist.push_back(sdk);
    // try_emplace keeps an existing entry, so the first id and key given for a platform stay and a
    // later call changes nothing.
    m_sdkParameters.try_emplace(sdk, SdkParameter{sdk, appId, appkey, false});
}

void QuilloraADS::SetAdvertisementId(AdPlatform sdk, AdType type, const std::string& id) {
    // Checked before the map is touched: operator[] below creates the platform's entry, and an
    // entry without units would make UnitsOf report a platform that has nothing to load.
    if (Blank(id)) return;
    PlatformUnits& types = m_adParameters[sdk];
    auto typeIt = std::find_if(types.begin(), types.end(), [type](const TypeUnits& entry) { return entry.type == type; });
    if (typeIt == types.end()) {
        types.push_back(TypeUnits{type, {}});
        typeIt = std::prev(types.end());
    }
    auto& units = typeIt->units;
    // An id is kept once per platform and type, so FindUnit has a single match and the unit's
    // state is not split over two entries.
    if (std::any_of(units.begin(), units.end(), [&id](const AdParameter& unit) { return unit.id == id; })) return;
    AdParameter unit;
    unit.id = id;
    unit.type = type;
    units.push_back(std::move(unit));
}

void QuilloraADS::SetDebug(bool isDebug) {
    if (m_pluginSet) CallNativeBool("SetDebug", isDebug);
}

void QuilloraADS::SetRunOnUiThread(bool runOnUiThread) {
    if (m_pluginSet) CallNativeBool("SetRunOnUiThread", runOnUiThread);
}

// Prefers the analytics family's user id. Without one, a random id is made on the first call and
// stored, so later calls and later runs return the same id.
std::string QuilloraADS::InstallId() {
    if (FireBaseDimension* firebase = Firebase(); firebase != nullptr && !firebase->UserId().empty()) {
        return firebase->UserId();
    }
    // The same stored random id the analytics family takes when it starts.
    if (!platform::Prefs::hasKey(kInstallIdKey)) platform::Prefs::setString(kInstallIdKey, platform::Guid::newGuid());
    return platform::Prefs::getString(kInstallIdKey);
}

// Builds an array with one object per platform, in priority order. Each object holds the
// platform's keys and, under each ad type's lower-case name, an array of that type's unit ids.
std::string QuilloraADS::StartUpJson() const {
    platform::json::Value list = platform::json::Value::array();
    for (AdPlatform platform : m_sdklist) {
        const SdkParameter* sdk = Sdk(platform);
        const PlatformUnits* types = UnitsOf(platform);
        // A stored priority can name a platform that was never registered; such a platform is left
        // out.
        if (sdk == nullptr || types == nullptr) continue;
        platform::json::Value entry = platform::json::Value::object();
        entry["appid"] = sdk->appid;
        entry["appkey"] = sdk->appkey;
        entry["sdk"] = Lower(Name(platform));
        entry["debug"] = CloudFlag::Instance().GetStringFlag("AdsDebug");
        entry["deviceId"] = InstallId();
        for (const TypeUnits& type : *types) {
            platform::json::Value ids = platform::json::Value::array();
            for (const AdParameter& unit : type.units) ids.push_back(unit.id);
            entry[Lower(Name(type.type))] = std::move(ids);
        }
        list.push_back(std::move(entry));
    }
    return platform::json::dumpCompact(list);
}

void QuilloraADS::Init() {
    if (platform::Application::platform() != "Android") return;
    // Guards against a second start. The flag stays clear after a failed attempt, so Init may then
    // be called again.
    if (m_pluginSet) {
        platform::Log::error("Quillora ads has inited!");
        return;
    }
    // A stored order such as "A-B" replaces the registration order as a whole. A platform it does
    // not name is neither started nor picked for a show. One unknown name discards the entire
    // stored order and keeps the registration order, with an error in the log.
    m_loaclPriority = DB::GetString(kPriorityKey);
    if (!m_loaclPriority.empty()) {
        std::vector<AdPlatform> ordered;
        bool readable = true;
        for (const std::string& part : Split(m_loaclPriority, '-')) {
            // Doubled or trailing separators are harmless. A text made only of separators is
            // readable but yields an empty list, and Init then stops at the check below.
            if (part.empty()) continue;
            const std::optional<AdPlatform> platform = tovanest::QuilloraADS::ParseAdPlatform(part);
            if (!platform) {
                readable = false;
                break;
            }
            ordered.push_back(*platform);
        }
        if (readable) {
            m_sdklist = std::move(ordered);
        } else {
            platform::Log::error("Quillora ads server Priority error!");
        }
    }
    if (m_sdklist.empty()) {
        platform::Log::warning("Quillora ads is not open!");
        return;
    }
    if (m_sdkParameters.empty()) {
        platform::Log::error("Quillora ads need set appid please call QuilloraADS.Instance.SetAppId");
        return;
    }
    if (m_adParameters.empty()) {
        platform::Log::error("Quillora ads need set advertisement id please call QuilloraADS.Instance.SetAdvertisementId");
        return;
    }
    platform::Log::info("sdk count " + std::to_string(m_sdklist.size()));
    const std::string json = StartUpJson();
    for (AdPlatform platform : m_sdklist) {
        // The same condition as in StartUpJson, so a start is reported exactly for the platforms
        // that the JSON contains.
        if (Sdk(platform) != nullptr && UnitsOf(platform) != nullptr) Ga("QuilloraNewAds:" + Name(platform) + ":InitStart");
    }
    try {
        const platform::bridge::JavaClass player(platform::bridge::kPlayerClass);
        const platform::bridge::JavaObject activity = player.getStatic<platform::bridge::JavaObject>("currentActivity");
        // Returns before the plugin flag is set, so the guarded native calls stay off.
        if (activity.isNull()) {
            platform::Log::error("QuilloraAds Init Error! currentActivity = null");
            return;
        }
        const platform::bridge::JavaClass plugin(kNativeClass);
        // Set before the plugin's own Init, because SetRunOnUiThread and SetDebug do nothing while
        // the flag is clear. The catch block takes it back when a bridge call throws.
        m_pluginSet = true;
        SetRunOnUiThread(false);
        if (App::developMode) SetDebug(true);
        plugin.callStatic("Init", activity, json);
    } catch (const std::exception& failure) {
        m_pluginSet = false;
        platform::Log::error(std::string("QuilloraAds Init Error!") + failure.what());
    }
}

// ---- lookups ----

QuilloraADS::SdkParameter* QuilloraADS::Sdk(AdPlatform sdk) {
    auto it = m_sdkParameters.find(sdk);
    return it == m_sdkParameters.end() ? nullptr : &it->second;
}

const QuilloraADS::SdkParameter* QuilloraADS::Sdk(AdPlatform sdk) const {
    auto it = m_sdkParameters.find(sdk);
    return it == m_sdkParameters.end() ? nullptr : &it->second;
}

const QuilloraADS::PlatformUnits* QuilloraADS::UnitsOf(AdPlatform sdk) const {
    auto it = m_adParameters.find(sdk);
    return it == m_adParameters.end() ? nullptr : &it->second;
}

bool QuilloraADS::HasType(AdPlatform sdk, AdType type) const {
    const PlatformUnits* types = UnitsOf(sdk);
    return types != nullptr &&
           std::any_of(types->begin(), types->end(), [type](const TypeUnits& entry) { return entry.type == type; });
}

// Returns null when the platform, the type or the id is unknown. The pointer leads into a vector,
// so registering another unit of the same platform can invalidate it; look the unit up again after
// running outside code.
const QuilloraADS::AdParameter* QuilloraADS::FindUnit(AdPlatform sdk, AdType type, const std::string& id) const {
    const PlatformUnits* types = UnitsOf(sdk);
    if (types == nullptr) return nullptr;
    for (const TypeUnits& entry : *types) {
        if (entry.type != type) continue;
        for (const AdParameter& unit : entry.units) {
            if (unit.id == id) return &unit;
        }
    }
    return nullptr;
}

QuilloraADS::AdParameter* QuilloraADS::FindUnit(AdPlatform sdk, AdType type, const std::string& id) {
    // Shares the const search. Casting const away is valid here because this overload runs on a
    // non-const object.
    return const_cast<AdParameter*>(static_cast<const QuilloraADS*>(this)->FindUnit(sdk, type, id));
}

bool QuilloraADS::HasInited(AdPlatform sdk) const {
    const SdkParameter* parameter = Sdk(sdk);
    return parameter != nullptr && parameter->hasinit;
}

// Unlike Sdk, this returns null for a platform that has keys but no units.
const QuilloraADS::SdkParameter* QuilloraADS::GetSDK(AdPlatform platform) const {
    return UnitsOf(platform) != nullptr ? Sdk(platform) : nullptr;
}

// Returns the first platform in priority order that has started and holds this unit loaded. With
// the order A, B and the unit loaded only on B, the result is B; when both have it loaded, A wins.
// The result is none when no platform qualifies.
AdPlatform QuilloraADS::GetWorkingPlatform(AdType adtype, const std::string& id) const {
    const bool anyStarted =
        std::any_of(m_sdkParameters.begin(), m_sdkParameters.end(), [](const auto& entry) { return entry.second.hasinit; });
    if (!anyStarted) return AdPlatform::none;
    for (AdPlatform platform : m_sdklist) {
        if (!HasInited(platform)) continue;
        const AdParameter* unit = FindUnit(platform, adtype, id);
        if (unit == nullptr || unit->state != AdState::Loaded) continue;
        platform::Log::info(Name(platform) + "-" + Name(adtype));
        return platform;
    }
    return AdPlatform::none;
}

// Looks at the unit's state alone; unlike GetWorkingPlatform it does not ask whether the platform
// has started.
bool QuilloraADS::FindState(AdType adtype, AdState state, const std::string& id) const {
    return std::any_of(m_sdklist.begin(), m_sdklist.end(), [&](AdPlatform platform) {
        const AdParameter* unit = FindUnit(platform, adtype, id);
        return unit != nullptr && unit->state == state;
    });
}

// ---- native calls ----

void QuilloraADS::CallNative(const std::string& method, const std::vector<std::string>& args) {
    try {
        const platform::bridge::JavaClass plugin(kNativeClass);
        switch (args.size()) {
            case 0: plugin.callStatic(method); break;
            case 1: plugin.callStatic(method, args[0]); break;
            default: plugin.callStatic(method, args[0], args[1]); break;
        }
    } catch (const std::exception& failure) {
        platform::Log::error("QuilloraAds " + method + " failed: " + failure.what());
    }
}

// Separate from CallNative because Java methods are found by their argument types: a value passed
// as text would look for a different method than one taking a boolean.
void QuilloraADS::CallNativeBool(const std::string& method, bool value) {
    try {
        platform::bridge::JavaClass(kNativeClass).callStatic(method, value);
    } catch (const std::exception& failure) {
        platform::Log::error("QuilloraAds " + method + " failed: " + failure.what());
    }
}

void QuilloraADS::Ga(const std::string& name) {
    // Without a GA facade the event is dropped, not kept for later.
    if (GA* ga = QuilloraPlugin::GA()) ga->LogEvent(name);
}

void QuilloraADS::LoadAd(AdPlatform sdk, AdType adtype, const std::string& id) {
    if (Sdk(sdk) == nullptr || !m_pluginSet) return;
    AdParameter* unit = FindUnit(sdk, adtype, id);
    // A unit that is loaded or already being requested is left alone, so repeated calls from
    // start-up, retries and closed ads cause one request at a time.
    if (unit == nullptr || unit->state == AdState::Loaded || unit->state == AdState::Requesting) return;
    // Set before the native call, so that a reply arriving during the call is not overwritten by
    // the older state.
    unit->state = AdState::Requesting;
    switch (adtype) {
        case AdType::Insert: CallNative("LoadInterstitial", {Name(sdk), id}); break;
        // For banner and native ads the plugin is given the platform alone; the id then serves
        // only to find the unit whose state is kept here.
        case AdType::Banner: CallNative("LoadBanner", {Name(sdk)}); break;
        case AdType::Video: CallNative("LoadVideo", {Name(sdk), id}); break;
        case AdType::Native: CallNative("LoadNative", {Name(sdk)}); break;
    }
}

// Shows the unit on the best platform that has it loaded. The callback is stored in the unit and
// runs in OnAdCancel when the ad closes. When nothing is loaded, it is neither stored nor called.
void QuilloraADS::ShowInterstitialAd(const std::string& insertId, std::function<void()> callback) {
    if (!m_pluginSet || Blank(insertId)) return;
    const AdPlatform platform = GetWorkingPlatform(AdType::Insert, insertId);
    platform::Log::info("show " + Name(platform) + " InterstitialAd");
    if (platform == AdPlatform::none) {
        platform::Log::info("广告日志:none InterstitialAd 找不到已加载的插屏!");
        return;
    }
    // The lookup cannot fail here, because GetWorkingPlatform has just found this unit. The
    // callback is stored before the show call, so it is in place when the first message about the
    // ad arrives.
    FindUnit(platform, AdType::Insert, insertId)->callback = std::move(callback);
    CallNative("ShowInterstitial", {Name(platform), insertId});
}

// Works like ShowInterstitialAd, but OnAdCancel runs the callback only when the video has earned
// its reward. An unearned callback stays in the unit until the next show replaces it.
void QuilloraADS::ShowVideoAd(const std::string& videoId, std::function<void()> callback, bool /*downloadAndWatch*/) {
    if (!m_pluginSet || Blank(videoId)) return;
    const AdPlatform platform = GetWorkingPlatform(AdType::Video, videoId);
    platform::Log::info("show " + Name(platform) + " Video");
    if (platform == AdPlatform::none) {
        platform::Log::info("广告日志:none Video 找不到已加载的视频!");
        return;
    }
    FindUnit(platform, AdType::Video, videoId)->callback = std::move(callback);
    CallNative("ShowRewardVideo", {Name(platform), videoId});
}

void QuilloraADS::ShowNativeAd() {
    if (!m_pluginSet) return;
    // Not there yet: which native unit a show picks; no unit is registered under an empty id, so
    // this finds no platform.
    const AdPlatform platform = GetWorkingPlatform(AdType::Native, "");
    platform::Log::info("show " + Name(platform) + " Native");
    if (platform != AdPlatform::none) CallNative("ShowNative", {Name(platform)});
}

void QuilloraADS::HideBannerAd() {
    if (!m_pluginSet) return;
    // Goes through every registered platform, including those that a stored priority left out of
    // the list.
    for (const auto& [platform, sdk] : m_sdkParameters) CallNative("HideBanner", {Name(platform)});
}

void QuilloraADS::HideNativeAd() {
    if (!m_pluginSet) return;
    for (const auto& [platform, sdk] : m_sdkParameters) CallNative("HideNative", {Name(platform)});
}

void QuilloraADS::SendAcceptGdpr() { CallNative("AcceptGdpr"); }

void QuilloraADS::onPause() {
    // The native method is found by this text, so the name may change only together with the
    // plugin's own.
    if (m_pluginSet) CallNative("onPause");
}
void QuilloraADS::onResume() {
    if (m_pluginSet) CallNative("onResume");
}
void QuilloraADS::onDestory() {
    if (m_pluginSet) CallNative("onDestory");
}

void QuilloraADS::update() {
    const float now = platform::Time::time();
    // The index moves on only past entries that stay. After an erase the next entry slides into
    // the same place, so moving on would skip it.
    for (size_t i = 0; i < m_timeActions.size();) {
        TimeAction& entry = m_timeActions[i];
        if (entry.execTime > now || (entry.condition && !entry.condition())) {
            ++i;
            continue;
        }
        // Moved out and erased before it runs: the action may add new entries, which can
        // reallocate the list and would leave the entry reference dangling.
        std::function<void()> action = std::move(entry.action);
        m_timeActions.erase(m_timeActions.begin() + static_cast<std::ptrdiff_t>(i));
        if (action) action();
    }
}

// ---- messages ----

void QuilloraADS::onBridgeMessage(const std::string& method, const std::string& text) {
    if (method == "InitCallback") {
        InitCallback(text);
    } else if (method == "AdCallback") {
        AdCallback(text);
    } else if (method == "AdRevenueCallback") {
        AdRevenueCallback(text);
    } else {
        platform::Log::warning("QuilloraADS has no message " + method);
    }
}

// Expects "platform|code". The code 10000 means started, 10001 failed and 9999 that consent is
// needed; any other code has no effect beyond the log line.
void QuilloraADS::InitCallback(const std::string& result) {
    platform::Log::info(result);
    const std::vector<std::string> fields = Split(result, '|');
    const std::optional<AdPlatform> platform =
        fields.size() >= 2 ? tovanest::QuilloraADS::ParseAdPlatform(fields[0]) : std::nullopt;
    // A message naming no platform, or one that was never set up, has nobody to tell.
    if (!platform || Sdk(*platform) == nullptr) {
        platform::Log::error(result + "   the start-up message names no platform that was set up");
        return;
    }
    const std::string& code = fields[1];
    if (code == "10000") {
        OnSdkInitSuccess(*platform);
    } else if (code == "10001") {
        OnSdkInitFailed(*platform);
    } else if (code == "9999") {
        OnSdkInitGDPR(*platform);
    }
}

void QuilloraADS::OnSdkInitSuccess(AdPlatform sdk) {
    // Needs no null check, as InitCallback has already turned away platforms that were not set up.
    Sdk(sdk)->hasinit = true;
    const std::string p = Name(sdk);
    Ga("QuilloraNewAds:" + p + ":InitSuccess");
    platform::Log::info(p + " init success try load ads!");
    if (const PlatformUnits* types = UnitsOf(sdk)) {
        for (AdType type : kTypes) {
            for (const TypeUnits& entry : *types) {
                if (entry.type != type) continue;
                // The ids are copied first, so the loop below holds no unit reference while native
                // calls run.
                std::vector<std::string> ids;
                for (const AdParameter& unit : entry.units) ids.push_back(unit.id);
                for (const std::string& id : ids) LoadAd(sdk, type, id);
            }
        }
    }
    // Listeners are told after the loads were asked for, so a load they request for the same units
    // is not sent twice.
    OnInitSuccess.invoke(sdk);
}

void QuilloraADS::OnSdkInitFailed(AdPlatform sdk) {
    Sdk(sdk)->hasinit = false;
    platform::Log::info(Name(sdk) + " init failed!");
    OnInitError.invoke(sdk);
}

// The platform counts as started, but no load is requested here. With the consent key stored, the
// acceptance is sent straight away; otherwise the listeners are told, so that the player can be
// asked.
void QuilloraADS::OnSdkInitGDPR(AdPlatform sdk) {
    Sdk(sdk)->hasinit = true;
    platform::Log::info("QuilloraAds " + Name(sdk) + " init gdpr!");
    if (DB::HasKey(kGdprKey)) {
        SendAcceptGdpr();
    } else {
        OnInitGdpr.invoke(sdk);
    }
}

// Expects "platform|type number|code|unit id|network". With a known platform, "|2|10002|u1|net"
// after its name reaches OnAdLoaded for unit u1 of type 2. Extra fields are ignored, and an
// unknown code has no effect beyond the log.
void QuilloraADS::AdCallback(const std::string& result) {
    GameDebug::Log("QuilloraADS", result);
    platform::Log::info(result);
    // Every field is read and checked before anything changes: a message is handled whole or
    // not at all.
    const std::vector<std::string> fields = Split(result, '|');
    std::string failure;
    std::optional<AdPlatform> platform;
    std::optional<int> typeNumber;
    // The order of these checks matters: the field count comes first because the later branches
    // index into the list, and the range check protects the cast to AdType below.
    if (fields.size() < 5) {
        failure = "the message has " + std::to_string(fields.size()) + " fields, not 5";
    } else if (!(platform = tovanest::QuilloraADS::ParseAdPlatform(fields[0]))) {
        failure = "no platform is named " + fields[0];
    } else if (!(typeNumber = ReadNumber<int>(fields[1])) || *typeNumber < 0 || *typeNumber > 3) {
        failure = "no ad type is numbered " + fields[1];
    }
    if (!failure.empty()) {
        platform::Log::error(result + "   " + failure);
        return;
    }
    const AdType type = static_cast<AdType>(*typeNumber);
    const std::string& code = fields[2];
    const std::string& id = fields[3];
    const std::string& network = fields[4];
    const std::string p = Name(*platform);
    const std::string t = Name(type);
    if (id.empty()) platform::Log::info("sdk " + p + " 的" + t + " 消息没有传递回调id!");
    if (network.empty()) platform::Log::info("sdk " + p + " 的" + t + " 消息没有传递network!");
    // The handlers below use Sdk and FindUnit without a null check and rely on this one, so a new
    // caller of them must make the same check.
    if (Sdk(*platform) == nullptr || FindUnit(*platform, type, id) == nullptr) {
        GameDebug::LogError("ADS", "the ads parameter is error! sdk:" + p + " adtype:" + t + " unitid:" + id);
        return;
    }
    // Handlers run listeners and stored callbacks; an exception from one of them ends here and
    // does not pass into the bridge.
    try {
        if (code == "10002") {
            OnAdLoaded(*platform, type, id, network);
        } else if (code == "10006") {
            OnAdError(*platform, type, id);
        } else if (code == "10003") {
            OnAdClick(*platform, type, id, network);
        } else if (code == "10004") {
            OnAdPlayed(*platform, type, id, network);
        } else if (code == "10005") {
            OnAdCancel(*platform, type, id, network);
        } else if (code == "10007") {
            OnAdReward(*platform, type, id, network);
        }
    } catch (const std::exception& error) {
        platform::Log::error(result + "   " + error.what());
    }
}

void QuilloraADS::OnAdLoaded(AdPlatform sdk, AdType type, const std::string& id, const std::string& network) {
    // A loaded ad proves that the platform works, so it counts as started even without a success
    // message.
    Sdk(sdk)->hasinit = true;
    AdParameter* unit = FindUnit(sdk, type, id);
    // A repeated message for a loaded unit is not reported twice.
    if (unit->state == AdState::Loaded) return;
    const std::string p = Name(sdk);
    const std::string t = Name(type);
    Ga("AdsNetwork:" + p + ":" + network + ":Loaded_" + t);
    unit->state = AdState::Loaded;
    platform::Log::info(p + " " + t + " loaded! " + id);
    // The next failure starts again with the shortest wait.
    unit->errorCount = 0;
    unit->netWork = network;
    OnLoaded.invoke(sdk, type, id);
}

// Marks the unit as failed and plans another load with a growing delay. Once the count has reached
// kMaxLoadErrors, the event is still logged, but no retry is planned and the listeners are not
// told.
void QuilloraADS::OnAdError(AdPlatform sdk, AdType type, const std::string& id) {
    AdParameter* unit = FindUnit(sdk, type, id);
    const std::string p = Name(sdk);
    const std::string t = Name(type);
    unit->state = AdState::Error;
    Ga("QuilloraNewAds:" + p + ":Error_" + t);
    platform::Log::info(p + " " + t + " error!" + id);
    if (unit->errorCount >= kMaxLoadErrors) return;
    unit->errorCount += 1;
    // The wait is 2 to the power of twice the error count: 4 seconds after the first error, 16
    // after the second, 64 after the third, as far as kMaxLoadErrors allows.
    unit->nextRequestTime = platform::Time::time() + std::pow(2.0f, 2.0f * unit->errorCount);
    OnError.invoke(sdk, type, id);
    // The action may run long after this call, so it reaches the bridge through the Ref and does
    // nothing when that gives null. It carries the id, not the unit pointer, and LoadAd looks the
    // unit up again; if it was loaded or requested meanwhile, nothing happens.
    platform::Ref<QuilloraADS> self(this);
    m_timeActions.push_back(TimeAction{unit->nextRequestTime, [self, sdk, type, id] {
                                           if (QuilloraADS* bridge = self.get()) bridge->LoadAd(sdk, type, id);
                                       },
                                       nullptr});
}

void QuilloraADS::OnAdClick(AdPlatform sdk, AdType type, const std::string& id, const std::string& network) {
    const std::string p = Name(sdk);
    const std::string t = Name(type);
    Ga("QuilloraNewAds:" + p + ":Clicked_" + t);
    Ga("AdsNetwork:" + p + ":" + network + ":Clicked_" + t);
    AttributionService::TrackEvent("af_ad_click");
    platform::Log::info(p + " " + t + " clicked!");
    OnClick.invoke(sdk, type, id);
    if (type == AdType::Video && DB::GetInt("Track_ClickAD", 0) == 0) DB::SetInt("Track_ClickAD", 1);
    // The stored number starts at 1 and is one ahead of the clicks: it is 2 after the first click
    // and 4 after the third. The value 1 therefore marks the first click, whose time is stored
    // once.
    const int clicks = DB::GetInt("FireBaseAdClick", 1);
    if (clicks == 1) DB::SetLong("FirstClickTime", platform::DateTime::now().ticks());
    DB::SetInt("FireBaseAdClick", clicks + 1);
}

void QuilloraADS::OnAdPlayed(AdPlatform sdk, AdType type, const std::string& id, const std::string& network) {
    const std::string p = Name(sdk);
    const std::string t = Name(type);
    Ga("QuilloraNewAds:" + p + ":Played_" + t);
    Ga("AdsNetwork:" + p + ":" + network + ":Played_" + t);
    if (type == AdType::Video) AttributionService::TrackEvent("af_ad_view");
    platform::Log::info(p + " " + t + " played!" + id);
    AdParameter* unit = FindUnit(sdk, type, id);
    // The start time lets OnAdCancel work out how long the video ran. Clearing the reward mark
    // keeps one left from an earlier showing from paying for this one.
    unit->startPlayTime = Timer::GetSysTimeSinceStartUp();
    unit->isReward = false;
    OnPlayed.invoke(sdk, type, id);
}

// Handles a closed ad: runs the stored callback where it is due, marks the unit as cancelled and
// requests the next ad for it.
void QuilloraADS::OnAdCancel(AdPlatform sdk, AdType type, const std::string& id, const std::string& network) {
    AdParameter* unit = FindUnit(sdk, type, id);
    const std::string p = Name(sdk);
    const std::string t = Name(type);
    // A video pays when it was seen to start and either ran for kRewardPlaySeconds or got a reward
    // message. So a video started at second 100 pays at second 100 + kRewardPlaySeconds even if no
    // reward message came.
    if (type == AdType::Video && unit->startPlayTime > 0 &&
        (Timer::GetSysTimeSinceStartUp() - unit->startPlayTime >= kRewardPlaySeconds || unit->isReward) && unit->callback) {
        platform::Log::info(p + " " + t + " cancel!" + id + " send reward!");
        unit->startPlayTime = 0;
        unit->isReward = false;
        // Taken out of the unit before it runs, so it cannot run twice, and a new callback stored
        // during the run is not wiped.
        std::function<void()> completion = std::exchange(unit->callback, nullptr);
        completion();
        Ga("AdsNetwork:" + p + ":" + network + ":Reward_Video");
        Ga("QuilloraNewAds:" + p + ":Reward_Video");
        // The callback may have registered units and moved the list in memory, so the old pointer
        // cannot be trusted.
        unit = FindUnit(sdk, type, id);
    }
    // An interstitial has no reward condition: its callback runs whenever the ad closes.
    if (type == AdType::Insert && unit->callback) {
        std::function<void()> completion = std::exchange(unit->callback, nullptr);
        completion();
        unit = FindUnit(sdk, type, id);
    }
    platform::Log::info(p + " " + t + " cancel!" + id);
    // The unit is still marked Loaded while it is showing, and LoadAd refuses loaded units;
    // without this change the request at the end would do nothing.
    unit->state = AdState::Cancel;
    Ga("QuilloraNewAds:" + p + ":Cancel_" + t);
    OnCancel.invoke(sdk, type, id);
    LoadAd(sdk, type, id);
}

// Only marks the reward; the player's callback runs in OnAdCancel once the video closes. The unit
// is looked up after the listeners, because they may change the unit lists.
void QuilloraADS::OnAdReward(AdPlatform sdk, AdType type, const std::string& id, const std::string& /*network*/) {
    platform::Log::info(Name(sdk) + " " + Name(type) + " rewarded!");
    OnReward.invoke(sdk, type, id);
    if (AdParameter* unit = FindUnit(sdk, type, id)) unit->isReward = true;
}

// ---- revenue ----

void QuilloraADS::AdRevenueCallback(const std::string& result) {
    // The format is chosen by the ads platform in use, not by the message's own first field.
    switch (QuilloraPlugin::AdsPlatform().platform) {
        case AdPlatform::applovin: ApplovinRevenueCallback(result); break;
        case AdPlatform::admob: AdmobRevenueCallback(result); break;
        default: break;
    }
}

// Reports one ad's revenue and adds it to two stored sums: a lifetime total, which is not reset
// here, and a running sum that triggers a purchase event on reaching the limit.
void QuilloraADS::ApplovinRevenueCallback(const std::string& result) {
    GameDebug::Log("QuilloraADS", result);
    const std::vector<std::string> fields = Split(result, '|');
    // The third "|" field holds the values, joined by "&". Values 4 to 10 are used below, so at
    // least 11 are needed.
    const std::vector<std::string> values = fields.size() >= 3 ? Split(fields[2], '&') : std::vector<std::string>{};
    if (values.size() < 11) {
        platform::Log::error(result + ":the revenue data has " + std::to_string(values.size()) + " values, not 11");
        return;
    }
    // Parsed before anything is sent or stored, so an unreadable amount changes neither the events
    // nor the sums.
    const std::optional<double> revenue = ReadNumber<double>(values[4]);
    if (!revenue) {
        platform::Log::error(result + ":the revenue " + values[4] + " is no number");
        return;
    }
    float limit = kDefaultRevenueLimit;
    const std::string flag = CloudFlag::Instance().GetStringFlag("ApplovinRevenueLimit");
    if (!flag.empty()) {
        // An unreadable flag falls back to the default limit, and the revenue is still counted.
        if (const std::optional<float> read = ReadNumber<float>(flag)) {
            limit = *read;
        } else {
            platform::Log::error("QuilloraAds: the flag ApplovinRevenueLimit \"" + flag + "\" is no number; the limit stays " +
                                 Decimal(kDefaultRevenueLimit));
        }
    }
    if (FireBaseDimension* firebase = Firebase()) {
        firebase->LogEvent(firebase->QLAd_Revenue, {{"Revenue", values[4]},
                                                     {"Country", values[5]},
                                                     {"Network", values[6]},
                                                     {"UnitId", values[7]},
                                                     {"Format", values[8]},
                                                     {"Placement", values[9]},
                                                     {"CreativeId", values[10]}});
        firebase->LogEvent("ad_impression", {{"ad_platform", "AppLovin"},
                                             {"ad_source", values[6]},
                                             {"ad_unit_name", values[7]},
                                             {"ad_format", values[8]},
                                             {"value", Decimal(*revenue)},
                                             {"currency", "USD"}});
    }
    const float r = static_cast<float>(*revenue);
    DB::SetFloat("ApplovinRevenueTotal", DB::GetFloat("ApplovinRevenueTotal", 0) + r);
    const float sum = DB::GetFloat("ApplovinRevenue", 0) + r;
    // With a limit of 0.05 and 0.04 stored, a revenue of 0.02 makes 0.06: both events carry 0.06
    // and the sum returns to 0. The excess is part of the reported value and is not carried over.
    if (sum >= limit) {
        if (FireBaseDimension* firebase = Firebase()) {
            const FireBaseDimension::Parameters standard = {
                {"currency", "USD"}, {"value", Decimal(static_cast<double>(sum))}, {"coupon", "AdsRevenue"}};
            firebase->LogEvent("purchase", standard);
            firebase->LogEvent("HighValueUser", standard);
        }
        DB::SetFloat("ApplovinRevenue", 0);
    } else {
        DB::SetFloat("ApplovinRevenue", sum);
    }
    // Sent for each ad with its own unrounded amount, whether or not the limit was reached.
    RevenueAttributionService::TrackAdRevenue({"applovin_max_sdk", *revenue, "USD", values[6], values[7], values[9]});
}

// Adds one ad's revenue to two stored sums, the amount since the last purchase event and the
// lifetime total, and reports the total's progress in steps: tenths below one dollar, whole
// dollars from there on.
void QuilloraADS::AdmobRevenueCallback(const std::string& result) {
    const std::vector<std::string> fields = Split(result, '|');
    const std::optional<std::int64_t> micros =
        fields.size() >= 3 ? ReadNumber<std::int64_t>(Split(fields[2], '-').front()) : std::nullopt;
    if (!micros) {
        platform::Log::error(result + ":the revenue data does not start with a whole number of millionths");
        return;
    }
    if (m_revenuesTracks.empty()) m_revenuesTracks = DB::GetStringArray("FirebaseRevenueTracks");
    // The sums are kept as whole millionths, so adding many tiny amounts builds up no rounding
    // error.
    const std::int64_t current = DB::GetLong("adRevenue_Value", 0) + *micros;
    const std::int64_t total = DB::GetLong("TotalAdRevenue_Value", 0) + *micros;
    DB::SetLong("adRevenue_Value", current);
    DB::SetLong("TotalAdRevenue_Value", total);
    const double a = static_cast<double>(current) / 1000000.0;
    const double totalDollars = static_cast<double>(total) / 1000000.0;
    // Rounds to tenths, with exact halves going to the even digit by default: 0.25 gives 0.2. The
    // dollar count below is cut instead, so 0.97 rounds to 1.0 but still counts as 0 whole
    // dollars.
    const double rounded = std::nearbyint(totalDollars * 10.0) / 10.0;
    const auto whole = static_cast<std::int64_t>(totalDollars);
    platform::Log::info("QuilloraAds Revenue: currentValue:" + Decimal(static_cast<double>(*micros) / 1000000.0) +
                        " totalValue:" + Decimal(a));
    FireBaseDimension* firebase = Firebase();
    // With 980000 stored, 50000 more makes 1.03 dollars: the event carries 1.03 and the running
    // sum starts again at 0, while the lifetime total stays.
    if (a >= 1.0) {
        if (firebase != nullptr) firebase->LogEvent("purchase", {{"currency", "USD"}, {"value", Decimal(a)}, {"coupon", "AdsRevenue"}});
        DB::SetLong("adRevenue_Value", 0);
    }
    App* app = App::Instance;
    // Without an App instance this is false, and the design events guarded by it are skipped.
    auto perDay = [app](const std::string& key) { return app != nullptr && app->StartPerDayLogic(key); };
    if (whole < 1) {
        // The step is slightly more than 0.1 and the quotient is cut: a total of 0.34 rounds to
        // 0.3, divides to 2.99999996 and is sent as "ADSRevenue:Tiny:2". Rounded totals of 0 and
        // 0.1 both give 0, and 1.0 gives 9.
        const std::string name = rounded < kTenthStep
                                     ? std::string("ADSRevenue:Tiny:0")
                                     : "ADSRevenue:Tiny:" + std::to_string(static_cast<int>(rounded / kTenthStep));
        if (perDay("ADSRevenue" + Decimal(rounded))) Ga(name);
    } else {
        const std::int64_t step = std::min<std::int64_t>(whole, 20);
        // Names that are sent stop at 20 while the remembered name does not: at 23 dollars the
        // step event is "ADSRevenue20" and the list gains "ADSRevenue23".
        const std::string stepName = "ADSRevenue" + std::to_string(whole > 20 ? 20 : whole);
        const std::string checked = "ADSRevenue" + std::to_string(whole);
        if (std::find(m_revenuesTracks.begin(), m_revenuesTracks.end(), checked) == m_revenuesTracks.end()) {
            if (firebase != nullptr) firebase->LogOnceStepEvent(stepName);
            m_revenuesTracks.push_back(checked);
        }
        if (perDay(stepName)) {
            char design[40];
            // Two digits keep the names in order when sorted as text: 3 dollars give
            // "ADSRevenue:Normal:03".
            std::snprintf(design, sizeof design, "ADSRevenue:Normal:%02lld", static_cast<long long>(step));
            Ga(design);
        }
        DB::SetStringArray("FirebaseRevenueTracks", m_revenuesTracks);
    }
    platform::Log::info("QuilloraAds Total Revenue:LogEvent value:" + Decimal(rounded));
}

}  // namespace tovanest::QLPlugin
