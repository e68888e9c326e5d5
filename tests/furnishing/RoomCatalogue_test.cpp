/*
 * Tests the static room catalogue of RoomManager: lookups by id and by order index, prices, score
 * scans, and the loading of faulty or absent tables. The RoomCatalogue cases run on the small
 * fixture table, which RoomWorld loads before a test and empties after it. ShippedRooms instead
 * pumps frames until the real data bundle is in, then loads the catalogue from it by name.
 * Catalogue and log are static state, so a case clears the log wherever earlier errors could blur
 * its checks.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/GameBundleManager.h"
#include "framework/app/RemoteServerType.h"
#include "home/app/TovanestSettingData.h"
#include "furnishing/FurnitureData.h"
#include "furnishing/RoomManager.h"
#include "furnishing/RoomSetting.h"
#include "platform/device/DeviceProfile.h"
#include "platform/scene/Runtime.h"
#include "tests/furnishing/RoomTestSupport.h"

namespace tovanest {
namespace {

using platform::LogLevel;

using RoomCatalogue = RoomWorld;

TEST_F(RoomCatalogue, LooksRoomsAndPiecesUpByIdAndByIndex) {
    // Three rooms are released in the fixture, so this list of three is taken as it stands, with
    // no padding by score: index 0 is room 12, 1 is 7 and 2 is 5.
    OrderFrom({12, 7, 5}).Init();
    ASSERT_EQ(RoomManager::Rooms().size(), 6u);
    EXPECT_EQ(RoomManager::Rooms().front().id, 5) << "the asset's order";

    struct Case {
        int roomIndex;
        int roomId;  // 0: none
    };
    for (const Case c : {Case{0, 12}, Case{1, 7}, Case{2, 5}, Case{3, 0}, Case{-1, 0}}) {
        SCOPED_TRACE(c.roomIndex);
        const RoomData* room = RoomManager::GetRoomByIndex(c.roomIndex);
        EXPECT_EQ(room ? room->id : 0, c.roomId) << "past the order there is no room, not the first one";
    }
    ASSERT_NE(RoomManager::GetRoomById(7), nullptr);
    EXPECT_EQ(RoomManager::GetRoomById(7)->furnitures.size(), 3u);
    EXPECT_EQ(RoomManager::GetRoomById(4), nullptr);
    EXPECT_TRUE(LoggedError("获取房间数据失败，ID：4"));

    // The first argument is an index into the order, the second a piece id: index 0 leads to room
    // 12, whose piece 6 costs 300.
    ASSERT_NE(RoomManager::GetFurniture(0, 6), nullptr);
    EXPECT_EQ(RoomManager::GetFurniture(0, 6)->GetGold(1), 300);
    EXPECT_EQ(RoomManager::GetFurniture(0, 7), nullptr) << "room 12 has no piece 7";
    EXPECT_EQ(RoomManager::GetFurniture(5, 1), nullptr) << "no room at index 5";

    EXPECT_TRUE(RoomManager::IsAvailableRoom(7));
    EXPECT_FALSE(RoomManager::IsAvailableRoom(9)) << "score 0";
    EXPECT_FALSE(RoomManager::IsAvailableRoom(4)) << "not in the catalogue";
}

// A room level 1..8 prices at goldLevel[level - 1] when that entry exists; anything else is a
// content fault: logged, no price (0 through GetGold).
TEST_F(RoomCatalogue, PricesFollowTheRoomLevel) {
    FurnitureData piece;
    piece.goldLevel = {10, 20, 30, 40, 50, 60, 70};
    // The price error carries the resName of this style, which is how the log check below
    // recognises the piece.
    piece.iconDatas.resize(1);
    piece.iconDatas[0].id = 1;
    piece.iconDatas[0].view.resName = "obj_sofa";
    struct Case {
        int level;
        int price;
        bool priced;
    };
    // Level 7 reads goldLevel[6], which is 70. Level 8 is within 1..8 but needs an eighth entry,
    // while 0 and 9 are no levels at all.
    for (const Case c : {Case{1, 10, true}, Case{7, 70, true}, Case{8, 0, false}, Case{0, 0, false}, Case{9, 0, false}}) {
        SCOPED_TRACE(c.level);
        // Levels 8, 0 and 9 log the same text, so without the clear the error of one would satisfy
        // the check of the next.
        platform::Log::clear();
        EXPECT_EQ(piece.FindGold(c.level).has_value(), c.priced);
        EXPECT_EQ(piece.GetGold(c.level), c.price);
        EXPECT_EQ(LoggedError("Error Furniture config ------obj_sofa"), !c.priced);
    }
    piece.goldLevel.push_back(80);
    EXPECT_EQ(piece.FindGold(8), 80) << "level 8 with an eighth entry";

    // The room level of an index: RoomLevelArray [1, 2], 7 beyond it; -1 is the room being built.
    LocalUser::Current().AvailableRoomIndex = 1;
    EXPECT_EQ(RoomManager::GetRoomLevel(0), 1);
    EXPECT_EQ(RoomManager::GetRoomLevel(-1), 2);
    EXPECT_EQ(RoomManager::GetRoomLevel(2), 7);
    EXPECT_EQ(RoomManager::GetRoomLevel(40), 7);
}

TEST_F(RoomCatalogue, ScoreScansSkipExcludedAndUnscoredRooms) {
    struct Case {
        // Room ids the scan has to pass over, not an expected result.
        std::vector<int> expect;
        int high;
        int low;
    };
    // Only rooms 7 (score 10) and 8 (score 30) are scored in the fixture; with 8 passed over, 7 is
    // both the highest and the lowest.
    const Case cases[] = {
        {{}, 8, 7},
        {{8}, 7, 7},
        {{7, 8}, 0, 0},  // only unscored rooms are left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expect.size());
        platform::Log::clear();
        EXPECT_EQ(RoomManager::GetHighScoreRoom(c.expect), c.high);
        EXPECT_EQ(RoomManager::GetLowScoreRoom(c.expect), c.low);
        EXPECT_EQ(LoggedError("Can't find high score room!"), c.high == 0);
        EXPECT_EQ(LoggedError("Can't find low score room!"), c.low == 0);
    }
    // Equal best scores: the earlier room of the asset wins.
    std::vector<RoomData> tied(3);
    // The first entry has neither the smallest id nor the last place, so a scan that decided a tie
    // by either would show.
    tied[0].id = 3;
    tied[1].id = 1;
    tied[2].id = 2;
    for (RoomData& room : tied) room.roomScore = 5;
    RoomManager::LoadRoomSettingData(tied);
    EXPECT_EQ(RoomManager::GetHighScoreRoom({}), 3);
    EXPECT_EQ(RoomManager::GetLowScoreRoom({}), 3);
}

// Content faults of a table: a room id that is 0 or repeated, a piece id outside 1..30 or
// repeated in its room. Each is logged and left out; the rest of the table loads.
TEST_F(RoomCatalogue, ABrokenTableKeepsItsGoodRooms) {
    auto room = [](int id, std::vector<int> pieces) {
        RoomData data;
        data.id = id;
        data.roomScore = 1;
        for (int piece : pieces) data.furnitures.emplace_back().id = piece;
        return data;
    };
    // Room 4 loses its second 2, the 31 and the 0, which makes three piece errors. The room with
    // id 0 and the second room 4 make the two room errors; the first room 4 is the one that stays.
    // Room 6 shows that a room without pieces is no fault.
    RoomManager::LoadRoomSettingData({room(4, {1, 2, 2, 31, 0, 30}), room(0, {1}), room(4, {1}), room(6, {})});
    ASSERT_EQ(RoomManager::Rooms().size(), 2u);
    EXPECT_EQ(RoomManager::Rooms()[0].id, 4);
    EXPECT_EQ(RoomManager::Rooms()[1].id, 6);
    std::vector<int> kept;
    for (const FurnitureData& piece : RoomManager::Rooms()[0].furnitures) kept.push_back(piece.id);
    EXPECT_EQ(kept, (std::vector<int>{1, 2, 30}));
    EXPECT_EQ(platform::Log::count(LogLevel::Error, "is 0 or repeated; the room is left out"), 2u);
    EXPECT_EQ(platform::Log::count(LogLevel::Error, "is outside 1..30 or repeated; the piece is left out"), 3u);

    // An empty table loads without a word; every lookup then finds nothing.
    platform::Log::clear();
    RoomManager::LoadRoomSettingData(std::vector<RoomData>{});
    EXPECT_TRUE(RoomManager::Rooms().empty());
    // Counted before the lookup below, since a missing id logs an error of its own.
    EXPECT_EQ(platform::Log::count(LogLevel::Error, ""), 0u);
    EXPECT_EQ(RoomManager::GetRoomById(4), nullptr);
}

TEST_F(RoomCatalogue, NoLoadedAssetLeavesTheCatalogueEmpty) {
    // The fixture table is still loaded here, so the empty catalogue afterwards shows that a
    // failed load drops the old rooms instead of keeping them.
    ASSERT_FALSE(RoomManager::Rooms().empty());
    RoomManager::LoadRoomSettingData();
    EXPECT_TRUE(RoomManager::Rooms().empty());
    EXPECT_TRUE(LoggedError("The room catalogue \"RoomSetting\" did not load"));
}

// ---- the shipped content ----

class ShippedRooms : public ::testing::Test {
protected:
    static platform::TestHostOptions ContentOptions() {
        platform::TestHostOptions options;
        options.readOnlyDir = TOVANEST_CONTENT_DIR;
        return options;
    }
    ShippedRooms() : host(ContentOptions()) {
        RoomSetting::registerType();
        TovanestSettingData::registerType();
        // Errors reach the log only with this set; without it the check for zero errors would
        // prove nothing.
        host.runtime().device().isEditor = true;
        GameBundleManager::Init(RemoteServerType::Release, "https://cdn.test");
        // The bundle manager is ticked from the Update phase, so a load moves on while the test
        // pumps the host's frames.
        m_hook = host.runtime().registerPhaseHook(platform::Phase::Update, [] { GameBundleManager::Update(); });
        platform::Log::clear();
    }
    ~ShippedRooms() override {
        // The hook goes first, so that no tick can reach the bundle manager once it is reset. The
        // host is a member and still alive during this body.
        host.runtime().unregisterPhaseHook(m_hook);
        RoomManager::LoadRoomSettingData(std::vector<RoomData>{});
        GameBundleManager::Reset();
        platform::Log::clear();
    }

    platform::TestHost host;
    platform::Runtime::HookId m_hook = 0;
};

// The shipped catalogue loads by name without a content fault, and the designer rooms of the
// shipped settings are all in it.
TEST_F(ShippedRooms, TheCatalogueLoadsAndHoldsTheDesignerRooms) {
    bool done = false;
    GameBundleManager::LoadBundle("datas/gamedatas").OnComplete([&](IBundleRequestState&) { done = true; }).Start();
    // The load by name below needs the bundle in memory; without it the catalogue would come out
    // empty.
    ASSERT_TRUE(host.pumpUntil([&] { return done; }, 60));
    platform::Log::clear();
    RoomManager::LoadRoomSettingData();
    EXPECT_EQ(platform::Log::count(LogLevel::Error, ""), 0u);
    ASSERT_GE(RoomManager::Rooms().size(), 3u);

    platform::Ref<TovanestSettingData> settings = GameBundleManager::GetAsset<TovanestSettingData>("datas/gamedatas", "AppData");
    ASSERT_TRUE(settings);
    ASSERT_TRUE(settings->roomOrderConfig.has_value());
    EXPECT_FALSE(settings->roomOrderConfig->roomIndexA.empty());
    for (int id : settings->roomOrderConfig->roomIndexA) EXPECT_NE(RoomManager::GetRoomById(id), nullptr) << id;
    for (const RoomData& room : RoomManager::Rooms()) {
        for (const FurnitureData& piece : room.furnitures) {
            // Level 8 reads goldLevel[7], so a price here means the entries for levels 1 to 7
            // exist too.
            EXPECT_TRUE(piece.FindGold(8).has_value()) << "room " << room.id << " piece " << piece.id;
            // Style 1 is what a cloud merge falls back to when it meets a style the piece lacks.
            EXPECT_TRUE(piece.HasStyle(1));
        }
    }
}

}  // namespace
}  // namespace tovanest
