/*
 * Checks how vertical and horizontal layout groups size and place their children, and when they do
 * so. Each test builds a small tree of rects, then either rebuilds it at once with
 * Layout::rebuildImmediate or steps the host so that a layout marked dirty is rebuilt in the
 * frame. Expected values are worked out by hand from padding, spacing and preferred sizes. Placed
 * children are anchored to the parent's top left corner, so y runs negative going down, and
 * positions refer to the child's centre.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneGraph.h"
#include "platform/testing/TestHost.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RichLabel.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace platform {
namespace {

class LayoutTest : public ::testing::Test {
protected:
    // Creates an object with a rect of the given size; a null parent makes it a root. Its anchors
    // and pivot are left as makeRect() sets them, which the check on the ignored child relies on.
    SceneObject& rectObject(const char* name, Transform* parent, Vector2 size) {
        SceneObject& o = host.runtime().scene().createObject(name, parent);
        o.transform().makeRect();
        o.transform().setSizeDelta(size);
        return o;
    }

    TestHost host;
};

struct Expected {
    Vector2 position;  // anchoredPosition
    Vector2 size;
};

TEST_F(LayoutTest, VerticalGroupPlacesItsChildren) {
    // A 300 x 500 column, padding left 10, right 20, top 30, bottom 40, spacing 5, with
    // A (100 x 50, preferred height 70 from its element) and B (80 x 60, preferred height 40).
    // Room: 270 across, 430 down. Children have centred pivots.
    struct Case {
        const char* name;
        TextAnchor alignment;
        bool controlWidth, controlHeight, expandWidth, expandHeight, reverse;
        Expected a, b;
    };
    // Upper left puts A at x 10 + 50 and y 30 + 25, and B's centre at 30 + 50 + 5 + 30 = 115. The
    // centred block is 50 + 5 + 60 = 115 high, so it starts 30 + (430 - 115) / 2 = 187.5 down.
    // Force-expand with control has 430 - 5 - 70 - 40 = 315 to spare, 157.5 for each child.
    // Reversed, B comes first, and A's centre is at 30 + 60 + 5 + 25 = 120.
    const Case cases[] = {
        {"kept sizes, upper left", TextAnchor::UpperLeft, false, false, false, false, false,
         {{60.0f, -55.0f}, {100.0f, 50.0f}}, {{50.0f, -115.0f}, {80.0f, 60.0f}}},
        {"kept sizes, centred block", TextAnchor::MiddleCenter, false, false, false, false, false,
         {{145.0f, -212.5f}, {100.0f, 50.0f}}, {{145.0f, -272.5f}, {80.0f, 60.0f}}},
        {"kept sizes, lower right", TextAnchor::LowerRight, false, false, false, false, false,
         {{230.0f, -370.0f}, {100.0f, 50.0f}}, {{240.0f, -430.0f}, {80.0f, 60.0f}}},
        {"controlled heights take the preferred size", TextAnchor::UpperLeft, false, true, false, false, false,
         {{60.0f, -65.0f}, {100.0f, 70.0f}}, {{50.0f, -125.0f}, {80.0f, 40.0f}}},
        {"force-expand shares the spare room", TextAnchor::UpperLeft, false, true, false, true, false,
         {{60.0f, -143.75f}, {100.0f, 227.5f}}, {{50.0f, -361.25f}, {80.0f, 197.5f}}},
        {"force-expand without control keeps sizes", TextAnchor::UpperLeft, false, false, false, true, false,
         {{60.0f, -55.0f}, {100.0f, 50.0f}}, {{50.0f, -115.0f}, {80.0f, 60.0f}}},
        {"expanded widths fill the room", TextAnchor::UpperCenter, true, false, true, false, false,
         {{145.0f, -55.0f}, {270.0f, 50.0f}}, {{145.0f, -115.0f}, {270.0f, 60.0f}}},
        {"reversed", TextAnchor::UpperLeft, false, false, false, false, true,
         {{60.0f, -120.0f}, {100.0f, 50.0f}}, {{50.0f, -60.0f}, {80.0f, 60.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& column = rectObject("Column", nullptr, {300.0f, 500.0f});
        auto& group = column.addComponent<VerticalLayoutGroup>();
        group.setPadding(RectOffset{10, 20, 30, 40});
        group.setSpacing(5.0f);
        group.setChildAlignment(c.alignment);
        group.setChildControlWidth(c.controlWidth);
        group.setChildControlHeight(c.controlHeight);
        group.setChildForceExpandWidth(c.expandWidth);
        group.setChildForceExpandHeight(c.expandHeight);
        group.setReverseArrangement(c.reverse);
        SceneObject& a = rectObject("A", &column.transform(), {100.0f, 50.0f});
        // The preferred heights differ from the rects' own 50 and 60, so a result shows which of
        // the two the group used.
        a.addComponent<LayoutElement>().setPreferredHeight(70.0f);
        SceneObject& b = rectObject("B", &column.transform(), {80.0f, 60.0f});
        b.addComponent<LayoutElement>().setPreferredHeight(40.0f);
        // Left out: an inactive child and one that ignores layout.
        SceneObject& hidden = rectObject("Hidden", &column.transform(), {10.0f, 10.0f});
        // Had it been counted, its 10 of height and a gap of 5 would shift the centred and lower
        // rows.
        hidden.setActive(false);
        SceneObject& ignored = rectObject("Ignored", &column.transform(), {10.0f, 10.0f});
        ignored.addComponent<LayoutElement>().setIgnoreLayout(true);
        ignored.transform().setAnchoredPosition({-7.0f, -8.0f});

        // Laid out directly, so the checks below need no frame.
        Layout::rebuildImmediate(column.transform());
        for (auto [o, e] : {std::pair{&a, c.a}, std::pair{&b, c.b}}) {
            Transform& t = o->transform();
            // The group moves the anchors of the children it places to the top left corner,
            // whatever they were before.
            EXPECT_EQ(t.anchorMin(), Vector2(0.0f, 1.0f)) << o->name();
            EXPECT_EQ(t.anchorMax(), Vector2(0.0f, 1.0f)) << o->name();
            EXPECT_EQ(t.pivot(), Vector2(0.5f, 0.5f)) << o->name();
            EXPECT_NEAR(t.anchoredPosition().x, e.position.x, 1e-3f) << o->name();
            EXPECT_NEAR(t.anchoredPosition().y, e.position.y, 1e-3f) << o->name();
            EXPECT_NEAR(t.rect().width, e.size.x, 1e-3f) << o->name();
            EXPECT_NEAR(t.rect().height, e.size.y, 1e-3f) << o->name();
        }
        // The ignored child keeps both its position and its centred anchors, so the group has not
        // touched it at all.
        EXPECT_EQ(ignored.transform().anchoredPosition(), Vector2(-7.0f, -8.0f));
        EXPECT_EQ(ignored.transform().anchorMin(), Vector2(0.5f, 0.5f));
        destroy(column);
        host.step();
    }
}

// A row nested in a column: sizes have to be known from the inside out, since the column needs the
// row's preferred size, while positions are set from the outside in. One rebuild of the column
// does both.
TEST_F(LayoutTest, GroupSizesAndNestedGroups) {
    SceneObject& column = rectObject("Column", nullptr, {400.0f, 600.0f});
    auto& group = column.addComponent<VerticalLayoutGroup>();
    group.setPadding(RectOffset{1, 2, 3, 4});
    group.setSpacing(10.0f);
    group.setChildControlHeight(true);
    group.setChildControlWidth(true);

    SceneObject& row = rectObject("Row", &column.transform(), {50.0f, 50.0f});
    // The row does not control its children, so R1 and R2 keep their own sizes and these feed its
    // preferred size: widths add up, while the tallest child sets the height.
    auto& rowGroup = row.addComponent<HorizontalLayoutGroup>();
    rowGroup.setSpacing(4.0f);
    rowGroup.setPadding(RectOffset{5, 5, 6, 6});
    rectObject("R1", &row.transform(), {30.0f, 20.0f});
    rectObject("R2", &row.transform(), {40.0f, 35.0f});

    // A simple image asks for its sprite's native size.
    Texture texture(64, 32, "t");
    auto sprite = Sprite::create(&texture, Rect(0.0f, 0.0f, 64.0f, 32.0f), {0.5f, 0.5f});
    // The 5 x 5 given here must be replaced by the sprite's 64 x 32, because the column controls
    // both width and height.
    SceneObject& icon = rectObject("Icon", &column.transform(), {5.0f, 5.0f});
    icon.addComponent<UiImage>().setSprite(sprite.get());

    Layout::rebuildImmediate(column.transform());
    // The row: 5 + 30 + 4 + 40 + 5 wide, 6 + 35 + 6 high.
    EXPECT_FLOAT_EQ(rowGroup.preferredWidth(), 84.0f);
    EXPECT_FLOAT_EQ(rowGroup.preferredHeight(), 47.0f);
    EXPECT_EQ(row.transform().rect().size(), Vector2(84.0f, 47.0f)) << "a nested group's computed size";
    EXPECT_EQ(icon.transform().rect().size(), Vector2(64.0f, 32.0f)) << "a simple image's native size";
    // The column: padding 3 + 4, the children and one gap down; padding 1 + 2 and the widest across.
    EXPECT_FLOAT_EQ(group.preferredHeight(), 7.0f + 47.0f + 10.0f + 32.0f);
    EXPECT_FLOAT_EQ(group.preferredWidth(), 3.0f + 84.0f);
    // The row's own children are placed inside it (top-down after its size was set).
    Transform& r2 = *row.transform().find("R2");
    EXPECT_NEAR(r2.anchoredPosition().x, 5.0f + 30.0f + 4.0f + 20.0f, 1e-4f);
    EXPECT_NEAR(r2.anchoredPosition().y, -(6.0f + 17.5f), 1e-4f);
    EXPECT_NEAR(row.transform().anchoredPosition().y, -(3.0f + 23.5f), 1e-4f);
    // The icon lies below the top padding, the row and one gap, plus half its own 32: 76 down.
    EXPECT_NEAR(icon.transform().anchoredPosition().y, -(3.0f + 47.0f + 10.0f + 16.0f), 1e-4f);

    // The search goes from R2 past the row's group up to the column's. A group with none above it
    // is its own root, and an object outside any group has no root.
    EXPECT_EQ(Layout::layoutRootFor(r2), &column.transform()) << "the highest group of the chain";
    EXPECT_EQ(Layout::layoutRootFor(column.transform()), &column.transform());
    SceneObject& loose = rectObject("Loose", nullptr, {1.0f, 1.0f});
    EXPECT_EQ(Layout::layoutRootFor(loose.transform()), nullptr);
}

// A text's height depends on how it wraps, so its width must be settled before its height is asked
// for. Both objects start 10 wide and are stretched to 200 by force-expand; wrapping at the old
// width would give far more than two lines.
TEST_F(LayoutTest, LabelsSizeByTheirTextAndElementsWin) {
    SceneObject& column = rectObject("Column", nullptr, {200.0f, 800.0f});
    auto& group = column.addComponent<VerticalLayoutGroup>();
    group.setChildControlHeight(true);
    group.setChildControlWidth(true);
    group.setChildForceExpandWidth(true);

    SceneObject& labelObject = rectObject("Label", &column.transform(), {10.0f, 10.0f});
    RichLabel& label = labelObject.addComponent<RichLabel>();
    label.setFontSize(20.0f);
    label.setText("one\ntwo\nsix");
    SceneObject& textObject = rectObject("Text", &column.transform(), {10.0f, 10.0f});
    Text& text = textObject.addComponent<Text>();
    // At 33 glyphs to a line, the first three words with their two spaces take 32, so the fourth
    // word goes to the second line. Two lines of 1.2 x 10 make 24.
    text.setFontSize(10);
    // 40 glyphs of 6 wrap into two lines of at most 200 / 6 = 33.
    text.setText("aaaaaaaaaa bbbbbbbbbb cccccccccc dddddddd");

    host.step();  // the changes marked the layout dirty: it is rebuilt in this frame's render phase
    EXPECT_FLOAT_EQ(labelObject.transform().rect().height, 3 * 1.2f * 20.0f) << "a 3-line label";
    EXPECT_FLOAT_EQ(labelObject.transform().rect().width, 200.0f);
    EXPECT_FLOAT_EQ(textObject.transform().rect().height, 2 * 1.2f * 10.0f) << "wrapped at the width it was given";
    // No padding or spacing is set, so the text starts right below the label's 72 and its centre
    // is half of 24 further down.
    EXPECT_NEAR(textObject.transform().anchoredPosition().y, -(72.0f + 12.0f), 1e-4f);

    // The element sets heights only, one step at a time: a preferred 50 replaces the label's own
    // 72, a minimum of 60 then raises that to 60, and disabling the element brings back 72.
    LayoutElement& element = labelObject.addComponent<LayoutElement>();
    element.setPreferredHeight(50.0f);
    host.step();
    EXPECT_FLOAT_EQ(labelObject.transform().rect().height, 50.0f) << "the element's preferred height wins";
    element.setMinHeight(60.0f);
    host.step();
    EXPECT_FLOAT_EQ(labelObject.transform().rect().height, 60.0f) << "never below the minimum";
    element.setEnabled(false);
    host.step();
    EXPECT_FLOAT_EQ(labelObject.transform().rect().height, 72.0f);
}

// Follows one column through successive changes, each building on the last, to pin down when a
// rebuild happens. Moving a child by hand serves as the probe: the hand-set position survives as
// long as no rebuild runs.
TEST_F(LayoutTest, RebuildsOnceWhenDirtyOrAtOnceWhenAsked) {
    SceneObject& column = rectObject("Column", nullptr, {100.0f, 300.0f});
    auto& group = column.addComponent<VerticalLayoutGroup>();
    SceneObject& a = rectObject("A", &column.transform(), {20.0f, 30.0f});
    host.step();
    EXPECT_NEAR(a.transform().anchoredPosition().y, -15.0f, 1e-4f) << "a new group lays out in its first frame";

    // Nothing changed: a moved child stays where it was put.
    a.transform().setAnchoredPosition({3.0f, 4.0f});
    // Setting a child's position does not mark the layout dirty, so this frame must leave it
    // alone.
    host.step();
    EXPECT_EQ(a.transform().anchoredPosition(), Vector2(3.0f, 4.0f));

    // A setter marks the layout dirty; it applies in the render phase, not before.
    group.setSpacing(10.0f);
    // The spacing has no visible effect with a single child; what shows the rebuild is that A's
    // hand-set position survives until the step and is then replaced.
    EXPECT_EQ(a.transform().anchoredPosition(), Vector2(3.0f, 4.0f));
    host.step();
    EXPECT_NEAR(a.transform().anchoredPosition().y, -15.0f, 1e-4f);

    // rebuildImmediate applies in the same frame, with no step.
    SceneObject& b = rectObject("B", &column.transform(), {20.0f, 40.0f});
    Layout::rebuildImmediate(column.transform());
    // A's height of 30, the gap of 10 set above, and half of B's 40.
    EXPECT_NEAR(b.transform().anchoredPosition().y, -(30.0f + 10.0f + 20.0f), 1e-4f);

    // Hierarchy changes are noticed too: a deactivated child closes the gap next frame.
    a.setActive(false);
    host.step();
    // With A inactive both its height and its gap are gone, so B moves to the top and its centre
    // lies at half its 40.
    EXPECT_NEAR(b.transform().anchoredPosition().y, -20.0f, 1e-4f);
    // A child added behind the group's back is laid out next frame.
    SceneObject& c = rectObject("C", &column.transform(), {20.0f, 10.0f});
    // Put well away from its slot, so that the checks can only pass if the group has placed it.
    c.transform().setAnchoredPosition({50.0f, 50.0f});
    host.step();
    // B's 40, the gap and half of C's 10 give 55; A is still inactive and takes no room.
    EXPECT_NEAR(c.transform().anchoredPosition().y, -(40.0f + 10.0f + 5.0f), 1e-4f);
    EXPECT_NEAR(c.transform().anchoredPosition().x, 10.0f, 1e-4f);
}

// Shows how a row divides spare width: each child first gets its preferred width, and what is left
// goes out in proportion to the flexible weights.
TEST_F(LayoutTest, HorizontalGroupSharesByFlexibleWeights) {
    SceneObject& row = rectObject("Row", nullptr, {300.0f, 40.0f});
    auto& group = row.addComponent<HorizontalLayoutGroup>();
    group.setSpacing(10.0f);
    group.setChildControlWidth(true);
    group.setChildControlHeight(true);
    group.setChildAlignment(TextAnchor::MiddleLeft);
    struct Child {
        float preferred, flexible;
        float expectedWidth;
    };
    // 300 of room less 20 of gaps and the preferred 50 + 30 + 20 leaves 180, shared 1 : 2 : 0.
    const Child children[] = {{50.0f, 1.0f, 110.0f}, {30.0f, 2.0f, 150.0f}, {20.0f, -1.0f, 20.0f}};
    std::vector<SceneObject*> objects;
    for (const Child& c : children) {
        // The 1 x 1 size is only a starting value; the group controls both axes and takes the
        // sizes from the element.
        SceneObject& o = rectObject("C", &row.transform(), {1.0f, 1.0f});
        auto& e = o.addComponent<LayoutElement>();
        e.setPreferredWidth(c.preferred);
        e.setFlexibleWidth(c.flexible);
        e.setPreferredHeight(20.0f);
        objects.push_back(&o);
    }
    Layout::rebuildImmediate(row.transform());
    // Tracks the left edge of the next child. There is no padding, so it starts at 0, and the
    // expected centres are 55, 195 and 290.
    float left = 0.0f;
    for (size_t i = 0; i < objects.size(); ++i) {
        Transform& t = objects[i]->transform();
        EXPECT_NEAR(t.rect().width, children[i].expectedWidth, 1e-3f) << i;
        EXPECT_NEAR(t.anchoredPosition().x, left + children[i].expectedWidth / 2.0f, 1e-3f) << i;
        EXPECT_NEAR(t.anchoredPosition().y, -20.0f, 1e-3f) << "middle of the 40 high row";
        left += children[i].expectedWidth + 10.0f;
    }
}

}  // namespace
}  // namespace platform
