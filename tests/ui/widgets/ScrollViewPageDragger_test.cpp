// A vertical list on a home page: a drag on it either turns the page (sideways) or scrolls the
// list (up or down), decided once per drag.
#include "ui/widgets/ScrollViewPageDragger.h"

#include <gtest/gtest.h>

#include <vector>

#include "home/HudManager.h"
#include "platform/scene/Transform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiImage.h"
#include "tests/ui/PageViewTestSupport.h"

namespace tovanest {
namespace {

// A list on the middle page: "List" (the inner scroll view, vertical) with its "Viewport",
// which carries the drag splitter, and a tall "Content".
class ScrollViewPageDraggerTest : public testing::HomePagesTest {
protected:
    ScrollViewPageDraggerTest() {
        platform::SceneObject& list = make("List", &contents->child(3).transform());
        place(list, {540, 960}, {800, 1200});
        inner = &list.addComponent<platform::ScrollRect>();
        inner->setHorizontal(false);
        inner->setMovementType(platform::ScrollMovement::Clamped);
        inner->setInertia(false);
        platform::SceneObject& viewport = make("Viewport", &list.transform());
        stretch(viewport);
        viewport.addComponent<platform::UiImage>().setColor({1, 1, 1, 0});
        platform::SceneObject& content = make("Content", &viewport.transform());
        innerContent = &topLeftContent(content, {800, 3000});
        inner->setViewport(&viewport.transform());
        inner->setContent(innerContent);
        dragger = &viewport.addComponent<ScrollViewPageDragger>();
        dragger->scrollRect = inner;
        // As the home screen does when it is built.
        ScrollViewPageDragger::homePageView = [] { return HudManager::pageView.get(); };
        HudManager::pageView = view;
        view->dragSpeedCheck = true;
        view->dragSpeedLimit = 0.3f;
        ready();
    }
    ~ScrollViewPageDraggerTest() override { HudManager::pageView = nullptr; }

    float InnerY() const { return innerContent->anchoredPosition().y; }

    platform::ScrollRect* inner = nullptr;
    platform::Transform* innerContent = nullptr;
    ScrollViewPageDragger* dragger = nullptr;
};

TEST_F(ScrollViewPageDraggerTest, ASidewaysDragTurnsThePageAndLeavesTheListAlone) {
    drag({{700, 960}, {640, 965}, {580, 970}, {520, 975}, {460, 980}});
    EXPECT_TRUE(dragger->isHorizontal);
    EXPECT_EQ(changes, std::vector<int>{3});
    EXPECT_EQ(InnerY(), 0.0f);
    host.step(20);
    EXPECT_FLOAT_EQ(Position(), 0.75f);
}

TEST_F(ScrollViewPageDraggerTest, AnUpwardDragScrollsTheListAndLeavesThePageAlone) {
    drag({{540, 700}, {545, 760}, {550, 820}, {555, 880}, {560, 940}});
    EXPECT_FALSE(dragger->isHorizontal);
    EXPECT_NEAR(InnerY(), 120.0f, 0.01f) << "the list follows the finger up from where the drag was handed to it (820)";
    EXPECT_TRUE(changes.empty());
    EXPECT_FLOAT_EQ(Position(), 0.5f);
    EXPECT_EQ(view->lastTime, 0.0f) << "the page view saw no drag end";
}

// The direction is taken from the first move after the drag began: a drag that starts up and
// then goes sideways stays with the list, and one as far sideways as up counts as up.
TEST_F(ScrollViewPageDraggerTest, TheFirstMoveDecidesAndATieGoesToTheList) {
    drag({{540, 700}, {540, 760}, {545, 820}, {400, 830}, {260, 840}, {120, 850}});
    EXPECT_FALSE(dragger->isHorizontal);
    EXPECT_TRUE(changes.empty());
    EXPECT_FLOAT_EQ(Position(), 0.5f);

    drag({{540, 700}, {580, 740}, {620, 780}});
    EXPECT_FALSE(dragger->isHorizontal);
    EXPECT_TRUE(changes.empty());
}

// Until the home screen has set its page view, sideways drags move nothing; the splitter takes
// the page view at the first drag that finds one.
TEST_F(ScrollViewPageDraggerTest, WithoutTheHomeScreensPageViewSidewaysDragsMoveNothing) {
    HudManager::pageView = nullptr;
    drag({{700, 960}, {640, 960}, {580, 960}, {520, 960}});
    EXPECT_TRUE(dragger->isHorizontal);
    EXPECT_FALSE(dragger->init);
    EXPECT_TRUE(changes.empty());
    EXPECT_FLOAT_EQ(Position(), 0.5f);
    EXPECT_EQ(InnerY(), 0.0f);

    HudManager::pageView = view;
    drag({{700, 960}, {640, 960}, {580, 960}, {520, 960}, {460, 960}});
    EXPECT_TRUE(dragger->init);
    EXPECT_EQ(changes, std::vector<int>{3});
}

}  // namespace
}  // namespace tovanest
