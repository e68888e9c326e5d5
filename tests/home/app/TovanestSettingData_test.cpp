/*
 * Checks the game's settings from the object's built-in values, through JSON, to the lookups that
 * hand parts of it to other code. A fresh object supplies the values that partial JSON must leave
 * alone, and its written form supplies the field names that the shipped asset must match. The
 * asset is then read through the registered factory, so registerType has to run before the type is
 * looked up. The last test depends on shared state: SettingParts follows the static
 * TovanesteApp::SettingData, which the test clears at its start and again before its local object
 * goes away.
 */
#include "home/app/TovanestSettingData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "framework/app/App.h"
#include "framework/data/SettingParts.h"
#include "home/app/TovanesteApp.h"
#include "platform/bundles/AssetKinds.h"
#include "platform/device/Log.h"
#include "platform/json/Document.h"
#include "platform/json/Json.h"
#include "platform/text/Culture.h"
#include "platform/text/DateTime.h"

namespace tovanest {
namespace {

using platform::DateTime;

// Turns the enum values into ints so that a list can be compared with plain numbers; the order is
// kept and matters.
std::vector<int> Numbers(const std::vector<GameItem>& items) {
    std::vector<int> out;
    for (GameItem item : items) out.push_back(static_cast<int>(item));
    return out;
}

// A set drops the order of the fields, so two objects match when they name the same ones.
std::set<std::string> Keys(const platform::json::Value& object) {
    std::set<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it) keys.insert(it.key());
    return keys;
}

// A file that cannot be opened gives an empty text, which the caller then meets as a parse error.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// ---- the settings object ----

TEST(TovanestSettingData, FreshObjectHoldsTheDefaults) {
    TovanestSettingData data;
    EXPECT_EQ(data.DefaultMoney, 1000);
    EXPECT_EQ(data.DefaultCoin, 1000);
    EXPECT_EQ(data.MaxHeart, 5);
    EXPECT_EQ(data.GetHeartInterval, 1800);
    EXPECT_EQ(data.HeartPrice, 400);
    EXPECT_EQ(data.OpenSevenDayRewardLevel, 20);
    EXPECT_EQ(data.OpenLevelTreasureLevel, 35);
    EXPECT_EQ(data.OpenBeginnerAdsGiftLevel, 3);
    EXPECT_EQ(data.CloseBeginnerAdsGiftLevel, 20);
    EXPECT_EQ(data.OpenRateUsLevel, 0);
    EXPECT_EQ(Numbers(data.PreGameBoosters), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(Numbers(data.InGameBoosters), (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(data.subscriptionConfig.MaxHeartAdd, 1);
    EXPECT_EQ(data.StageToRoomConfig.upgradePeriod, 1);
    EXPECT_TRUE(data.StageToRoomConfig.list.empty());
    EXPECT_TRUE(data.remoteBundle.empty());
    // Records without a default value stay empty.
    EXPECT_FALSE(data.shopDailyGift.has_value());
    EXPECT_FALSE(data.beginnerAdsGiftConfig.has_value());
    EXPECT_FALSE(data.gameWinLittleGameConfig.has_value());
    EXPECT_FALSE(data.retryAdsRewardConfig.has_value());
}

TEST(TovanestSettingData, ReadingKeepsTheDefaultsOfMissingFieldsAndFillsGivenRecords) {
    TovanestSettingData data;
    // A given list replaces the default one instead of joining it: {1, 2, 0} becomes {2}. An empty
    // object still makes an optional record present, as for piggyBankConfig, while the field
    // missing from subscriptionConfig keeps its 1.
    const auto value = platform::json::parse(
        R"({"MaxHeart":7,"PreGameBoosters":[2],"piggyBankConfig":{},"subscriptionConfig":{},
            "StageToRoomConfig":{"list":[{"MaxStageCount":60,"MaxRoomCount":3}]},
            "moduleSwitch":{"Ads":{"cloudKey":"Ads","state":true}}})",
        nullptr);
    ASSERT_TRUE(value);
    ASSERT_TRUE(platform::json::readInto(*value, data));
    EXPECT_EQ(data.MaxHeart, 7);
    EXPECT_EQ(data.DefaultCoin, 1000);
    EXPECT_EQ(Numbers(data.PreGameBoosters), (std::vector<int>{2}));
    EXPECT_EQ(Numbers(data.InGameBoosters), (std::vector<int>{3, 4, 5}));
    EXPECT_TRUE(data.piggyBankConfig.has_value());
    EXPECT_FALSE(data.roomOrderConfig.has_value());
    EXPECT_EQ(data.subscriptionConfig.MaxHeartAdd, 1);
    EXPECT_EQ(data.StageToRoomConfig.upgradePeriod, 1);
    ASSERT_EQ(data.StageToRoomConfig.list.size(), 1u);
    EXPECT_EQ(data.moduleSwitch.Ads.cloudKey, "Ads");
    EXPECT_TRUE(data.moduleSwitch.Ads.state);
    EXPECT_TRUE(data.moduleSwitch.Ftue.cloudKey.empty());
}

TEST(TovanestSettingData, SchedulesFallBackOnTheObjectsDefaultRelease) {
    TovanestSettingData data;
    // Set after construction while both schedule lists are empty, so the lookups have to find the
    // object's current values. The IOS schedule has its own default: Get(999) answers with 100
    // stages there, not 200.
    data.DefaultStageToRoom = {200, 6};
    data.DefaultStageToRoom_IOS = {100, 4};
    EXPECT_EQ(data.StageToRoomConfig.GetMaxStageNumToRoom(DateTime(2024, 1, 1)).MaxStageCount, 200);
    EXPECT_EQ(data.StageToRoomConfig.Get(999).MaxRoomCount, 6);
    EXPECT_EQ(data.StageToRoomConfig_IOS.Get(999).MaxStageCount, 100);
}

// The shipped settings asset: it names every field of the object, each of the 33 switches has a
// remote key, and it reads through the registered data type.
TEST(TovanestSettingData, ShippedAssetHasEveryFieldAndReadsAsTheSettingsType) {
    const std::string text = ReadFile(std::string(TOVANEST_SOURCE_DIR) + "/assets/datas/gamedatas/AppData.data.json");
    std::string error;
    const auto doc = platform::json::parse(text, &error);
    ASSERT_TRUE(doc) << error;
    ASSERT_EQ((*doc)["type"], TovanestSettingData::TypeName);
    const platform::json::Value& value = (*doc)["value"];

    TovanestSettingData defaults;
    // Written from an object whose optional records are empty, so those still have to appear as
    // keys for the sets to match. A field added to the type but not to the asset fails here, and
    // so does the reverse.
    const platform::json::Value written = platform::json::toValue(defaults);
    EXPECT_EQ(Keys(value), Keys(written));
    EXPECT_EQ(Keys(value["moduleSwitch"]).size(), 33u);
    EXPECT_EQ(Keys(value["moduleSwitch"]), Keys(written["moduleSwitch"]));

    TovanestSettingData::registerType();
    const auto* factory = platform::AssetKinds::findDataType(TovanestSettingData::TypeName);
    ASSERT_NE(factory, nullptr);
    // The factory takes only the inner value, not the document with its type tag; the cast below
    // proves which type it made.
    auto asset = (*factory)(value, &error);
    ASSERT_NE(asset, nullptr) << error;
    auto* settings = dynamic_cast<TovanestSettingData*>(asset.get());
    ASSERT_NE(settings, nullptr);
    // Renaming a switch field means changing its remote key in the asset too, since the two must
    // be equal.
    platform::json::forEachField(settings->moduleSwitch, [](std::string_view name, const ModuleSwitch::SwitchItem& item) {
        EXPECT_EQ(item.cloudKey, name);
    });
    EXPECT_FALSE(settings->StageToRoomConfig.list.empty());
    EXPECT_TRUE(settings->beginnerAdsGiftConfig.has_value());
}

// ---- the parts of the settings in force ----

// The folders below read their part of the settings in force through SettingParts: the live
// records of TovanesteApp::SettingData, none while no settings are in force or an optional
// record is absent.
TEST(TovanestSettingData, PartsAreTheRecordsOfTheSettingsInForce) {
    TovanesteApp::SettingData.reset();
    TovanestSettingData settings;
    EXPECT_EQ(SettingParts::Get<SettingValues>(), nullptr) << "made, but not in force";
    EXPECT_EQ(SettingParts::Get<BoosterPriceConfig>(), nullptr);

    // The object is a local, so the reference must be cleared before the test returns. The checks
    // in between are EXPECTs, so a failed one cannot skip the reset below.
    TovanesteApp::SettingData = platform::Ref<TovanestSettingData>(&settings);
    EXPECT_EQ(SettingParts::Get<SettingValues>(), &settings);
    EXPECT_EQ(SettingParts::Get<BoosterPriceConfig>(), &settings.boosterPriceConfig);
    EXPECT_EQ(SettingParts::Get<AddStepDrawSetting>(), &settings.addStepDrawConfig);
    EXPECT_EQ(SettingParts::Get<BuildProgressRewardSetting>(), &settings.buildProgressRewardSetting);
    EXPECT_EQ(SettingParts::Get<SubscriptionConfig>(), &settings.subscriptionConfig);
    EXPECT_EQ(SettingParts::Get<RoomOrderConfig>(), nullptr) << "an optional record the settings lack";
    EXPECT_EQ(SettingParts::Get<RetryAdsRewardConfig>(), nullptr);
    EXPECT_EQ(SettingParts::Get<GameWinLittleGameConfig>(), nullptr);
    EXPECT_EQ(SettingParts::Get<TeamConfig>(), &settings.teamConfig);

    // Filling the optional makes its part available without assigning SettingData again, since the
    // lookup gives the address of the live record.
    settings.retryAdsRewardConfig.emplace();
    settings.MaxHeart = 7;
    EXPECT_EQ(SettingParts::Get<RetryAdsRewardConfig>(), &*settings.retryAdsRewardConfig);
    EXPECT_EQ(SettingParts::Get<SettingValues>()->MaxHeart, 7) << "a change shows at the next read";

    TovanesteApp::SettingData.reset();
    EXPECT_EQ(SettingParts::Get<SettingValues>(), nullptr);
    EXPECT_EQ(SettingParts::Get<SubscriptionConfig>(), nullptr);
}

}  // namespace
}  // namespace tovanest
