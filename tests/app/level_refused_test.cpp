// A level whose file the level checks refuse: the level screen shows a box that says the level
// cannot be played, the player presses its OK as a finger does, and the game goes home with the
// heart the start took given back. The content is the game's own, copied, with the first level's
// files broken; the level is entered as the pre-level screen's start enters it.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "play/GameLogic.h"
#include "framework/app/App.h"
#include "home/GameState.h"
#include "home/MapState.h"
#include "home/UILogin.h"
#include "board/stage/StageData.h"
#include "platform/bundles/BundleEntry.h"
#include "platform/bundles/BundleFile.h"
#include "platform/bundles/BundleManifest.h"
#include "platform/device/Log.h"
#include "platform/testing/TestHost.h"
#include "platform/text/Md5.h"
#include "platform/ui/Text.h"
#include "player/GlobalVars.h"
#include "player/HeartManager.h"
#include "player/ScreenStates.h"
#include "tests/app/StartSceneWorld.h"
#include "tests/support/Tap.h"
#include "ui/windows/UIMessageBox.h"
#include "ui/windows/UIWindowManager.h"

namespace tovanest {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The packed content copied to `dir`, with every variant of level 1 in the packaged level bundle
// replaced by `text`, and the manifest hashing the new bundle (so it loads). How many files were
// replaced.
int CopyContentWithLevelOneAs(const fs::path& dir, const std::string& text) {
    fs::remove_all(dir);
    fs::copy(TOVANEST_CONTENT_DIR, dir, fs::copy_options::recursive);
    const fs::path bundlePath = dir / "packaged" / "datas" / "stage";
    std::string error;
    auto bundle = platform::BundleFile::parse(ReadFile(bundlePath), &error);
    if (!bundle) {
        ADD_FAILURE() << error;
        return 0;
    }
    std::vector<platform::BundleFile::Asset> assets;
    int replaced = 0;
    for (const platform::BundleEntry& e : bundle->entries()) {
        platform::BundleFile::Asset asset{e.path, e.kind, std::string(bundle->payload(e)), e.meta};
        const std::string name = fs::path(e.path).filename().string();
        if (name.rfind("stage1_", 0) == 0) {
            asset.payload = text;
            ++replaced;
        }
        assets.push_back(std::move(asset));
    }
    const std::string bytes = platform::BundleFile::write(bundle->name(), assets);
    WriteFile(bundlePath, bytes);

    // The manifest is a bundle of its own, holding the manifest text.
    const fs::path manifestPath = dir / "packaged" / "Android";
    auto manifest = platform::BundleFile::parse(ReadFile(manifestPath), &error);
    if (!manifest || manifest->entries().size() != 1) {
        ADD_FAILURE() << "the manifest bundle: " << error;
        return 0;
    }
    const platform::BundleEntry& entry = manifest->entries().front();
    auto items = platform::BundleManifest::parseItems(manifest->payload(entry), &error);
    if (!items) {
        ADD_FAILURE() << error;
        return 0;
    }
    for (auto& item : *items) {
        if (item.name == "datas/stage") item.hash = platform::Md5::hex(bytes);
    }
    WriteFile(manifestPath, platform::BundleFile::write(manifest->name(), {platform::BundleFile::Asset{
                                                              entry.path, entry.kind, platform::BundleManifest::toText(*items), entry.meta}}));
    return replaced;
}

platform::TestHostOptions BrokenLevelOptions(const fs::path& content) {
    platform::TestHostOptions options = testsupport::StartSceneOptions();
    options.readOnlyDir = content.string();
    return options;
}

class LevelRefusedRun : public ::testing::Test {
protected:
    static fs::path ContentDir() {
        return fs::temp_directory_path() / ("tovanest-refused-level-" + std::to_string(::getpid()));
    }
    LevelRefusedRun() : host((Prepare(), BrokenLevelOptions(ContentDir()))) {
        startPlatformServices(host.runtime());
        testsupport::AnswerEveryRequest();
        GlobalVars::CurStageData.reset();
    }
    ~LevelRefusedRun() override {
        GlobalVars::CurStageData.reset();
        fs::remove_all(ContentDir());
    }
    // Not an object: the level checks refuse it.
    void Prepare() { replaced = CopyContentWithLevelOneAs(ContentDir(), "[\"not\", \"a\", \"level\"]"); }

    static UILogin* Login() {
        UIWindowManager* windows = UIWindowManager::Instance;
        return windows ? windows->Get<UILogin>(UIWindowManager::GetWindowName<UILogin>()) : nullptr;
    }
    static UIMessageBox* Box() {
        UIWindowManager* windows = UIWindowManager::Instance;
        return windows ? windows->Get<UIMessageBox>(UIWindowManager::GetWindowName<UIMessageBox>()) : nullptr;
    }
    static bool BoxUp() { return Box() != nullptr && Box()->IsActive() && Box()->textTitle != nullptr; }
    template <class S>
    static bool In() {
        return App::Instance != nullptr && dynamic_cast<S*>(App::Instance->CurentState()) != nullptr;
    }

    // The log's errors, for a failure's message.
    static std::string Errors() {
        std::string text;
        for (const auto& e : platform::Log::entries()) {
            if (e.level == platform::LogLevel::Error) text += "[" + std::to_string(e.frame) + "] " + e.text + "\n";
        }
        return text;
    }

    int replaced = 0;
    platform::TestHost host;
};

TEST_F(LevelRefusedRun, ABadLevelFileShowsABoxWhoseOkGoesHome) {
    ASSERT_GT(replaced, 0) << "the packed content has level 1";
    ASSERT_TRUE(host.pumpUntil([&] { return Login() != nullptr && Login()->PlayBtnShown(); }, 900));
    Login()->OnClickPlay();
    ASSERT_TRUE(host.pumpUntil([&] { return In<MapState>() && App::Instance->CurentState()->IsLoadComplete(); }, 3000))
        << "a fresh install whose first level does not load stays home\n" << Errors();
    host.step(60);
    // What the pre-level screen's start does: a heart, and the level screen.
    const int hearts = HeartManager::GetHeartCount();
    HeartManager::EnterStageUseHeart();
    ASSERT_EQ(HeartManager::GetHeartCount(), hearts - 1);
    App::Instance->ChangeState(ScreenStates::NewLevel());
    ASSERT_TRUE(host.pumpUntil([&] { return In<GameState>() && BoxUp(); }, 3000))
        << "level 1 cannot be played\n" << Errors();
    EXPECT_EQ(Box()->textTitle->text(), "Level Unavailable");
    EXPECT_EQ(Box()->textTips->text(), "This level's file is damaged and cannot be played. You are taken back home.");
    EXPECT_EQ(GameLogic::Instance, nullptr) << "no board for a refused level";
    EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error, "Level 1 cannot be played"));
    host.step(60);  // the box stays until the player answers it
    ASSERT_TRUE(BoxUp());
    ASSERT_TRUE(In<GameState>());

    testsupport::TapCentre(host, *Box()->transform, "Panel/ButtonCenter");
    ASSERT_TRUE(host.pumpUntil([&] { return In<MapState>() && App::Instance->CurentState()->IsLoadComplete(); }, 3000))
        << "OK takes the player home";
    EXPECT_FALSE(BoxUp());
    EXPECT_EQ(HeartManager::GetHeartCount(), hearts) << "no heart is lost to a level that was not played";
}

}  // namespace
}  // namespace tovanest
