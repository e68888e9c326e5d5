// The game's sample of the small widgets and the home pages (resources/Fixtures/widgets, which
// the start scene shows): it reads without a warning and every widget in it does its work.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/GameBundleManager.h"
#include "framework/app/App.h"
#include "home/HudManager.h"
#include "platform/device/Log.h"
#include "platform/physics2d/PolygonCollider.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/testing/TestHost.h"
#include "platform/ui/PresentationAssetKinds.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiTypes.h"
#include "ui/effects/FramedImage.h"
#include "ui/effects/FramedSprite.h"
#include "ui/widgets/ImageForCollider.h"
#include "ui/widgets/PageSelector.h"
#include "ui/widgets/PageView.h"
#include "ui/effects/RawImageColor.h"
#include "ui/widgets/ScrollViewPageDragger.h"
#include "ui/tutorial/StoryCondition.h"

namespace tovanest {
namespace {

using platform::Log;
using platform::LogLevel;

// Runs one packed widget template for some frames, then looks its objects up by path and checks
// the state their components have reached. The constructor registers the component types and
// starts the bundle manager; the test body loads the template and stores its instance in `root`,
// below which Object and Find search. The checks share one running scene and one log, so their
// order matters: frames stepped for an earlier check also count for the later ones.
class SampleWidgetsTest : public ::testing::Test {
protected:
    // Registration precedes the template load in the test body, so that the component types are
    // known when the widgets are instantiated.
    SampleWidgetsTest() {
        platform::registerRenderComponents();
        platform::registerPresentationAssetKinds();
        platform::registerUiTypes();
        platform::PolygonCollider::registerType();
        PageView::registerType();
        PageSelector::registerType();
        ScrollViewPageDragger::registerType();
        FramedImage::registerType();
        FramedSprite::registerType();
        RawImageColor::registerType();
        ImageForCollider::registerType();
        StoryCondition::registerType();
        App::developMode = true;
        platform::TestHostOptions options;
        options.readOnlyDir = TOVANEST_CONTENT_DIR;
        host = std::make_unique<platform::TestHost>(options);
        // Ties bundle loading to the host's frames: pumping the host in the test also runs the
        // bundle manager.
        host->runtime().registerPhaseHook(platform::Phase::Update, [] { GameBundleManager::Update(); }, -100);
        GameBundleManager::Init(RemoteServerType::Release, "https://cdn.test");
    }
    // Bundles are reset while the host still exists. The developMode flag is static and outlives
    // the fixture, so it is put back for later tests.
    ~SampleWidgetsTest() override {
        GameBundleManager::Reset();
        host.reset();
        App::developMode = false;
    }

    // The object at `path` under the sample's root ("" for the root), when active.
    platform::SceneObject* Object(const std::string& path) const {
        // The root comes back without an active check, and is null until the test sets it. Other
        // paths dereference `root`, so they need it set first.
        if (path.empty()) return root;
        platform::Transform* t = root->transform().find(path);
        // A missing object and an inactive one both give nullptr; an inactive ancestor is enough,
        // as the whole hierarchy is checked.
        return t && t->gameObject().activeInHierarchy() ? &t->gameObject() : nullptr;
    }
    template <class T>
    T* Find(const std::string& path) const {
        platform::SceneObject* o = Object(path);
        return o ? o->getComponent<T>() : nullptr;
    }

    std::unique_ptr<platform::TestHost> host;
    platform::SceneObject* root = nullptr;
};

TEST_F(SampleWidgetsTest, TheSampleReadsCleanlyAndEveryWidgetRuns) {
    // Drops what the setup logged, so the zero counts below cover only the template and its
    // widgets.
    Log::clear();
    platform::Ref<platform::Template> tpl = platform::Resources::loadTemplate("Fixtures/widgets");
    ASSERT_NE(tpl, nullptr);
    root = &platform::Scene::instantiate(*tpl);
    bool loaded = false;
    GameBundleManager::LoadBundle("ui/windows").OnComplete([&](IBundleRequestState&) { loaded = true; }).Start();
    ASSERT_TRUE(host->pumpUntil([&] { return loaded; }, 60));
    host->step(30);
    // Counted after 30 further frames, so messages from the widgets' updates are caught as well as
    // those from instantiation.
    EXPECT_EQ(Log::count(LogLevel::Warning, ""), 0u);
    EXPECT_EQ(Log::count(LogLevel::Error, ""), 0u);

    auto* story = Find<StoryCondition>("");
    ASSERT_NE(story, nullptr);
    EXPECT_EQ(story->trigger, StoryCondition::Trigger::FirstPlay);

    const std::string pages = "Canvas/HUDUIWindow/Contents/";
    auto* view = Find<PageView>("Canvas/HUDUIWindow");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->posList.size(), 5u);
    EXPECT_NE(Object(pages + "Main"), nullptr);
    for (const char* page : {"Shop", "Rank", "Team", "Settings"}) {
        EXPECT_EQ(Object(pages + page), nullptr) << page << " is out of view, so inactive";
    }
    // The scrollRect check matters because an unresolved template reference leaves its field
    // empty.
    auto* dragger = Find<ScrollViewPageDragger>(pages + "Main/List/Viewport");
    ASSERT_NE(dragger, nullptr);
    EXPECT_NE(dragger->scrollRect, nullptr);

    auto* selector = Find<PageSelector>("Canvas/BottomGroup");
    ASSERT_NE(selector, nullptr);
    selector->Init();
    host->step(20);
    EXPECT_TRUE(selector->CanClickBtn(0));
    host->step(20);
    EXPECT_FALSE(selector->m_moving);
    // The log has not been cleared since the start, so this count also covers Init and the 40
    // frames after it.
    EXPECT_EQ(Log::count(LogLevel::Error, ""), 0u) << "every button, icon and separator is found";

    auto* image = Find<platform::UiImage>("Canvas/Loading");
    ASSERT_NE(image->sprite(), nullptr);
    // rfind with position 0 is a prefix test: "loading_3" gives 0 and passes, "my_loading" gives
    // npos and fails.
    EXPECT_EQ(image->sprite()->name().rfind("loading", 0), 0u) << image->sprite()->name();
    auto* renderer = Find<platform::SpriteRenderer>("LoadingSprite");
    ASSERT_NE(renderer->sprite(), nullptr);
    EXPECT_EQ(renderer->sprite()->name().rfind("loading", 0), 0u);

    auto* badge = Find<RawImageColor>("Canvas/Badge");
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->rawImage_list.size(), 1u);
    // Green is compared on the badge's own raw image and blue on its child Dot, so the badge's
    // colour must have reached both kinds of image.
    EXPECT_EQ(Find<platform::RawImage>("Canvas/Badge")->color().g, badge->color.g);
    EXPECT_EQ(Find<platform::UiImage>("Canvas/Badge/Dot")->color().b, badge->color.b);

    auto* diamond = Find<ImageForCollider>("Canvas/Diamond");
    ASSERT_NE(diamond, nullptr);
    EXPECT_NE(diamond->imageCollider, nullptr);
}

}  // namespace
}  // namespace tovanest
