#include <cmath>
#include <vector>

#include "events_fixture.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Template.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/UiTypes.h"

namespace platform {
namespace {

// A 400 × 600 scroll view centred at (540, 960) on an overlay canvas (it is its own viewport,
// spanning x 340..740 and y 660..1260 on screen, -200..200 × -300..300 locally), with content
// hung from its top-left corner: at anchoredPosition (0, 0) the content's top-left corner is the
// view's.
class ScrollRectTest : public UiPointerTest {
protected:
    ScrollRectTest() {
        Canvas& canvas = overlayCanvas();
        UiImage& background = image("Scroll", canvas.transform(), {540.0f, 960.0f}, {400.0f, 600.0f});
        scroll = &background.gameObject().addComponent<ScrollRect>();
        SceneObject& c = make("Content", &background.transform());
        content = &topLeftContent(c, {400.0f, 1800.0f});
        scroll->setContent(Ref<Transform>(content));
        scroll->setHorizontal(false);
        scroll->onValueChanged().add([this](Vector2 v) { changes.push_back(v); });
        ready();
    }

    float y() const { return content->anchoredPosition().y; }

    ScrollRect* scroll = nullptr;
    Transform* content = nullptr;
    std::vector<Vector2> changes;
};

TEST_F(ScrollRectTest, DefaultsAndViewport) {
    EXPECT_EQ(scroll->movementType(), ScrollMovement::Elastic);
    EXPECT_FLOAT_EQ(scroll->elasticity(), 0.1f);
    EXPECT_TRUE(scroll->inertia());
    EXPECT_FLOAT_EQ(scroll->decelerationRate(), 0.135f);
    EXPECT_EQ(&scroll->viewRect(), &scroll->transform());
    scroll->setViewport(Ref<Transform>(content));
    EXPECT_EQ(&scroll->viewRect(), content);
}

TEST_F(ScrollRectTest, ADragMovesScrollContent) {
    scroll->setInertia(false);
    // The drag starts once the pointer is 10 px from the press; from then on the content follows
    // the pointer one for one (an overlay canvas at scale 1: one pixel is one unit).
    drag({{540.0f, 800.0f}, {540.0f, 850.0f}, {545.0f, 1000.0f}, {550.0f, 1100.0f}});
    EXPECT_FLOAT_EQ(y(), 250.0f);
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, 0.0f);  // horizontal is off
    host.step(5);
    EXPECT_FLOAT_EQ(y(), 250.0f);  // in bounds, no inertia: it stays
    ASSERT_FALSE(changes.empty());
    EXPECT_NEAR(changes.back().y, 1.0f - 250.0f / 1200.0f, 1e-5f);

    // A disabled scroll rect takes no drags.
    scroll->setEnabled(false);
    drag({{540.0f, 800.0f}, {540.0f, 850.0f}, {540.0f, 1000.0f}});
    EXPECT_FLOAT_EQ(y(), 250.0f);
}

TEST_F(ScrollRectTest, DragUnitsAreCanvasUnits) {
    scroll->setInertia(false);
    // At scale factor 2 the canvas is half the screen's units: 200 px of pointer is 100 units.
    scroll->gameObject().transform().parent()->gameObject().getComponent<Canvas>()->setScaleFactor(2.0f);
    UiPointerTest::place(scroll->gameObject(), {270.0f, 480.0f}, {400.0f, 600.0f});
    host.step(1);
    drag({{540.0f, 800.0f}, {540.0f, 850.0f}, {540.0f, 1050.0f}});
    EXPECT_NEAR(y(), 100.0f, 1e-3f);
}

TEST_F(ScrollRectTest, NormalizedPositionCases) {
    struct Case {
        const char* name;
        Vector2 size, position;
        Vector2 expected;
    };
    const Case cases[] = {
        {"top of tall content", {400.0f, 1800.0f}, {0.0f, 0.0f}, {0.0f, 1.0f}},
        {"middle both ways", {800.0f, 1800.0f}, {-200.0f, 600.0f}, {0.5f, 0.5f}},
        {"bottom", {800.0f, 1800.0f}, {-400.0f, 1200.0f}, {1.0f, 0.0f}},
        {"past the end reads past 1", {800.0f, 1800.0f}, {-600.0f, -120.0f}, {1.5f, 1.1f}},
        {"smaller, level with the view minimum", {300.0f, 400.0f}, {0.0f, -200.0f}, {0.0f, 0.0f}},
        {"smaller, below the view minimum", {300.0f, 400.0f}, {-50.0f, -300.0f}, {1.0f, 1.0f}},
        {"smaller, above the view minimum", {300.0f, 400.0f}, {20.0f, 0.0f}, {0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        content->setSizeDelta(c.size);
        content->setAnchoredPosition(c.position);
        Vector2 n = scroll->normalizedPosition();
        EXPECT_NEAR(n.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(n.y, c.expected.y, 1e-5f);
    }
}

TEST_F(ScrollRectTest, SettingTheNormalizedPositionMovesOnlyContentLargerThanTheView) {
    content->setSizeDelta({800.0f, 1800.0f});
    scroll->setNormalizedPosition({0.25f, 0.75f});
    EXPECT_NEAR(content->anchoredPosition().x, -100.0f, 1e-3f);
    EXPECT_NEAR(content->anchoredPosition().y, 300.0f, 1e-3f);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.25f, 1e-5f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.75f, 1e-5f);

    content->setSizeDelta({300.0f, 400.0f});
    content->setAnchoredPosition({10.0f, -20.0f});
    scroll->setNormalizedPosition({0.5f, 0.5f});
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, 10.0f);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, -20.0f);
}

TEST_F(ScrollRectTest, AfterAReleaseEachMovementTypeSettles) {
    struct Case {
        const char* name;
        ScrollMovement movement;
        float pull;            // pointer travel after the drag starts (negative: down, past the top)
        float duringDrag;      // content y while still held
        float afterSettling;   // content y a second after the release
    };
    // Pulling 200 down at the top: Elastic lets the content go only (1 − 1 ÷ (200·0.55 ÷ 600 + 1))·600
    // (about 93) of the 200.
    const float elasticShown = -(1.0f - 1.0f / (200.0f * 0.55f / 600.0f + 1.0f)) * 600.0f;
    const Case cases[] = {
        {"elastic pulls back", ScrollMovement::Elastic, -200.0f, elasticShown, 0.0f},
        {"clamped never leaves", ScrollMovement::Clamped, -200.0f, 0.0f, 0.0f},
        {"clamped stops at the bottom", ScrollMovement::Clamped, 1500.0f, 1200.0f, 1200.0f},
        {"unrestricted stays put", ScrollMovement::Unrestricted, -200.0f, -200.0f, -200.0f},
        {"elastic in bounds stays", ScrollMovement::Elastic, 300.0f, 300.0f, 300.0f},
    };
    scroll->setInertia(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        content->setAnchoredPosition({0.0f, 0.0f});
        scroll->setMovementType(c.movement);
        host.step(1);
        input().touchBegin(0, {540.0f, 900.0f});
        host.step(1);
        input().touchMove(0, {540.0f, 920.0f});  // starts the drag
        host.step(1);
        input().touchMove(0, {540.0f, 920.0f + c.pull});
        host.step(1);
        EXPECT_NEAR(y(), c.duringDrag, 1e-2f);
        input().touchEnd(0, {540.0f, 920.0f + c.pull});
        host.step(1);
        float previous = y();
        // Springing back never overshoots: the distance to the rest position only shrinks.
        for (int frame = 0; frame < 60; ++frame) {
            host.step(1);
            EXPECT_LE(std::fabs(y() - c.afterSettling), std::fabs(previous - c.afterSettling) + 1e-4f) << frame;
            previous = y();
        }
        EXPECT_NEAR(y(), c.afterSettling, 0.5f);
    }
}

TEST_F(ScrollRectTest, InertiaCarriesAFlingAndDecays) {
    input().touchBegin(0, {540.0f, 700.0f});
    host.step(1);
    for (int i = 1; i <= 6; ++i) {
        input().touchMove(0, {540.0f, 700.0f + 40.0f * static_cast<float>(i)});
        host.step(1);
    }
    input().touchEnd(0, {540.0f, 940.0f});
    host.step(1);
    const float released = y();
    EXPECT_GT(scroll->velocity().y, 0.0f);

    // It goes on upwards, each frame a little less than the one before.
    std::vector<float> steps;
    float previous = released;
    for (int frame = 0; frame < 10; ++frame) {
        host.step(1);
        steps.push_back(y() - previous);
        previous = y();
    }
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_GT(steps[i], 0.0f) << i;
        if (i > 0) {
            EXPECT_LT(steps[i], steps[i - 1]) << i;
        }
    }
    // Per second the speed keeps decelerationRate of itself.
    const float before = scroll->velocity().y;
    host.step(60);
    if (scroll->velocity().y != 0.0f) {
        EXPECT_NEAR(scroll->velocity().y / before, 0.135f, 0.01f);
    }

    // stopMovement halts it at once.
    scroll->setVelocity({0.0f, 500.0f});
    host.step(1);
    scroll->stopMovement();
    const float stopped = y();
    host.step(5);
    EXPECT_FLOAT_EQ(y(), stopped);
}

TEST_F(ScrollRectTest, ScrollbarsShowTheViewAndScrollTheContent) {
    // A vertical bar beside the view.
    UiImage& barImage = image("Bar", *scroll->transform().parent(), {800.0f, 960.0f}, {20.0f, 600.0f});
    Scrollbar& bar = barImage.gameObject().addComponent<Scrollbar>();
    bar.setDirection(SliderDirection::BottomToTop);
    scroll->setVerticalScrollbar(Ref<Scrollbar>(&bar));
    host.step(1);
    EXPECT_NEAR(bar.size(), 600.0f / 1800.0f, 1e-5f);
    EXPECT_FLOAT_EQ(bar.value(), 1.0f);

    content->setAnchoredPosition({0.0f, 600.0f});
    host.step(1);
    EXPECT_NEAR(bar.value(), 0.5f, 1e-5f);

    bar.setValue(0.25f);
    EXPECT_NEAR(y(), 900.0f, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.25f, 1e-5f);

    // Unlinked, the bar no longer moves the content.
    scroll->setVerticalScrollbar(nullptr);
    bar.setValue(1.0f);
    EXPECT_NEAR(y(), 900.0f, 1e-3f);
}

TEST_F(ScrollRectTest, ComesFromATemplateWithItsReferences) {
    registerUiTypes();
    for (const char* name : {"Slider", "Scrollbar", "ScrollRect"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(ComponentRegistry::byName(name), nullptr);
    }
    std::string error;
    auto tpl = Template::parse(R"({"name":"List","components":[{"type":"Canvas"}],
        "children":[
            {"name":"View","components":[{"type":"Image"},
                {"type":"ScrollRect","fields":{"horizontal":false,"movementType":2,
                    "content":{"ref":"View/Content","component":"Transform"},
                    "verticalScrollbar":{"ref":"Bar","component":"Scrollbar"}}}],
             "children":[{"name":"Content"}]},
            {"name":"Bar","components":[{"type":"Image"},{"type":"Scrollbar","fields":{"direction":2}}]}]})",
                               "List", {}, &error);
    ASSERT_TRUE(tpl) << error;
    SceneObject& list = host.runtime().scene().instantiate(*tpl);
    host.step(1);
    ScrollRect* view = list.transform().find("View")->gameObject().getComponent<ScrollRect>();
    ASSERT_TRUE(view);
    EXPECT_FALSE(view->horizontal());
    EXPECT_EQ(view->movementType(), ScrollMovement::Clamped);
    ASSERT_TRUE(view->content());
    EXPECT_EQ(view->content().get(), list.transform().find("View/Content"));
    ASSERT_TRUE(view->verticalScrollbar());
    EXPECT_EQ(view->verticalScrollbar()->direction(), SliderDirection::BottomToTop);

    // The scrollbar given by the template is linked: moving it scrolls the content.
    Transform& inner = *view->content();
    inner.makeRect();
    inner.setAnchorMin({0.0f, 1.0f});
    inner.setAnchorMax({0.0f, 1.0f});
    inner.setPivot({0.0f, 1.0f});
    inner.setAnchoredPosition({0.0f, 0.0f});
    inner.setSizeDelta({100.0f, 300.0f});  // the view is the default 100 × 100
    host.step(1);
    EXPECT_NEAR(view->verticalScrollbar()->size(), 1.0f / 3.0f, 1e-5f);
    view->verticalScrollbar()->setValue(0.0f);
    EXPECT_NEAR(inner.anchoredPosition().y, 200.0f, 1e-3f);
}

}  // namespace
}  // namespace platform
