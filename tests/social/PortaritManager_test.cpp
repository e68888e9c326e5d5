// The player's portrait and frame: the stored ids, their defaults, and the sprite names of ids in
// and out of each set's range.

#include "social/PortaritManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "framework/data/DB.h"
#include "platform/prefs/Prefs.h"
#include "platform/text/Random.h"

namespace tovanest {
namespace {

using Type = PortaritManager::EPortaritType;

// The ids live in the shared preferences, so they are wiped before a test, to show the defaults,
// and after it, so that no chosen id reaches another test.
class PortaritManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Prefs::deleteAll();
        // The fixed seed keeps the random picks repeatable, which the set comparisons below rely
        // on.
        platform::Random::setSeed(12345);
    }
    void TearDown() override { platform::Prefs::deleteAll(); }

    // The numbers that `name` carries after `stem`, over many calls.
    template <class Make>
    static std::set<int> NumbersAfter(const std::string& stem, Make make) {
        std::set<int> seen;
        // With 62 ids, the largest set used here, 400 even draws still leave roughly a 9 percent
        // chance of missing at least one. The comparisons with a full set therefore hold steadily
        // only together with the fixed seed; a new seed or fewer rounds can make them fail.
        for (int i = 0; i < 400; ++i) {
            const std::string name = make();
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test; an empty stem passes it too.
            EXPECT_EQ(name.rfind(stem, 0), 0u) << name;
            // std::stoi throws when no number follows the stem. After "portrait", a name such as
            // "portrait_5" leaves "_5" and ends the test instead of being counted as 5.
            seen.insert(std::stoi(name.substr(stem.size())));
        }
        return seen;
    }
    // Comparing with this set checks both directions: an id that was not drawn and an id outside 1
    // to n each break the equality.
    static std::set<int> OneTo(int n) {
        std::set<int> all;
        for (int i = 1; i <= n; ++i) all.insert(i);
        return all;
    }
};

// The user's own defaults, 3 and 2, differ from the general ones, 1 and 1, so a getter that
// returns the wrong kind shows up here.
TEST_F(PortaritManagerTest, AFreshInstallHasPortraitThreeAndFrameTwo) {
    EXPECT_EQ(PortaritManager::GetUserPortrait(), 3);
    EXPECT_EQ(PortaritManager::GetUserPortraitString(), "portrait3");
    EXPECT_EQ(PortaritManager::GetUserPortraitFrame(), 2);
    EXPECT_EQ(PortaritManager::GetUserPortraitFrameString(), "portrait_frame2");
    EXPECT_EQ(PortaritManager::GetUserDefaultPortrait(), 3);
    EXPECT_EQ(PortaritManager::GetDefaultPortrait(), 1);
    EXPECT_EQ(PortaritManager::GetUserDefaultPortraitFrame(), 2);
    EXPECT_EQ(PortaritManager::GetDefaultPortraitFrame(), 1);
}

TEST_F(PortaritManagerTest, TheChosenIdsAreStored) {
    PortaritManager::SetUserPortrait(7);
    PortaritManager::SetUserPortraitFrame(4);
    // Reading through DB with literal keys pins the key names as well as the values; ids already
    // stored under an old name would not be found after a rename.
    EXPECT_EQ(DB::GetInt("UserPortrait"), 7);
    EXPECT_EQ(DB::GetInt("UserPortraitFrame"), 4);
    EXPECT_EQ(PortaritManager::GetUserPortraitString(), "portrait7");
    EXPECT_EQ(PortaritManager::GetUserPortraitFrameString(), "portrait_frame4");
}

TEST_F(PortaritManagerTest, IdsInRangeNameTheirSprite) {
    struct Case {
        Type type;
        int id;
        const char* sprite;
    };
    // GetPortraitString limits ids only from above: 0 and -4 are put into the name unchanged,
    // while 10 and 62 are the last ids their sets accept.
    const Case cases[] = {
        {Type::Normal, 1, "portrait1"},    {Type::Normal, 10, "portrait10"}, {Type::Normal, 0, "portrait0"},
        {Type::Normal, -4, "portrait-4"},  {Type::FB, 1, "portrait_1"},     {Type::FB, 62, "portrait_62"},
    };
    for (const Case& c : cases) EXPECT_EQ(PortaritManager::GetPortraitString(c.type, c.id), c.sprite);
    EXPECT_EQ(PortaritManager::GetPortraitFrameString(9), "portrait_frame9") << "frames are not checked";
    PortaritManager::SetUserPortraitFrame(9);
    EXPECT_EQ(PortaritManager::GetUserPortraitFrameString(), "portrait_frame9");
}

TEST_F(PortaritManagerTest, IdsAboveASetAreReplacedByARandomOneOfIt) {
    PortaritManager::SetUserPortrait(12);
    EXPECT_EQ(NumbersAfter("portrait", [] { return PortaritManager::GetUserPortraitString(); }), OneTo(10));
    EXPECT_EQ(PortaritManager::GetUserPortrait(), 12) << "only the name is replaced";
    // 11 and 63 are the first ids past their sets, so a bound that is off by one is caught.
    EXPECT_EQ(NumbersAfter("portrait", [] { return PortaritManager::GetPortraitString(Type::Normal, 11); }), OneTo(10));
    EXPECT_EQ(NumbersAfter("portrait_", [] { return PortaritManager::GetPortraitString(Type::FB, 63); }), OneTo(62));
}

TEST_F(PortaritManagerTest, RandomPicksCoverTheirSetBothEndsIncluded) {
    EXPECT_EQ(NumbersAfter("", [] { return std::to_string(PortaritManager::GetRandomPortrait(Type::Normal)); }), OneTo(10));
    EXPECT_EQ(NumbersAfter("", [] { return std::to_string(PortaritManager::GetRandomPortrait(Type::FB)); }), OneTo(62));
    EXPECT_EQ(NumbersAfter("", [] { return std::to_string(PortaritManager::GetRandomPortraitFrame()); }), OneTo(4));
    EXPECT_EQ(PortaritManager::Portarit(Type::FB, 40).id, 40);
    // An id of -1 makes the constructor pick one from the set, unlike GetPortraitString, which
    // would write a negative id into the name.
    const PortaritManager::Portarit picked(Type::Normal, -1);
    EXPECT_GE(picked.id, 1);
    EXPECT_LE(picked.id, 10);
    EXPECT_EQ(picked.type, Type::Normal);
}

// Every sprite name the manager can give is drawn by the art generator.
TEST_F(PortaritManagerTest, EveryNameItGivesHasItsSprite) {
    // The art folder is found beside the content folder. parent_path only strips a trailing slash,
    // so TOVANEST_CONTENT_DIR has to be defined without one.
    const std::filesystem::path sprites = std::filesystem::path(TOVANEST_CONTENT_DIR).parent_path() / "art/ui/windows/sprites";
    std::vector<std::string> names;
    // The loops stay within the counts, so no name is replaced by a random one; raising a count
    // requires the matching PNG files.
    for (int id = 1; id <= PortaritManager::PortraitCount; ++id) names.push_back(PortaritManager::GetPortraitString(Type::Normal, id));
    for (int id = 1; id <= PortaritManager::PortraitCount_FB; ++id) names.push_back(PortaritManager::GetPortraitString(Type::FB, id));
    for (int id = 1; id <= PortaritManager::PortraitFrameCount; ++id) names.push_back(PortaritManager::GetPortraitFrameString(id));
    for (const std::string& name : names) EXPECT_TRUE(std::filesystem::exists(sprites / (name + ".png"))) << name;
}

}  // namespace
}  // namespace tovanest
