/*
 * Checks the two ways a GameInfo gets its content. One is a round trip through JSON, where the
 * lists survive with their dates and enum values while the version list and the ad level stay out
 * of the text. The other is InitAsync, which parses the version list from a text item of the
 * record given to the constructor and falls back to an empty list when that text is unusable.
 */
#include "cloud/GameInfo.h"

#include <gtest/gtest.h>

#include "cloud/CloudObject.h"
#include "platform/json/Json.h"
#include "platform/testing/TestHost.h"

namespace tovanest {
namespace {

TEST(GameInfo, ItsJsonFormHoldsTheFourListsAndReadsBackDatesAndKinds) {
    GameInfo info;
    // Version and ADLevel are given values so that their absence from the JSON shows they are
    // excluded, not merely empty.
    info.Version.emplace_back().LowVersion = 3;
    info.ADLevel = 4;
    NoticeItem notice;
    notice.Name = "maintenance";
    notice.StartDate = platform::DateTime(2027, 1, 2, 3, 4, 5, 0, platform::DateTimeKind::Utc);
    info.Notices.push_back(notice);
    CloudReward code;
    code.RewardCode = "SPRING";
    code.RewardType = CloudReward::RewardCodeGives::JumpStage;
    code.UserIds = {"u1", "u2"};
    info.RewardCodes.push_back(code);
    UserPrice group;
    group.campaignIds = {"c-9"};
    group.userType = UserPrice::UserType::High;
    info.UserPrices.push_back(group);

    const std::string json = platform::json::toJson(info);
    EXPECT_EQ(json.find("\"Version\""), std::string::npos);
    EXPECT_EQ(json.find("\"ADLevel\""), std::string::npos);
    EXPECT_EQ(json.find("HasGetDataFromServer"), std::string::npos);
    auto back = platform::json::fromJson<GameInfo>(json);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->Notices.size(), 1u);
    EXPECT_EQ(back->Notices[0].Name, "maintenance");
    EXPECT_EQ(back->Notices[0].StartDate, notice.StartDate);
    ASSERT_EQ(back->RewardCodes.size(), 1u);
    EXPECT_EQ(back->RewardCodes[0].RewardType, CloudReward::RewardCodeGives::JumpStage);
    EXPECT_EQ(back->RewardCodes[0].UserIds, (std::vector<std::string>{"u1", "u2"}));
    EXPECT_EQ(back->UserPrices[0].userType, UserPrice::UserType::High);
    EXPECT_TRUE(back->Version.empty());
}

TEST(GameInfo, InitReadsTheVersionListOfItsRecordAndNoneFromABadOne) {
    platform::TestHost host;
    struct Case {
        const char* text;
        size_t versions;
    };
    // One well-formed array, then three inputs that must give no versions: text that does not
    // parse, an object where an array is expected, and no item at all.
    for (const Case& c : {Case{R"([{"LowVersion":10200,"LatestVersion":10500,"ForceUpdate":1}])", 1}, Case{"not json", 0},
                          Case{R"({"LowVersion":1})", 0}, Case{nullptr, 0}}) {
        SCOPED_TRACE(c.text ? c.text : "(absent)");
        auto record = std::make_shared<CloudObject>();
        if (c.text) record->Item("NewGameVersion", platform::json::Value(c.text));
        GameInfo info(record);
        // Put in beforehand to show that InitAsync empties the notices, even when the version text
        // is bad.
        info.Notices.push_back(NoticeItem{});
        info.InitAsync();
        // Read straight after the call with no frame stepped: the list is already filled when
        // InitAsync returns.
        ASSERT_EQ(info.Version.size(), c.versions);
        if (c.versions) {
            EXPECT_EQ(info.Version[0].LatestVersion, 10500);
            EXPECT_EQ(info.Version[0].ForceUpdate, 1);
        }
        EXPECT_TRUE(info.Notices.empty());
    }
}

}  // namespace
}  // namespace tovanest
