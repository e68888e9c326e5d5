// The scroll position that brings one item of a laid-out scroll view into view.
#include "ui/windows/UIUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/device/Log.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/testing/TestHost.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace tovanest {
namespace {

using platform::Log;
using platform::LogLevel;

// Pins down the number with which a scroll view brings the item at a given index into view. Build
// lays out a fresh view from a ScrollViewShape: viewport, content with a layout group, and three
// items. The tests hand its ScrollRect to UIUtils::GetScrollViewNormalizedPosition and check the
// answer and the log. The expected value starts from the item's offset, index * (item + spacing),
// divided by viewport minus content and held within 0 to 1. The fixture's pointers refer to the
// view built last, so Build has to run before a case breaks anything through them.
enum class Axis { Vertical, Horizontal, Both, Neither };

// A scroll view: a viewport, content with a layout group for the axis, and items of one size.
struct ScrollViewShape {
    Axis axis = Axis::Horizontal;
    float viewport = 500.0f;  // along the axis
    float content = 1000.0f;
    float item = 100.0f;
    float spacing = 0.0f;
};

class ScrollViewPositionTest : public ::testing::Test {
public:  // the cases below break the view through these
    platform::SceneObject& Make(const std::string& name, platform::Transform* parent = nullptr) {
        platform::SceneObject& o = host.runtime().scene().createObject(name, parent);
        o.transform().makeRect();
        return o;
    }
    // Both and Neither take the horizontal branch here as they do in Build, so for them the length
    // is the width. The extent across the axis is a fixed 300 and plays no part in the expected
    // positions.
    static void Size(platform::SceneObject& o, Axis axis, float along) {
        o.transform().setSizeDelta(axis == Axis::Vertical ? platform::Vector2{300.0f, along}
                                                          : platform::Vector2{along, 300.0f});
    }

    // Adds a complete new view per call and points the fixture's members at it, so what a case did
    // to an earlier view does not carry over.
    platform::ScrollRect& Build(const ScrollViewShape& shape) {
        platform::SceneObject& view = Make("Scroll");
        scroll = &view.addComponent<platform::ScrollRect>();
        scroll->setVertical(shape.axis == Axis::Vertical || shape.axis == Axis::Both);
        scroll->setHorizontal(shape.axis == Axis::Horizontal || shape.axis == Axis::Both);
        viewport = &Make("Viewport", &view.transform());
        Size(*viewport, shape.axis, shape.viewport);
        content = &Make("Content", &viewport->transform());
        Size(*content, shape.axis, shape.content);
        // The group matches the axis; set-ups with the wrong group are made afterwards by
        // switching the ScrollRect's flags.
        if (shape.axis == Axis::Vertical) {
            content->addComponent<platform::VerticalLayoutGroup>().setSpacing(shape.spacing);
        } else {
            content->addComponent<platform::HorizontalLayoutGroup>().setSpacing(shape.spacing);
        }
        // Makes items 0 to 2. The cases with index 3 still expect an offset of 3 * 100 = 300, so
        // the index is not limited to the children that exist.
        for (int i = 0; i < 3; ++i) Size(Make("Item" + std::to_string(i), &content->transform()), shape.axis, shape.item);
        scroll->setViewport(&viewport->transform());
        scroll->setContent(&content->transform());
        // Drops whatever the construction logged, so the error counts in the tests start from zero
        // for this view.
        Log::clear();
        return *scroll;
    }

    platform::TestHost host;
    // Null until the first Build. These pointers borrow objects of the host's scene and own
    // nothing.
    platform::ScrollRect* scroll = nullptr;
    platform::SceneObject* viewport = nullptr;
    platform::SceneObject* content = nullptr;
};

TEST_F(ScrollViewPositionTest, TheItemOffsetOverTheScrollRangeClampedToZeroOne) {
    struct Case {
        const char* what;
        ScrollViewShape shape;
        int index;
        bool inverse;
        float offset;
        float expected;
    };
    // Divisor 500 - 1000 = -500; item 3 starts at 3 * (100 + 0) = 300.
    const ScrollViewShape wide{Axis::Horizontal, 500, 1000, 100, 0};
    // Divisor 400 - 1000 = -600; spacing counts, so item 2 starts at 2 * (100 + 20) = 240.
    const ScrollViewShape tall{Axis::Vertical, 400, 1000, 100, 20};
    const Case cases[] = {
        {"horizontal: 300 / -500 is below 0", wide, 3, false, 0.0f, 0.0f},
        {"horizontal inverse: (1 - 300) / -500", wide, 3, true, 0.0f, 0.598f},
        {"horizontal inverse, offset added: (1 - 300 + 50) / -500", wide, 3, true, 50.0f, 0.498f},
        {"horizontal, offset added: (300 - 450) / -500", wide, 3, false, -450.0f, 0.3f},
        {"vertical, offset taken off: (240 - 300) / -600", tall, 2, false, 300.0f, 0.1f},
        {"vertical inverse: (1 - 240) / -600", tall, 2, true, 0.0f, 239.0f / 600.0f},
        {"vertical inverse, offset taken off: (1 - 240 + 600) / -600 is below 0", tall, 2, true, -600.0f, 0.0f},
        {"above 1 answers 1: (1 - 0 - 1000) / -600", tall, 0, true, 1000.0f, 1.0f},
        {"content smaller than the view: (1 - 240) / 600 is below 0", {Axis::Vertical, 1600, 1000, 100, 20}, 2, true, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::ScrollRect& view = Build(c.shape);
        // The tolerance absorbs float rounding in quotients such as 299 / 500 = 0.598.
        EXPECT_NEAR(UIUtils::GetScrollViewNormalizedPosition(&view, c.index, c.inverse, c.offset), c.expected, 1e-5f);
        // A clamped result is a normal answer and must not be logged.
        EXPECT_EQ(Log::count(LogLevel::Error, ""), 0u);
    }
}

TEST_F(ScrollViewPositionTest, BrokenSetUpsAreLoggedAndAnswerTheStartOfTheList) {
    struct Case {
        const char* what;
        Axis axis;
        // Runs after Build on the view just made, so it may dereference the fixture's pointers.
        std::function<void(ScrollViewPositionTest&)> breakIt;
        const char* error;
    };
    const Case cases[] = {
        {"no viewport", Axis::Horizontal, [](auto& t) { t.scroll->setViewport(nullptr); }, "ScrollView的viewport或content为空"},
        {"no content", Axis::Vertical, [](auto& t) { t.scroll->setContent(nullptr); }, "ScrollView的viewport或content为空"},
        {"no item", Axis::Horizontal,
         [](auto& t) {
             while (t.content->childCount() > 0) t.content->child(0).transform().setParent(nullptr);
         },
         "ScrollView的Content下没有物体或者物体没有RectTransform"},
        {"a first item without a rect", Axis::Horizontal,
         [](auto& t) {
             // Created without the makeRect call that Make does, and moved to the front because
             // the three items already there do have a rect.
             platform::SceneObject& plain = t.host.runtime().scene().createObject("Plain", &t.content->transform());
             plain.transform().setAsFirstSibling();
         },
         "ScrollView的Content下没有物体或者物体没有RectTransform"},
        {"both axes", Axis::Horizontal, [](auto& t) { t.scroll->setVertical(true); }, "暂不支持vertical和horizontal同时勾选的情况"},
        {"vertical without a vertical group", Axis::Horizontal,
         [](auto& t) {
             // The view was built horizontal, so its content still carries a HorizontalLayoutGroup
             // when the flags say vertical.
             t.scroll->setHorizontal(false);
             t.scroll->setVertical(true);
         },
         "获取VerticalLayoutGroup失败"},
        {"horizontal without a horizontal group", Axis::Vertical,
         [](auto& t) {
             t.scroll->setVertical(false);
             t.scroll->setHorizontal(true);
         },
         "获取HorizontalLayoutGroup失败"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The view is rebuilt and broken again for the second direction; as Build empties the log,
        // the count below covers a single call.
        for (bool inverse : {false, true}) {
            ScrollViewShape shape;
            shape.axis = c.axis;
            platform::ScrollRect& view = Build(shape);
            c.breakIt(*this);
            EXPECT_EQ(UIUtils::GetScrollViewNormalizedPosition(&view, 2, inverse), inverse ? 1.0f : 0.0f);
            EXPECT_EQ(Log::count(LogLevel::Error, c.error), 1u);
        }
    }
    // Starts from an empty log, so the message found below can come from the null call alone.
    Log::clear();
    EXPECT_EQ(UIUtils::GetScrollViewNormalizedPosition(nullptr, 0, true), 1.0f);
    EXPECT_TRUE(Log::contains(LogLevel::Error, "ScrollView的viewport或content为空"));
}

// Neither case is a broken set-up: there is nothing to scroll, so the answer is the start of the
// list (0, or 1 with inverse) and nothing is logged.
TEST_F(ScrollViewPositionTest, NothingToScrollAnswersTheStartOfTheListWithoutALogLine) {
    for (bool inverse : {false, true}) {
        // Treated as horizontal, this view would give 299 / 500 = 0.598 with inverse, so the
        // expected 1 tells the two apart.
        platform::ScrollRect& still = Build({Axis::Neither, 500, 1000, 100, 0});
        EXPECT_EQ(UIUtils::GetScrollViewNormalizedPosition(&still, 3, inverse), inverse ? 1.0f : 0.0f);

        for (Axis axis : {Axis::Horizontal, Axis::Vertical}) {
            platform::ScrollRect& exact = Build({axis, 800, 800, 100, 10});  // range 0
            // With a range of 0, item 0 would give 0 / 0 without inverse, and item 3, at 3 * (100
            // + 10) = 330, a non-zero number over 0, so both NaN and infinity have to be kept out.
            for (int index : {0, 3}) {
                const float answer = UIUtils::GetScrollViewNormalizedPosition(&exact, index, inverse);
                EXPECT_TRUE(std::isfinite(answer));
                EXPECT_EQ(answer, inverse ? 1.0f : 0.0f) << "index " << index;
            }
        }
        EXPECT_EQ(Log::count(LogLevel::Error, ""), 0u);
    }
}

}  // namespace
}  // namespace tovanest
