/*
 * Keeps one paid offer on sale at a time and moves a stored chain of offers on when one is bought
 * or runs out. The position, the start date and the end mark live in the DB; DetectActive rebuilds
 * the active flag, the current offer and its end date from them. Update, RefreshRewardData and the
 * developer aids therefore write the keys first and call DetectActive last. ClaimRewards buys
 * whatever offer DetectActive left in rewardItem.
 */
#include "shop/BeginnerMoneyGiftManager.h"

#include <utility>

#include "framework/app/AppExtensions.h"
#include "framework/data/DB.h"
#include "framework/data/LocalizationManager.h"
#include "framework/data/ModuleSwitch.h"
#include "framework/data/SettingParts.h"
#include "framework/services/GameDebug.h"
#include "player/GlobalVars.h"
#include "player/LocalUser.h"
#include "shop/BeginnerMoneyGiftManagerCalls.h"
#include "shop/PurchaseManager.h"
#include "ui/windows/UIMessageBox.h"
#include "ui/windows/UIWindowManager.h"

namespace tovanest {

namespace {

constexpr const char* kTag = "BeginnerMoneyGiftManager";


}  // namespace

// Callers need no null check: the static empty record has no offers, so HasAllOffers refuses it
// and the gift stays closed.
const BeginnerGiftRewardsSettingData& BeginnerGiftRewardsSettingData::Instance() {
    static const BeginnerGiftRewardsSettingData empty;
    const BeginnerGiftRewardsSettingData* settings = SettingParts::Get<BeginnerGiftRewardsSettingData>();
    return settings ? *settings : empty;
}

BeginnerMoneyGiftManager::BeginnerMoneyGiftManager() {
    // A list that holds some offers but not all three is a settings error; an edition without
    // offers has no money gift.
    const BeginnerGiftRewardsSettingData& settings = BeginnerGiftRewardsSettingData::Instance();
    if (settings.purchaseData.empty()) {
        GameDebug::Log(kTag, "beginnerGiftRewardsSettingData holds no offers; the beginner money gift stays closed");
    } else if (!settings.HasAllOffers()) {
        GameDebug::LogError(kTag, "beginnerGiftRewardsSettingData holds " + std::to_string(settings.purchaseData.size()) +
                                      " offers of the 3 the chain needs; the beginner money gift stays closed");
    }
}

BeginnerMoneyGiftManager::~BeginnerMoneyGiftManager() { BeginnerMoneyGiftManagerCalls::Forget(this); }

void BeginnerMoneyGiftManager::DetectActive() {
    // Starts from closed, so each early return below leaves the gift off.
    m_isActive = false;
    const ModuleSwitch* switches = ModuleSwitch::Instance();
    const BeginnerGiftRewardsSettingData& settings = BeginnerGiftRewardsSettingData::Instance();
    if (switches == nullptr || !switches->BeginnerMoneyGift.IsActive()) return;
    if (LocalUser::Current().AvailabeStage < settings.openLevel || IsOveraging()) return;
    if (!settings.HasAllOffers()) return;  // refused, and logged, when the manager was made
    // -1 means no offer was stored yet. The first-open mark set here lasts until the next run that
    // gets this far, which finds an index and clears it.
    if (CurGiftIndex() == -1) {
        SetCurGiftIndex(0);
        DB::SetInt(kFirstOpenKey, 1);
        DB::SetInt(kOveragingKey, 0);
    } else {
        DB::SetInt(kFirstOpenKey, 0);
    }
    const int index = CurGiftIndex();
    // The index comes from storage: a stored 7 with three offers would read past the end of the
    // list.
    if (index < 0 || index >= static_cast<int>(settings.purchaseData.size())) {
        GameDebug::LogError(kTag, "The stored offer index " + std::to_string(index) + " has no offer; the beginner money gift stays closed");
        return;
    }
    rewardItem = settings.purchaseData[static_cast<size_t>(index)];
    // The start is stored once per offer, so a restart does not renew the time: unlocked at 10:00,
    // the offer ends at 10:00 the next day however often this runs.
    if (CurGiftUnlockDate() == 0) SetCurGiftUnlockDate(GlobalVars::TimeNow().ticks());
    m_endDate = platform::DateTime(CurGiftUnlockDate()) + platform::TimeSpan::fromHours(kOfferHours);
    m_isActive = true;
}

void BeginnerMoneyGiftManager::Update() {
    ++BeginnerMoneyGiftManagerCalls::Of(this).UpdateCount;
    const platform::DateTime now = GlobalVars::TimeNow();
    m_timeSpan = m_endDate - now;
    if (!m_isActive || m_timeSpan.ticks() >= 0) return;
    // Only offer 0 has a successor when it runs out. The start date must be renewed with the
    // index, or offer 2 would inherit the old one and be over at once.
    if (CurGiftIndex() == 0) {
        SetCurGiftIndex(2);
        SetCurGiftUnlockDate(now.ticks());
    } else {
        DB::SetInt(kOveragingKey, 1);
        IsGiftTimeOut = true;
    }
    // Loads offer 2 with its new end date, or finds the end mark and leaves the gift closed.
    DetectActive();
}

void BeginnerMoneyGiftManager::ClaimRewards(OnComplete onComplete) {
    if (m_isBuying) return;
    // Set before the order starts, so a second call is turned away while the first is still open.
    m_isBuying = true;
    PurchaseManager::BuyBeginnerGiftReward(rewardItem.purchaseCode, rewardItem.rewards, "BeginnerGiftRewards")
        .OnComplete([this, onComplete = std::move(onComplete)](PurchaseOrder& order) {
            // Every answer ends the purchase, a refused one included, so the offer can be bought again.
            m_isBuying = false;
            switch (order.state) {
                case PurchaseOrder::OrderState::Complete:
                    // The goods come from the order itself and are paid before RefreshRewardData
                    // loads the next offer into rewardItem.
                    for (const CommonReward& reward : order.gives) reward.Accept("BeginnerMoneyGiftRewards");
                    RefreshRewardData();
                    break;
                case PurchaseOrder::OrderState::Cancel: UIMessageBox::ShowNotice("Purchase_TipTitle_Canceled", "Purchase_Tip_Canceled"); break;
                case PurchaseOrder::OrderState::Error: UIMessageBox::ShowNotice("Purchase_TipTitle_Error", "Purchase_Tip_Error"); break;
                default: break;
            }
            if (onComplete) onComplete(order.state);
        })
        .Start();
}

void BeginnerMoneyGiftManager::RefreshRewardData() {
    // From offer 0 or 2 the chain goes to 1 with a new start date; from 1 the end mark makes
    // DetectActive return early.
    if (CurGiftIndex() == 1) {
        m_isActive = false;
        DB::SetInt(kOveragingKey, 1);
    } else {
        SetCurGiftIndex(1);
        SetCurGiftUnlockDate(GlobalVars::TimeNow().ticks());
    }
    DetectActive();
}

void BeginnerMoneyGiftManager::Supplement(const PurchaseOrder& /*order*/) {
    if (m_isActive) RefreshRewardData();
}

bool BeginnerMoneyGiftManager::NeedPop() {
    if (!m_isActive) return false;
    // Asked before the || below, which would stop at a first open and leave m_isTimePop out of
    // date.
    const bool timePop = IsTimePop();
    return IsFirstOpen() || timePop || IsGiftTimeOut;
}

int BeginnerMoneyGiftManager::GetCurGiftIndex() const { return CurGiftIndex() + 1; }

std::string BeginnerMoneyGiftManager::GetCdStr() const { return AppExtensions::GetCountdownStr(m_timeSpan); }

void BeginnerMoneyGiftManager::SetLastGiftPopTime() { DB::SetLong(kPopTimeKey, GlobalVars::TimeNow().ticks()); }

bool BeginnerMoneyGiftManager::IsOveraging() const { return DB::GetInt(kOveragingKey, 0) == 1; }

int BeginnerMoneyGiftManager::CurGiftIndex() const { return DB::GetInt(kGiftIndexKey, -1); }

void BeginnerMoneyGiftManager::SetCurGiftIndex(int index) { DB::SetInt(kGiftIndexKey, index); }

int64_t BeginnerMoneyGiftManager::CurGiftUnlockDate() const { return DB::GetLong(kUnlockDateKey, 0); }

void BeginnerMoneyGiftManager::SetCurGiftUnlockDate(int64_t ticks) { DB::SetLong(kUnlockDateKey, ticks); }

bool BeginnerMoneyGiftManager::IsFirstOpen() const { return DB::GetInt(kFirstOpenKey, 1) != 0; }

int64_t BeginnerMoneyGiftManager::LastGiftPopTime() const { return DB::GetLong(kPopTimeKey, 0); }

void BeginnerMoneyGiftManager::DevelopReset() {
    // With the index and date gone, DetectActive starts offer 0 with a full 24 hours, provided the
    // switch and the stage allow it.
    for (const char* key : {kOveragingKey, kGiftIndexKey, kUnlockDateKey, kFirstOpenKey, kPopTimeKey}) DB::DeleteKey(key);
    IsGiftTimeOut = false;
    DetectActive();
}

void BeginnerMoneyGiftManager::DevelopRunOut() {
    if (!m_isActive) return;
    // The extra second puts the end date one second in the past: Update moves on only when the
    // time left is negative, and 0 still counts as on sale.
    const platform::DateTime ended = GlobalVars::TimeNow() - platform::TimeSpan::fromHours(kOfferHours) - platform::TimeSpan::fromSeconds(1);
    SetCurGiftUnlockDate(ended.ticks());
    DetectActive();
}

bool BeginnerMoneyGiftManager::IsTimePop() {
    const int64_t last = LastGiftPopTime();
    // Last shown at 9:00, the window is due again from 12:00 on, that moment included.
    m_isTimePop = last == 0 || GlobalVars::TimeNow() - platform::DateTime(last) >= platform::TimeSpan::fromHours(kPopEveryHours);
    return m_isTimePop;
}

}  // namespace tovanest
