// A damaged store is restored from its last good copy, not lost: the copy is made after the first
// committed write of each start; a store that lies damaged at the next start is replaced by it,
// once, and says so once; a sound store (a torn last write included) is never replaced.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/device/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsLastGoodCopy.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/testing/TempDir.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

constexpr size_t kLogHeader = 32;
constexpr size_t kFrame = 24 + 4096;  // SQLite's default page size

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeAt(const fs::path& path, size_t at, const std::string& bytes) {
    std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(static_cast<std::streamoff>(at));
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class PrefsStoreRestore : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setCapture(true);
        Log::clear();
    }
    void TearDown() override {
        Prefs::install(nullptr);
        Log::setCapture(false);
        Log::clear();
    }

    // The files of the store in `dir`.
    static fs::path store(const fs::path& dir) { return dir / PrefsStore::FileName; }
    static fs::path log(const fs::path& dir) { return store(dir).string() + "-wal"; }
    static fs::path copy(const fs::path& dir) { return store(dir).string() + PrefsLastGoodCopy::Suffix; }

    // Two starts of the game. The first stores stage 6 and ends as the game ends (its log folded
    // into the file). The second is killed at its end: its progress up to the copy (stage 7 with
    // room "r2" in its first commit, so that the copy, made after that commit on its worker,
    // holds both however the threads run; then moves 3), then later progress (stage 8, then
    // coins 5), each its own commit, lie in the log. The files as the killed process leaves them
    // land in `killed`.
    static void PlayAndKill(const fs::path& killed) {
        const fs::path played = killed.string() + "-played";
        fs::create_directories(played);
        PrefsStore(store(played).string()).setInt("stage", 6);
        PrefsStore playing(store(played).string());
        ASSERT_TRUE(playing.persistent());
        playing.transact([&] {
            playing.setInt("stage", 7);
            playing.setString("room", "r2");
        });
        playing.setInt("moves", 3);
        playing.waitForCopy();
        playing.setInt("stage", 8);
        playing.setInt("coins", 5);
        fs::create_directories(killed);
        for (const fs::path& file : {store(played), log(played), copy(played)})
            fs::copy_file(file, killed / file.filename());
    }

    TempDir m_temp{"prefs-restore"};
};

struct Damage {
    const char* label;
    std::function<void(const fs::path& dir)> apply;
};

TEST_F(PrefsStoreRestore, EachDamagedStoreIsReplacedByItsLastGoodCopyAndSaysSoOnce) {
    const std::vector<Damage> cases = {
        {"truncated to 0 bytes with its log beside it", [](const fs::path& dir) { fs::resize_file(store(dir), 0); }},
        {"garbage over the file's header",
         [](const fs::path& dir) { writeAt(store(dir), 0, std::string(100, '\x5a')); }},
        {"a log frame half written under later commits",
         [](const fs::path& dir) {
             // The second half of the page of the log's second frame.
             writeAt(log(dir), kLogHeader + kFrame + 24 + 2048, std::string(2048, '\0'));
         }},
        {"the file and its log missing, the copy there",
         [](const fs::path& dir) {
             fs::remove(store(dir));
             fs::remove(log(dir));
         }},
    };
    int n = 0;
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.label);
        Log::clear();
        const fs::path dir = m_temp.path() / ("case" + std::to_string(n++));
        PlayAndKill(dir);
        ASSERT_GT(fs::file_size(log(dir)), kLogHeader + 4 * kFrame) << "the later commits lie in the log";
        c.apply(dir);
        {
            PrefsStore restored(store(dir).string());
            ASSERT_TRUE(restored.persistent());
            EXPECT_EQ(restored.getInt("stage"), 7);
            EXPECT_EQ(restored.getString("room"), "r2");
            EXPECT_FALSE(restored.hasKey("coins"));
            EXPECT_TRUE(restored.takeRestoreNotice());
            EXPECT_FALSE(restored.takeRestoreNotice()) << "the notice is told once";
            EXPECT_TRUE(Log::contains(LogLevel::Error, "the last good copy was put in their place"));
            // What the player does next is stored as ever.
            restored.setInt("coins", 9);
        }
        if (c.label != std::string("the file and its log missing, the copy there")) {
            EXPECT_TRUE(fs::exists(store(dir).string() + ".damaged")) << "the damaged file is kept aside";
        }
        PrefsStore next(store(dir).string());
        EXPECT_FALSE(next.takeRestoreNotice()) << "the restored store is sound";
        EXPECT_EQ(next.getInt("stage"), 7);
        EXPECT_EQ(next.getInt("coins"), 9);
    }
}

TEST_F(PrefsStoreRestore, ASoundStoreIsNeverReplaced) {
    const std::vector<Damage> cases = {
        {"killed between writes", [](const fs::path&) {}},
        // A kill in the middle of writing the log's last frame: that commit never returned.
        {"the log's last frame torn",
         [](const fs::path& dir) { fs::resize_file(log(dir), fs::file_size(log(dir)) - kFrame / 2); }},
    };
    int n = 0;
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.label);
        Log::clear();
        const fs::path dir = m_temp.path() / ("sound" + std::to_string(n++));
        PlayAndKill(dir);
        c.apply(dir);
        PrefsStore reopened(store(dir).string());
        ASSERT_TRUE(reopened.persistent());
        EXPECT_EQ(reopened.getInt("stage"), 8) << "progress after the copy is kept";
        EXPECT_FALSE(reopened.takeRestoreNotice());
        EXPECT_FALSE(fs::exists(store(dir).string() + ".damaged"));
        EXPECT_FALSE(Log::contains(LogLevel::Error, "damaged"));
    }
}

// Without a copy nothing is put in place and nothing is destroyed: the empty file's log (which
// SQLite would delete on opening) stays beside it.
TEST_F(PrefsStoreRestore, ADamagedStoreWithoutACopyIsLeftAsItIs) {
    const fs::path dir = m_temp.path() / "no-copy";
    PlayAndKill(dir);
    fs::remove(copy(dir));
    fs::resize_file(store(dir), 0);
    const std::string logBytes = readFile(log(dir));
    {
        PrefsStore opened(store(dir).string());
        EXPECT_FALSE(opened.persistent());
        EXPECT_FALSE(opened.takeRestoreNotice());
        EXPECT_TRUE(Log::contains(LogLevel::Error, "the file is empty while its write-ahead log holds writes"));
        opened.setInt("stage", 1);  // kept in memory for this run
    }
    EXPECT_EQ(fs::file_size(store(dir)), 0u);
    EXPECT_EQ(readFile(log(dir)), logBytes);
}

TEST_F(PrefsStoreRestore, TheCopyIsMadeAfterTheFirstCommittedWriteOfEachStart) {
    const std::string path = store(m_temp.path()).string();
    {
        PrefsStore reading(path);
        EXPECT_EQ(reading.getInt("stage", -1), -1);
    }
    EXPECT_FALSE(fs::exists(copy(m_temp.path()))) << "a start that stores nothing copies nothing";
    {
        PrefsStore first(path);
        first.transact([&] {
            first.setInt("stage", 3);
            first.setInt("coins", 10);
        });
        first.waitForCopy();
        first.setInt("stage", 4);
    }
    fs::copy_file(copy(m_temp.path()), copy(m_temp.path()).string() + "-look");
    PrefsStore look(copy(m_temp.path()).string() + "-look");
    EXPECT_EQ(look.getInt("stage"), 3) << "the copy holds the start's first commit, a whole group";
    EXPECT_EQ(look.getInt("coins"), 10);
    {
        PrefsStore second(path);
        EXPECT_EQ(second.getInt("stage"), 4);
        second.deleteKey("coins");
    }
    fs::copy_file(copy(m_temp.path()), copy(m_temp.path()).string() + "-look2");
    PrefsStore look2(copy(m_temp.path()).string() + "-look2");
    EXPECT_EQ(look2.getInt("stage"), 4) << "the next start copies again";
    EXPECT_FALSE(look2.hasKey("coins"));
    EXPECT_FALSE(fs::exists(copy(m_temp.path()).string() + ".tmp"));
}

TEST_F(PrefsStoreRestore, TheFacadeTellsTheInstalledStoresRestoreOnce) {
    const fs::path dir = m_temp.path() / "facade";
    PlayAndKill(dir);
    fs::resize_file(store(dir), 0);
    PrefsStore restored(store(dir).string());
    Prefs::install(&restored);
    EXPECT_TRUE(Prefs::takeRestoreNotice());
    EXPECT_FALSE(Prefs::takeRestoreNotice());
    EXPECT_EQ(Prefs::getInt("stage"), 7);
}

}  // namespace
}  // namespace platform
