/*
 * Runs a chain of six reward steps that is built from the settings and kept in DB. DetectActive
 * works out from the clock whether a window is open, and Update calls it again once the time has
 * run out. ClaimRewards pays a step according to its type; a successful claim ends in
 * AddNewRewardItem, which drops the first step, appends the next and stores the chain.
 * m_rewardConfig holds the group and index of each step and m_rewards the steps themselves, so the
 * two must change together. No window opens until LoadData has accepted the settings.
 */
#include "shop/EndlessRewardsManager.h"

#include <algorithm>
#include <utility>

#include "ads_analytics/AdsAdapter.h"
#include "ads_analytics/FireBaseDimension.h"
#include "ads_analytics/GA.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "framework/app/App.h"
#include "framework/data/DB.h"
#include "framework/data/LocalizationManager.h"
#include "framework/data/ModuleSwitch.h"
#include "framework/data/SettingParts.h"
#include "framework/services/GameDebug.h"
#include "framework/util/CountDownManager.h"
#include "platform/json/Json.h"
#include "player/GlobalVars.h"
#include "player/LocalUser.h"
#include "player/StoredBooking.h"
#include "shop/PurchaseManager.h"
#include "ui/windows/UIMessageBox.h"
#include "ui/windows/UIWindowManager.h"

namespace tovanest {

namespace {

constexpr const char* kTag = "EndlessRewardsManager";

using platform::DateTime;
using platform::TimeSpan;

bool SwitchOn() {
    const ModuleSwitch* switches = ModuleSwitch::Instance();
    return switches != nullptr && switches->EndlessReward.IsActive();
}

// The developer's chain kind, in develop mode only; 0 otherwise.
int DevelopChain() { return App::DevelopMode() && EndlessRewardsManager::openEndless ? EndlessRewardsManager::openEndless() : 0; }

// Monday 1 ... Sunday 7.
int WeekNumber(platform::DayOfWeek day) {
    const int n = static_cast<int>(day);
    // Sunday arrives as 0 and moves to the end of the week, because DetectActive subtracts these
    // numbers and needs a week that runs from Monday to Sunday.
    return n == 0 ? 7 : n;
}

std::string CountDown(TimeSpan left) {
    if (left < TimeSpan::Zero) return "00:00:00";
    return CountDownManager::FormatTimeLeft(left);
}


void SendEvent(const std::string& name) {
    if (GA* ga = QuilloraPlugin::GA()) ga->LogEvent(name);
    if (FireBaseDimension* firebase = QuilloraPlugin::Firebase()) firebase->LogEvent(name, {});
}

void Grant(const std::vector<CommonReward>& rewards) {
    for (const CommonReward& reward : rewards) reward.Accept(EndlessRewardsManager::kSource);
}

// Why a chain cannot fill the six steps the chain and its window index; empty when it can.
std::string Unfit(const EndlessRewardsSettingData::RewardData& data) {
    // Both lists are checked because Build may start from either one and reads its first six
    // entries without a bounds check.
    const size_t six = EndlessRewardsManager::m_rewardListCount;
    if (data.normalRewards.size() < six) return "normalRewards holds " + std::to_string(data.normalRewards.size()) + " steps";
    if (data.loopRewards.size() < six) return "loopRewards holds " + std::to_string(data.loopRewards.size()) + " steps";
    return {};
}

}  // namespace

const EndlessRewardsSettingData& EndlessRewardsSettingData::Instance() {
    static const EndlessRewardsSettingData none;
    // Without settings the shared empty record is returned; its lists hold no steps, so LoadData
    // refuses it through Unfit.
    const EndlessRewardsSettingData* settings = SettingParts::Get<EndlessRewardsSettingData>();
    return settings ? *settings : none;
}

EndlessRewardsManager::EndlessRewardsManager() { Init(); }

void EndlessRewardsManager::Init() {
    if (!SwitchOn()) return;
    // The stored number is forced into the range from 0 to MaxTicks before a DateTime is made from
    // it.
    m_lastAdsDate = DateTime(std::clamp<int64_t>(DB::GetLong(kAdsDateKey, 0), 0, DateTime::MaxTicks));
    LoadData();
}

void EndlessRewardsManager::SetIsFirstOpen(bool value) {
    m_isFirstOpen = value;
    DB::SetInt(kFirstOpenKey, value ? 1 : 0);
}

void EndlessRewardsManager::SetLastEndDate(int64_t value) {
    m_lastEndDate = value;
    DB::SetLong(kLastEndDateKey, value);
}

void EndlessRewardsManager::SetConfigType(int value) {
    m_configType = value;
    DB::SetInt(kConfigTypeKey, value);
}

void EndlessRewardsManager::SetLastAdsDate(DateTime value) {
    m_lastAdsDate = value;
    DB::SetLong(kAdsDateKey, value.ticks());
}

// Not a plain getter: it may choose the chain kind and store it. A develop chain overrides the
// stored kind; otherwise 0 means undecided, and the choice then holds until DetectActive resets it
// for a new window. For example, with kind 0, no purchases and m_isFirstOpen false the kind
// becomes 1 and adsData is returned; with m_isFirstOpen true it becomes 2 and purchaseData is
// returned.
const EndlessRewardsManager::RewardData& EndlessRewardsManager::GetActiveRewardData() {
    const EndlessRewardsSettingData& settings = EndlessRewardsSettingData::Instance();
    if (const int develop = DevelopChain(); develop > 0) SetConfigType(develop);
    if (m_configType == 0) SetConfigType(PurchaseManager::TotalPurchase > 0 || m_isFirstOpen ? 2 : 1);
    return m_configType == 1 ? settings.adsData : settings.purchaseData;
}

// Returns a pointer into the settings' own list, or null when the index lies outside it. A group
// other than 1 reads the loop list.
const EndlessRewardsManager::RewardItem* EndlessRewardsManager::Resolve(const RewardData& data, const RewardConfig& entry) const {
    const std::vector<RewardItem>& list = entry.group == 1 ? data.normalRewards : data.loopRewards;
    if (entry.index < 0 || entry.index >= static_cast<int>(list.size())) return nullptr;
    return &list[static_cast<size_t>(entry.index)];
}

// Replaces the whole chain with the first six steps of one list and stores it. The list must hold
// at least six, which LoadData checks through Unfit before calling.
void EndlessRewardsManager::Build(const RewardData& data, int group) {
    const std::vector<RewardItem>& list = group == 1 ? data.normalRewards : data.loopRewards;
    m_rewardConfig.clear();
    m_rewards.clear();
    for (int i = 0; i < m_rewardListCount; ++i) {
        m_rewardConfig.push_back({group, i});
        m_rewards.push_back(list[static_cast<size_t>(i)]);
    }
    Store();
}

void EndlessRewardsManager::Store() const { DB::SetString(kRewardsKey, platform::json::toJson(RewardConfigList{m_rewardConfig})); }

void EndlessRewardsManager::LoadData() {
    m_isFirstOpen = DB::GetInt(kFirstOpenKey, 1) == 1;
    m_lastEndDate = DB::GetLong(kLastEndDateKey, 0);
    m_configType = DB::GetInt(kConfigTypeKey, 0);
    // Each load lets the pop-up be offered once more; NeedPop uses this up.
    m_needPop = true;
    m_rewardConfig.clear();
    m_rewards.clear();
    // Must follow the reads of m_isFirstOpen and m_configType, since the choice of chain depends
    // on both.
    const RewardData& data = GetActiveRewardData();
    if (const std::string why = Unfit(data); !why.empty()) {
        GameDebug::LogError(kTag, "The " + std::string(m_configType == 1 ? "adsData" : "purchaseData") +
                                      " chain cannot fill six steps (" + why + "); the endless rewards stay closed");
        m_loaded = false;
        m_isActive = false;
        return;
    }
    m_loaded = true;
    const std::string stored = DB::GetString(kRewardsKey, "");
    // An empty or blank text means that no chain is stored, so a fresh one starts at the normal
    // steps. all_of is true for an empty string, so a missing key lands here too.
    if (std::all_of(stored.begin(), stored.end(), [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); })) {
        Build(data, 1);
        return;
    }
    std::string error;
    std::optional<RewardConfigList> list = platform::json::fromJson<RewardConfigList>(stored, &error);
    if (!list) GameDebug::LogError(kTag, "The stored chain does not read (" + error + "); it starts from the loop steps");
    // A stored chain is used only when it has exactly six entries and each still resolves. If
    // loopRewards shrank from eight steps to six, a stored entry of group 2, index 7 no longer
    // does.
    bool fits = list.has_value() && static_cast<int>(list->target.size()) == m_rewardListCount;
    if (fits) {
        for (const RewardConfig& entry : list->target) {
            const RewardItem* item = Resolve(data, entry);
            if (item == nullptr) {
                fits = false;
                break;
            }
            m_rewardConfig.push_back(entry);
            m_rewards.push_back(*item);
        }
    }
    // Build clears the entries copied before the failing one. It starts from the loop steps, so a
    // damaged chain does not hand out the normal steps again.
    if (!fits) Build(data, 2);
}

void EndlessRewardsManager::DetectActive() {
    m_isActive = false;
    if (!SwitchOn()) return;
    if (DevelopChain() > 0) {
        m_isActive = m_loaded;
        return;
    }
    const EndlessRewardsSettingData& settings = EndlessRewardsSettingData::Instance();
    if (LocalUser::Current().AvailabeStage < settings.openLevel) return;
    const DateTime now = DateTime::now();
    const int today = WeekNumber(now.dayOfWeek());
    const int openDay = WeekNumber(settings.openWeek);
    // Finds the latest opening day at or before today. With openDay 5 and today 3, adding 2 gives
    // the coming Friday, so seven days come off to reach last Friday. With openDay 1 and today 7,
    // adding -6 gives this week's Monday at once.
    DateTime start = now.date().addDays(openDay - today);
    if (today < openDay) start = start.addDays(-7);
    const DateTime end = start.addHours(settings.duration);
    m_endDate = end;
    if (now < start || now > end) {
        if (DB::HasKey(kRewardsKey)) DB::DeleteKey(kRewardsKey);
        return;
    }
    // The end time identifies the window: the same ticks after a restart keep the stored chain,
    // different ticks start a new one. A changed openWeek or duration moves the end and so counts
    // as a new window too.
    if (m_lastEndDate != end.ticks()) {
        // A stored end of 0 means no window was seen before, so the first-open mark survives the
        // first window and is cleared from the second on.
        if (m_lastEndDate != 0) SetIsFirstOpen(false);
        SetLastEndDate(end.ticks());
        // Deleting the chain and setting the kind to 0 must come before LoadData, which reads both
        // back: it then chooses the kind anew and builds from the normal steps.
        DB::DeleteKey(kRewardsKey);
        SetConfigType(0);
        LoadData();
    }
    // Settings that cannot fill a chain keep it closed.
    if (!m_loaded) return;
    // Set before NeedPop, which returns false while the chain is inactive.
    m_isActive = true;
    if (NeedPop() && registerPop) registerPop();
}

void EndlessRewardsManager::Update() {
    ++UpdateCount;
    m_timeSpan = m_endDate - DateTime::now();
    // A developer's chain has no window to run out.
    if (m_isActive && m_timeSpan < TimeSpan::Zero && DevelopChain() == 0) DetectActive();
}

std::string EndlessRewardsManager::GetCdStr() const { return CountDown(m_timeSpan); }

void EndlessRewardsManager::ClaimRewards(int index, OnComplete onComplete) {
    if (index < 0 || index >= static_cast<int>(m_rewards.size())) {
        GameDebug::LogError(kTag, "There is no step " + std::to_string(index) + " to take");
        return;
    }
    // A copy, because AddNewRewardItem erases the front of m_rewards while the step is still
    // needed, and the ad callback uses it after this call may have returned.
    const RewardItem item = m_rewards[static_cast<size_t>(index)];
    switch (item.type) {
        case ClaimType::Free:
            StoredBooking::Run("The free endless reward", [&] {
                Grant(item.rewards);
                AddNewRewardItem();
            });
            // Called after the chain has moved on, so a listener that reads GetRewardItems sees
            // the new steps.
            if (onComplete) onComplete(PurchaseOrder::OrderState::Complete);
            break;
        case ClaimType::Ads: {
            QLPlugin::AdsAdapter* ads = QuilloraPlugin::Ads();
            if (ads == nullptr) return;
            ads->ShowAds(item.adsPoint, [this, item, onComplete = std::move(onComplete)] {
                StoredBooking::Run("The endless reward of ad " + item.adsPoint, [&] {
                    LocalUser& user = LocalUser::Current();
                    user.SetAdsCountToday(user.AdsCountToday() + 1);
                    Grant(item.rewards);
                    AddNewRewardItem();
                    // Starts the wait that GetAdsCountDown measures.
                    SetLastAdsDate(DateTime::now());
                });
                if (onComplete) onComplete(PurchaseOrder::OrderState::Complete);
                AdsEndlessRewards(item.adsPoint);
            });
            break;
        }
        case ClaimType::Purchase: {
            if (m_isBuying) return;
            // Blocks a second purchase until OnPurchaseComplete clears it, whatever the order's
            // outcome.
            m_isBuying = true;
            PurchaseManager::BuyEndlessReward(item.purchaseCode, item.rewards, kSource)
                .OnComplete([onComplete = std::move(onComplete)](PurchaseOrder& order) {
                    // The manager is looked up when the order finishes instead of being captured;
                    // with none, nothing is granted here.
                    if (EndlessRewardsManager* self = Instance) self->OnPurchaseComplete(order, onComplete);
                })
                .Start();
            break;
        }
        default: break;
    }
}

void EndlessRewardsManager::OnPurchaseComplete(PurchaseOrder& order, const OnComplete& onComplete) {
    m_isBuying = false;
    switch (order.state) {
        case PurchaseOrder::OrderState::Complete:
            // Pays what the order carries, not the step now first in the chain, which may have
            // changed while the purchase ran.
            Grant(order.gives);
            AddNewRewardItem();
            BuyEndlessRewards(order.title);
            break;
        case PurchaseOrder::OrderState::Cancel: UIMessageBox::ShowNotice("Purchase_TipTitle_Canceled", "Purchase_Tip_Canceled"); break;
        case PurchaseOrder::OrderState::Error: UIMessageBox::ShowNotice("Purchase_TipTitle_Error", "Purchase_Tip_Error"); break;
        default: break;
    }
    if (onComplete) onComplete(order.state);
}

// Drops the first step and appends the one after the last. With six normal and eight loop steps, a
// last entry of group 1, index 5 is followed by group 2, index 0; group 2, index 7 wraps to group
// 2, index 0. With eight normal steps, group 1, indexes 6 and 7 come before the loop.
void EndlessRewardsManager::AddNewRewardItem() {
    if (m_rewardConfig.empty() || !m_loaded) return;
    m_rewardConfig.erase(m_rewardConfig.begin());
    m_rewards.erase(m_rewards.begin());
    const RewardData& data = GetActiveRewardData();
    RewardConfig next{2, 0};
    if (!m_rewardConfig.empty()) {
        const RewardConfig last = m_rewardConfig.back();
        const std::vector<RewardItem>& list = last.group == 1 ? data.normalRewards : data.loopRewards;
        if (last.index + 1 < static_cast<int>(list.size())) next = {last.group, last.index + 1};
    }
    const RewardItem* item = Resolve(data, next);
    // Happens only when the loop list is empty. The shortened chain is still stored, and the next
    // LoadData rejects it for its length and builds a new one.
    if (item == nullptr) {
        GameDebug::LogError(kTag, "The chain has no step to append");
        Store();
        return;
    }
    m_rewardConfig.push_back(next);
    m_rewards.push_back(*item);
    Store();
}

void EndlessRewardsManager::Supplement(const PurchaseOrder& order) {
    if (!m_isActive) return;
    AddNewRewardItem();
    BuyEndlessRewards(order.title);
}

std::string EndlessRewardsManager::GetAdsCountDown() const {
    // With the last ad at 10:00 and an adsInterval of 30, a call at 10:12 finds 18 minutes left;
    // from just after 10:30 the result is empty.
    const TimeSpan left = m_lastAdsDate.addMinutes(EndlessRewardsSettingData::Instance().adsInterval) - DateTime::now();
    if (left < TimeSpan::Zero) return {};
    return CountDown(left);
}

bool EndlessRewardsManager::NeedPop() {
    if (!m_isActive || !m_needPop) return false;
    m_needPop = false;
    DB::SetInt(kPopDayKey, DateTime::now().day());
    return true;
}

void EndlessRewardsManager::ResetData() {
    // MinValue puts the last ad so far back that no wait remains. With the other keys gone,
    // LoadData reads a first open, no last end date and an undecided kind, so the next open window
    // counts as the first.
    SetLastAdsDate(DateTime::MinValue);
    for (const char* key : {kRewardsKey, kPopDayKey, kFirstOpenKey, kLastEndDateKey, kConfigTypeKey}) DB::DeleteKey(key);
    LoadData();
}

void EndlessRewardsManager::BuyEndlessRewards(const std::string& orderTitle) { SendEvent("Endless:" + orderTitle); }

void EndlessRewardsManager::AdsEndlessRewards(const std::string& point) { SendEvent("EndlessAds:" + point); }

}  // namespace tovanest
