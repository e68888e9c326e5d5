#include "home/app/TovanestSettingData.h"

#include "framework/data/SettingParts.h"
#include "home/app/TovanesteApp.h"
#include "platform/bundles/Bundles.h"
#include "player/GlobalVars.h"

namespace tovanest {
namespace {

template <class T>
void* PartOf(T& part) {
    return &part;
}

template <class T>
void* PartOf(std::optional<T>& part) {
    return part ? &*part : nullptr;
}

// The parts that the folders below read, one row each.
struct PartRow {
    const std::type_info& type;
    void* (*get)(TovanestSettingData& settings);
};

const PartRow kParts[] = {
    {typeid(SettingValues), [](TovanestSettingData& s) -> void* { return static_cast<SettingValues*>(&s); }},
    {typeid(BoosterPriceConfig), [](TovanestSettingData& s) { return PartOf(s.boosterPriceConfig); }},
    {typeid(AddStepDrawSetting), [](TovanestSettingData& s) { return PartOf(s.addStepDrawConfig); }},
    {typeid(BuildProgressRewardSetting), [](TovanestSettingData& s) { return PartOf(s.buildProgressRewardSetting); }},
    {typeid(SubscriptionConfig), [](TovanestSettingData& s) { return PartOf(s.subscriptionConfig); }},
    {typeid(PurchaseSetting), [](TovanestSettingData& s) { return PartOf(s.purchaseSetting); }},
    {typeid(PiggyBankConfig), [](TovanestSettingData& s) { return PartOf(s.piggyBankConfig); }},
    {typeid(ShopDailyGiftConfig), [](TovanestSettingData& s) { return PartOf(s.shopDailyGift); }},
    {typeid(RoomOrderConfig), [](TovanestSettingData& s) { return PartOf(s.roomOrderConfig); }},
    {typeid(GameWinLittleGameConfig), [](TovanestSettingData& s) { return PartOf(s.gameWinLittleGameConfig); }},
    {typeid(RetryAdsRewardConfig), [](TovanestSettingData& s) { return PartOf(s.retryAdsRewardConfig); }},
    {typeid(EndlessRewardsSettingData), [](TovanestSettingData& s) { return PartOf(s.endlessRewardsSettingData); }},
    {typeid(BattlePassConfig), [](TovanestSettingData& s) -> void* { return &s.battlePassDefaultConfig; }},
    {typeid(BattlePassExpConfig), [](TovanestSettingData& s) -> void* { return &s.battlePassDefaultExpConfig; }},
    // The beginner gifts: the money gift's offers, and the ads gift's bundle (the one reward
    // bundle of the settings the folders below read by its type).
    {typeid(BeginnerGiftRewardsSettingData), [](TovanestSettingData& s) { return PartOf(s.beginnerGiftRewardsSettingData); }},
    {typeid(CommonRewards), [](TovanestSettingData& s) { return PartOf(s.beginnerAdsGiftConfig); }},
    {typeid(SevenDayRewardManager::SevenDayRewardConfig), [](TovanestSettingData& s) { return PartOf(s.sevenDayRewardConfig); }},
    {typeid(LevelTreasureManager::LevelTreasureConfig), [](TovanestSettingData& s) { return PartOf(s.levelTreasureConfig); }},
    // The teams' settings.
    {typeid(TeamConfig), [](TovanestSettingData& s) -> void* { return &s.teamConfig; }},
};

// The lookup behind SettingParts: the parts of the settings in force.
void* PartOfSettingsInForce(std::type_index part) {
    TovanestSettingData* settings = TovanesteApp::SettingData.get();
    return settings != nullptr ? settings->Part(part) : nullptr;
}

}  // namespace

TovanestSettingData::TovanestSettingData() {
    // Whatever makes a settings object (the game data, a test) may put it in force.
    SettingParts::SetLookup(&PartOfSettingsInForce);
}

void* TovanestSettingData::Part(std::type_index part) {
    for (const PartRow& row : kParts) {
        if (part == std::type_index(row.type)) return row.get(*this);
    }
    return nullptr;
}

int TovanestSettingData::TotalStageCount() const { return GlobalVars::CurrentStageToRoomConfig.MaxStageCount; }

int TovanestSettingData::maxRoomCount() { return GlobalVars::CurrentStageToRoomConfig.MaxRoomCount; }

void TovanestSettingData::registerType() { platform::Bundles::registerDataType<TovanestSettingData>(TypeName); }

}  // namespace tovanest
