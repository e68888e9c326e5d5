// The home tutorials the map offers after it has loaded: which of "BuildFurniture", "OpenTeam"
// and "ShopDailyGift" the tutorial engine accepts for a player, and nothing while the new-room
// ceremony is due.
#include "home/MapFtue.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cloud/CloudLoginManager.h"
#include "furnishing/UserRoomManager.h"
#include "platform/json/Json.h"
#include "player/LocalUser.h"
#include "tests/furnishing/RoomTestSupport.h"
#include "ui/tutorial/FtueData.h"
#include "ui/tutorial/FtueManager.h"
#include "ui/tutorial/FtuePrepare.h"

namespace tovanest {
namespace {

constexpr int kStage = 3;
// Room 12 goes first in the order: its first offered piece is B (id 2) at 100 coins.
constexpr int kFirstPiece = 2;

// Builds one tutorial entry as JSON. HomeTutorial(2, "OpenTeam") gives id 2 and a condition of
// type 7 named "OpenTeam" at stage 3, the same stage that Player sets, so the stage never decides
// between the cases.
std::string HomeTutorial(int id, const char* name) {
    return R"({"id":)" + std::to_string(id) + R"(,"condition":{"type":7,"name":")" + name +
           R"(","stage":)" + std::to_string(kStage) + R"(},"items":[{"contents":[{"key":"K"}]}]})";
}

// Runs the tutorial engine on real room records, with the team and shop features replaced by
// hooks. The two flags feed the conditions and `calls` records, in order, which actions ran.
class HomeTutorials : public RoomWorld {
protected:
    HomeTutorials() {
        // Room index 0 is therefore room 12 and index 1 is room 7.
        OrderFrom({12, 7, 5}).Init();
        ftue = std::make_unique<FtueManager>();
        FtueManager::LoadedMapData = true;
        FtueData data;
        EXPECT_TRUE(platform::json::fromJsonOverwrite(R"({"ftues":[)" + HomeTutorial(1, "BuildFurniture") + "," +
                                                          HomeTutorial(2, "OpenTeam") + "," +
                                                          HomeTutorial(3, "ShopDailyGift") + "]}",
                                                      data));
        ftue->Merge(data, "HomeTutorials");
        // The hooks read the flags when called, so a test can flip a flag without installing them
        // again. They capture this fixture, which is why the destructor must empty them.
        MapFtue::Features& hooks = MapFtue::Hooks();
        hooks.teamActive = [this] { return teamActive; };
        hooks.shopDailyGiftDue = [this] { return giftDue; };
        hooks.popTeamHelp = [this] { calls.push_back("popTeamHelp"); };
        hooks.joinTeamFromFtue = [this] { calls.push_back("joinTeamFromFtue"); };
        hooks.resetShopContent = [this] { calls.push_back("resetShopContent"); };
    }
    ~HomeTutorials() override {
        // Drops the accepted tutorial while its manager still exists; the manager is destroyed two
        // lines further down.
        FtueManager::Prepare()->Test(nullptr);
        MapFtue::Hooks() = {};
        ftue.reset();
        FtueManager::LoadedMapData = false;
    }

    // A player at stage 3 in room `roomIndex` with `coins`; a fresh start of the rooms.
    void Player(int roomIndex, int coins) {
        LocalUser::Current().AvailabeStage = kStage;
        LocalUser::Current().AvailableRoomIndex = roomIndex;
        LocalUser::Current().Coins = coins;
        // Destroys the old manager before the new one is made. Assignment alone would construct
        // the new one first, and both would be alive for a moment.
        rooms.reset();
        rooms = std::make_unique<UserRoomManager>();
        rooms->LoadUserRoomData();
    }
    static std::string Prepared() {
        const FtueManager::FtuePrepare* prepared = FtueManager::Prepared();
        return prepared && prepared->Data() ? prepared->GetName() : "none";
    }

    CloudLoginManager cloud;
    std::unique_ptr<FtueManager> ftue;
    std::unique_ptr<UserRoomManager> rooms;
    bool teamActive = false;
    bool giftDue = false;
    std::vector<std::string> calls;
};

TEST_F(HomeTutorials, TheEarliestTutorialWhoseConditionHoldsIsAccepted) {
    struct Case {
        const char* what;
        int roomIndex;
        int coins;
        bool builtFirstPiece;
        bool team;
        bool gift;
        bool ceremonyDue;
        const char* prepared;
        std::vector<std::string> calls;
    };
    // With 100 coins the first piece is just affordable, so "BuildFurniture" wins although the
    // team and gift conditions hold too. At 99 it fails and "OpenTeam" is next; without teams the
    // gift follows. The last row repeats the first with only the ceremony flag changed.
    const std::vector<Case> cases = {
        {"first room, no piece, coins for the first offer", 0, 100, false, true, true, false, "BuildFurniture", {}},
        {"one coin short", 0, 99, false, true, true, false, "OpenTeam", {"joinTeamFromFtue"}},
        {"one coin short, no teams", 0, 99, false, false, true, false, "ShopDailyGift", {}},
        {"a piece built already", 0, 1000, true, false, false, false, "none", {}},
        {"a later room", 1, 1000, false, false, false, false, "none", {}},
        {"a later room, the daily gift due", 1, 1000, false, false, true, false, "ShopDailyGift", {}},
        {"the ceremony is due", 0, 100, false, true, true, true, "none", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Player replaces the room manager, so it has to run before a piece is unlocked.
        Player(c.roomIndex, c.coins);
        if (c.builtFirstPiece) {
            ASSERT_TRUE(rooms->UnlockFurniture(0, kFirstPiece));
        }
        teamActive = c.team;
        giftDue = c.gift;
        calls.clear();
        // Nothing is started in this loop, so a recorded "joinTeamFromFtue" comes from the
        // acceptance itself.
        MapFtue::LoadFtue(c.ceremonyDue);
        EXPECT_EQ(Prepared(), c.prepared);
        EXPECT_EQ(calls, c.calls);
        // Clears the accepted tutorial so that the next row cannot pass or fail on this row's
        // result.
        FtueManager::Prepare()->Test(nullptr);
    }
}

TEST_F(HomeTutorials, TheTeamTutorialPopsTheHelpWhenItEndsAndTheGiftTutorialResetsTheShopWhenItStarts) {
    // Zero coins rule out "BuildFurniture", which would otherwise be accepted ahead of the team
    // tutorial.
    Player(0, 0);
    teamActive = true;
    MapFtue::LoadFtue(false);
    ASSERT_EQ(Prepared(), "OpenTeam");
    FtueManager::Prepared()->Start();
    // The join was already recorded by LoadFtue, so a single entry here shows that Start adds
    // none; the help comes only with Complete.
    EXPECT_TRUE(calls == std::vector<std::string>{"joinTeamFromFtue"});
    FtueManager::Prepared()->Complete();
    EXPECT_EQ(calls, (std::vector<std::string>{"joinTeamFromFtue", "popTeamHelp"}));
    FtueManager::Prepare()->Test(nullptr);

    // "OpenTeam" comes before the gift tutorial, so its condition must be off for the gift to be
    // accepted.
    teamActive = false;
    giftDue = true;
    calls.clear();
    MapFtue::LoadFtue(false);
    ASSERT_EQ(Prepared(), "ShopDailyGift");
    FtueManager::Prepared()->Start();
    EXPECT_EQ(calls, std::vector<std::string>{"resetShopContent"});
}

TEST_F(HomeTutorials, TheFirstFurnitureConditionNeedsTheFirstRoomEmptyAndItsFirstOfferPaidFor) {
    Player(0, 100);
    EXPECT_TRUE(MapFtue::CanBuildFirstFurniture());
    // The rooms stay as they are and only the balance drops below the price of 100, so the
    // condition must read the coins afresh on each call.
    LocalUser::Current().Coins = 99;
    EXPECT_FALSE(MapFtue::CanBuildFirstFurniture());
    rooms.reset();
    EXPECT_FALSE(MapFtue::CanBuildFirstFurniture()) << "no room records yet";
}

}  // namespace
}  // namespace tovanest
