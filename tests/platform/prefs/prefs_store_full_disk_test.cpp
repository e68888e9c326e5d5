// A store whose disk refuses its writes (a full disk, made by the store's test hook), and the
// writes that never reach the disk because they would change nothing.

#include <gtest/gtest.h>

#include <bit>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/device/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/prefs/PrefsWriteError.h"
#include "platform/testing/TempDir.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

class PrefsStoreFullDiskTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setCapture(true);
        Log::clear();
    }
    void TearDown() override {
        Log::setCapture(false);
        Log::clear();
    }
    std::string dbPath() const { return (m_temp.path() / PrefsStore::FileName).string(); }
    static size_t Unwritable() { return Log::count(LogLevel::Error, "cannot be written"); }

    TempDir m_temp{"prefs-full-disk"};
};

// The value a key holds already is not written again: on a full disk such a write is no failure,
// while a write that changes the value (the kind, or a float's bits) reaches the disk and fails.
TEST_F(PrefsStoreFullDiskTest, AWriteThatChangesNothingNeverReachesTheDisk) {
    PrefsStore store(dbPath());
    store.setInt("i", 7);
    store.setFloat("f", 0.0f);
    store.setFloat("nan", std::bit_cast<float>(0x7fc00001u));
    store.setString("s", "text");
    store.simulateFullDisk(true);

    EXPECT_NO_THROW(store.setInt("i", 7));
    EXPECT_NO_THROW(store.setFloat("f", 0.0f));
    EXPECT_NO_THROW(store.setFloat("nan", std::bit_cast<float>(0x7fc00001u))) << "the same bits";
    EXPECT_NO_THROW(store.setString("s", "text"));
    EXPECT_NO_THROW(store.transact([&] {
        store.setInt("i", 7);
        store.setString("s", "text");
    })) << "a group that changes nothing commits nothing";
    EXPECT_TRUE(store.writeFailure().empty());
    EXPECT_EQ(Unwritable(), 0u);

    struct Case {
        const char* name;
        void (*write)(PrefsStore&);
    };
    const Case changes[] = {
        {"another int", [](PrefsStore& s) { s.setInt("i", 8); }},
        {"-0 for 0", [](PrefsStore& s) { s.setFloat("f", -0.0f); }},
        {"another NaN", [](PrefsStore& s) { s.setFloat("nan", std::bit_cast<float>(0x7fc00002u)); }},
        {"another kind", [](PrefsStore& s) { s.setString("i", "7"); }},
        {"a new key", [](PrefsStore& s) { s.setInt("new", 0); }},
    };
    for (const Case& c : changes) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(c.write(store), PrefsWriteError);
    }
    EXPECT_EQ(store.getInt("i"), 7);
    EXPECT_EQ(std::bit_cast<uint32_t>(store.getFloat("f")), 0u);
    EXPECT_FALSE(store.hasKey("new"));
}

// The first refused write is logged; the ones after it are refused as told, without a word, in
// groups too; nothing is retried until the next write, which is stored once the disk has room,
// and says so. A later failure is told again.
TEST_F(PrefsStoreFullDiskTest, AFullDiskIsToldOnceUntilAWriteIsStoredAgain) {
    PrefsStore store(dbPath());
    store.setInt("coins", 100);
    store.simulateFullDisk(true);

    try {
        store.setInt("coins", 150);
        ADD_FAILURE() << "the write went through";
    } catch (const PrefsWriteError& error) {
        EXPECT_TRUE(error.told());
        EXPECT_NE(std::string(error.what()).find("database or disk is full"), std::string::npos) << error.what();
    }
    EXPECT_EQ(Unwritable(), 1u);
    EXPECT_TRUE(Log::contains(LogLevel::Error, dbPath()));
    EXPECT_NE(store.writeFailure().find("coins"), std::string::npos) << store.writeFailure();

    for (int i = 0; i < 50; ++i) {
        EXPECT_THROW(store.setInt("coins", 200 + i), PrefsWriteError);
        try {
            store.transact([&] {
                store.setInt("coins", 300 + i);
                store.setString("piece", "sofa");
            });
            ADD_FAILURE() << "the group went through";
        } catch (const PrefsWriteError& error) {
            EXPECT_TRUE(error.told()) << error.what();
        }
    }
    EXPECT_EQ(Unwritable(), 1u) << "one error for a hundred refusals";
    EXPECT_EQ(store.getInt("coins"), 100);
    EXPECT_FALSE(store.hasKey("piece"));

    store.simulateFullDisk(false);
    EXPECT_FALSE(store.writeFailure().empty()) << "the store does not try by itself";
    store.setInt("coins", 160);
    EXPECT_TRUE(store.writeFailure().empty());
    EXPECT_TRUE(Log::contains(LogLevel::Info, "are written again"));
    {
        PrefsStore reopened(dbPath());
        EXPECT_EQ(reopened.getInt("coins"), 160);
    }

    store.simulateFullDisk(true);
    EXPECT_THROW(store.deleteKey("coins"), PrefsWriteError);
    EXPECT_EQ(Unwritable(), 2u) << "a new run of refusals is told";
}

// An injected refusal (failNextWrites) is no full disk: it is not told, so its caller logs it.
TEST_F(PrefsStoreFullDiskTest, AnInjectedRefusalIsLeftToItsCallerToTell) {
    PrefsStore store(dbPath());
    store.failNextWrites(1);
    try {
        store.setInt("a", 1);
        ADD_FAILURE() << "the write went through";
    } catch (const PrefsWriteError& error) {
        EXPECT_FALSE(error.told());
    }
    EXPECT_EQ(Unwritable(), 0u);
    EXPECT_TRUE(store.writeFailure().empty());
}

// A file that cannot be opened says why; the store then keeps its values in memory, where no
// write ever fails for want of disk.
TEST_F(PrefsStoreFullDiskTest, AnUnopenedFileSaysWhyAndKeepsWritingInMemory) {
    const fs::path blocker = m_temp.path() / "not-a-folder";
    std::ofstream(blocker) << "x";
    PrefsStore store((blocker / PrefsStore::FileName).string());
    EXPECT_FALSE(store.persistent());
    EXPECT_FALSE(store.openFailure().empty());
    store.simulateFullDisk(true);
    EXPECT_NO_THROW(store.setInt("a", 4));
    EXPECT_EQ(store.getInt("a"), 4);
    EXPECT_TRUE(store.writeFailure().empty());

    PrefsStore opened(dbPath());
    EXPECT_TRUE(opened.openFailure().empty());
    PrefsStore memory;
    EXPECT_TRUE(memory.openFailure().empty()) << "a store in memory by choice has nothing to tell";
}

}  // namespace
