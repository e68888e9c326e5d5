// A store that cannot keep the progress: a file that cannot be opened, or a disk that refuses the
// writes (a full disk), at start or in play. The start screen says so in a box once and the game
// plays on; a refused write is logged once, not again for every change or frame after it, and
// the store is tried again only when something changes.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "framework/app/App.h"
#include "home/GameState.h"
#include "home/MapState.h"
#include "home/UILogin.h"
#include "platform/device/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/scene/Runtime.h"
#include "platform/testing/TestHost.h"
#include "platform/ui/Text.h"
#include "player/HeartManager.h"
#include "tests/app/StartSceneWorld.h"
#include "tests/support/Tap.h"
#include "ui/windows/UIMessageBox.h"
#include "ui/windows/UIWindowManager.h"

namespace tovanest {
namespace {

namespace fs = std::filesystem;
using platform::Log;
using platform::LogLevel;

constexpr const char* kUnwritable = "cannot be written";

class StoreTroubleRun : public ::testing::Test {
public:  // the cases' set-ups reach in
    StoreTroubleRun() { Start(); }

    // A fresh install on a new data folder.
    void Start() {
        host.reset();
        host = std::make_unique<platform::TestHost>(testsupport::StartSceneOptions());
        Started();
    }
    void Started() {
        startPlatformServices(host->runtime());
        testsupport::AnswerEveryRequest();
    }
    static UILogin* Login() {
        UIWindowManager* windows = UIWindowManager::Instance;
        return windows ? windows->Get<UILogin>(UIWindowManager::GetWindowName<UILogin>()) : nullptr;
    }
    static UIMessageBox* Box() {
        UIWindowManager* windows = UIWindowManager::Instance;
        return windows ? windows->Get<UIMessageBox>(UIWindowManager::GetWindowName<UIMessageBox>()) : nullptr;
    }
    static bool BoxUp() { return Box() != nullptr && Box()->IsActive(); }
    bool ReachLogin() {
        return host->pumpUntil([&] { return Login() && Login()->PlayBtnShown(); }, 900);
    }
    // From the login's play button to the home screen (a fresh install goes on into level 1).
    bool LeaveTheStartScreen() {
        Login()->OnClickPlay();
        return host->pumpUntil(
            [] {
                const State* state = App::Instance ? App::Instance->CurentState() : nullptr;
                return state != nullptr && state->IsLoadComplete() &&
                       (dynamic_cast<const MapState*>(state) != nullptr || dynamic_cast<const GameState*>(state) != nullptr);
            },
            3000);
    }
    // A start whose store file cannot be opened: a folder stands where the file should be (the
    // start before committed nothing, so there is no last good copy to put back).
    void RestartWithAFolderForTheFile() {
        const fs::path file = fs::path(host->dataDir()) / platform::PrefsStore::FileName;
        host->runtime().prefs().waitForCopy();
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(file.string() + suffix);
        fs::create_directories(file);
        host->restart();
        Started();
    }
    static size_t StoreErrors() { return Log::count(LogLevel::Error, "Stored preferences"); }
    // The log's errors and warnings, for a failure's message.
    static std::string Trouble() {
        std::string text;
        for (const auto& e : Log::entries()) {
            if (e.level != LogLevel::Info) text += "[" + std::to_string(e.frame) + "] " + e.text + "\n";
        }
        return text;
    }

    std::unique_ptr<platform::TestHost> host;
};

TEST_F(StoreTroubleRun, AStoreThatCannotKeepTheProgressIsToldAtStartOnceAndTheGamePlaysOn) {
    struct Case {
        const char* name;
        std::function<void(StoreTroubleRun&)> before;
        const char* logged;  // a part of the one error the store logs
    };
    const Case cases[] = {
        {"a full disk", [](StoreTroubleRun& t) { t.host->runtime().prefs().simulateFullDisk(true); }, kUnwritable},
        {"a file that cannot be opened", [](StoreTroubleRun& t) { t.RestartWithAFolderForTheFile(); },
         "could not be opened"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        Log::clear();
        c.before(*this);
        ASSERT_TRUE(ReachLogin()) << Trouble();
        host->step(30);
        ASSERT_TRUE(BoxUp()) << "the box shows over the login window";
        EXPECT_EQ(Box()->textTitle->text(), "Progress Not Saved");
        EXPECT_EQ(Box()->textTips->text(),
                  "Your progress cannot be saved on this device (the disk may be full). You can play on, but what "
                  "you do now may be lost when the game closes.");
        EXPECT_EQ(Log::count(LogLevel::Error, c.logged), 1u);
        EXPECT_EQ(StoreErrors(), 1u) << "one error, not one for every write of the start";
        EXPECT_FALSE(host->runtime().prefs().persistent()) << "the run goes on in memory";

        testsupport::TapCentre(*host, *Box()->transform, "Panel/ButtonCenter");
        ASSERT_TRUE(host->pumpUntil([&] { return !BoxUp(); }, 120)) << "OK closes the box";
        ASSERT_TRUE(LeaveTheStartScreen()) << "the game plays on";
        HeartManager::AddHeart(-1, "Use", true);
        EXPECT_EQ(host->runtime().prefs().getInt(HeartManager::HEART_COUNT_KEY, -1), HeartManager::GetHeartCount())
            << "a booking is kept in memory";
        host->step(600);
        EXPECT_EQ(StoreErrors(), 1u) << "nothing more is told while the game goes on";
        EXPECT_FALSE(BoxUp());
    }
}

// In play, the first refused write logs one error; the changes after it are tried (and refused)
// without a word, the frames between them try nothing; once a write is stored again that is said,
// and the next refusal is told again.
TEST_F(StoreTroubleRun, InPlayARefusedWriteIsLoggedOnceAndTriedAgainOnlyWithTheNextChange) {
    ASSERT_TRUE(ReachLogin());
    ASSERT_TRUE(LeaveTheStartScreen());
    host->step(120);
    ASSERT_EQ(StoreErrors(), 0u) << Log::count(LogLevel::Error, "");
    platform::PrefsStore& store = host->runtime().prefs();

    store.simulateFullDisk(true);
    host->step(600);
    EXPECT_EQ(Log::count(LogLevel::Error, kUnwritable), 0u) << "ten seconds of play write nothing that did not change";

    const int hearts = HeartManager::GetHeartCount();
    const int stored = store.getInt(HeartManager::HEART_COUNT_KEY, -1);
    for (int change = 0; change < 3; ++change) {
        HeartManager::AddHeart(-1, "Use", true);  // a heart spent: one booking
        host->step(120);
    }
    EXPECT_EQ(Log::count(LogLevel::Error, kUnwritable), 1u) << "told once for three refused bookings";
    EXPECT_EQ(store.getInt(HeartManager::HEART_COUNT_KEY, -1), stored) << "nothing of a refused booking is kept";
    EXPECT_EQ(HeartManager::GetHeartCount(), hearts) << "and the count in play is what the store keeps";
    EXPECT_FALSE(store.writeFailure().empty());

    store.simulateFullDisk(false);
    host->step(120);
    EXPECT_FALSE(store.writeFailure().empty()) << "nothing is retried between changes";
    HeartManager::AddHeart(1, "Test", true);
    EXPECT_TRUE(store.writeFailure().empty()) << "the next change is stored";
    EXPECT_TRUE(Log::contains(LogLevel::Info, "are written again"));
    EXPECT_EQ(store.getInt(HeartManager::HEART_COUNT_KEY, -1), HeartManager::GetHeartCount());

    store.simulateFullDisk(true);
    HeartManager::AddHeart(1, "Test", true);
    EXPECT_EQ(Log::count(LogLevel::Error, kUnwritable), 2u) << "a new run of refusals is told again";
}

}  // namespace
}  // namespace tovanest
