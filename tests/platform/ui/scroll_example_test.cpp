#include <string>
#include <vector>

#include "events_fixture.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/ScrollRect.h"

namespace platform {
namespace {

// A horizontal scroll view 500 wide (its own viewport) whose content, hung from the view's
// top-left corner, is 1000 wide and holds ten items laid out in a row by a horizontal layout
// group with no spacing; each item asks for 100 of width through a LayoutElement. These are the
// widget values a "scroll item i into view" helper reads: viewport and content widths, the
// first item's width plus the group's spacing as the step between items.
class ScrollExampleTest : public UiPointerTest {
protected:
    static constexpr int kItems = 10;

    ScrollExampleTest() {
        Canvas& canvas = overlayCanvas();
        UiImage& background = image("Scroll", canvas.transform(), {540.0f, 960.0f}, {500.0f, 200.0f});
        scroll = &background.gameObject().addComponent<ScrollRect>();
        scroll->setHorizontal(true);
        scroll->setVertical(false);

        SceneObject& c = make("Content", &background.transform());
        content = &topLeftContent(c, {1000.0f, 200.0f});
        scroll->setContent(Ref<Transform>(content));

        group = &c.addComponent<HorizontalLayoutGroup>();
        group->setSpacing(0.0f);
        group->setChildControlWidth(true);

        for (int i = 0; i < kItems; ++i) {
            SceneObject& item = make("Item" + std::to_string(i), content);
            Transform& it = item.transform();
            it.makeRect();
            it.setPivot({0.0f, 1.0f});
            it.setSizeDelta({40.0f, 100.0f});  // the layout replaces the width with the preferred 100
            item.addComponent<LayoutElement>().setPreferredWidth(100.0f);
            items.push_back(&it);
        }
        Layout::rebuildImmediate(*content);
        ready();
    }

    // The item's left edge in the content's local space.
    static float leftEdge(const Transform& item) { return item.anchoredPosition().x + item.rect().xMin(); }

    ScrollRect* scroll = nullptr;
    Transform* content = nullptr;
    HorizontalLayoutGroup* group = nullptr;
    std::vector<Transform*> items;
};

TEST_F(ScrollExampleTest, WidgetsGiveTheValuesTheScrollPositionArithmeticReads) {
    const float viewportWidth = scroll->viewRect().rect().width;
    const float contentWidth = content->rect().width;
    EXPECT_FLOAT_EQ(viewportWidth, 500.0f);
    EXPECT_FLOAT_EQ(contentWidth, 1000.0f);
    EXPECT_FLOAT_EQ(group->preferredWidth(), contentWidth) << "the row exactly fills the content";
    EXPECT_FLOAT_EQ(group->spacing(), 0.0f);

    const float step = items.front()->rect().width + group->spacing();
    EXPECT_FLOAT_EQ(step, 100.0f);
    const float range = viewportWidth - contentWidth;
    EXPECT_FLOAT_EQ(range, -500.0f);

    // Item i sits at step · i, so p = step · index points at the item's left edge.
    for (int i = 0; i < kItems; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(items[i]->rect().width, 100.0f);
        EXPECT_NEAR(items[i]->anchoredPosition().x, 100.0f * i, 1e-4f);
        EXPECT_NEAR(leftEdge(*items[i]), step * i, 1e-4f);
    }

    // The quotients for index 3 and no offset, from those widget values.
    struct Case {
        const char* name;
        int index;
        bool inverse;
        float quotient;
    };
    const Case cases[] = {
        {"index 3", 3, false, -0.6f},
        {"index 3, inverse", 3, true, 0.598f},
        {"index 0", 0, false, 0.0f},
        {"index 0, inverse", 0, true, -0.002f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float p = leftEdge(*items[c.index]);
        const float q = c.inverse ? (1.0f - p) / range : p / range;
        EXPECT_NEAR(q, c.quotient, 1e-5f);
    }
}

TEST_F(ScrollExampleTest, NormalizedPositionSpansTheScrollRange) {
    struct Case {
        const char* name;
        float contentX;
        float expected;
    };
    const Case cases[] = {
        {"at the start", 0.0f, 0.0f},
        {"item 3 at the left edge", -300.0f, 0.6f},
        {"scrolled fully", -500.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        content->setAnchoredPosition({c.contentX, 0.0f});
        EXPECT_NEAR(scroll->normalizedPosition().x, c.expected, 1e-5f);
        EXPECT_NEAR(scroll->horizontalNormalizedPosition(), c.expected, 1e-5f);
    }
}

}  // namespace
}  // namespace platform
