// The game's start scene on a test host, as the app starts it, on a tall phone: the shell
// adapts the UI canvas to the screen at start, drives step sequences in its frame loop, and turns
// a content load that fails for good into the connection-failure box whose button quits.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/PlatformTypes.h"
#include "content/BundleRequest.h"
#include "content/GameBundleManager.h"
#include "home/UIPreGameTips.h"
#include "platform/device/DeviceProfile.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/services/AppServices.h"
#include "platform/testing/TestHost.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Text.h"
#include "platform/web/ScriptedTransport.h"
#include "platform/web/Web.h"
#include "tests/app/StartSceneWorld.h"
#include "tests/support/Tap.h"
#include "ui/animation/Flow.h"
#include "ui/animation/FlowManager.h"
#include "ui/adaptation/ScreenAdaption.h"
#include "ui/windows/UIMessageBox.h"
#include "ui/windows/UIWindowManager.h"

namespace tovanest {
namespace {

using Kind = BundleRequestKind;

class StartSceneShell : public ::testing::Test {
protected:
    StartSceneShell() : host(testsupport::StartSceneOptions()) {
        startPlatformServices(host.runtime());
        host.runtime().device().screenWidth = 1080;
        host.runtime().device().screenHeight = 2400;
        platform::Web::scripted().on("GET", "https://fail.test/*", platform::ScriptedAnswer::connectionError("unreachable"),
                                     platform::RuleUse::Repeat);
        testsupport::AnswerEveryRequest();
        m_errors = GameBundleManager::OnErrorHappen.Add([this](const GameBundleManager::RequestList&) { ++failures; });
        host.step(120);  // the game starts: bundles, settings, windows, the login day
    }
    ~StartSceneShell() override {
        GameBundleManager::OnErrorHappen.Remove(m_errors);
        UIPreGameTips::Unloaded = false;
    }

    // A request of that kind that fails for good; steps until the content manager reported it.
    void Fail(Kind kind) {
        const int before = failures;
        const std::string name = "broken/bundle" + std::to_string(++m_requests);
        BundleRequest::Create(name, "https://fail.test/" + name, std::string(32, 'a'), kind, false)->Start();
        ASSERT_TRUE(host.pumpUntil([&] { return failures > before; }, 600)) << ToString(kind);
    }
    // A tap on the centre of the object at `path` below `window`'s root, released a frame later.
    void Click(UIWindow& window, std::string_view path) { testsupport::TapCentre(host, *window.transform, path); }
    size_t Quits() const { return platform::AppServices::quitRequests().size(); }

    platform::TestHost host;
    int failures = 0;

private:
    int m_requests = 0;
    int m_errors = 0;
};

TEST_F(StartSceneShell, TheUiCanvasFollowsTheScreenAndSequencesPlayInTheFrameLoop) {
    ASSERT_EQ(platform::Prefs::getInt("TotalLoginCount"), 1) << "the start screen loaded";
    EXPECT_FLOAT_EQ(ScreenAdaption::Instance().Aspect, 0.45f) << "refreshed when the game started";
    platform::SceneObject* ui = platform::Scene::find("UI");
    ASSERT_NE(ui, nullptr);
    const auto* scaler = ui->getComponent<platform::CanvasScaler>();
    ASSERT_NE(scaler, nullptr);
    EXPECT_EQ(scaler->uiScaleMode(), platform::CanvasScaleMode::ScaleWithScreenSize);
    EXPECT_EQ(scaler->referenceResolution().x, 1080.0f);
    EXPECT_EQ(scaler->matchWidthOrHeight(), 0.0f) << "a screen narrower than the reference matches the width";

    ASSERT_NE(FlowManager::Instance, nullptr) << "made with the game data";
    std::vector<std::string> ran;
    FlowManager::Instance->Begin("HUD_Effect").Charge("coins").Then([&] {
        ran.push_back("coins");
        FlowManager::Instance->GoToNextFlow();
    });
    FlowManager::Instance->Charge("stars").Then([&] { ran.push_back("stars"); });
    FlowManager::Instance->End();
    host.step(4);
    EXPECT_EQ(ran, (std::vector<std::string>{"coins", "stars"}));
}

// Before the home screen has unloaded it, the early box shows the failure; its button quits the
// game half a second later (the quit ends the run, so each box has a test of its own).
TEST_F(StartSceneShell, AFailedContentLoadShowsTheEarlyBoxWhoseButtonQuits) {
    // Upgrades and downloads that fail have their own handling: no box.
    for (Kind kind : {Kind::HotUpgrade, Kind::Download}) {
        Fail(kind);
        EXPECT_FALSE(UIPreGameTips::Instance().IsShowing()) << ToString(kind);
    }

    Fail(Kind::RemoteLoad);
    UIPreGameTips& early = UIPreGameTips::Instance();
    ASSERT_TRUE(early.IsShowing());
    EXPECT_EQ(early.Title(), "Connection Failed");
    EXPECT_EQ(early.Tips(), "Download failed. Please check your network and try again.");
    EXPECT_EQ(early.CenterText(), "OK");
    EXPECT_FALSE(UIWindowManager::Instance->Get<UIMessageBox>("UIMessageBox")) << "the window box is not made";
    early.ClickCenter();
    host.step(24);  // 0.4 s
    EXPECT_EQ(Quits(), 0u);
    host.step(8);
    EXPECT_EQ(Quits(), 1u) << "half a second after the click";
}

TEST_F(StartSceneShell, OnceTheEarlyBoxIsUnloadedTheMessageBoxShowsTheFailureAndItsButtonQuits) {
    UIPreGameTips::Unload();
    Fail(Kind::CacheLoad);
    UIWindowManager* windows = UIWindowManager::Instance;
    ASSERT_NE(windows, nullptr);
    auto* box = windows->Get<UIMessageBox>("UIMessageBox");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->IsActive());
    EXPECT_EQ(box->textTitle->text(), "Connection Failed");
    EXPECT_EQ(box->textTips->text(), "Download failed. Please check your network and try again.");
    EXPECT_EQ(box->textButtonCenter->text(), "OK");
    EXPECT_FALSE(box->buttonLeft->gameObject().activeSelf());
    EXPECT_FALSE(box->buttonRight->gameObject().activeSelf());
    EXPECT_EQ(windows->CurrentPop(), nullptr) << "a plain show, not a pop";

    host.step(60);
    EXPECT_FALSE(windows->OnShowWindowBackKey.Invoke()) << "no back key while the box is up";
    Fail(Kind::Local);  // while it is up: nothing new
    EXPECT_TRUE(box->IsActive());

    Click(*box, "Panel/ButtonCenter");
    EXPECT_EQ(Quits(), 0u);
    EXPECT_FALSE(box->IsActive()) << "the click hides the box";
    host.step(60);
    EXPECT_EQ(Quits(), 1u);
}

}  // namespace
}  // namespace tovanest
