#include "cloud/TovanestSyncAdapter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cloud/BattlePassSyncForm.h"
#include "cloud/CloudSyncManager.h"
#include "cloud/CloudUser.h"
#include "framework/data/DB.h"
#include "platform/device/Log.h"
#include "platform/json/Document.h"
#include "platform/testing/TestHost.h"
#include "player/LocalUser.h"

namespace tovanest {
namespace {

using platform::json::Value;

// The game as the converters reach it: plain values, and a record of what was applied.
class FakeGame : public SyncGameAccess {
public:
    int totalStages = 35;
    int maxRooms = 31;
    // Each applied stage is recorded in order, so an empty list proves that the converter never
    // called the setter. A plain field could not tell that from setting the same value again.
    std::vector<int> stagesSet;
    std::string nickName, headUrl, headFrame, teamId;
    int roomIndex = 0;
    std::vector<int> roomIndicesSet;
    int roomReloads = 0;
    std::vector<std::string> itemReloads;
    std::vector<std::string> ftueReloads;
    int passReloads = 0;
    std::vector<std::pair<int, std::string>> groupsMerged;
    // The default text carries the group number, {"g":2} for group 2, so a text under the wrong
    // key shows. One case replaces the function to return an empty text, as if there were no rooms
    // to send.
    std::function<std::string(int)> groupText = [](int n) { return "{\"g\":" + std::to_string(n) + "}"; };

    int TotalStageCount() const override { return totalStages; }
    int MaxRoomCount() const override { return maxRooms; }
    void SetAvailabeStage(int stage) override {
        stagesSet.push_back(stage);
        // The stage is stored as well as recorded, because the upload reads it from the store.
        // After a capped download the upload therefore compares the server's 40 with 35 and not
        // with the earlier 12.
        DB::SetInt("AvailabeStage", stage);
    }
    std::string NickName() const override { return nickName; }
    void SetNickName(const std::string& name) override { nickName = name; }
    std::string HeadUrl() const override { return headUrl; }
    void SetHeadUrl(const std::string& url) override { headUrl = url; }
    std::string HeadFrame() const override { return headFrame; }
    void SetHeadFrame(const std::string& frame) override { headFrame = frame; }
    std::string TeamId() const override { return teamId; }
    void SetTeamId(const std::string& id) override { teamId = id; }
    int AvailableRoomIndex() const override { return roomIndex; }
    void SetAvailableRoomIndex(int index) override {
        roomIndex = index;
        roomIndicesSet.push_back(index);
    }
    // The cloud form of an item text is "C:" and the text; anything else does not convert.
    std::string ItemsToCloud(std::string_view local) const override { return local == "bad" ? "" : "C:" + std::string(local); }
    // An empty result means that the text did not convert. "C:boosters" gives "boosters", while
    // "garbage" and a bare "C:" both give "", the latter because nothing follows the prefix.
    std::string ItemsToClient(std::string_view cloud) const override {
        return cloud.starts_with("C:") && cloud.size() > 2 ? std::string(cloud.substr(2)) : "";
    }
    void ReloadItems(std::string_view local) override { itemReloads.emplace_back(local); }
    void ReloadFinishedFtue(std::string_view ids) override { ftueReloads.emplace_back(ids); }
    void ReloadBattlePass() override { ++passReloads; }
    void ReloadUserRoomIndex() override { ++roomReloads; }
    // Each call is kept with its group number, including calls with an empty text, so a test can
    // check the number and order of the merges.
    void SyncCloudDataToRoom(int groupId, std::string_view value) override { groupsMerged.emplace_back(groupId, std::string(value)); }
    std::string GetRoomGroupSyncText(int groupId) override { return groupText(groupId); }
};

// The player record registered with the sync as the start screen does, the adapter over a fake
// game, and a user record standing for the server's copy.
class TovanestSyncAdapterTest : public ::testing::Test {
public:
    void SetUp() override {
        // Captured log text is what Logged searches, so capture has to be on before a converter
        // can report an error.
        platform::Log::setCapture(true);
        platform::Log::clear();
        CloudSyncManager::Reset();
        server = CloudUser::Make();
        CloudSyncManager::SetSyncServerObject(server);
    }
    void TearDown() override {
        // The adapter goes before the manager is reset, because its end takes back the converters
        // it registered there.
        adapter.reset();
        CloudSyncManager::Reset();
        platform::Log::clear();
    }
    // The adapter over `game` (configured first), then the record, as the start screen orders it.
    void Start() {
        // The adapter owns a copy of `game`, so changes to `game` count only before Start.
        // Afterwards a test has to work through `fake`, which points into the adapter and dangles
        // as soon as the adapter is reset.
        auto owned = std::make_unique<FakeGame>(game);
        fake = owned.get();
        adapter = std::make_unique<TovanestSyncAdapter>(std::move(owned));
        CloudSyncManager::SetSyncLocalObject(user);
    }
    void Download() { CloudSyncManager::SyncDataToClient(nullptr); }
    void Upload() { CloudSyncManager::SyncDataToCloud(); }
    // The marker separates a key the server does not have from one that holds an empty text, since
    // some uploads do send an empty text.
    std::string ServerText(const char* key) const { return server->Has(key) ? server->Get<std::string>(key) : "<absent>"; }
    static bool Logged(const std::string& text) { return platform::Log::contains(platform::LogLevel::Error, text); }

    // Declared first, the host is constructed before the other members and destroyed after them,
    // so the store and the log exist for as long as they do.
    platform::TestHost host;
    LocalUser user;
    std::shared_ptr<CloudUser> server;
    FakeGame game;
    // Not owning: valid only between Start and the next adapter.reset().
    FakeGame* fake = nullptr;
    std::unique_ptr<TovanestSyncAdapter> adapter;
};

TEST_F(TovanestSyncAdapterTest, TheRoomGroupsFollowTheRoomCountAndTheAdapterTakesItsConvertersBack) {
    struct Case {
        int rooms;
        int groups;
    };
    // The counts follow three rooms to a group, rounded up: 31 rooms need 11 groups, 30 need 10, a
    // single room still needs one, and no rooms give none.
    for (const Case c : {Case{31, 11}, Case{30, 10}, Case{1, 1}, Case{0, 0}}) {
        SCOPED_TRACE(c.rooms);
        game.maxRooms = c.rooms;
        Start();
        const std::vector<std::string>& keys = adapter->Keys();
        // Ten fixed keys come before the groups. The room index is the last of them, at position
        // 9, so it is handled before any room group.
        ASSERT_EQ(keys.size(), 10u + c.groups);
        EXPECT_EQ(keys.front(), "AvailabeStage");
        EXPECT_EQ(keys[9], "AvailableRoomIndex");
        if (c.groups > 0) {
            EXPECT_EQ(keys[10], "RoomGroup1");
            EXPECT_EQ(keys.back(), "RoomGroup" + std::to_string(c.groups));
        }
        // The end of the adapter frees the keys for the next one (a new start screen).
        adapter.reset();
    }
    // Without an adapter a Customer key travels neither way.
    CloudSyncManager::SetSyncLocalObject(user);
    // The stored 9 would reach the server if the key were still served. The server record stays
    // without the key because the converter left with the adapter.
    DB::SetInt("AvailabeStage", 9);
    Upload();
    EXPECT_FALSE(server->Has("AvailabeStage"));
}

// One download-merge and one upload pass over a key, from the stored values, the game's state and
// the server's values before; what each leaves.
TEST_F(TovanestSyncAdapterTest, EachConverterMergesAndUploadsAsTheGameNeeds) {
    // The hooks take the fixture as a parameter, which lets the table be built once, before any
    // adapter or fake exists. A null hook means that the row checks nothing after that pass.
    struct Case {
        const char* name;
        std::function<void(TovanestSyncAdapterTest&)> before;
        std::function<void(TovanestSyncAdapterTest&)> afterDownload;
        std::function<void(TovanestSyncAdapterTest&)> afterUpload;
    };
    const Case cases[] = {
        {"a higher server stage is capped at the stage count",
         [](TovanestSyncAdapterTest& t) {
             // Against 35 stages the server's 40 is applied as 35. The upload does not send 35
             // back, since it never lowers the server's stage, so progress made in a release with
             // more stages survives.
             DB::SetInt("AvailabeStage", 12);
             t.server->Item("AvailabeStage", 40);
         },
         [](TovanestSyncAdapterTest& t) { EXPECT_EQ(t.fake->stagesSet, std::vector<int>{35}); },
         [](TovanestSyncAdapterTest& t) { EXPECT_EQ(t.server->Get<int>("AvailabeStage"), 40) << "the server's higher stage stays"; }},
        {"a lower server stage is raised by the upload",
         [](TovanestSyncAdapterTest& t) {
             // The device's 40 lies above the 35 stages of this game and is still sent whole: the
             // cap applies to what a download sets, not to what an upload sends.
             DB::SetInt("AvailabeStage", 40);
             t.server->Item("AvailabeStage", 12);
         },
         [](TovanestSyncAdapterTest& t) { EXPECT_TRUE(t.fake->stagesSet.empty()); },
         [](TovanestSyncAdapterTest& t) { EXPECT_EQ(t.server->Get<int>("AvailabeStage"), 40); }},
        {"a server stage that is no number leaves the device's",
         [](TovanestSyncAdapterTest& t) {
             // A text in place of a number must not be read as stage 0. The converter logs the key
             // with the sync error prefix and applies nothing.
             DB::SetInt("AvailabeStage", 7);
             t.server->Item("AvailabeStage", Value("lots"));
         },
         [](TovanestSyncAdapterTest& t) {
             EXPECT_TRUE(t.fake->stagesSet.empty());
             EXPECT_TRUE(Logged(std::string(CloudSyncManager::kSyncError) + "AvailabeStage"));
         },
         nullptr},
        {"removed ads on the server tag the device",
         [](TovanestSyncAdapterTest& t) { t.server->Item("RemoveADS", 1); },
         [](TovanestSyncAdapterTest&) { EXPECT_EQ(DB::GetInt("RemoveAD", 0), 1); },
         [](TovanestSyncAdapterTest& t) { EXPECT_EQ(t.server->Get<int>("RemoveADS"), 1); }},
        {"removed ads on the device reach the server",
         [](TovanestSyncAdapterTest& t) {
             // The two sides use different names, RemoveAD in the store and RemoveADS on the
             // server. A 1 on either side wins: here the device's 1 replaces the server's 0.
             DB::SetInt("RemoveAD", 1);
             t.server->Item("RemoveADS", 0);
         },
         nullptr,
         [](TovanestSyncAdapterTest& t) { EXPECT_EQ(t.server->Get<int>("RemoveADS"), 1); }},
        {"a default nickname takes the server's name, and is never uploaded",
         [](TovanestSyncAdapterTest& t) {
             // At the upload the store still holds User001, because the fake's SetNickName changes
             // only its field. The server's text staying "Mira" therefore shows that a default
             // name is held back even when it is stored.
             t.fake->nickName = "User001";
             DB::SetString("DisplayName", "User001");
             t.server->Item("DisplayName", Value("Mira"));
         },
         [](TovanestSyncAdapterTest& t) { EXPECT_EQ(t.fake->nickName, "Mira"); },
         [](TovanestSyncAdapterTest& t) { EXPECT_EQ(t.ServerText("DisplayName"), "Mira"); }},
        {"a blank server name leaves the default one",
         [](TovanestSyncAdapterTest& t) {
             // Two spaces count as blank, so a name made only of white space cannot replace the
             // default one.
             t.fake->nickName = "User001";
             t.server->Item("DisplayName", Value("  "));
         },
         [](TovanestSyncAdapterTest& t) { EXPECT_EQ(t.fake->nickName, "User001"); },
         nullptr},
        {"a chosen nickname stays and is uploaded",
         [](TovanestSyncAdapterTest& t) {
             // Once the name is no default, the device wins in both directions: "Other" is not
             // taken, and the upload replaces it with "Mira".
             t.fake->nickName = "Mira";
             DB::SetString("DisplayName", "Mira");
             t.server->Item("DisplayName", Value("Other"));
         },
         [](TovanestSyncAdapterTest& t) { EXPECT_EQ(t.fake->nickName, "Mira"); },
         [](TovanestSyncAdapterTest& t) { EXPECT_EQ(t.ServerText("DisplayName"), "Mira"); }},
        {"a blank portrait, frame and team take the server's; the stored ones travel as they are",
         [](TovanestSyncAdapterTest& t) {
             // The download decides by the fake's empty fields and fills them, but writes nothing
             // to the store. The upload reads the store, where only HeadUrl was set, so the server
             // ends with the device's portrait and with empty texts in place of "3" and "team-9".
             t.server->Item("HeadUrl", Value("http://heads/7.png"));
             t.server->Item("HeadFrame", Value("3"));
             t.server->Item("TeamId", Value("team-9"));
             DB::SetString("HeadUrl", "http://heads/mine.png");
         },
         [](TovanestSyncAdapterTest& t) {
             EXPECT_EQ(t.fake->headUrl, "http://heads/7.png");
             EXPECT_EQ(t.fake->headFrame, "3");
             EXPECT_EQ(t.fake->teamId, "team-9");
         },
         [](TovanestSyncAdapterTest& t) {
             EXPECT_EQ(t.ServerText("HeadUrl"), "http://heads/mine.png");
             EXPECT_EQ(t.ServerText("HeadFrame"), "") << "an empty stored frame travels too";
             EXPECT_EQ(t.ServerText("TeamId"), "");
         }},
        {"a portrait of the device stays",
         [](TovanestSyncAdapterTest& t) {
             t.fake->headUrl = "http://heads/mine.png";
             t.server->Item("HeadUrl", Value("http://heads/7.png"));
         },
         [](TovanestSyncAdapterTest& t) { EXPECT_EQ(t.fake->headUrl, "http://heads/mine.png"); },
         nullptr},
        {"an install without items takes the server's",
         [](TovanestSyncAdapterTest& t) { t.server->Item("UserItemData", Value("C:boosters")); },
         [](TovanestSyncAdapterTest& t) {
             // "C:boosters" loses its prefix on the way in, is stored and handed to the game once.
             // The upload adds the prefix again, so the server's text comes out unchanged.
             EXPECT_EQ(DB::GetString("UserItemData", ""), "boosters");
             EXPECT_EQ(t.fake->itemReloads, std::vector<std::string>{"boosters"});
         },
         [](TovanestSyncAdapterTest& t) { EXPECT_EQ(t.ServerText("UserItemData"), "C:boosters"); }},
        {"server items that do not convert are ignored",
         [](TovanestSyncAdapterTest& t) { t.server->Item("UserItemData", Value("garbage")); },
         [](TovanestSyncAdapterTest& t) {
             EXPECT_EQ(DB::GetString("UserItemData", ""), "");
             EXPECT_TRUE(t.fake->itemReloads.empty());
             EXPECT_TRUE(Logged("the server's items do not convert"));
         },
         [](TovanestSyncAdapterTest& t) { EXPECT_EQ(t.ServerText("UserItemData"), "garbage") << "nothing stored: nothing sent"; }},
        {"the device's items stand, and stored items that do not convert never empty the server's",
         [](TovanestSyncAdapterTest& t) {
             // "bad" is the one text the fake refuses to convert. Since something is stored, the
             // download leaves it alone, and the upload logs the failure instead of sending the
             // empty result, which would wipe the server's items.
             DB::SetString("UserItemData", "bad");
             t.server->Item("UserItemData", Value("C:boosters"));
         },
         [](TovanestSyncAdapterTest& t) {
             EXPECT_EQ(DB::GetString("UserItemData", ""), "bad");
             EXPECT_TRUE(t.fake->itemReloads.empty());
         },
         [](TovanestSyncAdapterTest& t) {
             EXPECT_EQ(t.ServerText("UserItemData"), "C:boosters");
             EXPECT_TRUE(Logged("the stored items do not convert"));
         }},
        {"a longer tutorial list replaces the device's and reloads the tutorials",
         [](TovanestSyncAdapterTest& t) {
             // The game is given the whole new list after it is stored. Without the reload it
             // would go on with the tutorials it had read before the download.
             DB::SetString("FinishedFtue", "1,2");
             t.server->Item("FinishedFtue", Value("1,2,3"));
         },
         [](TovanestSyncAdapterTest& t) {
             EXPECT_EQ(DB::GetString("FinishedFtue", ""), "1,2,3");
             EXPECT_EQ(t.fake->ftueReloads, std::vector<std::string>{"1,2,3"});
         },
         [](TovanestSyncAdapterTest& t) { EXPECT_EQ(t.ServerText("FinishedFtue"), "1,2,3"); }},
        {"a tutorial list no longer than the device's is ignored",
         [](TovanestSyncAdapterTest& t) {
             // The lists are not united: id 3 is not added to the device's "1,2", and the upload
             // then replaces the server's "1,3". Only a longer list is taken, and it is taken
             // whole.
             DB::SetString("FinishedFtue", "1,2");
             t.server->Item("FinishedFtue", Value("1,3"));
         },
         [](TovanestSyncAdapterTest& t) {
             EXPECT_EQ(DB::GetString("FinishedFtue", ""), "1,2");
             EXPECT_TRUE(t.fake->ftueReloads.empty());
         },
         [](TovanestSyncAdapterTest& t) { EXPECT_EQ(t.ServerText("FinishedFtue"), "1,2"); }},
        {"a tutorial list with an id that is no number is ignored",
         [](TovanestSyncAdapterTest& t) {
             // This list is longer and would win, but "3;drop" is no number. The whole list is
             // refused, not just the bad entry, so the valid ids in it are not taken either.
             DB::SetString("FinishedFtue", "1,2");
             t.server->Item("FinishedFtue", Value("1,2,3;drop"));
         },
         [](TovanestSyncAdapterTest& t) {
             EXPECT_EQ(DB::GetString("FinishedFtue", ""), "1,2");
             EXPECT_TRUE(t.fake->ftueReloads.empty());
             EXPECT_TRUE(Logged("which is no id"));
         },
         nullptr},
        {"a later server room inside the release moves the device on and rebuilds the rooms",
         [](TovanestSyncAdapterTest& t) {
             // Index 4 is above the device's 2 and below the 31 rooms, so it is set once and the
             // rooms are reloaded once.
             t.fake->roomIndex = 2;
             t.server->Item("AvailableRoomIndex", 4);
         },
         [](TovanestSyncAdapterTest& t) {
             EXPECT_EQ(t.fake->roomIndicesSet, std::vector<int>{4});
             EXPECT_EQ(t.fake->roomReloads, 1);
         },
         [](TovanestSyncAdapterTest& t) { EXPECT_EQ(t.server->Get<int>("AvailableRoomIndex"), 4); }},
        {"a server room beyond the release is ignored, and the device's goes up",
         [](TovanestSyncAdapterTest& t) {
             // With 31 rooms, index 31 is already out of range, as an index has to stay below the
             // room count. The upload does not put the device's 2 in its place, because it never
             // lowers the server's index.
             t.fake->roomIndex = 2;
             t.server->Item("AvailableRoomIndex", 31);
         },
         [](TovanestSyncAdapterTest& t) {
             EXPECT_TRUE(t.fake->roomIndicesSet.empty());
             EXPECT_EQ(t.fake->roomReloads, 0);
         },
         [](TovanestSyncAdapterTest& t) { EXPECT_EQ(t.server->Get<int>("AvailableRoomIndex"), 31) << "the server's higher index stays"; }},
        {"room groups go to the rooms by number, after the room index",
         [](TovanestSyncAdapterTest& t) {
             // All 11 groups are merged although the server holds only the second; the others
             // arrive as empty texts. The single reload comes from the room index moving from 0 to
             // 3, and not from the groups.
             t.server->Item("AvailableRoomIndex", 3);
             t.server->Item("RoomGroup2", Value("{\"r\":[]}"));
         },
         [](TovanestSyncAdapterTest& t) {
             ASSERT_EQ(t.fake->groupsMerged.size(), 11u);
             EXPECT_EQ(t.fake->groupsMerged[0], (std::pair<int, std::string>{1, ""}));
             EXPECT_EQ(t.fake->groupsMerged[1], (std::pair<int, std::string>{2, "{\"r\":[]}"}));
             EXPECT_EQ(t.fake->groupsMerged[10].first, 11);
             EXPECT_EQ(t.fake->roomReloads, 1);
         },
         [](TovanestSyncAdapterTest& t) {
             EXPECT_EQ(t.ServerText("RoomGroup1"), "{\"g\":1}");
             EXPECT_EQ(t.ServerText("RoomGroup11"), "{\"g\":11}");
         }},
        {"without the player's rooms the server's groups stay",
         [](TovanestSyncAdapterTest& t) {
             // An empty group text means that there is nothing to send. Sending it anyway would
             // erase the rooms kept on the server.
             t.fake->groupText = [](int) { return std::string(); };
             t.server->Item("RoomGroup1", Value("{\"r\":[]}"));
         },
         nullptr,
         [](TovanestSyncAdapterTest& t) { EXPECT_EQ(t.ServerText("RoomGroup1"), "{\"r\":[]}"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The store lives as long as the fixture, so values from one row would leak into the next.
        // The room index needs no entry here, as it lives in the fake, which each Start makes
        // anew.
        for (const char* key : {"AvailabeStage", "RemoveAD", "DisplayName", "HeadUrl", "HeadFrame", "TeamId", "UserItemData",
                                "FinishedFtue", "UserBattlePassData"}) {
            DB::DeleteKey(key);
        }
        server = CloudUser::Make();
        CloudSyncManager::SetSyncServerObject(server);
        platform::Log::clear();
        Start();
        // Preparation has to follow Start, because many rows write to `fake`, which until then
        // still points at the previous row's destroyed game.
        c.before(*this);
        Download();
        if (c.afterDownload) c.afterDownload(*this);
        Upload();
        if (c.afterUpload) c.afterUpload(*this);
        adapter.reset();
    }
}

// The battle pass record: the device's stored record and the server's compact form before; the
// record each pass leaves (nullopt: unchanged / not written).
TEST_F(TovanestSyncAdapterTest, TheBattlePassMergesLevelExperiencePaidAndFlagByFlag) {
    // Builds a list of `count` zeros and places the given flags by index: {{0, 2}, {2, 1}} gives
    // 2, 0, 1 and then zeros. An index must be below `count`, since nothing here checks it.
    auto flags = [](std::vector<std::pair<int, int>> set, size_t count = 30) {
        std::vector<int> f(count, 0);
        for (auto [i, v] : set) f[static_cast<size_t>(i)] = v;
        return f;
    };
    auto local = [](int id, bool paid, int exp, int level, const std::vector<int>& f) {
        Value v = {{"id", id}, {"paid", paid}, {"exp", exp}, {"level", level}, {"getRewards", f}};
        return platform::json::dumpCompact(v);
    };
    // The compact form uses one-letter names and writes paid as 0 or 1. Results are compared as
    // whole texts, so the names and their order here have to match what the sync writes.
    auto cloud = [](int id, int paid, int exp, int level, const std::vector<int>& f) {
        Value v = {{"i", id}, {"p", paid}, {"e", exp}, {"r", f}, {"l", level}};
        return platform::json::dumpCompact(v);
    };
    struct Case {
        const char* name;
        std::string stored;  // empty: no local record
        std::string onServer;
        // A value also means that one reload is expected, even where it equals the stored text, as
        // for a lower server level: that merge ran and changed nothing. With nullopt no merge
        // happens and no reload follows.
        std::optional<std::string> merged;    // the stored record after the download; nullopt: unchanged
        std::string uploaded;                  // the server's text after the upload
        const char* logged;
    };
    // Level decides first. At equal levels experience 30 and 80 give 80, while level 6 with 10
    // beats level 3 with 90, since experience counts within a level. Paid stays true once either
    // side has it. Flags merge by position: 1 and 2 become 3, and 0 and 1 become 1. Records are
    // merged only for the same id; with ids 8 and 7 the device's record stays and is uploaded over
    // the server's. One invalid flag, such as 9, rejects the whole server form, whereas a 31st
    // flag is merely skipped and logged.
    const Case cases[] = {
        {"an equal level keeps the larger experience; two taken flags become both",
         local(7, false, 30, 5, flags({{0, 1}, {1, 1}})), cloud(7, 0, 80, 5, flags({{0, 2}, {2, 1}})),
         local(7, false, 80, 5, flags({{0, 3}, {1, 1}, {2, 1}})), cloud(7, 0, 80, 5, flags({{0, 3}, {1, 1}, {2, 1}})), nullptr},
        {"a higher server level comes with its experience, and a paid server pass pays the device's",
         local(7, false, 90, 3, flags({})), cloud(7, 1, 10, 6, flags({{0, 2}})),
         local(7, true, 10, 6, flags({{0, 2}})), cloud(7, 1, 10, 6, flags({{0, 2}})), nullptr},
        {"a lower server level changes nothing",
         local(7, true, 5, 6, flags({{0, 3}})), cloud(7, 0, 90, 4, flags({})),
         local(7, true, 5, 6, flags({{0, 3}})), cloud(7, 1, 5, 6, flags({{0, 3}})), nullptr},
        {"another week on the server: the device's stays and overwrites it",
         local(8, false, 0, 2, flags({})), cloud(7, 1, 50, 20, flags({{0, 3}})),
         std::nullopt, cloud(8, 0, 0, 2, flags({})), nullptr},
        {"without a local record the server's week becomes the device's",
         "", cloud(7, 1, 40, 9, flags({{3, 1}})),
         local(7, true, 40, 9, flags({{3, 1}})), cloud(7, 1, 40, 9, flags({{3, 1}})), nullptr},
        {"server flags beyond the device's are not read, the rest merge",
         local(7, false, 0, 2, flags({})), cloud(7, 0, 0, 2, flags({{0, 1}, {30, 3}}, 31)),
         local(7, false, 0, 2, flags({{0, 1}})), cloud(7, 0, 0, 2, flags({{0, 1}})), "1 flags more than the device's"},
        {"a server form that does not read leaves the device's",
         local(7, false, 0, 2, flags({})), "{\"i\":7,\"l\":\"high\"}",
         std::nullopt, cloud(7, 0, 0, 2, flags({})), "the server's battle pass does not read"},
        {"a server flag that is no reward flow leaves the device's",
         local(7, false, 0, 2, flags({})), cloud(7, 0, 0, 2, flags({{4, 9}})),
         std::nullopt, cloud(7, 0, 0, 2, flags({})), "no reward flow"},
        {"without a record anywhere the upload sends the empty text",
         "", "", std::nullopt, "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.stored.empty()) DB::DeleteKey("UserBattlePassData");
        else DB::SetString("UserBattlePassData", c.stored);
        server = CloudUser::Make();
        if (!c.onServer.empty()) server->Item("UserBattlePassData", Value(c.onServer));
        CloudSyncManager::SetSyncServerObject(server);
        platform::Log::clear();
        Start();
        Download();
        // For an unchanged record the expected text is the stored one. Where nothing was stored,
        // both sides are empty.
        EXPECT_EQ(DB::GetString("UserBattlePassData", ""), c.merged.value_or(c.stored));
        EXPECT_EQ(fake->passReloads, c.merged ? 1 : 0) << "the pass takes a merged record";
        if (c.logged) {
            EXPECT_TRUE(Logged(c.logged));
        }
        // The upload reads the server's first form again: the device's copy against it.
        server->Item("UserBattlePassData", Value(c.onServer));
        Upload();
        EXPECT_EQ(ServerText("UserBattlePassData"), c.uploaded);
        adapter.reset();
    }
}

TEST(BattlePassSyncFormTest, AStoredRecordKeepsWhatElseItCarries) {
    // Two flags and an unknown member make sure that writing neither pads the list to 30 nor drops
    // what the form does not know: the earlier text is the base and only the form's own values are
    // replaced.
    const std::string stored = R"({"id":3,"paid":false,"exp":1,"level":2,"getRewards":[0,1],"extra":"kept"})";
    std::optional<BattlePassSyncForm> form = BattlePassSyncForm::FromLocal(stored);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->flags, (std::vector<int>{0, 1}));
    form->paid = true;
    EXPECT_EQ(form->ToLocalText(stored), R"({"id":3,"paid":true,"exp":1,"level":2,"getRewards":[0,1],"extra":"kept"})");
    // With no earlier text the defaults form a complete record: level 1 and 30 flags at zero.
    EXPECT_EQ(BattlePassSyncForm{}.ToLocalText(""),
              R"({"id":0,"paid":false,"exp":0,"level":1,"getRewards":[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]})");
    // A level of 0 or 31 is refused, and so is a flag of 4, one above the 3 that stands for both
    // rewards taken. A refused record yields no form at all, so no partly read values can enter a
    // merge.
    for (const char* bad : {"", "[]", "{", R"({"level":31})", R"({"level":0})", R"({"exp":-1})", R"({"getRewards":[4]})", R"({"paid":"yes"})"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(BattlePassSyncForm::FromLocal(bad));
    }
}

}  // namespace
}  // namespace tovanest
