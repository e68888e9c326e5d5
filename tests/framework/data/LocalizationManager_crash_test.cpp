// The first start's choice of language under crashes and refused writes: a start killed (SIGKILL)
// at any file call of the one-time fix, or whose writes are refused, either stored the fix with the
// language it chose or neither, so a later start on a device in another language keeps the first
// start's choice once the fix is stored, and makes it itself otherwise.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/app/App.h"
#include "framework/data/DB.h"
#include "framework/data/LocalizationManager.h"
#include "platform/device/DeviceProfile.h"
#include "platform/device/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/testing/TempDir.h"
#include "platform/text/SystemRandom.h"
#include "tests/platform/prefs/ForkedWriter.h"
#include "tests/platform/prefs/StoreFiles.h"

namespace tovanest {
namespace {

using platform::CrashingVfs;
using platform::ForkedWriter;
using platform::StoreFiles;
using platform::SystemLanguage;

// Child side: a start on a device in `device`: the fix runs, then the language the game goes on
// with (as the game's start reads it) is confirmed, and the start goes on storing.
void Start(const std::string& path, SystemLanguage device) {
    platform::Log::setCapture(true);
    platform::PrefsStore store(path);
    platform::Prefs::install(&store);
    platform::DeviceProfile::current().systemLanguage = device;
    LocalizationManager::FixCurLanguage();
    const GameLanguage system = LocalizationManager::ConvertLanguage(device);
    ForkedWriter::confirm(static_cast<uint64_t>(DB::GetInt(LocalizationManager::kUserLanguageKey, static_cast<int>(system))));
    DB::SetInt("SomethingElse", 1);
}

TEST(LocalizationManagerCrash, AFirstStartKilledAnywhereStoresTheFixWithItsLanguage) {
    constexpr int kKills = 24;
    uint64_t range = 0;
    {
        platform::TempDir dir("locale-crash");
        const std::string path = StoreFiles::freshStore(dir.path());
        const auto full = ForkedWriter::run([&] { Start(path, SystemLanguage::German); }, 0);
        ASSERT_TRUE(full.finished);
        EXPECT_EQ(full.confirmed, std::vector<uint64_t>{static_cast<uint64_t>(GameLanguage::German)});
        range = full.fileCalls;
    }
    ASSERT_GT(range, 0u);
    platform::SystemRandom dice(9103);
    int fixed = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        const uint64_t at = 1 + static_cast<uint64_t>(dice.next(static_cast<int>(range)));
        const auto fault = dice.next(2) == 0 ? CrashingVfs::Fault::Kill : CrashingVfs::Fault::TornKill;
        SCOPED_TRACE("kill " + std::to_string(kill) + " at file call " + std::to_string(at) + " of " + std::to_string(range));
        platform::TempDir dir("locale-crash");
        const std::string path = StoreFiles::freshStore(dir.path());
        const auto outcome = ForkedWriter::run([&] { Start(path, SystemLanguage::German); }, at, fault);
        ASSERT_TRUE(outcome.killed);

        std::string fix = "<absent>";
        std::string language = "<absent>";
        {
            auto store = std::make_unique<platform::PrefsStore>(path);
            StoreFiles::Look look(path);
            EXPECT_EQ(look.integrity(), "ok");
            for (const auto& row : look.prefs()) {
                if (row[0] == LocalizationManager::kFixedLocalizationKey) fix = row[2];
                if (row[0] == LocalizationManager::kUserLanguageKey) language = row[2];
            }
            store.reset();
        }
        const bool stored = fix != "<absent>";
        fixed += stored ? 1 : 0;
        EXPECT_EQ(fix, stored ? "1" : "<absent>");
        EXPECT_EQ(language, stored ? std::to_string(static_cast<int>(GameLanguage::German)) : "<absent>");

        // The phone has switched to French since: only a start that has not stored the fix follows it.
        const auto next = ForkedWriter::run([&] { Start(path, SystemLanguage::French); }, 0);
        ASSERT_TRUE(next.finished);
        const GameLanguage expected = stored ? GameLanguage::German : GameLanguage::French;
        EXPECT_EQ(next.confirmed, std::vector<uint64_t>{static_cast<uint64_t>(expected)});
        if (::testing::Test::HasFailure()) return;
    }
    EXPECT_GT(fixed, 0) << "some kills come after the commit";
    EXPECT_LT(fixed, kKills) << "some kills come before it";
}

TEST(LocalizationManagerCrash, ARefusedFixStoresNeitherAndTheNextStartMakesIt) {
    platform::Log::setCapture(true);
    platform::Log::clear();
    App::developMode = true;  // errors reach the captured log
    platform::PrefsStore store;
    platform::Prefs::install(&store);
    platform::DeviceProfile::current().systemLanguage = SystemLanguage::German;
    platform::Prefs::failNextWrites(1);
    LocalizationManager::FixCurLanguage();
    EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error, "The first start's language was not stored"));
    EXPECT_FALSE(store.hasKey(LocalizationManager::kFixedLocalizationKey));
    EXPECT_FALSE(store.hasKey(LocalizationManager::kUserLanguageKey));

    LocalizationManager::FixCurLanguage();
    EXPECT_EQ(store.getInt(LocalizationManager::kFixedLocalizationKey), 1);
    EXPECT_EQ(store.getInt(LocalizationManager::kUserLanguageKey), static_cast<int>(GameLanguage::German));
    platform::DeviceProfile::current().systemLanguage = SystemLanguage::English;
    LocalizationManager::Reset();
    platform::Prefs::install(nullptr);
    App::developMode = false;
}

}  // namespace
}  // namespace tovanest
