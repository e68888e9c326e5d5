#include "home/app/TovanestSettingData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "framework/app/App.h"
#include "platform/bundles/AssetKinds.h"
#include "platform/device/Log.h"
#include "platform/json/Document.h"
#include "platform/json/Json.h"
#include "platform/text/Culture.h"
#include "platform/text/DateTime.h"

namespace tovanest {
namespace {

using platform::DateTime;

std::vector<int> Numbers(const std::vector<GameItem>& items) {
    std::vector<int> out;
    for (GameItem item : items) out.push_back(static_cast<int>(item));
    return out;
}

std::set<std::string> Keys(const platform::json::Value& object) {
    std::set<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it) keys.insert(it.key());
    return keys;
}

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
    const platform::json::Value written = platform::json::toValue(defaults);
    EXPECT_EQ(Keys(value), Keys(written));
    EXPECT_EQ(Keys(value["moduleSwitch"]).size(), 33u);
    EXPECT_EQ(Keys(value["moduleSwitch"]), Keys(written["moduleSwitch"]));

    TovanestSettingData::registerType();
    const auto* factory = platform::AssetKinds::findDataType(TovanestSettingData::TypeName);
    ASSERT_NE(factory, nullptr);
    auto asset = (*factory)(value, &error);
    ASSERT_NE(asset, nullptr) << error;
    auto* settings = dynamic_cast<TovanestSettingData*>(asset.get());
    ASSERT_NE(settings, nullptr);
    platform::json::forEachField(settings->moduleSwitch, [](std::string_view name, const ModuleSwitch::SwitchItem& item) {
        EXPECT_EQ(item.cloudKey, name);
    });
    EXPECT_FALSE(settings->StageToRoomConfig.list.empty());
    EXPECT_TRUE(settings->beginnerAdsGiftConfig.has_value());
}

// ---- the release schedule ----

StageToRoomList Schedule(std::string date, int period, int releases) {
    StageToRoomList schedule;
    schedule.upgradeDate = std::move(date);
    schedule.upgradePeriod = period;
    for (int i = 1; i <= releases; ++i) schedule.list.push_back({100 + 10 * i, 5 + i});
    return schedule;
}

TEST(StageToRoomList, NextFridayByWeekday) {
    // 2024-01-07 is a Sunday.
    const struct { int day; int expectedDay; } cases[] = {
        {7, 12}, {8, 12}, {9, 12}, {10, 12}, {11, 12},  // Sunday to Thursday: this week's Friday
        {12, 19},                                        // a Friday: the next week's
        {13, 19},                                        // a Saturday: six days on
    };
    for (const auto& c : cases) {
        const DateTime next = StageToRoomList::NextFriday(DateTime(2024, 1, c.day, 15, 30));
        EXPECT_EQ(next, DateTime(2024, 1, c.expectedDay, 15, 30)) << "from day " << c.day;
    }
}

TEST(StageToRoomList, ReleaseInForce) {
    // Wednesday 2024-01-03, period 2: the first release is Friday 2024-01-12 (9 days later).
    const DateTime first(2024, 1, 12);
    const struct {
        const char* what;
        StageToRoomList schedule;
        DateTime now;
        int expectedStages;  // 0: the default release
    } cases[] = {
        {"long before", Schedule("2024-01-03", 2, 3), DateTime(2023, 6, 1), 0},
        {"exactly at the first release", Schedule("2024-01-03", 2, 3), first, 0},
        {"one tick later", Schedule("2024-01-03", 2, 3), first.addTicks(1), 110},
        {"13 days later", Schedule("2024-01-03", 2, 3), first.addDays(13.9), 110},
        {"14 days later", Schedule("2024-01-03", 2, 3), first.addDays(14), 120},
        {"past the end", Schedule("2024-01-03", 2, 3), first.addDays(400), 130},
        {"a Friday date, period 1: a week later", Schedule("2024-01-12", 1, 3), DateTime(2024, 1, 19), 0},
        {"a Friday date, period 1, just after", Schedule("2024-01-12", 1, 3), DateTime(2024, 1, 19, 0, 0, 1), 110},
        {"three releases, period 1, 40 days on", Schedule("2024-01-12", 1, 3), DateTime(2024, 1, 19).addDays(40), 130},
        {"no releases", Schedule("2024-01-03", 2, 0), DateTime(2030, 1, 1), 0},
        {"no date reads as the earliest", Schedule("", 1, 3), DateTime(2024, 1, 1), 130},
        {"a period below one counts as one", Schedule("2024-01-12", 0, 3), DateTime(2024, 1, 27), 120},
    };
    for (const auto& c : cases) {
        StageToRoom fallback{0, 1};
        StageToRoomList schedule = c.schedule;
        schedule.SetDefaultRelease(&fallback);
        EXPECT_EQ(schedule.GetMaxStageNumToRoom(c.now).MaxStageCount, c.expectedStages) << c.what;
    }
}

TEST(StageToRoomList, NextReleaseDate) {
    const DateTime first(2024, 1, 12);
    const struct {
        const char* what;
        DateTime now;
        DateTime expected;
    } cases[] = {
        {"before the first release", DateTime(2024, 1, 5), first},
        {"at the first release", first, first.addDays(14)},
        {"during the second", first.addDays(20), first.addDays(28)},
        // Once the schedule has run out the answer lies in the past.
        {"long after the end", first.addDays(700), first.addDays(28)},
    };
    for (const auto& c : cases) {
        const StageToRoomList schedule = Schedule("2024-01-03", 2, 3);
        EXPECT_EQ(schedule.GetNextUpdateTime(c.now), c.expected) << c.what;
    }
}

TEST(StageToRoomList, ReleaseByStageNumber) {
    StageToRoom fallback{40, 2};
    StageToRoomList schedule = Schedule("2024-01-03", 1, 3);
    schedule.SetDefaultRelease(&fallback);
    EXPECT_EQ(schedule.Get(120).MaxRoomCount, 7);
    EXPECT_EQ(schedule.Get(125).MaxStageCount, 40);
    // A list on its own falls back on an empty release.
    EXPECT_EQ(Schedule("2024-01-03", 1, 3).Get(1).MaxStageCount, 0);
}

TEST(StageToRoomList, UnreadableOrExtremeDatesAreLoggedAndNeverThrow) {
    platform::Log::setCapture(true);
    platform::Log::clear();
    App::developMode = true;  // errors reach the engine log
    StageToRoom fallback{40, 2};
    StageToRoomList broken = Schedule("next friday-ish", 1, 3);
    broken.SetDefaultRelease(&fallback);
    EXPECT_EQ(broken.GetMaxStageNumToRoom(DateTime(2024, 1, 1)).MaxStageCount, 40);
    EXPECT_EQ(broken.GetNextUpdateTime(DateTime(2024, 1, 1)), DateTime::MinValue);
    EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error, "next friday-ish"));

    // The calendar's last days and a huge period stay within the representable dates.
    StageToRoomList edge = Schedule("9999-12-30", 2000000000, 3);
    EXPECT_NO_THROW(edge.GetMaxStageNumToRoom(DateTime(2024, 1, 1)));
    EXPECT_NO_THROW(edge.GetNextUpdateTime(DateTime(2024, 1, 1)));
    App::developMode = false;
    platform::Log::setCapture(false);
}

TEST(StageToRoomList, DateIsReadInTheInvariantForm) {
    platform::Culture::setCurrent(platform::Culture::byName("de-DE"));
    StageToRoomList schedule = Schedule("01/03/2024", 2, 3);  // month first, as the invariant form reads
    EXPECT_EQ(schedule.GetNextUpdateTime(DateTime(2024, 1, 5)), DateTime(2024, 1, 12));
    platform::Culture::setCurrent(platform::Culture::invariant());
}

TEST(StageToRoomList, PlainOperationsUseTheDevicesLocalTime) {
    const StageToRoomList schedule = Schedule("2024-01-03", 2, 3);
    platform::DateTime::setUtcNowSource([] { return DateTime(2024, 1, 20).ticks(); });
    EXPECT_EQ(schedule.GetMaxStageNumToRoom().MaxStageCount, 110);
    EXPECT_EQ(schedule.GetNextUpdateTime(), DateTime(2024, 1, 26));
    platform::DateTime::setUtcNowSource({});
}

}  // namespace
}  // namespace tovanest
