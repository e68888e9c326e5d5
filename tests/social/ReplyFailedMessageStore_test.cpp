// The ids of messages whose proving record failed to reach the backend: stored the moment they
// change, the key gone with the last id, and pruned once per run while the chat and the gifted
// lives both hold entries.

#include "social/ReplyFailedMessageStore.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/data/DB.h"
#include "platform/prefs/Prefs.h"
#include "social/PersonalMessage.h"
#include "social/TeamMessage.h"

namespace tovanest {
namespace {

using Ids = std::set<std::string, std::less<>>;

// Builds records that carry nothing but their "_id", the one field these tests supply for pruning
// to match stored ids against.
template <class T>
std::vector<std::shared_ptr<T>> Records(std::initializer_list<const char*> ids) {
    std::vector<std::shared_ptr<T>> records;
    for (const char* id : ids) {
        auto record = std::make_shared<T>();
        record->Item("_id", std::string(id));
        records.push_back(record);
    }
    return records;
}

class ReplyFailedMessageStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Disarmed before the wipe, so that a write failure armed by an earlier test cannot
        // disturb the wipe or the test that follows.
        platform::Prefs::failNextWrites(0);
        platform::Prefs::deleteAll();
    }
    void TearDown() override {
        platform::Prefs::failNextWrites(0);
        platform::Prefs::deleteAll();
    }
    // Reads the preferences rather than a store's set, so it shows what would survive the end of
    // the process.
    static std::vector<std::string> Stored() { return DB::GetStringArray(ReplyFailedMessageStore::kKey); }
};

TEST_F(ReplyFailedMessageStoreTest, AnAddedIdIsStoredAtOnceAndLoadsAfterARestart) {
    ReplyFailedMessageStore store;
    store.LoadReplyFailedMessage();
    EXPECT_TRUE(store.replyFailedMessage.empty());
    store.AddReplyFailedMessage("gift-1");
    // The repeated id is absorbed by the set: three calls leave two stored ids.
    store.AddReplyFailedMessage("gift-1");
    store.AddReplyFailedMessage("lives-2");
    EXPECT_EQ(Stored(), (std::vector<std::string>{"gift-1", "lives-2"})) << "no RequestData pass needed";
    EXPECT_FALSE(store.replyFailedMessageChanged);
    // The array is kept as one string with a line break between ids, in the set's sorted order.
    // Changing this form would affect lists that are already stored.
    EXPECT_EQ(DB::GetString(ReplyFailedMessageStore::kKey), "gift-1\nlives-2");

    // The second store shares only the preferences with the first, so whatever it holds after
    // loading came from there.
    ReplyFailedMessageStore restarted;
    restarted.LoadReplyFailedMessage();
    EXPECT_EQ(restarted.replyFailedMessage, (Ids{"gift-1", "lives-2"}));
    EXPECT_TRUE(restarted.Contains("gift-1"));
    EXPECT_FALSE(restarted.Contains("gift-3"));
}

TEST_F(ReplyFailedMessageStoreTest, ARefusedWriteIsTriedAgainAtTheNextSave) {
    ReplyFailedMessageStore store;
    platform::Prefs::failNextWrites(1);
    // The id enters the set although its write fails, and the changed flag stays up. That flag
    // marks the set as unsaved until SaveReplyFailedMessage gets it written and clears it.
    store.AddReplyFailedMessage("gift-1");
    EXPECT_TRUE(store.Contains("gift-1")) << "the set still guards the reward";
    EXPECT_TRUE(store.replyFailedMessageChanged);
    store.SaveReplyFailedMessage();
    EXPECT_EQ(Stored(), (std::vector<std::string>{"gift-1"}));
    EXPECT_FALSE(store.replyFailedMessageChanged);
}

TEST_F(ReplyFailedMessageStoreTest, PruningWaitsForBothListsAndHappensOncePerRun) {
    ReplyFailedMessageStore store;
    // "old-gift" appears in neither list below, while the other two ids appear in one list each.
    store.AddReplyFailedMessage("old-gift");
    store.AddReplyFailedMessage("gift-in-chat");
    store.AddReplyFailedMessage("lives-received");
    const auto chat = Records<TeamMessage>({"gift-in-chat", "dialog-9"});
    const auto lives = Records<PersonalMessage>({"lives-received"});
    const std::vector<std::shared_ptr<TeamMessage>> noChat;
    const std::vector<std::shared_ptr<PersonalMessage>> noLives;

    // With either list empty, an id's absence proves nothing, as that list may not have arrived
    // yet. Both calls leave the set and the refreshed flag alone, so the run's single prune is
    // still available.
    store.RefreshReplyFailedMessage(noChat, lives);
    store.RefreshReplyFailedMessage(chat, noLives);
    EXPECT_EQ(store.replyFailedMessage.size(), 3u) << "an empty chat prunes nothing, however old";
    EXPECT_FALSE(store.replyFailedMessageRefreshed);

    // An id survives if either list holds it: "gift-in-chat" is kept by the chat and
    // "lives-received" by the lives, so only "old-gift" goes.
    store.RefreshReplyFailedMessage(chat, lives);
    EXPECT_EQ(store.replyFailedMessage, (Ids{"gift-in-chat", "lives-received"}));
    EXPECT_TRUE(store.replyFailedMessageRefreshed);
    EXPECT_EQ(Stored(), (std::vector<std::string>{"gift-in-chat", "lives-received"})) << "stored at once";

    // This id is in neither list, so a second prune would drop it; the refreshed flag set by the
    // first one keeps it.
    store.AddReplyFailedMessage("later-gift");
    store.RefreshReplyFailedMessage(chat, lives);
    EXPECT_TRUE(store.Contains("later-gift")) << "no second prune in this run";
}

TEST_F(ReplyFailedMessageStoreTest, TheKeyGoesWithTheLastId) {
    ReplyFailedMessageStore store;
    store.AddReplyFailedMessage("gone-gift");
    // Asserted first, because the check that the key is gone would prove nothing if it had not
    // been written.
    ASSERT_TRUE(DB::HasKey(ReplyFailedMessageStore::kKey));
    // Neither list holds "gone-gift", so the prune empties the set, and saving an empty set
    // deletes the key instead of storing an empty string.
    store.RefreshReplyFailedMessage(Records<TeamMessage>({"dialog-1"}), Records<PersonalMessage>({"lives-1"}));
    EXPECT_TRUE(store.replyFailedMessage.empty());
    EXPECT_FALSE(DB::HasKey(ReplyFailedMessageStore::kKey)) << "an emptied set leaves no stale ids behind";

    ReplyFailedMessageStore restarted;
    restarted.LoadReplyFailedMessage();
    EXPECT_TRUE(restarted.replyFailedMessage.empty());
}

TEST_F(ReplyFailedMessageStoreTest, AnEmptySetIsNotPruned) {
    ReplyFailedMessageStore store;
    // Both lists have entries, yet an empty set leaves the refreshed flag down. Otherwise this
    // call would use up the run's prune before there was an id to check.
    store.RefreshReplyFailedMessage(Records<TeamMessage>({"dialog-1"}), Records<PersonalMessage>({"lives-1"}));
    EXPECT_FALSE(store.replyFailedMessageRefreshed) << "tried again once an id arrives";
    store.AddReplyFailedMessage("gift-7");
    store.RefreshReplyFailedMessage(Records<TeamMessage>({"gift-7"}), Records<PersonalMessage>({"lives-1"}));
    // The flag goes up even though the prune removed nothing, since "gift-7" is in the chat.
    EXPECT_TRUE(store.replyFailedMessageRefreshed);
    EXPECT_TRUE(store.Contains("gift-7"));
}

}  // namespace
}  // namespace tovanest
