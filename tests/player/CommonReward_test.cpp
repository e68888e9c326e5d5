// The reward records: their JSON form (read, written, and bad texts read as neutral records with a
// logged error) and the icon and count texts the reveal and the shop show for them.

#include "player/CommonReward.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/device/DeviceProfile.h"
#include "platform/device/Log.h"
#include "platform/testing/TestHost.h"
#include "player/CommonRewards.h"
#include "player/RandomCommonReward.h"

namespace tovanest {
namespace {

using Item = GameItem;

// Checks reward records by comparing whole values: JSON is written, compared as exact text and
// read back into equal records, and icon and count texts are compared row by row in tables. The
// JSON tests share a fixture that starts a host and empties the log, because a bad text shows only
// as a neutral record plus a logged error. The display tests need no host and call the records
// directly.
CommonReward Reward(ResType type, Item item, int count, int timeLimit = 0) { return {type, item, count, timeLimit}; }

class CommonRewardJson : public ::testing::Test {
protected:
    void SetUp() override {
        host.runtime().device().isEditor = true;  // errors reach the log
        platform::Log::clear();
    }
    platform::TestHost host;
};

TEST_F(CommonRewardJson, ANewRewardIsAllZerosAndTheDocumentedTextReadsAsAnHourOfUnlimitedBombs) {
    EXPECT_EQ(CommonReward{}.ToJson(), R"({"type":0,"gameItem":0,"count":0,"timeLimit":0})");
    // Kinds and items are stored as numbers: type 1 is ResType::Item and gameItem 14 is
    // Item_InfiniteBomb. The timeLimit is in minutes, so 60 is the hour.
    EXPECT_EQ(CommonReward::FromJson(R"({"type":1,"gameItem":14,"count":1,"timeLimit":60})"),
              Reward(ResType::Item, Item::Item_InfiniteBomb, 1, 60));
    EXPECT_EQ(CommonRewards{}.ToJson(), R"({"commonReward":[],"iconId":0})");
    EXPECT_EQ(RandomCommonReward{}.ToJson(), R"({"weight":0,"rewards":[]})");
}

// Whatever is written reads back the same.
TEST_F(CommonRewardJson, WrittenRecordsReadBackTheSame) {
    // The three rewards cover a plain amount, a time-limited item and kind 0. The last one shows
    // that zero fields are still written out and not left out.
    const CommonRewards gift{{Reward(ResType::Coin, Item::ItemPreGame_Rainbow, 300),
                              Reward(ResType::Item, Item::Item_InfiniteHeart, 1, 90),
                              Reward(ResType::Money, Item::ItemPreGame_Rainbow, 25)},
                             3};
    const std::string giftText = gift.ToJson();
    // The text is compared character by character, so renaming a field, changing the field order
    // or renumbering an enum value breaks this check even when reading back would still work.
    EXPECT_EQ(giftText,
              R"({"commonReward":[{"type":5,"gameItem":0,"count":300,"timeLimit":0},)"
              R"({"type":1,"gameItem":12,"count":1,"timeLimit":90},)"
              R"({"type":0,"gameItem":0,"count":25,"timeLimit":0}],"iconId":3})");
    EXPECT_EQ(CommonRewards::FromJson(giftText), gift);

    const RandomCommonReward alternative{7, gift.commonReward};
    EXPECT_EQ(RandomCommonReward::FromJson(alternative.ToJson()), alternative);
    for (const CommonReward& reward : gift.commonReward) EXPECT_EQ(CommonReward::FromJson(reward.ToJson()), reward);
    EXPECT_FALSE(platform::Log::contains(platform::LogLevel::Error, ""));
}

// A text that does not read gives the neutral record and says so; fields missing from a text that
// reads keep the new record's values.
TEST_F(CommonRewardJson, BadTextsGiveNeutralRecordsWithALoggedError) {
    // Two of these, the list and the bare number, are well-formed JSON and fail only because a
    // record has to be an object.
    const char* bad[] = {"", "not json", "{\"type\":", "[1,2]", "42"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        // Emptied for each text, so a message logged for the previous text cannot satisfy the
        // checks for this one.
        platform::Log::clear();
        EXPECT_EQ(CommonReward::FromJson(text), CommonReward{});
        EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error, "A reward does not read"));
        EXPECT_EQ(CommonRewards::FromJson(text), CommonRewards{});
        EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error, "A reward list does not read"));
        EXPECT_EQ(RandomCommonReward::FromJson(text), RandomCommonReward{});
        EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error, "A random reward does not read"));
    }
    // The missing type and item stay 0, which are Money and ItemPreGame_Rainbow, so this text
    // reads as four diamonds and not as an error.
    EXPECT_EQ(CommonReward::FromJson(R"({"count":4})"), Reward(ResType::Money, Item::ItemPreGame_Rainbow, 4));
    EXPECT_EQ(CommonRewards::FromJson(R"({"iconId":2})"), (CommonRewards{{}, 2}));
}

// ---- icon and count texts ----

TEST(CommonRewardTexts, IconAndCountOfEachKind) {
    struct Case {
        CommonReward reward;
        const char* icon;
        const char* shopIcon;
        const char* count;
    };
    // Durations are split into hours and minutes, and a part that is zero is left out: 90 gives
    // 1h30min, 60 gives 1h and 45 gives 45min. Hours do not roll over into days, so 1500 / 60
    // gives 25h. An unlimited item with 0 minutes shows no text at all, not even its count.
    const Case cases[] = {
        {Reward(ResType::Coin, Item::ItemPreGame_Rainbow, 500), "c_coin_2", "c_coin_2", "x500"},
        {Reward(ResType::Money, Item::ItemPreGame_Rainbow, 40), "c_item_gems", "c_item_gems", "x40"},
        {Reward(ResType::Item, Item::ItemInGame_Hammer, 2), "c_item_hammer", "c_item_hammer", "x2"},
        {Reward(ResType::Item, Item::Item_AddOneHeart, 3), "c_item_heart_1", "c_item_heart_1", "x3"},
        // Time-limited items: badge or shop picture, and the duration instead of the count.
        {Reward(ResType::Item, Item::Item_InfiniteBomb, 5, 90), "c_flag_bomb_big_1", "c_item_bomb_1", "1h30min"},
        {Reward(ResType::Item, Item::Item_InfiniteHeart, 1, 60), "c_flag_heart_1", "c_inf_heart", "1h"},
        {Reward(ResType::Item, Item::Item_InfiniteLine, 1, 45), "c_flag_bomb_1", "c_item_line_1", "45min"},
        {Reward(ResType::Item, Item::Item_InfiniteRainbow, 1, 0), "c_flag_rainbow_1", "c_item_rainbow_1", ""},
        {Reward(ResType::Item, Item::Item_InfiniteRainbow, 1, 1500), "c_flag_rainbow_1", "c_item_rainbow_1", "25h"},
        // The duration follows the item whatever the kind; kinds without a picture show none.
        {Reward(ResType::Package, Item::Item_CollectDouble, 1, 30), "", "", "30min"},
        {Reward(ResType::RemoveAds, Item::ItemPreGame_Rainbow, 1), "", "", "x1"},
        {Reward(ResType::Step, Item::ItemPreGame_Rainbow, 5), "", "", "x5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reward.ToJson());
        // The argument chooses the picture set: false asks for the badge of the reveal, true for
        // the shop picture. The two differ only in the rows of time-limited items.
        EXPECT_EQ(c.reward.GetIconStr(false), c.icon);
        EXPECT_EQ(c.reward.GetIconStr(true), c.shopIcon);
        EXPECT_EQ(c.reward.GetCountStr(), c.count);
    }
}

TEST(CommonRewardTexts, AListShowsItsGiftBoxOrElseItsFirstReward) {
    // The order matters: without a gift box the list takes both its texts from the first entry,
    // here 120 minutes of bombs, and the coins are not mentioned.
    const std::vector<CommonReward> rewards = {Reward(ResType::Item, Item::Item_InfiniteBomb, 1, 120),
                                               Reward(ResType::Coin, Item::ItemPreGame_Rainbow, 100)};
    struct Case {
        CommonRewards list;
        const char* icon;
        const char* count;
    };
    // A positive icon id names the gift box and leaves the count empty. With 0 or a negative id
    // the first reward stands in, so its 120 minutes read 2h. An empty list without a box gives
    // two empty texts instead of reaching for a first reward.
    const Case cases[] = {
        {{rewards, 3}, "c_gift_3", ""},
        {{rewards, 1}, "c_gift_1", ""},
        {{rewards, 0}, "c_flag_bomb_big_1", "2h"},
        {{rewards, -2}, "c_flag_bomb_big_1", "2h"},
        {{{}, 0}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list.ToJson());
        EXPECT_EQ(c.list.GetIconStr(), c.icon);
        EXPECT_EQ(c.list.GetCountStr(), c.count);
    }
}

}  // namespace
}  // namespace tovanest
