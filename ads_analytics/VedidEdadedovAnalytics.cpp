/*
 * Turns game moments (login, pause, purchase, stages, ads) into named events and user properties
 * for the VedidEdadedovService. The Track_ functions that report an event build a property list
 * and go through Track, while the SetUser_ functions go through UserSet or UserSetOnce; these
 * three keep a copy in Events or UserProperties before handing the data to the service.
 * Constructing an instance runs InitSDK, which starts the service only when the edition, switch,
 * developer and settings checks pass, and then subscribes to purchases and pauses. Player figures
 * are pulled through the facts hook whenever they are needed, so nothing here caches them.
 */
#include "ads_analytics/VedidEdadedovAnalytics.h"

#include <cstdio>

#include "ads_analytics/ABTestManager.h"
#include "ads_analytics/FireBaseDimension.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "ads_analytics/VedidEdadedovAnalyticsCalls.h"
#include "ads_analytics/VedidEdadedovService.h"
#include "framework/app/App.h"
#include "framework/app/AppSkin.h"
#include "framework/data/DB.h"
#include "framework/data/ModuleSwitch.h"
#include "framework/services/GameDebug.h"
#include "framework/util/MessageCenter.h"
#include "framework/util/MessageName.h"
#include "platform/prefs/Prefs.h"
#include "platform/text/DateTime.h"
#include "platform/text/Numbers.h"
#include "platform/time/Time.h"

namespace tovanest {

namespace {

constexpr const char* kTag = "VedidEdadedovAnalytics";

// Property values are text, so flags go out as the words "True" and "False" and numbers through
// Int or Number.
std::string Bool(bool value) { return value ? "True" : "False"; }
std::string Int(int value) { return std::to_string(value); }
// %g keeps six significant digits and drops trailing zeros: a float price of 4.99 gives "4.99",
// 5.0 gives "5", and 1234567 gives "1.23457e+06".
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string Now() { return platform::DateTime::now().toString(VedidEdadedovAnalytics::kTimeFormat); }

// A list property as the stand-in keeps it: its entries joined by ",".
std::string Joined(const std::vector<std::string>& entries) {
    // A comma is written only once the text holds something: {"a", "b"} gives "a,b", {"a", "",
    // "b"} gives "a,,b", but {"", "a"} gives just "a". An empty list gives an empty text.
    std::string text;
    for (const std::string& entry : entries) text += (text.empty() ? "" : ",") + entry;
    return text;
}

// Goes through UserSet, so a later call with the same key replaces the earlier value.
void Set(const std::string& key, const std::string& value) { VedidEdadedovAnalytics::UserSet({{key, value}}); }

}  // namespace

// InitSDK may return without starting anything; the object is still usable then, with m_started
// left false.
VedidEdadedovAnalytics::VedidEdadedovAnalytics() { InitSDK(); }

// Undoes what InitSDK set up, and only if it got that far. The pause listener, the purchase
// handler and the dynamic property provider all hold this pointer, so they must go before the
// object does.
VedidEdadedovAnalytics::~VedidEdadedovAnalytics() {
    if (m_started) {
        MessageCenter::Instance().RemoveListener(MessageName::ON_GAME_PAUSE,
                                                 MessageCenter::MessageNoParam::Bind(this, &VedidEdadedovAnalytics::OnGamePause));
        // An id of 0 means no purchase handler was subscribed, as when the hook was not set at
        // InitSDK.
        if (m_buyListener != 0 && removeOnBuyAnalytics) removeOnBuyAnalytics(m_buyListener);
        VedidEdadedovService::SetDynamicSuperProperties(nullptr);
    }
    // Stands outside the m_started check because OnLogin makes a call record for this object
    // whether or not the service was started.
    VedidEdadedovAnalyticsCalls::Forget(this);
}

// Calls the hook anew each time, so two calls may give different figures. Without a hook the
// answer is a default Facts, and callers need no null check of their own.
VedidEdadedovAnalytics::Facts VedidEdadedovAnalytics::Current() { return facts != nullptr ? facts() : Facts{}; }

// The stored key keeps an install marked as a developer's in later runs, even when DevelopMode is
// off by then.
bool VedidEdadedovAnalytics::HasOpenDev() { return App::DevelopMode() || DB::HasKey(kDevKey); }

// Runs its steps once per install, guarded by the stored key. The IsDev mark is set and flushed
// before tracking is stopped; the other way round it would be handed to a service already told to
// stop. It calls the service directly, so IsDev does not appear in UserProperties.
void VedidEdadedovAnalytics::OnOpenDev() {
    if (DB::HasKey(kDevKey)) return;
    DB::SetInt(kDevKey, 1);
    VedidEdadedovService::UserSet({{"IsDev", "True"}});
    VedidEdadedovService::Flush();
    VedidEdadedovService::SetTrackStatusStop();
}

void VedidEdadedovAnalytics::InitSDK() {
    if (m_started) return;
    // Without the entry component there is no edition, and so no second one.
    const AppSkin* skin = App::m_loader.get() != nullptr ? App::Skin() : nullptr;
    const ModuleSwitch* switches = ModuleSwitch::Instance();
    // The null tests come first, since the later operands dereference both pointers. Only the
    // second edition with its ThinkingAnalytics switch active goes on.
    if (skin == nullptr || !(*skin == AppSkin::Skin2()) || switches == nullptr || !switches->ThinkingAnalytics.IsActive()) {
        return;
    }
    // Checked before Start, so a developer's install never starts the service from here.
    if (HasOpenDev()) {
        OnOpenDev();
        return;
    }
    // Both settings are needed. Returning here leaves m_started false, so a later InitSDK call
    // runs the checks again.
    if (skin->VedidEdadedovAppId.empty() || skin->VedidEdadedovServer.empty()) {
        GameDebug::LogError(kTag, "the edition's settings name no app id or collection address: the service stays off");
        return;
    }
    VedidEdadedovService::Start({skin->VedidEdadedovAppId, skin->VedidEdadedovServer, "NORMAL",
                                 platform::DateTime::localOffsetMinutes()});
    VedidEdadedovService::EnableLog(ShowLog());
    // The provider captures this and is called later by the service, so the destructor has to
    // clear it.
    VedidEdadedovService::SetDynamicSuperProperties([this] { return GetDynamicSuperProperties(); });
    VedidEdadedovService::EnableAutoTrack(VedidEdadedovService::AppStart | VedidEdadedovService::AppEnd |
                                          VedidEdadedovService::AppInstall);
    // Set only after every check has passed: it blocks a second start and tells the destructor
    // that there is something to undo.
    m_started = true;
    if (addOnBuyAnalytics) m_buyListener = addOnBuyAnalytics([this](const Order& order) { OnBuyAnalytics(order); });
    MessageCenter::Instance().AddListener(MessageName::ON_GAME_PAUSE,
                                          MessageCenter::MessageNoParam::Bind(this, &VedidEdadedovAnalytics::OnGamePause));
}

// Subscribes a static function, so no instance has to outlive the subscription. The returned id is
// not kept; call this once, as each further call adds another handler and the same data would then
// be recorded again.
void VedidEdadedovAnalytics::AddOnLoadAFInstallDataListener() { QuilloraPlugin::AddOnLoadAFInstallData(&OnLoadAFInstallData); }

// An absent source or campaign is left out of the record and leaves its user property untouched.
// The campaign id is kept in InstallData only and sets no user property.
void VedidEdadedovAnalytics::OnLoadAFInstallData(const std::optional<std::string>& mediaSource,
                                                 const std::optional<std::string>& campaign, const std::string& campaignId) {
    std::map<std::string, std::string> heard{{"campaign_id", campaignId}};
    if (mediaSource) heard["media_source"] = *mediaSource;
    if (campaign) heard["campaign"] = *campaign;
    InstallData.push_back(std::move(heard));
    if (mediaSource) SetUser_User_source(*mediaSource);
    if (campaign) SetUser_User_source_campaign(*campaign);
}

// Refreshes the whole user profile and sends the login event, preceded by a register event on a
// fresh install. The time is taken once, so the login event and the login properties carry the
// same stamp.
void VedidEdadedovAnalytics::OnLogin() {
    ++VedidEdadedovAnalyticsCalls::Of(this).LoginCount;
    const std::string timeStr = Now();
    // One copy serves the figures passed on below, while SetUser_power, SetUser_coins and
    // SetUser_diamond read the facts again for themselves.
    const Facts now = Current();
    // The random install identifier stands where the device's identifier would.
    SetUser_device_id(FireBaseDimension::InstallUserId());
    SetUser_client_version(App::Version());
    SetUser_player_name(now.nickName);
    // Both registration properties depend on a stored RegDay; before there is one they are not
    // sent at all.
    const bool registered = platform::Prefs::hasKey("RegDay");
    if (registered) SetUser_register_time();
    if (registered) SetUser_first_login(timeStr);
    SetUser_last_login(timeStr);
    SetUser_series_login();
    SetUser_total_login();
    SetUser_WatchAdTimes();
    const bool firstStart = App::installState == App::InstallState::Install;
    if (firstStart) {
        Track_register();
        SetUser_register_version(App::Version());
    }
    Track_login(timeStr, firstStart);
    // Comes after the first-start branch on purpose: when an install version is known it replaces
    // the App::Version() value set there, because the last UserSet wins.
    if (App::InstallVersion > 0) SetUser_register_version(ConvertToVersionString(App::InstallVersion));
    SetUser_total_pay(now.totalPurchase);
    SetUser_add_step_times(DB::GetInt("TotalAddStepCount", 0));
    SetUser_curr_level(now.curStageNum);
    SetUser_total_get_coins(DB::GetInt("TotalAddCoin", 0));
    SetUser_total_get_diamond(DB::GetInt("TotalAddDiamond", 0));
    SetUser_data_ver(now.dataVersion);
    SetUser_AD_Add_Steps(now.before100HappenedPurchase);
    SetUser_power();
    SetUser_coins();
    SetUser_diamond();
}

// Balances change during play without being reported one by one, so each pause brings the three
// properties up to date.
void VedidEdadedovAnalytics::OnGamePause() {
    SetUser_power();
    SetUser_coins();
    SetUser_diamond();
}

// Orders in any state other than kOrderComplete are ignored, so they touch neither the payment
// times nor the total.
void VedidEdadedovAnalytics::OnBuyAnalytics(const Order& order) {
    if (order.state != kOrderComplete) return;
    const std::string timeStr = Now();
    // Safe to repeat for every order, as it is a set-once property: with orders at 10:00 and 11:00
    // the first time stays 10:00 and the last becomes 11:00.
    SetUser_first_pay_time(timeStr);
    SetUser_last_pay_time(timeStr);
    const Facts now = Current();
    SetUser_total_pay(now.totalPurchase);
    // A purchase count of 0 or 1 reports if_first as "True", and from 2 on it is "False". The
    // count is read from the facts at this moment, not from the order.
    Track_Purchase(order.purchaseId, now.purchaseCount < 2, order.price, order.currencyCode);
}

// Despite the prefix it records no event: it only passes the player's uid to the service as the
// login identity.
void VedidEdadedovAnalytics::Track_first_check_id(const std::string& playerUid) { VedidEdadedovService::Login(playerUid); }

// Used for log lines only. Each pair ends in ", ", the last one too: a=1 and b=2 give "a: 1, b: 2,
// ". A null list gives an empty text.
std::string VedidEdadedovAnalytics::ParseStr(const Properties* properties) {
    if (properties == nullptr) return {};
    std::string text;
    for (const auto& [key, value] : *properties) text += key + ": " + value + ", ";
    return text;
}

void VedidEdadedovAnalytics::Track(const std::string& eventName, const Properties& properties) {
    Events.push_back(Event{eventName, properties});
    VedidEdadedovService::Track(eventName, properties);
    if (ShowLog()) {
        GameDebug::Log("Debug_ThinkingAnalytics_Track", eventName + " ## " + ParseStr(&properties));
        // Called for the log line it writes; the returned properties are dropped. Instance may be
        // null because Track is static and can run without one.
        if (Instance != nullptr) Instance->GetDynamicSuperProperties();
    }
}

void VedidEdadedovAnalytics::UserSet(const Properties& properties) {
    for (const auto& [key, value] : properties) UserProperties[key] = value;
    VedidEdadedovService::UserSet(properties);
    if (ShowLog()) GameDebug::Log("Debug_ThinkingAnalytics_UserSet", ParseStr(&properties));
}

void VedidEdadedovAnalytics::UserSetOnce(const Properties& properties) {
    // emplace leaves an existing key alone, so the local copy follows the set-once rule, where
    // UserSet overwrites.
    for (const auto& [key, value] : properties) UserProperties.emplace(key, value);
    VedidEdadedovService::UserSetOnce(properties);
    if (ShowLog()) GameDebug::Log("Debug_ThinkingAnalytics_UserSetOnce", ParseStr(&properties));
}

// Given to the service in InitSDK as its property provider, so it reads the facts at call time
// rather than at start. Here curr_level is availableStage, whereas the user property of the same
// name gets curStageNum at login.
VedidEdadedovAnalytics::Properties VedidEdadedovAnalytics::GetDynamicSuperProperties() const {
    const Facts now = Current();
    Properties properties{{"curr_pay", Number(now.totalPurchase)},   {"pay_times", Int(now.purchaseCount)},
                          {"curr_level", Int(now.availableStage)},    {"curr_energy", Int(now.lives)},
                          {"curr_coin", Int(now.coins)},              {"curr_diamond", Int(now.diamonds)},
                          {"total_room", Int(now.totalRoom)},         {"data_ver", Int(now.dataVersion)}};
    // The last two properties are optional: without a dynamic step or any event tests the key is
    // missing, rather than sent with an empty value.
    if (now.dynamicStep) properties.emplace_back("dynamic_step", Int(*now.dynamicStep));
    const std::vector<std::string> eventTests = ABTestManager::GetEventTestListToTA();
    if (!eventTests.empty()) properties.emplace_back("ab_event_text", Joined(eventTests));
    if (ShowLog()) GameDebug::Log("Debug_ThinkingAnalytics_GetDynamicSuperProperties", ParseStr(&properties));
    return properties;
}

// The number packs two decimal digits each for the middle and last part: 10203 gives "1.2.3" and
// 20015 gives "2.0.15". Neither of those parts can therefore exceed 99.
std::string VedidEdadedovAnalytics::ConvertToVersionString(int versionNumber) {
    return Int(versionNumber / 10000) + "." + Int((versionNumber / 100) % 100) + "." + Int(versionNumber % 100);
}

// ---- events ----

void VedidEdadedovAnalytics::Track_Purchase(const std::string& goods_id, bool if_first, float pay_amount,
                                            const std::string& pay_currency) {
    Track("Purchase", {{"goods_id", goods_id}, {"if_first", Bool(if_first)}, {"pay_amount", Number(pay_amount)},
                       {"pay_currency", pay_currency}});
}

void VedidEdadedovAnalytics::Track_register() { Track("register", {}); }

void VedidEdadedovAnalytics::Track_login(const std::string& timeStr, bool isFirst) {
    Track("login", {{"last_login_time", timeStr}, {"is_first", Bool(isFirst)}});
}

void VedidEdadedovAnalytics::Track_logout() {
    // The cast drops the fraction, so 90.8 becomes 90. The span is counted from the start of the
    // app, not from the login event.
    const int seconds = static_cast<int>(platform::Time::realTimeSinceStart());
    Track("logout", {{"#duration", Int(seconds)}});
}

void VedidEdadedovAnalytics::Track_champion_progress(int num, const std::string& type, const std::string& item) {
    Track("champion_progress", {{"progress_num", Int(num)}, {"progress_type", type}, {"use_item", item}});
}

void VedidEdadedovAnalytics::Track_stage_start(int stage, int tryTimes) {
    Track("stage_start", {{"stage_num", Int(stage)}, {"try_times", Int(tryTimes)}});
}

void VedidEdadedovAnalytics::Track_stage_failed(int stage, int tryTimes) {
    Track("stage_failed", {{"stage_num", Int(stage)}, {"try_times", Int(tryTimes)}});
}

void VedidEdadedovAnalytics::Track_stage_win(int stage, int tryTimes, bool ifAddStep, int preRewardLevel, int leftSteps) {
    Track("stage_win", {{"stage_num", Int(stage)},
                        {"try_times", Int(tryTimes)},
                        {"if_addStep", Bool(ifAddStep)},
                        {"pre_reward_level", Int(preRewardLevel)},
                        {"left_steps", Int(leftSteps)}});
}

void VedidEdadedovAnalytics::Track_stage_end(int stageNum, int stepNum, int preRewardLevel, const std::string& endType,
                                             int tryCount, bool ifUseItem, int timeSec, int leftSteps, int useSteps,
                                             int addSteps) {
    Track("stage_end", {{"stage_num", Int(stageNum)},
                        {"step_num", Int(stepNum)},
                        {"pre_reward_level", Int(preRewardLevel)},
                        {"end_type", endType},
                        {"try_count", Int(tryCount)},
                        {"if_use_item", Bool(ifUseItem)},
                        {"time_sec", Int(timeSec)},
                        {"left_steps", Int(leftSteps)},
                        {"use_steps", Int(useSteps)},
                        {"add_steps", Int(addSteps)}});
}

void VedidEdadedovAnalytics::Track_add_step(int use_diamond_num, bool if_use_item) {
    Track("add_step", {{"use_diamond_num", Int(use_diamond_num)}, {"if_use_item", Bool(if_use_item)}});
}

void VedidEdadedovAnalytics::Track_decor_room(int use_coins_num) { Track("decor_room", {{"use_coins_num", Int(use_coins_num)}}); }

void VedidEdadedovAnalytics::Track_Unlock_room(int room_num) { Track("Unlock_room", {{"room_num", Int(room_num)}}); }

void VedidEdadedovAnalytics::Track_bp_progress(const std::string& bp_progress_type, int progress_num) {
    Track("bp_progress", {{"bp_progress_type", bp_progress_type}, {"progress_num", Int(progress_num)}});
}

void VedidEdadedovAnalytics::Track_out_of_step(int stageNum) { Track("out_of_step", {{"stage_num", Int(stageNum)}}); }

// std::to_string writes fixed notation with six decimals, so 0.00001 goes out as "0.000010" where
// Number would give "1e-05". Amounts that round below a millionth become "0.000000".
void VedidEdadedovAnalytics::Track_ads_insert(const std::string& ads_type, double revenue) {
    Track("ads_insert", {{"ads_type", ads_type}, {"revenue", std::to_string(revenue)}});
}

void VedidEdadedovAnalytics::Track_ads_reward(const std::string& ads_type, double revenue) {
    Track("ads_reward", {{"ads_type", ads_type}, {"revenue", std::to_string(revenue)}});
}

void VedidEdadedovAnalytics::Track_outof_heart(const std::string& type) { Track("outof_heart", {{"type", type}}); }

// ---- user properties ----

void VedidEdadedovAnalytics::SetUser_AB(int abGroup) { Set("AB", Int(abGroup)); }
void VedidEdadedovAnalytics::SetUser_data_ver(int version) { Set("data_ver", Int(version)); }
void VedidEdadedovAnalytics::SetUser_total_get_coins(int total) { Set("total_get_coins", Int(total)); }
void VedidEdadedovAnalytics::SetUser_total_get_diamond(int total) { Set("total_get_diamond", Int(total)); }
void VedidEdadedovAnalytics::SetUser_player_name(const std::string& name) { Set("player_name", name); }
void VedidEdadedovAnalytics::SetUser_AD_Add_Steps(bool value) { Set("AD_Add_Steps", Bool(value)); }
void VedidEdadedovAnalytics::SetUser_ab_user_text(const std::vector<std::string>& tests) { Set("ab_user_text", Joined(tests)); }
void VedidEdadedovAnalytics::SetUser_ab_event_text(const std::vector<std::string>& tests) { Set("ab_event_text", Joined(tests)); }
void VedidEdadedovAnalytics::SetUser_curr_level(int level) { Set("curr_level", Int(level)); }
// The one setter here that uses UserSetOnce, which lets OnBuyAnalytics call it for every completed
// order.
void VedidEdadedovAnalytics::SetUser_first_pay_time(const std::string& timeStr) { UserSetOnce({{"first_pay_time", timeStr}}); }
void VedidEdadedovAnalytics::SetUser_last_pay_time(const std::string& timeStr) { Set("last_pay_time", timeStr); }
void VedidEdadedovAnalytics::SetUser_total_pay(float money) { Set("total_pay", Number(money)); }
void VedidEdadedovAnalytics::SetUser_User_source(const std::string& media) { Set("User_source_media", media); }
void VedidEdadedovAnalytics::SetUser_User_source_campaign(const std::string& campaign) { Set("User_source_campaign", campaign); }
// This and the next two take no value but read the facts themselves, so OnLogin and OnGamePause
// can share them.
void VedidEdadedovAnalytics::SetUser_power() { Set("power", Int(Current().lives)); }
void VedidEdadedovAnalytics::SetUser_coins() { Set("coins", Int(Current().coins)); }
void VedidEdadedovAnalytics::SetUser_diamond() { Set("diamond", Int(Current().diamonds)); }
void VedidEdadedovAnalytics::SetUser_device_id(const std::string& deviceId) { Set("device_id", deviceId); }
void VedidEdadedovAnalytics::SetUser_client_version(const std::string& version) { Set("client_version", version); }
void VedidEdadedovAnalytics::SetUser_first_login(const std::string& timeStr) { Set("first_login", timeStr); }
void VedidEdadedovAnalytics::SetUser_last_login(const std::string& timeStr) { Set("last_login", timeStr); }
// This and the next two report counters kept in DB, with 0 standing for a counter not stored yet.
void VedidEdadedovAnalytics::SetUser_series_login() { Set("series_login", Int(DB::GetInt("ContinuousLoginDay", 0))); }
void VedidEdadedovAnalytics::SetUser_total_login() { Set("total_login", Int(DB::GetInt("TotalLoginDay", 0))); }
void VedidEdadedovAnalytics::SetUser_WatchAdTimes() { Set("WatchAdTimes", Int(DB::GetInt("ADS_V_COUNT", 0))); }
void VedidEdadedovAnalytics::SetUser_register_version(const std::string& version) { Set("register_version", version); }
void VedidEdadedovAnalytics::SetUser_add_step_times(int times) { Set("add_step_times", Int(times)); }
void VedidEdadedovAnalytics::SetUser_player_id(const std::string& playerId) { Set("player_id", playerId); }
void VedidEdadedovAnalytics::SetUser_player_uid(const std::string& playerUid) { Set("player_uid", playerUid); }

// RegDay holds a tick count as text. If it does not parse, is zero or negative, or exceeds
// MaxTicks, the function returns and leaves register_time as it was, so no out-of-range value
// reaches the DateTime below.
void VedidEdadedovAnalytics::SetUser_register_time() {
    int64_t ticks = 0;
    if (!platform::tryParseInt64(platform::Prefs::getString("RegDay"), ticks) || ticks <= 0 ||
        ticks > platform::DateTime::MaxTicks) {
        return;
    }
    Set("register_time", platform::DateTime(ticks, platform::DateTimeKind::Local).toString(kTimeFormat));
}

// Clears the recorded data and resets the service, but not an existing instance: its m_started and
// subscriptions stay, so calling InitSDK on it again returns at once. The stored developer key
// stays too.
void VedidEdadedovAnalytics::Reset() {
    Events.clear();
    UserProperties.clear();
    InstallData.clear();
    VedidEdadedovService::Reset();
}

}  // namespace tovanest
