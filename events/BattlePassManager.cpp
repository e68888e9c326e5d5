/*
 * Runs the player's weekly pass from stored data to granted goods. InitData fixes the week id and
 * reward tables first, then loads the record and decides whether it continues or belongs to an
 * ended week. DetectActive then opens the pass, and the callbacks set in the constructor let won
 * levels, hearts and late purchases reach it through Instance. Wins change CurrentData, claims and
 * ticket purchases mark it, and each such change is saved. An ended week waits in OldData until
 * TryGetLosedReward grants what was left unclaimed and stores the new week's record in its place.
 */
#include "events/BattlePassManager.h"

#include <string>
#include <utility>

#include "ads_analytics/FireBaseDimension.h"
#include "ads_analytics/GA.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "ads_analytics/VedidEdadedovAnalytics.h"
#include "board/MatchConfig.h"
#include "board/stage/StageData.h"
#include "events/BattlePassHooks.h"
#include "framework/app/App.h"
#include "framework/app/AppSkin.h"
#include "framework/data/DB.h"
#include "framework/data/LocalizationManager.h"
#include "framework/data/ModuleSwitch.h"
#include "framework/data/SettingParts.h"
#include "framework/data/SettingValues.h"
#include "framework/services/CloudFlag.h"
#include "framework/services/GameDebug.h"
#include "framework/util/MessageCenter.h"
#include "framework/util/MessageName.h"
#include "framework/util/StringHelper.h"
#include "platform/json/Json.h"
#include "play/GameLogic.h"
#include "play/LevelEvents.h"
#include "play/LevelListeners.h"
#include "player/GameItem.h"
#include "player/GameRewardManager.h"
#include "player/GlobalVars.h"
#include "player/HeartManager.h"
#include "player/InfiniteItemManager.h"
#include "player/LocalUser.h"
#include "player/StoredBooking.h"
#include "shop/PurchaseListeners.h"
#include "shop/PurchaseManager.h"
#include "ui/windows/UIMessageBox.h"
#include "ui/windows/UIWindowManager.h"

namespace tovanest {

namespace {

constexpr const char* kLocalConfigKey = "BattlePassLocalConfig";
constexpr const char* kPopTipKey = "BattlePass_PopTip";
constexpr const char* kFixKey = "FixNewBattlePassWeekID";
constexpr const char* kLongerKey = "LongerBattlePassID";
constexpr const char* kAnalyticsKey = "BPAnalytics";

void Progress(const char* type, int num) {
    if (VedidEdadedovAnalytics* think = VedidEdadedovAnalytics::Instance) think->Track_bp_progress(type, num);
}

// Sends one event to two services under separate names, since the callers build the GA name with
// colons and the Firebase name with underscores. A service that is not there is skipped.
void Design(const std::string& gaName, const std::string& firebaseName, FireBaseDimension::Parameters parameters = {}) {
    if (GA* ga = QuilloraPlugin::GA()) ga->LogEvent(gaName);
    if (FireBaseDimension* firebase = QuilloraPlugin::Firebase()) firebase->LogEvent(firebaseName, std::move(parameters));
}


// Whole days from a to b, truncated toward zero.
int WholeDays(platform::DateTime from, platform::DateTime to) {
    return static_cast<int>((to.ticks() - from.ticks()) / platform::TimeSpan::TicksPerDay);
}

}  // namespace

// ---- the compact form ----

BattlePassManager::D BattlePassManager::D::From(const BattlePassData& data) {
    D d;
    d.i = data.id;
    d.p = data.paid ? 1 : 0;
    d.e = data.exp;
    d.l = data.level;
    d.r.reserve(data.getRewards.size());
    for (BattlePassData::RewardFlow flow : data.getRewards) d.r.push_back(static_cast<int>(flow));
    return d;
}

// Starts from a default record, so its list already has 30 entries: missing ones keep GetNone and
// extra ones are dropped. Any p other than 0 reads as paid.
BattlePassData BattlePassManager::D::ToData() const {
    BattlePassData data;
    data.id = i;
    data.paid = p != 0;
    data.exp = e;
    data.level = l;
    for (size_t n = 0; n < data.getRewards.size() && n < r.size(); ++n) {
        data.getRewards[n] = r[n] >= 0 && r[n] <= 3 ? static_cast<BattlePassData::RewardFlow>(r[n]) : BattlePassData::RewardFlow::GetNone;
    }
    return data;
}

// ---- life ----

BattlePassManager::BattlePassManager() {
    // A second object registers nothing, so the callbacks keep serving the first one.
    if (Instance != nullptr) return;
    Instance = this;
    // Each callback tests Instance when it runs and captures no object pointer.
    LevelEvents::passLevelsUpOnWin = [] { return Instance != nullptr && Instance->m_isActive && Instance->IfWinCanLevelUp(); };
    // An unpaid player is shown the free reward of the current level, a ticket holder the paid
    // one.
    LevelEvents::passReward = [] {
        return Instance != nullptr ? Instance->GetRewardByLv(Instance->CurrentData.level, !Instance->CurrentData.paid) : CommonRewards{};
    };
    LevelEvents::passNextLevelExp = [] { return Instance != nullptr ? Instance->GetNextLevelExp(0) : 0; };
    LevelListeners::passGameWin = [] {
        // A finished pass takes no more wins, so experience stops growing at level 30.
        if (Instance != nullptr && Instance->m_isActive && !Instance->FinishPass()) Instance->OnGameWin();
    };
    HeartManager::battlePassHeartAdd = [] { return Instance != nullptr && Instance->IsPaidUser() ? 3 : 0; };
    PurchaseListeners::battlePassSupplement = [](const PurchaseOrder&) {
        if (Instance == nullptr) return;
        // The delivery can come before the normal start. Loading first puts the paid mark on the
        // stored record; otherwise it would land on the blank default one. A repeated InitData
        // does nothing.
        Instance->InitData();
        Instance->CurrentData.GetVip();
        HeartManager::RefreshMaxHeart();
    };
}

BattlePassManager::~BattlePassManager() {
    // Only the object that registered the callbacks may clear them; a later object that dies must
    // leave the running pass connected.
    if (Instance != this) return;
    Instance = nullptr;
    LevelEvents::passLevelsUpOnWin = nullptr;
    LevelEvents::passReward = nullptr;
    LevelEvents::passNextLevelExp = nullptr;
    LevelListeners::passGameWin = nullptr;
    PurchaseListeners::battlePassSupplement = nullptr;
    HeartManager::battlePassHeartAdd = nullptr;
}

void BattlePassManager::InitData() {
    if (m_inited) return;
    m_inited = true;
    // The order matters: InitUserData may reset the intro mark read here, and it compares the
    // stored record with the week id that InitConfig sets.
    popedTipWindow = DB::GetInt(kPopTipKey, 0) == 1;
    InitConfig();
    InitUserData();
}

// ---- calendar ----

void BattlePassManager::InitConfig() {
    const platform::DateTime base(2021, 11, 19);
    const platform::DateTime now = GlobalVars::TimeNow();
    const int days = WholeDays(base, now);
    // Ids count weeks from 100 at the base date. Day 10 gives 100 + 10 / 7 = 101; days before the
    // base also give 100.
    const int plain = days < 1 ? 100 : 100 + days / 7;
    // The end is the midnight that closes the running seven-day block: on day 10, 10 % 7 = 3, so
    // it lies 4 dates ahead, on day 14.
    endTime = now.date().addDays(7 - days % 7);

    if (!DB::HasKey(kFixKey) || DB::GetInt(kFixKey, 0) == 0) {
        // The mark is written before the version test, so this block runs once per stored data,
        // whether or not the test passes.
        DB::SetInt(kFixKey, 1);
        const AppSkin* skin = App::Skin();
        const int threshold = skin == nullptr ? 0 : skin->Index == AppSkin::Solvane().Index ? 20009 : skin->Index == AppSkin::Skin2().Index ? 10006 : 0;
        if (threshold > 0 && App::LastVersionNum < threshold) {
            // In the first week of a 14-day pair, the pass is stretched over both weeks by storing
            // next week's id. On day 16, plain is 102 and 16 % 14 = 2, so 103 is stored.
            if (days % 14 <= 6) DB::SetInt(kLongerKey, plain + 1);
            // Tells InitUserData to give the stored record the current id, so the player's
            // progress carries on and is not treated as an ended week.
            m_FixOldDataID = true;
        }
    }
    int weekId = plain;
    const int longer = DB::GetInt(kLongerKey, 0);
    // Holds only in the first of the two stretched weeks. With 103 stored, day 16 uses id 103 and
    // ends on day 28 instead of 21. From day 21 plain itself is 103, so the test fails, yet id and
    // end stay the same.
    if (longer > 0 && longer == plain + 1) {
        weekId = plain + 1;
        endTime = endTime.addDays(7);
    }

    const BattlePassConfig* defaults = SettingParts::Get<BattlePassConfig>();
    if (defaults != nullptr) {
        BattlePassConfig config;
        config.freeRewards = defaults->freeRewards;
        config.paidRewards = defaults->paidRewards;
        config.id = weekId;
        Config = std::move(config);
    } else {
        // Without reward tables GetCurrentID returns -1, the new record gets that id, and
        // DetectActive keeps the pass closed.
        Config.reset();
    }

    const std::string remote = CloudFlag::Instance().GetStringFlag("BattlePassExpRemoteConfig");
    std::optional<BattlePassExpConfig> parsed;
    if (!remote.empty()) {
        std::string error;
        parsed = platform::json::fromJson<BattlePassExpConfig>(remote, &error);
        // A remote text that does not parse, or that holds no tables, falls back to the table from
        // the settings, and to an empty one if there is none.
        if (!parsed) GameDebug::LogError(kTag, "BattlePassExpRemoteConfig does not read: " + error);
        else if (parsed->expConfigs.empty()) parsed.reset();
    }
    if (parsed) ExpConfigs = std::move(*parsed);
    else if (const BattlePassExpConfig* exp = SettingParts::Get<BattlePassExpConfig>()) ExpConfigs = *exp;
    else ExpConfigs = {};
}

// Ends in one of three states: the stored record continues as CurrentData, an ended one waits in
// OldData with needGetReward set, or a fresh record is saved at once.
void BattlePassManager::InitUserData() {
    const int weekId = GetCurrentID();
    CurrentData = BattlePassData{};
    CurrentData.id = weekId;

    const std::string text = DB::GetString(BattlePassData::kKey);
    OldData.reset();
    if (!text.empty()) {
        std::string error;
        OldData = platform::json::fromJson<BattlePassData>(text, &error);
        if (!OldData) GameDebug::LogError(kTag, "The stored battle pass does not read: " + error);
    }
    if (OldData) {
        if (m_FixOldDataID) {
            const int longer = DB::GetInt(kLongerKey, 0);
            // Both choices equal the current week id right after the one-time step in InitConfig,
            // so the comparison below finds a running week.
            OldData->id = longer != 0 ? longer : weekId;
        }
        // A shorter stored list is padded so that each of the 30 levels has a claim state.
        if (OldData->getRewards.size() < static_cast<size_t>(kMaxLevel)) OldData->getRewards.resize(kMaxLevel, BattlePassData::RewardFlow::GetNone);
        if (OldData->id == weekId) {
            CurrentData = *OldData;
            // OldData stays filled only for an ended week, which is what the recovery relies on.
            OldData.reset();
            RefreshLocalConfig();
            CurrentData.Save();
            return;
        }
        // A new week shows its intro pop-up again.
        if (popedTipWindow) PopedTipWindow(false);
        needGetReward = true;
        ReportWeekEnd(*OldData);
    }
    if (!text.empty()) {
        // Setting the key here keeps DetectActive from reporting a second start for a player who
        // already had a record.
        DB::SetInt(kAnalyticsKey, 1);
        Progress("Start", 0);
    }
    if (needGetReward) {
        // The ended week's record stays stored until its recovery ran, so a process that ends
        // before the pass is active at a home visit still finds it next time.
        return;
    }
    // The running week's tables are kept from its first start on, so that the week's recovery
    // finds them even when the process never starts again inside the week.
    RefreshLocalConfig();
    CurrentData.Save();
}

void BattlePassManager::ReportWeekEnd(const BattlePassData& old) {
    const std::string x = old.paid ? "paidlevelend" : "freelevelend";
    // The level is reported only when the record is from the id just before the current one, such
    // as 102 during 103. Older records share one EarlierPass event.
    if (old.id + 1 == GetCurrentID()) {
        Design("battlepass:" + x + ":" + std::to_string(old.level), "battlepass_" + x + "_lv" + std::to_string(old.level));
    } else {
        Design("battlepass:" + x + ":EarlierPass", "battlepass_" + x + "_EarlierPass");
    }
    Progress("End", old.level);
    if (old.paid) Progress("Buyer_End", old.level);
}

// Call it again after the switch, the player's stage or the loaded data changes, because
// m_isActive is a stored result. It needs InitData first, as Config is empty before that.
void BattlePassManager::DetectActive() {
    const ModuleSwitch* switches = ModuleSwitch::Instance();
    const SettingValues* values = SettingParts::Get<SettingValues>();
    const bool on = switches != nullptr && switches->BattlePass.IsActive();
    const bool stage = values != nullptr && LocalUser::Current().AvailabeStage >= values->OpenBattlePassLevel;
    m_isActive = on && stage && Config && Config->IsAvailable() && CurrentData.id >= 0;
    // Reports the start of a player's first pass when it first becomes active, and the stored key
    // prevents a repeat.
    if (m_isActive && !DB::HasKey(kAnalyticsKey)) {
        DB::SetInt(kAnalyticsKey, 1);
        Progress("Start", 0);
    }
}

std::string BattlePassManager::GetDeltaTime(bool /*showDay*/) const {
    if (!Config) return {};
    return StringHelper::GetTimeCountDownString(endTime - GlobalVars::TimeNow());
}

// ---- experience ----

int BattlePassManager::GetScore() const {
    const MatchConfig& match = MatchConfig::Instance();
    // Without a current stage the win counts as Normal; a difficulty outside the three cases gives
    // 0.
    const StageData::StageDifficuty difficulty = GlobalVars::CurStageData ? GlobalVars::CurStageData->Difficuty : StageData::StageDifficuty::Normal;
    int score = 0;
    switch (static_cast<int>(difficulty)) {
        case 0: score = match.ActivityRewardMultipleN; break;
        case 1: score = match.ActivityRewardMultipleH; break;
        case 2: score = match.ActivityRewardMultipleVH; break;
        default: score = 0; break;
    }
    const bool debugDouble = BattlePassHooks::debugDouble && BattlePassHooks::debugDouble();
    // The item and the developer switch do not stack: a score of 3 becomes 6 with either or both.
    if (InfiniteItemManager::HasInfiniteItem(GameItem::Item_CollectDouble) || debugDouble) score *= 2;
    return score;
}

// Changes the record in memory first and saves once at the end. lastAddExp keeps the gain, and
// LevelUp is only ever raised here, not cleared.
void BattlePassManager::OnGameWin() {
    const int a = GetScore();
    // The state before the win is kept so that the change from old to new level and experience can
    // still be told after the loop.
    tmp_exp = CurrentData.exp;
    tmp_level = CurrentData.level;
    CurrentData.exp += a;
    lastAddExp = a;
    // One win can cross several levels, with the rest carried over. At 8 experience, a gain of 5
    // and a need of 10, the record moves up and keeps 3. The loop ends at level 30 or where the
    // table has no further row.
    while (CurrentData.level <= 29 && CurrentData.CanLevelUp(ExpConfigs.GetCurrentConfig())) {
        CurrentData.LevelUp(ExpConfigs.GetCurrentConfig());
        LevelUp = true;
    }
    if (CurrentData.level == kMaxLevel) OnFinishPass();
    CurrentData.Save();
}

void BattlePassManager::OnFinishPass() {
    const std::string key = "LogBattlePassFinish" + std::to_string(GetCurrentID());
    // The key carries the week id, so each pass reports its finish once even if this runs again.
    if (DB::GetInt(key, 0) == 1) return;
    DB::SetInt(key, 1);
    int d = GlobalVars::TimeNow().day();
    // Days after the 15th fold back onto the first half: the 16th becomes 1 and the 31st becomes
    // 16, while the 15th stays 15.
    if (d > 15) d -= 15;
    Design("battlepass:FinishPassDay:" + std::to_string(d), "battlepass_FinishPassDay" + std::to_string(d));
}

bool BattlePassManager::IfWinCanLevelUp() const {
    const auto& table = ExpConfigs.GetCurrentConfig();
    const int need = CurrentData.GetNextLevelExp(table, 0);
    // The experience already gathered in the level counts too: a win adds to it.
    return need != 0 && BattlePassData::HasNextLevelRow(table, CurrentData.level) && CurrentData.exp + GetScore() >= need;
}

int BattlePassManager::GetNextLevelExp(int level) const { return CurrentData.GetNextLevelExp(ExpConfigs.GetCurrentConfig(), level); }

// ---- rewards ----

CommonRewards BattlePassManager::GetRewardByLv(int lv, bool free) const {
    const CommonRewards* rewards = Config ? Config->InvokeReward(lv, free) : nullptr;
    return rewards != nullptr ? *rewards : CommonRewards{};
}

// All refusals come before the booking, so a refused claim changes nothing: no ticket for a paid
// reward, already claimed, level not reached, or no entry in the tables.
std::optional<CommonRewards> BattlePassManager::AcceptReward(int lv, bool free) {
    if (!free && !CurrentData.paid) return std::nullopt;
    if (CurrentData.IsCollectedReward(lv, free) || CurrentData.level < lv) return std::nullopt;
    const CommonRewards* rewards = Config ? Config->InvokeReward(lv, free) : nullptr;
    if (rewards == nullptr) return std::nullopt;
    // The copy is what gets granted and what the caller receives, so both are the same list.
    const CommonRewards taken = *rewards;
    // The claim mark and the goods are one booking: a stop in between keeps neither.
    StoredBooking::Run("The battle pass reward of level " + std::to_string(lv), [&] {
        CurrentData.SetCollectData(lv, free);
        for (const CommonReward& reward : taken.commonReward) reward.Accept(free ? "BattlePass" : "BattlePass_VIP");
    });
    return taken;
}

// ---- the ticket ----

int BattlePassManager::GetShopItemId() const {
    const bool abTest = CloudFlag::Instance().GetIntFlag("BattlePassPurchaseABTest", 0) != 0;
    // The small tolerance keeps a total that rounding left just under 4.99 on the paying side.
    // Both conditions are needed for item 9.
    return PurchaseManager::TotalPurchase >= 4.99 - 1e-9 && abTest ? 9 : 18;
}

const PurchaseSetting::ShopItem* BattlePassManager::GetShopItem() const { return PurchaseSetting::Instance().GetShopItem(GetShopItemId()); }

void BattlePassManager::BuyTicket(std::function<void()> onComplete) {
    const bool inLevel = BattlePassHooks::inLevel && BattlePassHooks::inLevel();
    GlobalVars::PurchaseSource = inLevel ? "BattlePassInGame" : "BattlePass";
    const PurchaseSetting::ShopItem* item = GetShopItem();
    // A missing shop item is passed on as -1, so the result still arrives through the order's
    // state.
    PurchaseManager::BuyBattlePass(item ? item->shopItemId : -1)
        .OnComplete([onComplete = std::move(onComplete)](PurchaseOrder& order) {
            switch (order.state) {
                case PurchaseOrder::OrderState::Complete:
                    // The purchase finishes later, so the handler goes through Instance, which is
                    // null once the manager is destroyed.
                    if (Instance) Instance->OnBuyComplete();
                    break;
                case PurchaseOrder::OrderState::Cancel: UIMessageBox::ShowNotice("Purchase_TipTitle_Canceled", "Purchase_Tip_Canceled"); break;
                case PurchaseOrder::OrderState::Error: UIMessageBox::ShowNotice("Purchase_TipTitle_Error", "Purchase_Tip_Error"); break;
                default: break;
            }
            // Runs after the state was handled, so on success the caller already finds the record
            // paid and the first reward claimed.
            if (onComplete) onComplete();
        })
        .Start();
}

void BattlePassManager::OnTicketBought() {
    CurrentData.GetVip();
}

void BattlePassManager::OnBuyComplete() {
    // Must come first: AcceptReward below refuses paid rewards until the record is marked paid.
    OnTicketBought();
    App::AddHighValueUserScore("BattlePass");
    const bool inLevel = BattlePassHooks::inLevel && BattlePassHooks::inLevel();
    if (inLevel) {
        if (GameLogic* logic = GameLogic::Instance) {
            AddStepConfig moves;
            // A ticket bought during a level also gives that level 5 extra moves, and the open
            // windows are cleared so play can go on.
            moves.step = 5;
            logic->AddStepExtras(moves, false, false, true);
        }
        if (UIWindowManager* windows = UIWindowManager::Instance) windows->ClearWindowStack();
    }
    MessageCenter::Instance().SendMessage(MessageName::ON_BUY_BATTLE_PASS);
    if (BattlePassHooks::onBuyBattlePass) BattlePassHooks::onBuyBattlePass();
    // Level 1 is where a record starts, so the buyer gets its paid reward at once. The reward
    // window opens only if this claim succeeded and something waits to be shown.
    const std::optional<CommonRewards> first = AcceptReward(1, false);
    GameRewardManager* rewards = GameRewardManager::Instance;
    if (first && rewards != nullptr && rewards->HasReward()) rewards->Show(GameRewardManager::WindowMode::Pop);
    // The paid mark adds 3 through battlePassHeartAdd, so the heart limit has to be worked out
    // again.
    HeartManager::RefreshMaxHeart();
    Progress("Buy", CurrentData.level);
}

// ---- recovery ----

void BattlePassManager::TryGetLosedReward() {
    // While the pass is inactive the flag stays set, so a later call can still do the recovery.
    if (!needGetReward || !m_isActive) return;
    needGetReward = false;
    // Read before the booking, because RefreshLocalConfig below overwrites this stored copy with
    // the new week's tables.
    const std::optional<BattlePassConfig> config = GetLocalConfig();
    // The ended week's goods and the new week's record replacing it in storage are one booking:
    // a stop in between grants nothing, and the next start recovers the week again.
    StoredBooking::Run("The battle pass recovery of week " + std::to_string(OldData ? OldData->id : -1), [&] {
        if (config && OldData) {
            const BattlePassData& old = *OldData;
            for (int i = 1; i <= kMaxLevel; ++i) {
                const BattlePassData::RewardFlow flow = old.FlowOf(i);
                // A reward is due when its own half of the state is missing. With a ticket,
                // GetFree yields just the paid reward, GetPaid just the free one, GetNone both and
                // GetAll neither.
                const bool noPaid = flow == BattlePassData::RewardFlow::GetNone || flow == BattlePassData::RewardFlow::GetFree;
                const bool noFree = flow == BattlePassData::RewardFlow::GetNone || flow == BattlePassData::RewardFlow::GetPaid;
                // Paid goods also need the old ticket, a reached level and an entry in the old
                // tables; the size check guards the index i - 1.
                if (old.paid && noPaid && old.level >= i && static_cast<int>(config->paidRewards.size()) >= i) {
                    for (const CommonReward& reward : config->paidRewards[static_cast<size_t>(i - 1)].commonReward) reward.Accept("BattlePass_VIP");
                }
                if (noFree && old.level >= i && static_cast<int>(config->freeRewards.size()) >= i) {
                    for (const CommonReward& reward : config->freeRewards[static_cast<size_t>(i - 1)].commonReward) reward.Accept("BattlePass");
                }
            }
            GameRewardManager* rewards = GameRewardManager::Instance;
            // The end window is queued only when there are goods to show.
            if (rewards != nullptr && rewards->HasReward() && BattlePassHooks::addEndPop) BattlePassHooks::addEndPop();
        }
        // Runs even when the old tables could not be read, so the new week replaces the old record
        // in any case.
        RefreshLocalConfig();
        CurrentData.Save();
    });
}

std::optional<BattlePassConfig> BattlePassManager::GetLocalConfig() const {
    const std::string text = DB::GetString(kLocalConfigKey);
    if (text.empty()) return std::nullopt;
    std::string error;
    std::optional<BattlePassConfig> config = platform::json::fromJson<BattlePassConfig>(text, &error);
    if (!config) GameDebug::LogError(kTag, "BattlePassLocalConfig does not read: " + error);
    return config;
}

void BattlePassManager::RefreshLocalConfig() const {
    if (Config) DB::SetString(kLocalConfigKey, platform::json::toJson(*Config));
}

// ---- intro pop-up ----

bool BattlePassManager::NeedPopTipWindow() {
    if (m_isActive) return !popedTipWindow;
    // An inactive pass clears the mark, so the intro shows again once the pass becomes active.
    if (popedTipWindow) PopedTipWindow(false);
    return false;
}

void BattlePassManager::OnPopTipWindow() { PopedTipWindow(true); }

void BattlePassManager::PopedTipWindow(bool value) {
    popedTipWindow = value;
    DB::SetInt(kPopTipKey, value ? 1 : 0);
}

// ---- developer panel ----

void BattlePassManager::DevAddLevel(int lv) {
    tmp_level = CurrentData.level;
    tmp_exp = CurrentData.exp;
    if (lv > kMaxLevel) {
        lv = kMaxLevel;
        CurrentData.exp = 0;
    }
    CurrentData.level = lv;
    if (lv > 1) LevelUp = true;
    CurrentData.Save();
}

// Resets progress only; the ticket and the claim states stay as they are.
void BattlePassManager::DevClearExp() {
    CurrentData.level = 1;
    CurrentData.exp = 0;
    CurrentData.Save();
}

}  // namespace tovanest
