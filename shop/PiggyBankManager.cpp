/*
 * Tracks a diamond offer from the won level to the sale. A win reaches the listener set in the
 * constructor, which raises the win count and flags an animation for the home screen; amount,
 * progress and fullness are worked out from level and wins on each read. A purchase pays the
 * current amount and ends in OnBuySuccess, which moves to the next level and clears the wins.
 * m_isActive is a cached answer, so DetectActive must run again after the switch, the stage or the
 * level changes.
 */
#include "shop/PiggyBankManager.h"

#include <algorithm>
#include <string>

#include "ads_analytics/FireBaseDimension.h"
#include "ads_analytics/GA.h"
#include "ads_analytics/QuilloraPlugin.h"
#include "framework/data/DB.h"
#include "framework/data/LocalizationManager.h"
#include "framework/data/ModuleSwitch.h"
#include "framework/services/CloudFlag.h"
#include "framework/services/GameDebug.h"
#include "play/LevelListeners.h"
#include "player/CommonReward.h"
#include "player/GameRewardManager.h"
#include "player/GlobalVars.h"
#include "player/LocalUser.h"
#include "shop/PiggyBankConfig.h"
#include "shop/PurchaseManager.h"
#include "shop/UIPiggyUpgrade.h"
#include "ui/windows/UIGameTips.h"
#include "ui/windows/UIMessageBox.h"
#include "ui/windows/UIWindowManager.h"

namespace tovanest {

namespace {

int Level() { return LocalUser::Current().PiggyLevel; }
int Wins() { return LocalUser::Current().PiggyPassStage; }

// Both ends are checked because the config sets the table's length and SetPiggyLevel stores -1
// when that table is empty.
bool InTable(int level, const std::vector<int>& table) { return level >= 0 && level < static_cast<int>(table.size()); }


}  // namespace

PiggyBankManager::PiggyBankManager() {
    Init();
    LevelListeners::piggyStageWon = [] {
        // Instance is read when the win arrives instead of capturing this, because the listener
        // can outlive the manager.
        PiggyBankManager* piggy = Instance;
        if (piggy == nullptr || !piggy->m_isActive) return;
        piggy->SetPiggyPassStage(Wins() + 1);
        // The new win is already counted here, so the win that fills the bank asks for the full
        // effect, and so does each win after it.
        if (piggy->Full()) piggy->needPlayFullEffectWhenHudShow = true;
        else piggy->needPlayAddAnimWhenHudShow = true;
    };
}

void PiggyBankManager::Init() {
    popedTipWindow = DB::GetInt("PiggyBank_PopTip", 0) == 1;
    popedFullTipWindow = DB::GetInt("PiggyBank_PopFullTip", 0) == 1;
}

void PiggyBankManager::DetectActive() {
    const ModuleSwitch* switches = ModuleSwitch::Instance();
    m_isActive = switches != nullptr && switches->PiggyBank.IsActive() &&
                 LocalUser::Current().AvailabeStage >= PiggyBankConfig::Instance().openLevel && Level() < kLevelCount;
}

void PiggyBankManager::SetPiggyPassStage(int stage) {
    DB::SetInt("PiggyPassStage", stage);
    LocalUser::Current().PiggyPassStage = stage;
}

void PiggyBankManager::SetPiggyLevel(int level) {
    const int count = static_cast<int>(PiggyBankConfig::Instance().maxReward.size());
    // In a table of three rows, a purchase at level 2 asks for level 3 and gets 2 again.
    if (level >= count) level = count - 1;
    // Taken before the record changes: BuyPiggyBank compares lastLevel with the new level to see
    // whether the piggy rose.
    lastLevel = Level();
    DB::SetInt("PiggyLevel", level);
    LocalUser::Current().PiggyLevel = level;
}

int PiggyBankManager::CurAddCount() const {
    const PiggyBankConfig& config = PiggyBankConfig::Instance();
    const int level = Level();
    if (level > 2 || !InTable(level, config.maxReward) || !InTable(level, config.needLevel) || config.needLevel[level] <= 0) return 0;
    // Whole division drops the remainder: 600 diamonds over 20 wins add 30 a win, 100 over 8 add
    // 12. The test above keeps a zero needLevel from reaching it.
    return config.maxReward[level] / config.needLevel[level];
}

int PiggyBankManager::CurDiamondCount() const {
    const PiggyBankConfig& config = PiggyBankConfig::Instance();
    const int level = Level();
    if (!InTable(level, config.maxReward)) return 0;
    // With a most of 600 and 30 a win, 25 wins make 750 and are cut to 600. Full relies on this
    // cap for its equality test.
    return std::min(config.maxReward[level], Wins() * CurAddCount());
}

float PiggyBankManager::CurProgress() const {
    const PiggyBankConfig& config = PiggyBankConfig::Instance();
    const int level = Level();
    if (!InTable(level, config.maxReward) || config.maxReward[level] <= 0) return 0.0f;
    return static_cast<float>(CurDiamondCount()) / static_cast<float>(config.maxReward[level]);
}

bool PiggyBankManager::Full() const {
    const PiggyBankConfig& config = PiggyBankConfig::Instance();
    const int level = Level();
    return InTable(level, config.maxReward) && CurDiamondCount() == config.maxReward[level];
}

bool PiggyBankManager::CanBuy() const { return CurProgress() >= PiggyBankConfig::Instance().buyPercent; }

bool PiggyBankManager::NeedPlayFullEffect() const {
    const PiggyBankConfig& config = PiggyBankConfig::Instance();
    const int level = Level();
    if (!InTable(level, config.maxReward)) return false;
    // The amount one win ago. With a most of 600 and 30 a win, 20 wins look back to 570 and answer
    // false, 21 look back to 600 and answer true; zero wins would give -30, which is raised to 0.
    const int before = std::max(0, std::min(config.maxReward[level], CurAddCount() * (Wins() - 1)));
    return before == config.maxReward[level];
}

const PurchaseSetting::ShopItem* PiggyBankManager::CurShopItem() const {
    const int level = Level();
    const int groupB = CloudFlag::Instance().GetIntFlag("PiggyBankLV2ABTest", piggyUserB && piggyUserB() ? 1 : 0);
    const int shopItemId = groupB == 1 && level == 1 ? 10 : level + 15;
    return PurchaseSetting::Instance().GetShopItem(shopItemId);
}

void PiggyBankManager::BuyPiggyBank() {
    if (CurProgress() < PiggyBankConfig::Instance().buyPercent) {
        UIWindowManager* windows = UIWindowManager::Instance;
        if (UIGameTips* tips = windows ? windows->Get<UIGameTips>() : nullptr) tips->ShowLocalizationTips("UIPiggyBank_Tipspop", 2.0f);
        return;
    }
    const PurchaseSetting::ShopItem* item = CurShopItem();
    GlobalVars::PurchaseSource = "PiggyBank";
    PurchaseManager::BuyPiggyBank(item ? item->shopItemId : -1)
        .OnComplete([](PurchaseOrder& order) {
            PiggyBankManager* piggy = Instance;
            switch (order.state) {
                case PurchaseOrder::OrderState::Complete: {
                    if (piggy == nullptr) return;
                    CommonReward money;
                    money.type = ResType::Money;
                    // The amount is read before OnBuySuccess, which clears the wins and would
                    // leave 0 to pay.
                    money.count = piggy->CurDiamondCount();
                    money.Accept("PiggyBank_" + order.title);
                    piggy->OnBuySuccess();
                    GameRewardManager* rewards = GameRewardManager::Instance;
                    if (rewards == nullptr) return;
                    // At the last level lastLevel equals the level, so no upgrade window follows.
                    // Otherwise the window is queued before Show, to open once the rewards are
                    // done.
                    if (piggy->lastLevel != Level()) {
                        rewards->OnAllComplete([] {
                            if (UIWindowManager* windows = UIWindowManager::Instance) windows->Pop<UIPiggyUpgrade>();
                        });
                    }
                    rewards->Show(GameRewardManager::WindowMode::Pop);
                    break;
                }
                case PurchaseOrder::OrderState::Cancel: UIMessageBox::ShowNotice("Purchase_TipTitle_Canceled", "Purchase_Tip_Canceled"); break;
                case PurchaseOrder::OrderState::Error: UIMessageBox::ShowNotice("Purchase_TipTitle_Error", "Purchase_Tip_Error"); break;
                default: break;
            }
        })
        .Start();
}

void PiggyBankManager::OnBuySuccess() {
    // Level and fullness are read first because the steps below reset them. DetectActive needs the
    // new level, and refreshHud comes last so that the buttons see the final state.
    const int level = Level();
    const std::string full = CurProgress() == 1.0f ? "full" : "notfull";
    if (GA* ga = QuilloraPlugin::GA()) ga->LogEvent("piggybank:buy:" + std::to_string(level) + ":" + full);
    if (FireBaseDimension* firebase = QuilloraPlugin::Firebase()) {
        firebase->LogEvent("piggybank_buy", {{"level", std::to_string(level)}, {"isfull", full}});
    }
    GameDebug::Log("AnalyticsLog", "piggybank:buy:" + std::to_string(level) + ":" + full);
    SetPiggyLevel(level + 1);
    SetPiggyPassStage(0);
    DetectActive();
    if (refreshHud) refreshHud();
}

bool PiggyBankManager::NeedPopTipWindow() {
    if (!m_isActive) {
        // Clearing the mark while the bank is inactive lets the tip show again at the next
        // opening.
        if (popedTipWindow) SetPopedTipWindow(false);
        return false;
    }
    return !popedTipWindow;
}

bool PiggyBankManager::NeedPopFullTipWindow() {
    if (m_isActive && Full()) return !popedFullTipWindow;
    // Once the bank is no longer full, as after a purchase, the mark is cleared so that the next
    // fill gets its tip.
    if (popedFullTipWindow) SetPopedFullTipWindow(false);
    return false;
}

void PiggyBankManager::OnPopTipWindow() {
    // A full bank uses up only the full tip; the opening tip stays pending if it was not shown
    // yet.
    if (Full()) {
        if (!popedFullTipWindow) SetPopedFullTipWindow(true);
    } else if (!popedTipWindow) {
        SetPopedTipWindow(true);
    }
}

void PiggyBankManager::SetPopedTipWindow(bool value) {
    popedTipWindow = value;
    DB::SetInt("PiggyBank_PopTip", value ? 1 : 0);
}

void PiggyBankManager::SetPopedFullTipWindow(bool value) {
    popedFullTipWindow = value;
    DB::SetInt("PiggyBank_PopFullTip", value ? 1 : 0);
}

void PiggyBankManager::DevelopFullPiggy() {
    const PiggyBankConfig& config = PiggyBankConfig::Instance();
    if (InTable(Level(), config.needLevel)) SetPiggyPassStage(config.needLevel[Level()]);
}

}  // namespace tovanest
