/*
 * Checks how a slider turns a number, a normalized value or a pointer position into its stored
 * value, and how that value moves the fill and the handle. Setters clamp to the range and round
 * when whole numbers are on, and the fixture's listener records what gets announced. Pointer tests
 * work on a track of known screen position, so each expected value follows from the pointer's
 * distance along it.
 */
#include <string>
#include <vector>

#include "events_fixture.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Template.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiTypes.h"

namespace platform {
namespace {

// A 400 × 40 track centred at (540, 500) on an overlay canvas: a background image with the
// slider, a stretched fill and a handle inside a stretched handle area.
class SliderTest : public UiPointerTest {
protected:
    SliderTest() {
        Canvas& canvas = overlayCanvas();
        UiImage& background = image("Slider", canvas.transform(), {540.0f, 500.0f}, {400.0f, 40.0f});
        slider = &background.gameObject().addComponent<Slider>();
        SceneObject& fill = make("Fill", &background.transform());
        stretch(fill);
        SceneObject& area = make("HandleArea", &background.transform());
        stretch(area);
        SceneObject& handle = make("Handle", &area.transform());
        stretch(handle);
        slider->setFillRect(Ref<Transform>(&fill.transform()));
        slider->setHandleRect(Ref<Transform>(&handle.transform()));
        slider->onValueChanged().add([this](float v) { changes.push_back(v); });
        ready();
    }

    Slider* slider = nullptr;
    std::vector<float> changes;
};

TEST_F(SliderTest, ValueIsClampedRoundedAndRaisedOnlyOnChange) {
    struct Case {
        const char* name;
        float minValue, maxValue;
        bool whole;
        float set;
        float expected;
        float expectedNormalized;
    };
    // Clamping comes before rounding, and the normalized value is the result's place in the range:
    // 6.7 becomes 7, then 7 ÷ 10 = 0.7. An empty range reads 0, where the plain division would be
    // 0 ÷ 0.
    const Case cases[] = {
        {"inside", 0.0f, 1.0f, false, 0.25f, 0.25f, 0.25f},
        {"above max", 0.0f, 1.0f, false, 3.0f, 1.0f, 1.0f},
        {"below min", 2.0f, 6.0f, false, -1.0f, 2.0f, 0.0f},
        {"whole numbers round", 0.0f, 10.0f, true, 6.7f, 7.0f, 0.7f},
        {"whole numbers clamp first", 0.0f, 10.0f, true, 12.4f, 10.0f, 1.0f},
        {"empty range", 5.0f, 5.0f, false, 9.0f, 5.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rounding is turned off and the range widened before the start value is set, so the
        // previous case's settings cannot alter −50. The new minimum then goes in while the
        // maximum is still 100, which keeps the range from inverting on the way.
        slider->setWholeNumbers(false);
        slider->setMinValue(-100.0f);
        slider->setMaxValue(100.0f);
        slider->setValueWithoutNotify(-50.0f);
        slider->setMinValue(c.minValue);
        slider->setMaxValue(c.maxValue);
        slider->setWholeNumbers(c.whole);
        // Drops anything the range changes may have raised, so that only the two setValue calls
        // below are counted.
        changes.clear();
        slider->setValue(c.set);
        EXPECT_FLOAT_EQ(slider->value(), c.expected);
        EXPECT_NEAR(slider->normalizedValue(), c.expectedNormalized, 1e-5f);
        slider->setValue(c.set);  // the same value again raises nothing
        // The bound is one rather than exactly one because a case may already start at its result:
        // narrowing the range to 2..6 can bring −50 to 2 before setValue(−1) asks for the same 2.
        EXPECT_LE(changes.size(), 1u);
    }
}

TEST_F(SliderTest, SetValueWithoutNotifyMovesTheRectsButRaisesNothing) {
    slider->setValueWithoutNotify(0.4f);
    EXPECT_TRUE(changes.empty());
    EXPECT_FLOAT_EQ(slider->value(), 0.4f);
    // The fill spans 0..0.4 while the handle sits at the single point 0.4, so the fill's maximum
    // and the handle's minimum agree.
    EXPECT_FLOAT_EQ(slider->fillRect()->anchorMax().x, 0.4f);
    EXPECT_FLOAT_EQ(slider->handleRect()->anchorMin().x, 0.4f);
    slider->setValue(0.4f);  // no change: still nothing
    EXPECT_TRUE(changes.empty());
    slider->setNormalizedValue(0.5f);
    EXPECT_EQ(changes, (std::vector<float>{0.5f}));
}

TEST_F(SliderTest, FillAndHandleAnchorsFollowTheDirection) {
    struct Case {
        SliderDirection direction;
        Vector2 fillMin, fillMax, handleMin, handleMax;
    };
    // Value 0.3; the handle keeps its anchors on the other axis (0..1 from stretch).
    const Case cases[] = {
        {SliderDirection::LeftToRight, {0.0f, 0.0f}, {0.3f, 1.0f}, {0.3f, 0.0f}, {0.3f, 1.0f}},
        {SliderDirection::RightToLeft, {0.7f, 0.0f}, {1.0f, 1.0f}, {0.7f, 0.0f}, {0.7f, 1.0f}},
        {SliderDirection::BottomToTop, {0.0f, 0.0f}, {1.0f, 0.3f}, {0.0f, 0.3f}, {1.0f, 0.3f}},
        {SliderDirection::TopToBottom, {0.0f, 0.7f}, {1.0f, 1.0f}, {0.0f, 0.7f}, {1.0f, 0.7f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        // Reset both rects to a full stretch so one case does not leak into the next.
        for (Transform* t : {slider->fillRect().get(), slider->handleRect().get()}) {
            // A horizontal case leaves the fill at 0..0.3 in x, whereas the vertical cases expect
            // 0..1 there.
            t->setAnchorMin({0.0f, 0.0f});
            t->setAnchorMax({1.0f, 1.0f});
        }
        slider->setDirection(c.direction);
        // From the second case on the slider already holds 0.3, so the rects have to be right
        // without any change of value.
        slider->setValue(0.3f);
        const Transform& fill = *slider->fillRect();
        const Transform& handle = *slider->handleRect();
        EXPECT_NEAR(fill.anchorMin().x, c.fillMin.x, 1e-5f);
        EXPECT_NEAR(fill.anchorMin().y, c.fillMin.y, 1e-5f);
        EXPECT_NEAR(fill.anchorMax().x, c.fillMax.x, 1e-5f);
        EXPECT_NEAR(fill.anchorMax().y, c.fillMax.y, 1e-5f);
        EXPECT_NEAR(handle.anchorMin().x, c.handleMin.x, 1e-5f);
        EXPECT_NEAR(handle.anchorMin().y, c.handleMin.y, 1e-5f);
        EXPECT_NEAR(handle.anchorMax().x, c.handleMax.x, 1e-5f);
        EXPECT_NEAR(handle.anchorMax().y, c.handleMax.y, 1e-5f);
    }
}

// The pointer's distance along the track, divided by its 400 px, gives the normalized value: (440
// − 340) ÷ 400 = 0.25, which is 2.5 in 0..10. RightToLeft takes the remainder, 0.75, hence 7.5.
TEST_F(SliderTest, APressSetsTheValueFromThePointer) {
    struct Case {
        const char* name;
        SliderDirection direction;
        bool whole;
        float pressX;
        float expected;  // range 0..10
    };
    // The track runs from x 340 to 740.
    const Case cases[] = {
        {"quarter", SliderDirection::LeftToRight, false, 440.0f, 2.5f},
        {"whole numbers round", SliderDirection::LeftToRight, true, 448.0f, 3.0f},  // 2.7
        {"reversed", SliderDirection::RightToLeft, false, 440.0f, 7.5f},
        {"left edge", SliderDirection::LeftToRight, false, 340.0f, 0.0f},
    };
    slider->setMaxValue(10.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        slider->setDirection(c.direction);
        slider->setWholeNumbers(c.whole);
        // Five is not an expected result in the table, so each tap has to change the value, and
        // exactly one notification shows that press and release together report it once.
        slider->setValueWithoutNotify(5.0f);
        changes.clear();
        tap({c.pressX, 500.0f});
        EXPECT_NEAR(slider->value(), c.expected, 1e-4f);
        EXPECT_EQ(changes.size(), 1u);
    }
}

TEST_F(SliderTest, ADragFollowsThePointerPastTheTrackEnds) {
    slider->setMaxValue(10.0f);
    std::vector<float> seen;
    slider->onValueChanged().add([&](float v) { seen.push_back(v); });
    drag({{540.0f, 500.0f}, {640.0f, 505.0f}, {900.0f, 700.0f}});
    // The press alone raises 5 (from 0), the move to x 640 gives 300 ÷ 400 × 10 = 7.5, and x 900
    // is clamped to 10 although the pointer has also left the track vertically.
    EXPECT_EQ(seen, (std::vector<float>{5.0f, 7.5f, 10.0f}));
}

TEST_F(SliderTest, NotInteractableIgnoresPointers) {
    slider->setInteractable(false);
    tap({440.0f, 500.0f});
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    slider->setInteractable(true);
    // The slider's own flag is on again by now, so in the second tap the group alone has to block
    // the pointer; a tap that got through would set 0.25.
    CanvasGroup& group = slider->gameObject().addComponent<CanvasGroup>();
    group.setInteractable(false);
    tap({440.0f, 500.0f});
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    EXPECT_TRUE(changes.empty());
}

}  // namespace
}  // namespace platform
