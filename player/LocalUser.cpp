/*
 * Holds the player's record in memory and writes changes through to DB under fixed keys.
 * LoadUserDatas fills the fields from the store, granting a new player's starting balances and
 * adjusting stage and room to the release in force; after that the setters change field and store
 * together, and several also upload the save, raise a message or report to analytics. Gains of
 * coins and money run as a StoredBooking with their running totals, while spends check the balance
 * first. A table of member pointers tells the cloud sync which fields it may read and write and
 * which side wins.
 */
#include "player/LocalUser.h"

#include <any>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>

#include "ads_analytics/AdsPlaySetting.h"
#include "ads_analytics/FireBaseDimension.h"
#include "ads_analytics/GA.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "ads_analytics/VedidEdadedovAnalytics.h"
#include "cloud/CloudLoginManager.h"
#include "cloud/SocialLoginManager.h"
#include "framework/app/App.h"
#include "framework/data/DB.h"
#include "framework/util/MessageCenter.h"
#include "framework/util/MessageName.h"
#include "framework/data/SettingParts.h"
#include "framework/data/SettingValues.h"
#include "player/ScreenStates.h"
#include "platform/text/Culture.h"
#include "platform/text/DateTime.h"
#include "platform/text/Format.h"
#include "player/GlobalVars.h"
#include "player/PurchaseTotal.h"
#include "player/StoredBooking.h"

namespace tovanest {

namespace {

constexpr const char* kCoinKey = "UserCoin";
constexpr const char* kMoneyKey = "UserMoney";
constexpr int kDefaultStartingAmount = 1000;  // the settings' class default, when there are none

// Without an App the answer is no, so the events gated by it are left out.
bool StartPerDayLogic(std::string_view flag) { return App::Instance && App::Instance->StartPerDayLogic(flag); }

void DesignEvent(const std::string& name) {
    if (GA* ga = QuilloraPlugin::GA()) ga->LogEvent(name);
}

void DesignEvent(const std::string& name, int value) {
    if (GA* ga = QuilloraPlugin::GA()) ga->LogEvent(name, static_cast<float>(value));
}

// The count travels as a single std::any holding an int; a receiver has to cast it to exactly that
// type.
void SendCount(const char* event, int count) { MessageCenter::Instance().SendMessage(event, {std::any(count)}); }

// Keeps the last part of an event name from being blank: no source gives
// "Resources:Get:Coins:Empty".
std::string SourceName(std::string_view source) { return source.empty() ? "Empty" : std::string(source); }

bool InLevel() {
    return App::Instance != nullptr && ScreenStates::IsLevel(App::Instance->CurentState());
}

}  // namespace

// Both analytics hooks are set by the initializer of tellsStage, which runs once, on the first
// call. The lambdas are only stored there; calling one during that initialization would enter
// Current again while the static is still being set up, so they must not run before it ends.
LocalUser& LocalUser::Current() {
    static LocalUser current;
    // The analytics events carry the player's stage from the moment there is a player.
    static const bool tellsStage = (FireBaseDimension::playerStage = [] { return Current().AvailabeStage; },
                                    QLPlugin::AdsPlaySetting::availableStage = [] { return Current().AvailabeStage; }, true);
    (void)tellsStage;
    return current;
}

// ---- loading ----

void LocalUser::LoadUserDatas() {
    // May be null. The load then goes on with fallbacks: 0 released stages and 0 rooms, which
    // switch off the two adjustments below, and kDefaultStartingAmount for the balances.
    const SettingValues* settings = SettingParts::Get<SettingValues>();

    HeadUrl = DB::GetString("HeadUrl");
    HeadFrame = DB::GetString("HeadFrame");
    NickName = DB::GetString("DisplayName");

    FinishAllStage = DB::GetInt("FinishAllStage", 0) == 1;
    AvailabeStage = DB::GetInt("AvailabeStage", 1);
    const int released = settings ? GlobalVars::CurrentStageToRoomConfig.MaxStageCount : 0;
    // Example: stage 200 was the last and is won, and the release now has 250. The player moves to
    // 201 and the finished flag is cleared, so the next load does not advance again.
    if (FinishAllStage && AvailabeStage < released) {
        // New stages have arrived since every stage was won.
        SetAvailabeStage(AvailabeStage + 1);
        DB::SetInt("FinishAllStage", 0);
        // Only the store is cleared here; the field follows because it is read from this key
        // further down, so that read has to stay after this block.
        DB::SetInt("FinishedChapterStageCount", 0);
        FinishAllStage = false;
    }
    GlobalVars::CurStageNum = AvailabeStage;

    // A new player's starting coins and money are one booking: a kill between them would leave
    // the coins granted and the money never.
    StoredBooking::Run("The starting coins and money", [&] {
        // Tests for the key and not for a balance of 0: a player who has spent everything has a
        // stored 0 and must not get the starting coins again.
        if (DB::HasKey(kCoinKey)) {
            Coins = DB::GetInt(kCoinKey);
        } else {
            // Going through AddCoin stores the key and also counts the starting coins in
            // "TotalAddCoin", with "Default" as the reported source.
            AddCoin(settings ? settings->DefaultCoin : kDefaultStartingAmount, "Default", true);
        }
        if (DB::HasKey(kMoneyKey)) {
            Money = DB::GetInt(kMoneyKey);
        } else {
            AddMoney(settings ? settings->DefaultMoney : kDefaultStartingAmount, "Default");
        }
    });
    if (DB::HasKey("AchievementPoint")) AchievementPoint = DB::GetInt("AchievementPoint");

    AvailableRoomIndex = DB::GetInt("AvailableRoomIndex", 0);
    // Without a release in force (0 rooms) there is no last room to bring the index back to.
    const int rooms = settings ? GlobalVars::CurrentStageToRoomConfig.MaxRoomCount : 0;
    // With 12 rooms a stored index of 14 becomes 11, the last one, and is stored and uploaded.
    if (rooms >= 1 && AvailableRoomIndex > rooms - 1) SetAvailableRoomIndex(rooms - 1, true);

    FixedRoomOrder = DB::GetInt("FixedRoomOrder", -1);
    // Taken before the next line picks the room to view, so it keeps the one viewed until now.
    LastRoomOrder = CurrentViewRoomIndex;
    // -1 stands for no fixed room. Room 0 can be fixed too, hence the test for 0 or more.
    CurrentViewRoomIndex = FixedRoomOrder >= 0 ? FixedRoomOrder : AvailableRoomIndex;

    if (DB::HasKey("EntryDate")) {
        entryDate = DB::GetString("EntryDate");
    } else {
        // LT is 1 on the first day of play, so the first day is LT - 1 days back.
        const int daysBack = App::LT > 1 ? App::LT - 1 : 0;
        // On LT 4 the date lies three days back. The invariant culture keeps the stored text the
        // same whatever the device's language.
        entryDate = GlobalVars::TimeNow().date().addDays(-daysBack).toString("yyyy.MM.dd", platform::Culture::invariant());
        DB::SetString("EntryDate", entryDate);
    }

    FinishedChapterStageCount = DB::GetInt("FinishedChapterStageCount", 0);
    PiggyLevel = DB::GetInt("PiggyLevel", 0);
    PiggyPassStage = DB::GetInt("PiggyPassStage", 0);
    // The stored key differs from the field's name and from its cloud key; CloudFields names this
    // one separately so that both reach the same value.
    SevenDayProgress = DB::GetInt("7DayRewardProgress", 0);
    GotLoginCoin = DB::GetInt("GotLoginCoin", 0);
    teamId = DB::GetString("TeamId");

    // Overrides the value just read: a player who is not new to this version and is already logged
    // in counts as 1, and storing it keeps that after a logout.
    if (!App::isVersionNewUser && SocialLoginManager::Instance && SocialLoginManager::Instance->HasLogined()) {
        GotLoginCoin = 1;
        DB::SetInt("GotLoginCoin", 1);
    }

    // Sticky: once a run in develop mode has stored 1, later runs read 1 even with develop mode
    // off.
    DevUser = DB::GetInt("DevUser", 0);
    if (DevUser == 0 && App::DevelopMode()) {
        DevUser = 1;
        DB::SetInt("DevUser", 1);
    }

    // Applies only to the run that upgrades to build 10500. PurchaseTotal::value must hold the
    // stored total before this load, or an earlier buyer is not marked.
    if (App::BuildVersionNum() == 10500 && App::installState == App::InstallState::Upgrade &&
        PurchaseTotal::value > 0) {
        SetIsOldPurchaseUser(true);
    }
}

// ---- stage ----

void LocalUser::SetAvailabeStage(int stage) {
    // Field, store and GlobalVars are all set before the message goes out, so whoever listens
    // reads the new stage from each of them.
    AvailabeStage = stage;
    DB::SetInt("AvailabeStage", stage);
    GlobalVars::CurStageNum = stage;
    MessageCenter::Instance().SendMessage(MessageName::ON_STAGE_NUMBER_CHANGE);
}

// AvailabeStage stays on the last stage; LoadUserDatas moves it on once a release brings more.
void LocalUser::CompleteAllStage() {
    FinishAllStage = true;
    DB::SetInt("FinishAllStage", 1);
    DesignEvent("CompleteAllStage");
}

void LocalUser::CompleteAllRoom() {
    if (FireBaseDimension* firebase = QuilloraPlugin::Firebase()) firebase->LogEvent("CompleteAllChapter");
}

void LocalUser::LogFinishedChapterPlayStageCount() {
    ++FinishedChapterStageCount;
    DB::SetInt("FinishedChapterStageCount", FinishedChapterStageCount);
}

// Returns the section's index and gives its width in `space`. Stage 47 gives 4 with width 10,
// stage 237 gives 4 with width 50, so the index means nothing without the width.
int LocalUser::GetStageSection(int& space) const {
    space = AvailabeStage < 100 ? 10 : 50;
    return AvailabeStage / space;
}

void LocalUser::LogStageSection() {
    int width = 0;
    // Stage 237 gives 4 * 50 = 200 and the name "StageSection_New_0200-250" for a new user; only
    // the start is padded to four digits. The end is exclusive: stage 250 falls into the section
    // that starts at 250.
    const int start = GetStageSection(width) * width;
    const char* format = App::isVersionNewUser ? "StageSection_New_{0:D4}-{1}" : "StageSection_Upgrade_{0:D4}-{1}";
    const std::string name = platform::format(platform::Culture::invariant(), format, start, start + width);
    // The flag keeps the underscored name, which holds the section, so entering a new section asks
    // about a flag of its own.
    if (!StartPerDayLogic(name)) return;
    std::string event = name;
    // Design events separate their levels by colons, so the same name is sent as
    // "StageSection:New:0200-250".
    for (char& c : event) {
        if (c == '_') c = ':';
    }
    DesignEvent(event);
}

void LocalUser::LogChapterSection() {
    const std::string room = std::to_string(AvailableRoomIndex);
    // The room number is part of the flag, so each room is gated on its own.
    if (StartPerDayLogic("StaticsUserRoom" + room)) DesignEvent("Room:" + room);
}

// ---- currencies ----

// The third analytics service's report of every coin and diamond change.
void LocalUser::TrackResourceChange(std::string_view type, std::string_view source, std::string_view change, int count,
                                    int after) {
    // `after` is the balance once the change is made, so callers update the field first. Money
    // goes by the name "Diamond" in this report, unlike in the other two services.
    if (VedidEdadedovAnalytics* events = VedidEdadedovAnalytics::Instance) {
        events->Track_resource_change(std::string(type), std::string(source), std::string(change), count, after);
    }
}

// One gain is told four times: to Firebase, as a GA resource, as a total over all sources and once
// per source. 50 coins from "Default" add 50 to "Resources:Get:TotalCoins" and to
// "Resources:Get:Coins:Default".
void LocalUser::ReportGain(Currency currency, int count, std::string_view source) const {
    const bool coin = currency == Currency::Coin;
    const char* name = coin ? "Coins" : "Money";
    if (FireBaseDimension* firebase = QuilloraPlugin::Firebase()) {
        firebase->LogEvent("earn_virtual_currency", {{"virtual_currency_name", name}, {"value", std::to_string(count)}});
    }
    if (GA* ga = QuilloraPlugin::GA()) ga->LogResource(GA::ResourceFlow::Source, name, static_cast<float>(count), name, name);
    DesignEvent(coin ? "Resources:Get:TotalCoins" : "Resources:Get:TotalMoney", count);
    DesignEvent(std::string("Resources:Get:") + name + ":" + SourceName(source), count);
}

// The mirror of ReportGain for spends. `count` is passed as a positive amount and the sink flow or
// the "Cost" name marks it as taken.
void LocalUser::ReportSpend(Currency currency, int count, std::string_view source, bool coinEventBeforeSource) const {
    const bool coin = currency == Currency::Coin;
    const char* name = coin ? "Coins" : "Money";
    if (FireBaseDimension* firebase = QuilloraPlugin::Firebase()) {
        firebase->LogEvent("spend_virtual_currency", {{"virtual_currency_name", name}, {"value", std::to_string(count)}});
    }
    if (GA* ga = QuilloraPlugin::GA()) ga->LogResource(GA::ResourceFlow::Sink, name, static_cast<float>(count), name, name);
    DesignEvent(coin ? "Resources:Cost:TotalCoins" : "Resources:Cost:TotalMoney", count);
    // Raised between the two cost events, for coin spends only. The balance is already lowered and
    // stored by then, so listeners can read the new one.
    if (coinEventBeforeSource) SendCount(MessageName::ON_COIN_USE, 0);
    DesignEvent(std::string("Resources:Cost:") + name + ":" + SourceName(source), count);
}

void LocalUser::Upload() {
    if (CloudLoginManager::Instance) CloudLoginManager::Instance->UploadUserData();
}

// A gain and its running total ("TotalAddCoin", "TotalAddDiamond") are one booking, so the
// total never counts a gain that was not stored, nor misses one that was.
void LocalUser::AddCoin(int count, std::string_view source, bool refresh) {
    // Zero and negative amounts end here without a booking, a message or a report, so the running
    // total can only grow.
    if (count < 1) return;
    // The booking changes the field directly, so the old balance is kept aside to put back if
    // nothing was stored.
    const int before = Coins;
    const bool stored = StoredBooking::Run("A gain of " + std::to_string(count) + " coins", [&] {
        Coins += count;
        DB::SetInt(kCoinKey, Coins);
        // Carries 0 and not the gain; RefreshAddCoin sends the message with an amount. With
        // `refresh` false the balance changes without a message.
        if (refresh) SendCount(MessageName::ON_COIN_ADD, 0);
        ReportGain(Currency::Coin, count, source);
        Upload();
        const int total = DB::GetInt("TotalAddCoin", 0) + count;
        DB::SetInt("TotalAddCoin", total);
        VedidEdadedovAnalytics::SetUser_total_get_coins(total);
    });
    if (!stored) Coins = before;  // the record keeps what the store keeps
    // Stands outside the booking, so a gain that was not stored is not reported here.
    if (stored) TrackResourceChange("Coin", source, "Add", count, Coins);
}

// Works like AddCoin but has no refresh switch and raises no message: a caller that wants
// ON_MONEY_ADD calls RefreshAddMoney itself.
void LocalUser::AddMoney(int count, std::string_view source) {
    if (count < 1) return;
    const int before = Money;
    const bool stored = StoredBooking::Run("A gain of " + std::to_string(count) + " money", [&] {
        Money += count;
        DB::SetInt(kMoneyKey, Money);
        ReportGain(Currency::Money, count, source);
        Upload();
        const int total = DB::GetInt("TotalAddDiamond", 0) + count;
        DB::SetInt("TotalAddDiamond", total);
        VedidEdadedovAnalytics::SetUser_total_get_diamond(total);
    });
    if (!stored) Money = before;
    if (stored) TrackResourceChange("Diamond", source, "Add", count, Money);
}

// All or nothing: with 50 money, a price of 80 returns false and changes, stores and reports
// nothing. A price of 0 succeeds and is reported as a spend of 0.
bool LocalUser::UseMoney(int count, std::string_view source) {
    if (count < 0 || Money < count) return false;
    Money -= count;
    DB::SetInt(kMoneyKey, Money);
    ReportSpend(Currency::Money, count, source, false);
    Upload();
    // Counts money spent while a level state is current; spends on other screens leave it alone.
    if (InLevel()) GlobalVars::MoneyUseInGame += count;
    TrackResourceChange("Diamond", source, "Use", count, Money);
    return true;
}

// In develop mode a negative count is let through and adds coins: UseCoin(-100) on a balance of 20
// gives 120. Such coins are not part of "TotalAddCoin". Outside develop mode it is refused.
bool LocalUser::UseCoin(int count, std::string_view source) {
    if (Coins < count || (count < 0 && !App::DevelopMode())) return false;
    Coins -= count;
    DB::SetInt(kCoinKey, Coins);
    ReportSpend(Currency::Coin, count, source, true);
    Upload();
    TrackResourceChange("Coin", source, "Use", count, Coins);
    return true;
}

// This and the three below only raise a message with the given amount; the balance must be changed
// separately through the Add and Use methods.
void LocalUser::RefreshAddCoin(int addCount) { SendCount(MessageName::ON_COIN_ADD, addCount); }

void LocalUser::RefreshUseCoin(int useCount) { SendCount(MessageName::ON_COIN_USE, useCount); }

void LocalUser::RefreshAddMoney(int addCount) { SendCount(MessageName::ON_MONEY_ADD, addCount); }

void LocalUser::RefreshUseMoney(int useCount) { SendCount(MessageName::ON_MONEY_USE, useCount); }

// ---- rooms ----

void LocalUser::SetAvailableRoomIndex(int roomIndex, bool sync) {
    // Has to come first: the line that sets CurrentViewRoomIndex overwrites the room being left.
    // The view always moves along to the new available room.
    LastRoomOrder = CurrentViewRoomIndex;
    AvailableRoomIndex = roomIndex;
    CurrentViewRoomIndex = roomIndex;
    DB::SetInt("AvailableRoomIndex", roomIndex);
    if (sync) Upload();
}

// Not written to the store: after a restart the view begins again at the fixed room, or at the
// available one if none is fixed.
void LocalUser::SetCurrentViewRoomIndex(int roomIndex) {
    LastRoomOrder = CurrentViewRoomIndex;
    CurrentViewRoomIndex = roomIndex;
}

// Does not move the current view; LoadUserDatas applies the fixed room the next time it runs.
void LocalUser::SetFixedRoomOrder(int roomOrder) {
    FixedRoomOrder = roomOrder;
    DB::SetInt("FixedRoomOrder", roomOrder);
}

// Until the roomsFinishedAt hook is set, the answer is false.
bool LocalUser::FinishAllRoom() const { return roomsFinishedAt != nullptr && roomsFinishedAt(AvailableRoomIndex); }

// ---- profile ----

void LocalUser::SetNickName(const std::string& name) {
    NickName = name;
    DB::SetString("DisplayName", name);
    VedidEdadedovAnalytics::SetUser_player_name(name);
}

void LocalUser::SetTeamId(const std::string& id) {
    teamId = id;
    DB::SetString("TeamId", id);
    Upload();
    // An empty or whitespace-only id is still stored and uploaded but sends no team event. The
    // text is tested before the gate, so a blank id does not ask for the day's flag.
    if (id.find_first_not_of(" \t\r\n") != std::string::npos && StartPerDayLogic("LogTeamDAU")) DesignEvent("Team_DAU");
}

void LocalUser::SetHeadUrl(const std::string& url) {
    HeadUrl = url;
    DB::SetString("HeadUrl", url);
}

void LocalUser::SetHeadFrame(const std::string& frame) {
    HeadFrame = frame;
    DB::SetString("HeadFrame", frame);
}

// ---- values kept only in the store ----

int LocalUser::MaxAdsCountToday() const { return DB::GetInt("LocalUserAdsMaxCount", 4); }
void LocalUser::SetMaxAdsCountToday(int value) { DB::SetInt("LocalUserAdsMaxCount", value); }
int LocalUser::AdsCountToday() const { return DB::GetInt("LocalUserAdsCount", 0); }
void LocalUser::SetAdsCountToday(int value) { DB::SetInt("LocalUserAdsCount", value); }
std::string LocalUser::teamName() const { return DB::GetString("LocalUserTeamName"); }
void LocalUser::SetTeamName(const std::string& value) { DB::SetString("LocalUserTeamName", value); }
std::string LocalUser::teamLogo() const { return DB::GetString("LocalUserTeamLogo"); }
void LocalUser::SetTeamLogo(const std::string& value) { DB::SetString("LocalUserTeamLogo", value); }

// Falls back on reading as well as on writing, because a player who never chose music has nothing
// stored.
std::string LocalUser::currentMapMusic() {
    std::string music = DB::GetString("CurrentMapMusic");
    return music.empty() ? "sound_inmap" : music;
}

void LocalUser::SetCurrentMapMusic(const std::string& value) {
    DB::SetString("CurrentMapMusic", value.empty() ? "sound_inmap" : value);
}

bool LocalUser::Before100HappenedPurchase() const { return DB::GetInt("Before100HappenedPurchase", 0) == 1; }
void LocalUser::SetBefore100HappenedPurchase(bool value) { DB::SetInt("Before100HappenedPurchase", value ? 1 : 0); }
bool LocalUser::IsOldPurchaseUser() const { return DB::GetInt("IsOldPurchaseUser", 0) == 1; }
void LocalUser::SetIsOldPurchaseUser(bool value) { DB::SetInt("IsOldPurchaseUser", value ? 1 : 0); }

// Marks a purchase only when the order state is 2 and the stage is at most 79: stage 79 counts,
// stage 80 does not. The flag is stored first, since the report reads it back from the store.
void LocalUser::OnBuyAnalytics(int orderState) {
    constexpr int kComplete = 2;
    if (orderState != kComplete || AvailabeStage > 79) return;
    SetBefore100HappenedPurchase(true);
    VedidEdadedovAnalytics::SetUser_AD_Add_Steps(Before100HappenedPurchase());
}

// Zeroes the count and sets the limit anew. LT 1 or 2, or any purchase total above 0, gives 4 ads;
// from LT 3 without purchases the limit is the largest int, in effect none. PurchaseTotal::value
// has to be current when this runs.
void LocalUser::RefreshTodayAdsCount() {
    SetAdsCountToday(0);
    const bool limited = App::LT < 3 || PurchaseTotal::value > 0;
    SetMaxAdsCountToday(limited ? 4 : std::numeric_limits<int>::max());
}

// ---- the cloud save's declaration ----

std::span<const LocalUser::SyncField> LocalUser::CloudFields() {
    using M = SyncMode;
    // Each row gives the cloud key, the rule towards the server, the rule towards the client and
    // the member it stands for; a fourth value names the local key where it differs. The two rules
    // may differ, as for coins: UseClient going up, Mix coming down. The rows hold member pointers
    // and no object, so one static table serves and the returned span stays valid.
    static const SyncField fields[] = {
        {{"HeadUrl", M::Customer, M::Customer}, &LocalUser::HeadUrl},
        {{"HeadFrame", M::Customer, M::Customer}, &LocalUser::HeadFrame},
        {{"DisplayName", M::Customer, M::Customer}, &LocalUser::NickName},
        {{"AvailabeStage", M::Customer, M::Customer}, &LocalUser::AvailabeStage},
        {{"PiggyLevel", M::UseBetter, M::UseBetter}, &LocalUser::PiggyLevel},
        {{"PiggyPassStage", M::UseClient, M::UseBetter}, &LocalUser::PiggyPassStage},
        {{"SevenDayProgress", M::UseBetter, M::UseBetter}, &LocalUser::SevenDayProgress, "7DayRewardProgress"},
        {{"UserCoin", M::UseClient, M::Mix}, &LocalUser::Coins},
        {{"UserMoney", M::UseClient, M::Mix}, &LocalUser::Money},
        {{"AchievementPoint", M::UseClient, M::UseBetter}, &LocalUser::AchievementPoint},
        {{"StoryId", M::UseBetter, M::UseBetter}, &LocalUser::StoryId},
        {{"RemoveADS", M::Customer, M::Customer}, &LocalUser::RemoveADS},
        {{"TeamId", M::Customer, M::Customer}, &LocalUser::teamId},
        {{"UserItemData", M::Customer, M::Customer}, &LocalUser::UserItemData},
        {{"FinishedFtue", M::Customer, M::Customer}, &LocalUser::FinishedFtue},
        {{"GotLoginCoin", M::UseBetter, M::UseBetter}, &LocalUser::GotLoginCoin},
        {{"UserBattlePassData", M::Customer, M::Customer}, &LocalUser::UserBattlePassData},
        {{"AvailableRoomIndex", M::Customer, M::Customer}, &LocalUser::AvailableRoomIndex},
        {{"DevUser", M::UseBetter, M::UseBetter}, &LocalUser::DevUser},
        {{"RoomGroup1", M::Customer, M::Customer}, &LocalUser::RoomGroup1},
        {{"RoomGroup2", M::Customer, M::Customer}, &LocalUser::RoomGroup2},
        {{"RoomGroup3", M::Customer, M::Customer}, &LocalUser::RoomGroup3},
        {{"RoomGroup4", M::Customer, M::Customer}, &LocalUser::RoomGroup4},
        {{"RoomGroup5", M::Customer, M::Customer}, &LocalUser::RoomGroup5},
        {{"RoomGroup6", M::Customer, M::Customer}, &LocalUser::RoomGroup6},
        {{"RoomGroup7", M::Customer, M::Customer}, &LocalUser::RoomGroup7},
        {{"RoomGroup8", M::Customer, M::Customer}, &LocalUser::RoomGroup8},
        {{"RoomGroup9", M::Customer, M::Customer}, &LocalUser::RoomGroup9},
        {{"RoomGroup10", M::Customer, M::Customer}, &LocalUser::RoomGroup10},
        {{"RoomGroup11", M::Customer, M::Customer}, &LocalUser::RoomGroup11},
    };
    return fields;
}

// Turns the table into tags with working accessors. The accessors capture `this`, so the tags must
// not be used after this user is gone.
std::vector<CloudSyncManager::SyncTag> LocalUser::CloudSyncTags() {
    std::vector<CloudSyncManager::SyncTag> tags;
    for (const SyncField& f : CloudFields()) {
        CloudSyncManager::SyncTag tag;
        tag.Key = f.tag.Key;
        tag.ToServer = f.tag.ToServer;
        tag.ToClient = f.tag.ToClient;
        // The visit runs once per row with that row's own member type, so text and number fields
        // share one piece of code.
        std::visit(
            [&](auto member) {
                using Field = std::remove_reference_t<decltype(this->*member)>;
                tag.CacheField.Get = [this, member]() -> SyncCacheField::Value { return this->*member; };
                // The value must hold exactly the member's type, or std::get throws. Only the
                // field is written here, without the setters' messages and uploads.
                tag.CacheField.Set = [this, member](const SyncCacheField::Value& v) { this->*member = std::get<Field>(v); };
            },
            f.field);
        // Without this the synced 7-day progress would be known only by its cloud key, while
        // LoadUserDatas reads "7DayRewardProgress".
        if (f.storedKey != nullptr) tag.CacheField.AlsoStoredUnder = f.storedKey;
        tags.push_back(std::move(tag));
    }
    return tags;
}

}  // namespace tovanest
