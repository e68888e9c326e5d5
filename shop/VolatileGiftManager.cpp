/*
 * Decides which timed gift package is on sale, sells its gifts and remembers the player's progress
 * in the local DB. InitData has to come first, then DetectActive, then RefreshGiftPackage, which
 * runs the open rule of each package in the table and keeps a pointer to the winner. That pointer
 * leads into the loaded table, so the table must stay unchanged while it is in use. A purchase
 * runs from BuyGift to OnBuyGiftPackage, which raises the gift's stored count and refreshes, so a
 * sold-out package can give way to another. The first-day gift follows rules of its own, built on
 * a countdown and two stored flags.
 */
#include "shop/VolatileGiftManager.h"

#include <algorithm>
#include <any>
#include <string>
#include <vector>

#include "framework/services/IBundleSource.h"
#include "framework/app/App.h"
#include "framework/data/DB.h"
#include "framework/data/LocalizationManager.h"
#include "framework/data/ModuleSwitch.h"
#include "framework/services/CloudFlag.h"
#include "framework/services/GameDebug.h"
#include "framework/util/CountDownManager.h"
#include "framework/util/MessageCenter.h"
#include "framework/util/MessageName.h"
#include "platform/bundles/TextAsset.h"
#include "platform/json/Json.h"
#include "player/CommonReward.h"
#include "player/GameRewardManager.h"
#include "player/GlobalVars.h"
#include "player/LocalUser.h"
#include "shop/PurchaseManager.h"
#include "shop/UIFirstDayGift.h"
#include "shop/UIVolatileGift.h"
#include "ui/windows/UIMessageBox.h"
#include "ui/windows/UIWindowManager.h"

namespace tovanest {

namespace {

using Type = PackageItem::PackageType;
using Condition = PackageItem::OpenCondition;
using platform::DateTime;

constexpr const char* kLoadTag = "GiftPackage";

// Besides the space, the range from '\t' to '\r' covers tab, line feed, vertical tab, form feed
// and carriage return. Text without characters counts as blank too.
bool Blank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

// Window dates and cycle counts are stored by package id, purchase counts by gift id. A changed id
// in the table therefore starts with fresh state, and two packages that list the same gift id
// share one purchase count.
std::string ActiveDateKey(const PackageItem& package) { return "Active_Date_" + package.id; }
std::string ActiveTimesKey(const PackageItem& package) { return "Active_Times_" + package.id; }
std::string BuyTimesKey(std::string_view giftId) { return "Buy_Times_" + std::string(giftId); }

bool SwitchOn() {
    const ModuleSwitch* switches = ModuleSwitch::Instance();
    return switches != nullptr && switches->VolatileGift.IsActive();
}

// The packaged table's text; none when the bundles do not hold it.
std::optional<std::string> PackagedText() {
    platform::Ref<platform::TextAsset> asset = IBundleSource::Current().GetTextAsset(GiftPackageConfig::kName);
    if (asset == nullptr) return std::nullopt;
    return asset->text();
}

std::optional<GiftPackageConfig> Parse(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return platform::json::fromJson<GiftPackageConfig>(*text);
}

std::optional<GiftPackageConfig> PackagedTable() {
    std::optional<GiftPackageConfig> table = Parse(PackagedText());
    if (!table) GameDebug::LogError(kLoadTag, "GiftPackageConfig is null in local");
    return table;
}

// The start of a ByDate window: day.month at 00:00 of this year, or of last year while this
// month is before the package's; none (logged) for a date that is not in the calendar.
std::optional<DateTime> DateStart(const PackageItem& package, DateTime now) {
    // In January a package dated 24 December belongs to last year, so its window can run on past
    // New Year. Only months are compared: a later day of the current month gives a start in the
    // future, which ActiveByDate rejects as negative hours.
    const int year = now.month() < package.month ? now.year() - 1 : now.year();
    // The month is checked before daysInMonth is asked, so that call only sees months 1 to 12. It
    // needs the year as well, because 29 February exists only in leap years.
    if (package.month < 1 || package.month > 12 || package.day < 1 || package.day > 31 ||
        package.day > DateTime::daysInMonth(year, package.month)) {
        GameDebug::LogError(VolatileGiftManager::kTag, "礼包日期配置错误：" + package.id);
        return std::nullopt;
    }
    return DateTime(year, package.month, package.day);
}

std::optional<DateTime> StoredDate(const std::string& key) {
    // Tells a date that was never stored from a stored tick value of zero.
    if (!DB::HasKey(key)) return std::nullopt;
    return DateTime(DB::GetLong(key, 0));
}

void ShowFailure(const char* title, const char* tips) {
    UIWindowManager* windows = UIWindowManager::Instance;
    UIMessageBox* box = windows ? windows->Get<UIMessageBox>() : nullptr;
    if (box == nullptr) return;
    box->SetTitle(LocalizationManager::GetLocalizationStr(title))
        .SetTips(LocalizationManager::GetLocalizationStr(tips))
        .SetCenterButton(nullptr, "")
        .ShowMessage();
}

// The start, the check, the removal and the time text of the countdown all take their clock type
// from here, so they address the same countdown.
CountDownManager::CountDownType FirstDayClock() { return CountDownManager::CountDownType::Local; }

bool FirstDayRuns() {
    const CountDownManager* countDowns = CountDownManager::Instance;
    return countDowns != nullptr && countDowns->HasCountDown(VolatileGiftManager::kFirstDayCountDown, FirstDayClock());
}

}  // namespace

VolatileGiftManager::VolatileGiftManager() {
    if (Instance == nullptr) Instance = this;
}

VolatileGiftManager::~VolatileGiftManager() {
    // A later object that never became the instance must not clear the pointer to the first one.
    if (Instance == this) Instance = nullptr;
}

// ---- the table ----

void VolatileGiftManager::InitData() {
    if (m_isInit) return;
    // This question can have an effect: for a new player already at the required stage it starts
    // the 24 hours. With false, a new player below that stage also gets the packaged table.
    if (IsFirstDayGiftAvaliable(false)) {
        config = Parse(PackagedText());
        if (!config) GameDebug::LogError(kLoadTag, "GiftPackageConfig is null in local");
        // A table without packages is dropped, so the next source gets its turn.
        if (config && config->package.empty()) config.reset();
    }
    if (!config) {
        const std::string remote = CloudFlag::Instance().GetStringFlag(GiftPackageConfig::kName);
        if (!Blank(remote)) {
            config = platform::json::fromJson<GiftPackageConfig>(remote);
            if (!config) GameDebug::LogError(kLoadTag, "GiftPackageConfig is null in cloud");
            if (config && config->package.empty()) config.reset();
        }
    }
    if (!config) config = PackagedTable();
    // Set even when every source failed, so the load is not tried again. Code that runs after it
    // must still check config.
    m_isInit = true;
}

void VolatileGiftManager::DetectActive() { m_isActive = SwitchOn() && m_isInit; }

// Gives a copy, because the tables parsed below are gone when the function returns. It goes on
// searching after a miss in the loaded table, since the gift may have been sold from a different
// one.
std::optional<GiftItem> VolatileGiftManager::FindGift(std::string_view giftId) {
    auto search = [giftId](const GiftPackageConfig& table) -> std::optional<GiftItem> {
        for (const PackageItem& package : table.package) {
            for (const GiftItem& gift : package.gifts) {
                if (gift.id == giftId) return gift;
            }
        }
        return std::nullopt;
    };
    if (Instance != nullptr && Instance->config) {
        if (std::optional<GiftItem> found = search(*Instance->config)) return found;
    }
    const std::string remote = CloudFlag::Instance().GetStringFlag(GiftPackageConfig::kName);
    if (!Blank(remote)) {
        if (std::optional<GiftPackageConfig> table = platform::json::fromJson<GiftPackageConfig>(remote)) {
            if (std::optional<GiftItem> found = search(*table)) return found;
        }
    }
    if (std::optional<GiftPackageConfig> table = Parse(PackagedText())) return search(*table);
    return std::nullopt;
}

// ---- the current package ----

void VolatileGiftManager::RefreshGiftPackage() {
    // Cleared first, so with the switch off or no load yet there is no current package; that early
    // return sends no message.
    currentPackage = nullptr;
    if (!SwitchOn() || !m_isInit) return;
    // Has to come before the loop, because ActiveByComeBack reads the days handed over here.
    HandOverLeaveDays();
    if (config) {
        for (const PackageItem& package : config->package) {
            if (!IsActivePackage(&package)) continue;
            // The strict comparison keeps the earlier package on a tie: priorities 2, 1, 1 pick
            // the second. The loop does not stop at a winner, as IsActivePackage also stores dates
            // that the other packages need.
            if (currentPackage == nullptr || package.priority < currentPackage->priority) currentPackage = &package;
        }
    }
    MessageCenter::Instance().SendMessage(MessageName::ON_VOLATILE_GIFT_REFRESH, {std::any(currentPackage)});
}

bool VolatileGiftManager::IsActivePackage(const PackageItem* package) {
    if (package == nullptr) return false;
    // The first-day package skips the time rules, the filters and the stock count below; its
    // countdown and its bought flag decide alone.
    if (package->type == Type::FirstDay) return IsFirstDayGiftAvaliable(true);
    const DateTime now = GlobalVars::TimeNow();
    const DateTime today = now.date();
    switch (package->openCondition) {
        case Condition::ByDate:
            if (!ActiveByDate(*package, now)) return false;
            break;
        case Condition::ByWeek: {
            const int weekday = static_cast<int>(today.dayOfWeek());
            if (std::find(package->weeks.begin(), package->weeks.end(), weekday) == package->weeks.end()) return false;
            break;
        }
        case Condition::ByTimes:
            if (!ActiveByTimes(*package, now, today)) return false;
            break;
        case Condition::ByComeBack:
            if (!ActiveByComeBack(*package, now, today)) return false;
            break;
        default: break;  // a condition of no known kind sets no time rule
    }
    // The filters come after the time rule, so a ByTimes or ByComeBack package stores its dates
    // even for a player the filters then refuse.
    if (!PassesFilters(*package)) return false;
    const auto inStock = std::count_if(package->gifts.begin(), package->gifts.end(),
                                       [this](const GiftItem& gift) { return CanPurchaseGift(gift); });
    // A Christmas package closes as soon as fewer than two of its gifts can be bought; the other
    // kinds stay open down to the last one.
    return package->type == Type::Christmas ? inStock >= 2 : inStock >= 1;
}

bool VolatileGiftManager::ActiveByDate(const PackageItem& package, DateTime now) {
    const std::optional<DateTime> start = DateStart(package, now);
    if (!start) return false;
    const double hours = (now - *start).totalHours();
    // The duration is in hours and both ends count: a start on 24 December with 48 hours runs up
    // to and including 00:00 on 26 December.
    return hours >= 0 && hours <= package.duration;
}

bool VolatileGiftManager::ActiveByTimes(const PackageItem& package, DateTime now, DateTime today) {
    const std::string dateKey = ActiveDateKey(package);
    std::optional<DateTime> active = StoredDate(dateKey);
    if (!active) {
        // The first check opens the first window, dated back to midnight: with a duration of 24
        // hours, a first check at 18:00 leaves six hours.
        active = today;
        DB::SetLong(dateKey, today.ticks());
    }
    // The pause is counted from the end of the window. With a duration of 48 and an interval of 24
    // hours, a window from midnight of day 1 ends at midnight of day 3, and a new one can start
    // once midnight of day 4 has passed. An interval below 1 means no repeat.
    const bool cycleDue = package.interval >= 1 && (now - active->addHours(package.duration)).totalHours() > package.interval;
    if (cycleDue) {
        // A gift sold out in an earlier cycle stops every later one: its count is never reset.
        for (const GiftItem& gift : package.gifts) {
            if (!CanPurchaseGift(gift)) return false;
        }
        // The counter rises only on a restart, not for the first window. With times at 2 the
        // restarts store 1 and then 2, and the next is refused; below 1 there is no limit.
        if (package.times >= 1) {
            const int started = DB::GetInt(ActiveTimesKey(package), 0);
            if (started >= package.times) return false;
            DB::SetInt(ActiveTimesKey(package), started + 1);
        }
        DB::SetLong(dateKey, today.ticks());
        return true;
    }
    // Reached inside a window or in the pause after it; the pause gives false.
    return (now - *active).totalHours() <= package.duration;
}

bool VolatileGiftManager::ActiveByComeBack(const PackageItem& package, DateTime now, DateTime today) {
    const std::string dateKey = ActiveDateKey(package);
    if (userLeaveDays >= package.leaveDays) {
        DB::SetLong(dateKey, today.ticks());
        // Each come-back sells the gifts anew, unlike ByTimes, whose purchase counts stay.
        for (const GiftItem& gift : package.gifts) DB::DeleteKey(BuyTimesKey(gift.id));
        // The days are used up here. Otherwise the next check would restart the window and clear
        // the purchase counts again.
        userLeaveDays = 0;
    }
    // Without a stored date the earliest possible one stands in, so the hours far exceed the
    // duration and the package counts as closed.
    const DateTime active = StoredDate(dateKey).value_or(DateTime::MinValue);
    const double hours = (now - active).totalHours();
    // Negative hours mean the clock was set back before the stored date; that closes the window
    // like its normal end does.
    if (hours < 0 || hours > package.duration) {
        DB::DeleteKey(dateKey);
        return false;
    }
    return true;
}

bool VolatileGiftManager::PassesFilters(const PackageItem& package) const {
    if (LocalUser::Current().AvailabeStage < package.level) return false;
    // A user value of 0 means that players of all types pass.
    if (package.user != 0 && !App::IsUserType(static_cast<App::UserType>(package.user))) return false;
    return !(static_cast<float>(PurchaseManager::TotalPurchase) < package.totalPurchase);
}

bool VolatileGiftManager::CanPurchaseGift(const GiftItem& gift) const {
    // A gift that was never bought counts as 0, so a limit of 1 allows one purchase and a limit of
    // 0 none.
    return DB::GetInt(BuyTimesKey(gift.id), 0) < gift.purchaseTimes;
}

// ---- days away ----

void VolatileGiftManager::SetUserLeaveDays(int spaceDays) {
    userLeaveDays = 0;
    // Told before the table is there (the login-day change comes before the home loads it), the
    // days wait for the first activation check instead of being lost.
    if (!m_isActive || !config) {
        m_keptLeaveDays = spaceDays;
        return;
    }
    m_keptLeaveDays.reset();
    for (const PackageItem& package : config->package) {
        // The days are kept only if some come-back package would accept them: with leaveDays at 7,
        // ten days are stored and five leave the value at 0.
        if (package.type != Type::ComeBack || package.leaveDays > spaceDays) continue;
        userLeaveDays = spaceDays;
        break;
    }
}

void VolatileGiftManager::HandOverLeaveDays() {
    // Checks the same conditions as SetUserLeaveDays, so the call below reaches the matching part,
    // which also empties the kept value, instead of storing the days again.
    if (!m_keptLeaveDays || !m_isActive || !config) return;
    SetUserLeaveDays(*m_keptLeaveDays);
}

// ---- time left ----

std::optional<DateTime> VolatileGiftManager::PackageEnd(const PackageItem& package) const {
    const DateTime now = GlobalVars::TimeNow();
    const DateTime today = now.date();
    switch (package.openCondition) {
        case Condition::ByDate: {
            // The same year rule as in DateStart; the two must change together, or the time shown
            // would not fit the window that ActiveByDate opens.
            const int year = now.month() < package.month ? now.year() - 1 : now.year();
            if (package.month < 1 || package.month > 12 || package.day < 1 || package.day > DateTime::daysInMonth(year, package.month)) {
                return std::nullopt;
            }
            return DateTime(year, package.month, package.day).addHours(package.duration);
        }
        case Condition::ByWeek: return today.addHours(package.duration);
        case Condition::ByTimes:
        // Uses the date stored by the open rule, so the end stays fixed while the window runs.
        case Condition::ByComeBack: return StoredDate(ActiveDateKey(package)).value_or(today).addHours(package.duration);
        default: return std::nullopt;
    }
}

std::string VolatileGiftManager::GetPackageCountDownStr() const {
    const PackageItem* package = currentPackage;
    if (package == nullptr) return "";
    if (package->type == Type::FirstDay) {
        const CountDownManager* countDowns = CountDownManager::Instance;
        return countDowns ? countDowns->GetCountDownStr(kFirstDayCountDown, FirstDayClock()) : "00:00:00";
    }
    const std::optional<DateTime> end = PackageEnd(*package);
    if (!end) return "";
    const platform::TimeSpan rest = *end - GlobalVars::TimeNow();
    // Whole days are compared, so this form starts at three full days. With 2 days and 23 hours
    // left the text falls through to hours, 2 * 24 + 23 = 71.
    if (rest.days() > 2) return std::to_string(rest.days()) + LocalizationManager::GetLocalizationStr("Text_Day");
    auto two = [](int value) { return (value >= 0 && value < 10 ? "0" : "") + std::to_string(value); };
    return two(rest.days() * 24 + rest.hours()) + ":" + two(rest.minutes()) + ":" + two(rest.seconds());
}

// ---- buying ----

void VolatileGiftManager::BuyGift(const GiftItem& gift, const std::string& source) {
    GlobalVars::PurchaseSource = source;
    PurchaseManager::BuyVolatileGift(gift.id, gift.price, gift.rewards)
        .OnComplete([source](PurchaseOrder& order) {
            // The order may end long after the click, so the manager is looked up again instead of
            // capturing this, and the source is captured by value.
            if (VolatileGiftManager* manager = Instance) manager->OnBuyGiftPackage(order, source);
        })
        .Start();
}

void VolatileGiftManager::OnBuyGiftPackage(PurchaseOrder& order, const std::string& source) {
    switch (order.state) {
        case PurchaseOrder::OrderState::Cancel: ShowFailure("Purchase_TipTitle_Canceled", "Purchase_Tip_Canceled"); return;
        case PurchaseOrder::OrderState::Error: ShowFailure("Purchase_TipTitle_Error", "Purchase_Tip_Error"); return;
        case PurchaseOrder::OrderState::Complete: break;
        default: return;
    }
    for (const CommonReward& reward : order.gives) reward.Accept(source + "_" + order.title);
    if (GameRewardManager* rewards = GameRewardManager::Instance) rewards->Show(GameRewardManager::WindowMode::Pop);
    // CanPurchaseGift reads the count under the gift's id, so the order's title has to be that id.
    // The count and the first-day flag are written before the refresh, which would otherwise still
    // see the gift as available.
    DB::SetInt(BuyTimesKey(order.title), DB::GetInt(BuyTimesKey(order.title), 0) + 1);
    if (IsFirstDaySource(source)) EndFirstDayGift();
    RefreshGiftPackage();
}

void VolatileGiftManager::EndFirstDayGift() {
    if (CountDownManager* countDowns = CountDownManager::Instance) countDowns->RemoveCountDown(kFirstDayCountDown, FirstDayClock());
    // IsFirstDayGiftAvaliable tests this flag before anything else, so the offer stays closed
    // whatever the countdown or the other flag says.
    DB::SetInt("HasBuyFirstGiftBag", 1);
}

// ---- the first-day gift ----

bool VolatileGiftManager::IsFirstDayGiftAvaliable(bool checkStage) {
    if (DB::GetInt("HasBuyFirstGiftBag", 0) == 1) return false;
    if (DB::GetInt("SetFirstDayGift", 0) != 0 || !App::isVersionNewUser) return FirstDayRuns();
    // Below the stage nothing starts yet. InitData passes false and gets true, so it picks the
    // packaged table; the package check passes true and gets false, so the gift is not on sale.
    if (LocalUser::Current().AvailabeStage < kFirstDayStage) return !checkStage;
    CountDownManager* countDowns = CountDownManager::Instance;
    // The flag below is stored only after the countdown has started. In the other order a failed
    // start would leave the gift marked as started with no time running.
    if (countDowns == nullptr || !countDowns->StartCountDown(kFirstDayCountDown, kFirstDaySeconds, FirstDayClock())) {
        GameDebug::LogError(kTag, "the first-day gift's countdown did not start; the gift waits for the next check");
        return false;
    }
    DB::SetInt("SetFirstDayGift", 1);
    return true;
}

// ---- windows ----

UIWindow* VolatileGiftManager::GetPackageWindow() const {
    const PackageItem* package = GetCurrentPackage();
    UIWindowManager* windows = UIWindowManager::Instance;
    if (package == nullptr || windows == nullptr) return nullptr;
    if (package->type == Type::FirstDay) return windows->Get<UIFirstDayGift>();
    if (package->gifts.size() < 2) {
        GameDebug::LogError(kTag, "Package " + package->id + " has fewer than two gifts; its window does not open");
        return nullptr;
    }
    return windows->Get<UIVolatileGift>();
}

void VolatileGiftManager::PopGiftPackage() {
    if (!m_isActive) return;
    if (currentPackage == nullptr) {
        // This call only looks for a package; its window opens at a later call.
        RefreshGiftPackage();
        return;
    }
    // A window is returned only when the window manager exists, so Instance can be used here
    // without another check.
    if (UIWindow* window = GetPackageWindow()) UIWindowManager::Instance->Pop(window);
}

bool VolatileGiftManager::NeedLoadChristmasGift() {
    const PackageItem* package = GetCurrentPackage();
    if (package == nullptr || package->type != Type::Christmas) return false;
    m_isInitedChrismasBundle = true;
    return true;
}

bool VolatileGiftManager::NeedLoadNormalGift() {
    // Any current package will do, a Christmas one included.
    if (GetCurrentPackage() == nullptr) return false;
    m_isInitedNormalBundle = true;
    return true;
}

// ---- developer aids ----

void VolatileGiftManager::DevelopSetCurrent(const PackageItem* package) {
    m_isActive = true;
    // The pointer is kept as given, so the package must outlive its use here. The next
    // RefreshGiftPackage replaces it by the normal rules.
    currentPackage = package;
}

void VolatileGiftManager::DevelopRestartFirstDay() {
    DB::DeleteKey("HasBuyFirstGiftBag");
    // With this flag set, availability depends only on the running countdown, so the restart also
    // works below the required stage and for players who are not new.
    DB::SetInt("SetFirstDayGift", 1);
    if (CountDownManager* countDowns = CountDownManager::Instance) countDowns->StartCountDown(kFirstDayCountDown, kFirstDaySeconds, FirstDayClock());
}

}  // namespace tovanest
