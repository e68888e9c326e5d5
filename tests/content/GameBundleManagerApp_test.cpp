// The content manager inside the running application: the frame loop drives its requests, the
// routine queue runs its version check, and editor mode skips every load.
#include <gtest/gtest.h>

#include "content/GameBundleManager.h"
#include "platform/bundles/TextAsset.h"
#include "platform/web/ScriptedTransport.h"
#include "platform/web/Web.h"
#include "tests/content/ContentTestSupport.h"
#include "tests/framework/AppTestSupport.h"

namespace tovanest {
namespace {

using platform::RuleUse;
using platform::ScriptedAnswer;

class GameBundleManagerAppTest : public ::testing::Test {
protected:
    void SetUp() override { platform::registerPresentationAssetKinds(); }
    // Runs before the host member is destroyed, so the manager lets go of its requests while the
    // runtime still exists. Develop mode is a global and would otherwise leak into the next test.
    void TearDown() override {
        GameBundleManager::Reset();
        App::developMode = false;
    }
    static platform::TestHostOptions Options() {
        platform::TestHostOptions options;
        options.readOnlyDir = testing::FixtureDir("v1");
        return options;
    }
    platform::TestHost host{Options()};
};

TEST_F(GameBundleManagerAppTest, TheFrameLoopCarriesRequestsToTheReleasePathOfTheBuild) {
    testing::StartApp(host, 10500);
    App::developMode = true;
    GameBundleManager::Init(RemoteServerType::Test, "https://cdn.test");
    // The Test server type gives the path segment test, and the build number passed to StartApp
    // gives 10500. ui/ui_shop is not packaged, so the load has to ask this address.
    const std::string url = "https://cdn.test/test/android/10500/ui/ui_shop";
    platform::Web::scripted().on("GET", url, ScriptedAnswer::respond(200, testing::ServerBundle("v1", "ui/ui_shop")));
    bool done = false;
    GameBundleManager::LoadBundle("ui/ui_shop", true).OnComplete([&](IBundleRequestState&) { done = true; }).Start();
    ASSERT_TRUE(host.pumpUntil([&] { return done; }, 30));
    EXPECT_EQ(GameBundleManager::GetTextAsset("shop_title")->text(), "shop title");

    // The version check runs as an application routine; the test path set has its own upgrade base.
    std::vector<UpgradeResult> results;
    GameBundleManager::OnGetUpgradeResult.Add([&](UpgradeResult r) { results.push_back(r); });
    // The range ends at 10499 and the build is 10500, one above it, so the check must answer
    // VersionNoMatch. No manifest answer is set up because the check ends before it needs one.
    platform::Web::scripted().on("GET", "https://cdn.test/upgradetest/android/upgrade_config.json",
                                 ScriptedAnswer::respond(200, R"({"upgradeVersion":1,"minVersion":1,"maxVersion":10499})"));
    App::StartCoroutineWork(GameBundleManager::DetectVersion());
    ASSERT_TRUE(host.pumpUntil([&] { return !results.empty(); }, 30));
    EXPECT_EQ(results, std::vector<UpgradeResult>{UpgradeResult::VersionNoMatch});
}

TEST_F(GameBundleManagerAppTest, EditorModeLoadsNothing) {
    testing::StartApp(host, 10500, true);
    GameBundleManager::Init(RemoteServerType::Release, "https://cdn.test");
    // The name stands in no layout: in editor mode the manager reports bundles as loaded without
    // looking them up.
    EXPECT_TRUE(GameBundleManager::HasLoaded("ui/anything"));
    EXPECT_FALSE(GameBundleManager::DetectForceUpgrade());
    EXPECT_FALSE(GameBundleManager::DetectHotUpgradeBundle());
    // Simulates a load of one second. Progress is close to 0 right after the call, and advancing
    // 1.5 seconds goes past the end, where it must stay at 1 on repeated reads.
    GameBundleManager::MockLongTimeLoading(1.0f);
    EXPECT_LT(GameBundleManager::GetProgress(BundleRequestKind::Local), 0.1f);
    host.advance(1.5);
    EXPECT_FLOAT_EQ(GameBundleManager::GetProgress(BundleRequestKind::Local), 1.0f);
    EXPECT_FLOAT_EQ(GameBundleManager::GetProgress(BundleRequestKind::Local), 1.0f) << "the simulation has ended";
    // Compared with the count after the check, so requests sent earlier don't matter.
    const size_t before = platform::Web::scripted().requests().size();
    App::StartCoroutineWork(GameBundleManager::DetectVersion());
    // Gives the routine frames to run in. Without them an unchanged request count would prove
    // nothing.
    host.step(5);
    EXPECT_EQ(platform::Web::scripted().requests().size(), before) << "no version check in the editor";
}

}  // namespace
}  // namespace tovanest
