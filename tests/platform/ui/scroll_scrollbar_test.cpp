/*
 * Exercises a scrollbar in two ways: through its setters, and through simulated pointer drags on a
 * 400-pixel bar. The fixture links a handle to the bar and records what the change event reports,
 * so a test can compare the stored value, the handle's anchors and the recorded notifications.
 * Size and value together fix the handle's place, and a drag runs that relation backwards, from
 * pointer to value.
 */
#include <vector>

#include "events_fixture.h"
#include "platform/ui/Scrollbar.h"

namespace platform {
namespace {

// A 400 × 40 bar centred at (540, 500): its image holds the scrollbar, a stretched sliding area
// holds the handle image.
class ScrollbarTest : public UiPointerTest {
protected:
    ScrollbarTest() {
        Canvas& canvas = overlayCanvas();
        UiImage& background = image("Bar", canvas.transform(), {540.0f, 500.0f}, {400.0f, 40.0f});
        bar = &background.gameObject().addComponent<Scrollbar>();
        SceneObject& area = make("SlidingArea", &background.transform());
        stretch(area);
        SceneObject& handle = make("Handle", &area.transform());
        handle.addComponent<UiImage>();
        stretch(handle);
        bar->setHandleRect(Ref<Transform>(&handle.transform()));
        bar->onValueChanged().add([this](float v) { changes.push_back(v); });
        ready();
    }

    Scrollbar* bar = nullptr;
    std::vector<float> changes;
};

TEST_F(ScrollbarTest, HandleAnchorsCoverSizeAtValue) {
    struct Case {
        SliderDirection direction;
        float size, value;
        Vector2 min, max;
    };
    // The free travel is 1 − size, and the handle starts at value × travel: size 0.2 at value 0.5
    // gives 0.5 × 0.8 = 0.4, so it covers 0.4..0.6. The reversed directions mirror this:
    // TopToBottom with size 0.1 at value 1 turns 0.9..1 into 0..0.1.
    const Case cases[] = {
        {SliderDirection::LeftToRight, 0.2f, 0.0f, {0.0f, 0.0f}, {0.2f, 1.0f}},
        {SliderDirection::LeftToRight, 0.2f, 0.5f, {0.4f, 0.0f}, {0.6f, 1.0f}},
        {SliderDirection::LeftToRight, 0.25f, 1.0f, {0.75f, 0.0f}, {1.0f, 1.0f}},
        {SliderDirection::RightToLeft, 0.2f, 0.0f, {0.8f, 0.0f}, {1.0f, 1.0f}},
        {SliderDirection::BottomToTop, 0.5f, 0.5f, {0.0f, 0.25f}, {1.0f, 0.75f}},
        {SliderDirection::TopToBottom, 0.1f, 1.0f, {0.0f, 0.0f}, {1.0f, 0.1f}},
        {SliderDirection::LeftToRight, 1.0f, 0.7f, {0.0f, 0.0f}, {1.0f, 1.0f}},  // fills the bar
        {SliderDirection::LeftToRight, 3.0f, 0.7f, {0.0f, 0.0f}, {1.0f, 1.0f}},  // size clamped to 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.direction) << " size " << c.size << " value " << c.value);
        Transform& handle = *bar->handleRect();
        // Undoes the previous case's anchors; otherwise a switch from a horizontal to a vertical
        // direction could leave a narrowed x range where 0..1 is expected.
        handle.setAnchorMin({0.0f, 0.0f});
        handle.setAnchorMax({1.0f, 1.0f});
        bar->setDirection(c.direction);
        bar->setSize(c.size);
        bar->setValue(c.value);
        bar->setDirection(c.direction);  // re-applies the anchors even when the value did not change
        EXPECT_NEAR(handle.anchorMin().x, c.min.x, 1e-5f);
        EXPECT_NEAR(handle.anchorMin().y, c.min.y, 1e-5f);
        EXPECT_NEAR(handle.anchorMax().x, c.max.x, 1e-5f);
        EXPECT_NEAR(handle.anchorMax().y, c.max.y, 1e-5f);
    }
}

TEST_F(ScrollbarTest, ValueIsClampedAndSnappedToSteps) {
    struct Case {
        int steps;
        float set, expected;
    };
    // With n steps the value snaps to the nearest of n evenly spaced stops. Five steps lie 0.25
    // apart, so 0.37 × 4 = 1.48 rounds to stop 1 (0.25) and 0.4 × 4 = 1.6 to stop 2 (0.5).
    const Case cases[] = {{0, 0.37f, 0.37f}, {0, 1.5f, 1.0f}, {0, -0.5f, 0.0f},
                          {5, 0.37f, 0.25f}, {5, 0.4f, 0.5f}, {2, 0.6f, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.steps << " steps, set " << c.set);
        bar->setNumberOfSteps(0);
        bar->setValueWithoutNotify(0.9f);
        bar->setNumberOfSteps(c.steps);
        bar->setValue(c.set);
        EXPECT_NEAR(bar->value(), c.expected, 1e-5f);
    }
}

TEST_F(ScrollbarTest, SetValueWithoutNotifyRaisesNothing) {
    bar->setValueWithoutNotify(0.6f);
    EXPECT_TRUE(changes.empty());
    // A handle of size 0.2 leaves 0.8 of travel, and 0.6 × 0.8 = 0.48.
    EXPECT_NEAR(bar->handleRect()->anchorMin().x, 0.48f, 1e-5f);
    bar->setValue(0.6f);
    EXPECT_TRUE(changes.empty());
    bar->setValue(0.2f);
    EXPECT_EQ(changes, (std::vector<float>{0.2f}));
}

TEST_F(ScrollbarTest, DraggingTheHandleKeepsTheGrabPointUnderThePointer) {
    // Size 0.2 of 400: the handle is 80 wide and travels 320; value 0 puts it at x 340..420.
    bar->setSize(0.2f);
    bar->setValueWithoutNotify(0.0f);
    host.step(1);
    // Grab it 10 px right of its centre (x 390) and move 160 px: half of the travel.
    drag({{390.0f, 500.0f}, {420.0f, 500.0f}, {550.0f, 520.0f}});
    // The handle's centre stays 10 px left of the pointer, so it ends at 540 and its left edge at
    // 500: (500 − 340) ÷ 320 = 0.5.
    EXPECT_NEAR(bar->value(), 0.5f, 1e-4f);
    ASSERT_FALSE(changes.empty());
    EXPECT_NEAR(changes.back(), 0.5f, 1e-4f);
    // Past the end it stops at 1.
    drag({{550.0f, 500.0f}, {1000.0f, 500.0f}});
    EXPECT_FLOAT_EQ(bar->value(), 1.0f);
}

TEST_F(ScrollbarTest, NotInteractableIgnoresDrags) {
    bar->setInteractable(false);
    drag({{380.0f, 500.0f}, {400.0f, 500.0f}, {600.0f, 500.0f}});
    EXPECT_FLOAT_EQ(bar->value(), 0.0f);
    EXPECT_TRUE(changes.empty());
}

}  // namespace
}  // namespace platform
