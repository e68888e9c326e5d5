// Packaged content that lies damaged on disk never throws past the content manager: a folder, an
// empty or a cut-short file where the manifest or a bundle should be, and a packaged bundle that
// differs from its manifest entry, each is that bundle's load failure (reported the way a failed
// content load is, for the shell's connection-failure box) with a logged error.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "content/GameBundleManager.h"
#include "platform/device/Log.h"
#include "platform/testing/TempDir.h"
#include "tests/content/ContentTestSupport.h"

namespace tovanest {
namespace {

namespace fs = std::filesystem;
using platform::Log;
using platform::LogLevel;
using platform::RuleUse;
using platform::ScriptedAnswer;
using testing::ContentHost;
using testing::FixtureDir;
using testing::ReadFile;
using testing::ServerBundle;

void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::remove_all(path);
    std::ofstream(path, std::ios::binary) << bytes;
}

struct Damage {
    const char* label;
    std::function<void(const fs::path& file)> apply;
    std::string logged;  // a part of the logged error
};

const std::vector<Damage>& Damages() {
    static const std::vector<Damage> damages = {
        {"a folder in its place",
         [](const fs::path& file) {
             fs::remove(file);
             fs::create_directories(file / "inside");
         },
         "it is a folder"},
        {"an empty file", [](const fs::path& file) { WriteFile(file, ""); }, "missing bundle signature"},
        {"a file cut short",
         [](const fs::path& file) {
             const std::string bytes = ReadFile(file.string());
             WriteFile(file, bytes.substr(0, bytes.size() / 2));
         },
         "runs past the end of the file"},
    };
    return damages;
}

// The fixture game's packaged content, copied so that one file of it can be damaged.
class DamagedContent {
public:
    DamagedContent() { fs::copy(FixtureDir("v1"), m_copy.path(), fs::copy_options::recursive); }
    fs::path Packaged(const std::string& file) const { return m_copy.path() / "packaged" / file; }
    std::string Dir() const { return m_copy.path().string(); }

private:
    platform::TempDir m_copy{"tovanest-damaged-content"};
};

// Loads a bundle until the manager reports failed loads; the reported lists' sizes.
std::vector<size_t> LoadUntilReported(ContentHost& host, const std::string& bundle, bool& completed) {
    std::vector<size_t> reported;
    GameBundleManager::OnErrorHappen.Add([&](const GameBundleManager::RequestList& list) { reported.push_back(list.size()); });
    GameBundleManager::LoadBundle(bundle, true).OnComplete([&](IBundleRequestState&) { completed = true; }).Start();
    host.PumpUntil([&] { return !reported.empty(); }, 400);
    host.Step(5);
    return reported;
}

TEST(GameBundleManagerDamagedContent, ADamagedManifestFailsEveryPackagedLoad) {
    std::vector<Damage> damages = Damages();
    damages[2].logged = "lies outside the file";  // the manifest's index is short: its one entry is cut
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.label);
        DamagedContent content;
        damage.apply(content.Packaged("Android"));
        ContentHost host(platform::TransportKind::Scripted, content.Dir());
        EXPECT_NO_THROW(host.Init());
        EXPECT_TRUE(Log::contains(LogLevel::Error, "Packaged manifest " + content.Packaged("Android").string() +
                                                       " can't be read"));
        EXPECT_TRUE(Log::contains(LogLevel::Error, damage.logged));
        bool completed = false;
        EXPECT_EQ(LoadUntilReported(host, "ui/ui_main", completed), std::vector<size_t>{1});
        EXPECT_FALSE(completed);
        EXPECT_FALSE(GameBundleManager::HasLoaded("ui/ui_main"));
        EXPECT_TRUE(Log::contains(LogLevel::Error, "packaged bundle ui/ui_main refused"));
        GameBundleManager::Reset();
    }
}

TEST(GameBundleManagerDamagedContent, ADamagedOrChangedPackagedBundleFailsItsLoad) {
    std::vector<Damage> damages = Damages();
    damages[1].logged = "not a bundle: missing bundle signature";
    damages.push_back({"another version of it, whole but not the one its manifest names",
                       [](const fs::path& file) { WriteFile(file, ServerBundle("v2", "ui/ui_other")); },
                       "packaged bundle ui/ui_other refused: Bundle hash mismatch"});
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.label);
        DamagedContent content;
        damage.apply(content.Packaged("ui/ui_other"));
        ContentHost host(platform::TransportKind::Scripted, content.Dir());
        EXPECT_NO_THROW(host.Init());
        // Nor can the release path help: the shell is told the load failed.
        host.Scripted().on("GET", "https://cdn-a.test/*", ScriptedAnswer::connectionError("offline"), RuleUse::Repeat);
        bool completed = false;
        EXPECT_EQ(LoadUntilReported(host, "ui/ui_other", completed), std::vector<size_t>{1});
        EXPECT_FALSE(completed);
        EXPECT_FALSE(GameBundleManager::HasLoaded("ui/ui_other"));
        EXPECT_TRUE(Log::contains(LogLevel::Error, damage.logged));
        EXPECT_TRUE(Log::contains(LogLevel::Error, "auto retry faile!ui/ui_other state:RemoteLoad"));
        GameBundleManager::Reset();
    }
}

TEST(GameBundleManagerDamagedContent, TheSoundPackagedBundleStillLoads) {
    DamagedContent content;
    ContentHost host(platform::TransportKind::Scripted, content.Dir());
    host.Init();
    bool done = false;
    GameBundleManager::LoadBundle("ui/ui_other", true).OnComplete([&](IBundleRequestState&) { done = true; }).Start();
    ASSERT_TRUE(host.PumpUntil([&] { return done; }, 60));
    EXPECT_TRUE(GameBundleManager::HasLoaded("ui/ui_other"));
    EXPECT_FALSE(Log::contains(LogLevel::Error, "refused"));
}

}  // namespace
}  // namespace tovanest
