/*
 * Checks how touches and mouse input become clicks, drags and hit queries on UI objects. Tests
 * build canvases whose handlers count or log, run a frame so the layout is in place, feed input
 * and compare what was recorded. Masks, groups, cameras and draw order decide which graphic a
 * press hits; the event then climbs from there to an object that handles it. Handlers capture
 * locals by reference, so tests that build a scene per case switch the old canvas off before those
 * locals go.
 */
#include <functional>
#include <sstream>

#include "events_fixture.h"
#include "platform/render/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/UiTypes.h"

namespace platform {
namespace {

// An image whose clickable area is the triangle below its rect's rising diagonal: the corners
// bottom-left, bottom-right and top-right.
class TriangleImage : public UiImage {
public:
    // Without a camera, screen pixels are used as world units. On the rect 340..740 × 760..1160
    // the point (600, 780) gives s1 = 8000, s2 = 56000 and s3 = 96000, one sign throughout, so it
    // is inside. The point (400, 1100) gives s1 = 136000 but s3 = -112000, so it is outside.
    bool isRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const override {
        Vector3 world = eventCamera ? eventCamera->screenToWorldPoint({screenPoint.x, screenPoint.y, 0.0f})
                                    : Vector3(screenPoint.x, screenPoint.y, 0.0f);
        auto c = rectTransform().getWorldCorners();  // bottom-left, top-left, top-right, bottom-right
        Vector2 a(c[0].x, c[0].y), b(c[3].x, c[3].y), d(c[2].x, c[2].y), p(world.x, world.y);
        // Cross product of the edge u-v with u-q: positive when q is left of the edge, negative
        // when right, zero on its line.
        auto side = [](Vector2 u, Vector2 v, Vector2 q) { return (v.x - u.x) * (q.y - u.y) - (v.y - u.y) * (q.x - u.x); };
        float s1 = side(a, b, p), s2 = side(b, d, p), s3 = side(d, a, p);
        // Both signs are accepted, so the result does not depend on whether the corners run
        // clockwise or not. Zero passes too, which makes the border part of the triangle.
        return (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
    }
};

class EventsTest : public UiPointerTest {
protected:
    // Two overlapping buttons: "Bottom" centred at (540, 960) directly under the canvas and
    // "Top" centred at (600, 960) inside the full-screen "Group", drawn after Bottom. Both are
    // 400 × 400.
    struct TwoButtons {
        SceneObject* canvas = nullptr;
        SceneObject* group = nullptr;
        Button* bottom = nullptr;
        Button* top = nullptr;
        int bottomClicks = 0;
        int topClicks = 0;
    };

    // Fills the caller's struct in place: the click handlers keep references to its counters, so
    // `s` must not move and must outlive any tap on this scene.
    void build(TwoButtons& s) {
        Canvas& canvas = overlayCanvas();
        s.canvas = &canvas.gameObject();
        s.bottom = &button("Bottom", canvas.transform(), {540, 960}, {400, 400}, s.bottomClicks);
        s.group = &make("Group", &canvas.transform());
        stretch(*s.group);
        s.top = &button("Top", s.group->transform(), {600, 960}, {400, 400}, s.topClicks);
    }
};

TEST_F(EventsTest, TapGoesToTheTopmostHitThatCanTakeIt) {
    // Bottom covers x 340..740 and Top x 400..800, both y 760..1160. So x 560 lies in both, 360 in
    // Bottom alone and 780 in Top alone.
    const Vector2 overlap{560, 960}, bottomOnly{360, 960}, topOnly{780, 960}, empty{100, 100};
    struct Case {
        const char* name;
        std::function<void(TwoButtons&)> setup;
        Vector2 at;
        int bottomClicks;
        int topClicks;
    };
    // Adds a new group on each call, so a setup should call it once.
    auto group = [](TwoButtons& s) -> CanvasGroup& { return s.group->addComponent<CanvasGroup>(); };
    // A mask over x 700..1080 only: Top keeps its place on screen.
    auto maskRight = [](TwoButtons& s) {
        s.group->addComponent<RectMask>();
        // Moving the left edge to 700 also moves the corner Top is measured from, hence -100: 700
        // - 100 = 600 on screen. The overlap point at x 560 is now clipped and the one at 780 is
        // not.
        s.group->transform().setOffsetMin({700, 0});
        s.top->transform().setAnchoredPosition({600 - 700, 960});
    };
    const Case cases[] = {
        {"only the topmost of two overlapping buttons clicks", nullptr, overlap, 0, 1},
        {"the lower button where it is alone", nullptr, bottomOnly, 1, 0},
        {"the upper button where it is alone", nullptr, topOnly, 0, 1},
        {"nothing under the point", nullptr, empty, 0, 0},
        {"a non-interactable button still catches the tap", [](TwoButtons& s) { s.top->setInteractable(false); },
         overlap, 0, 0},
        {"a non-interactable parent group makes the button ignore it",
         [&](TwoButtons& s) { group(s).setInteractable(false); }, overlap, 0, 0},
        {"blocksRaycasts false lets the tap through", [&](TwoButtons& s) { group(s).setBlocksRaycasts(false); },
         overlap, 1, 0},
        {"a group that ignores its parents keeps catching taps its parent lets through",
         [&](TwoButtons& s) {
             // The outer group alone would let the tap through to Bottom; Top's own group cuts
             // that inheritance, so Top catches it again.
             group(s).setBlocksRaycasts(false);
             s.top->gameObject().addComponent<CanvasGroup>().setIgnoreParentGroups(true);
         },
         overlap, 0, 1},
        {"not a raycast target", [](TwoButtons& s) { s.top->targetGraphic()->setRaycastTarget(false); }, overlap, 1, 0},
        {"a transparent hit area (alpha 0, no sprite) still catches the tap",
         [](TwoButtons& s) { s.top->targetGraphic()->setColor(Color(1, 1, 1, 0)); }, overlap, 0, 1},
        {"inactive object", [](TwoButtons& s) { s.top->gameObject().setActive(false); }, overlap, 1, 0},
        {"a disabled button component: the image still swallows the tap",
         [](TwoButtons& s) { s.top->setEnabled(false); }, overlap, 0, 0},
        {"clipped away by a mask", maskRight, overlap, 1, 0},
        {"inside the mask", maskRight, topOnly, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The handlers refer to this struct's counters, which end with the iteration, so the
        // canvas has to be inactive by then.
        TwoButtons s;
        build(s);
        // Several cases have no setup, and calling an empty std::function throws. Setup runs
        // before ready() so that the frame lays out the changed scene.
        if (c.setup) c.setup(s);
        ready();
        tap(c.at);
        EXPECT_EQ(s.bottomClicks, c.bottomClicks);
        EXPECT_EQ(s.topClicks, c.topClicks);
        s.canvas->setActive(false);  // out of the way of the next case
    }
}

TEST_F(EventsTest, NonInteractableButtonIgnoresTapsButInvokeRuns) {
    TwoButtons s;
    build(s);
    s.top->setInteractable(false);
    ready();
    tap({780, 960});
    EXPECT_EQ(s.topClicks, 0);
    // Raises the event directly, bypassing the pointer path on which a non-interactable button
    // ignores the tap.
    s.top->onClick().invoke();
    EXPECT_EQ(s.topClicks, 1);
    s.top->setEnabled(false);
    s.top->onClick().invoke();  // whatever the state
    EXPECT_EQ(s.topClicks, 2);
}

TEST_F(EventsTest, ReleaseAwayFromTheClickTargetDoesNotClick) {
    TwoButtons s;
    build(s);
    ready();
    drag({{360, 960}, {780, 960}});  // no drag handler anywhere: a press on Bottom, a release on Top
    EXPECT_EQ(s.bottomClicks, 0);
    EXPECT_EQ(s.topClicks, 0);
    EXPECT_FALSE(s.bottom->isPressed());
    // The 20 px move exceeds the 10 px at which a drag can begin, but nothing here takes drags, so
    // the press can still end as a click.
    drag({{360, 960}, {380, 960}, {360, 970}});  // wandering, released over it again
    EXPECT_EQ(s.bottomClicks, 1);
}

TEST_F(EventsTest, PolygonImageRefusesTapsOutsideItsPolygon) {
    // Templates can hold the subclass: it registers with the image's fields.
    ComponentRegistry::registerComponent<TriangleImage>("TriangleImage", UiImage::fieldTable());
    const ComponentType* type = ComponentRegistry::byName("TriangleImage");
    ASSERT_NE(type, nullptr);

    Canvas& canvas = overlayCanvas();
    int below = 0, shaped = 0;
    button("Below", canvas.transform(), {540, 960}, {400, 400}, below);
    SceneObject& o = make("Shaped", &canvas.transform());
    // The cast relies on the type registered above being TriangleImage. The rect is set by hand
    // because the component comes from the registry and not from the image() helper.
    auto& triangle = static_cast<TriangleImage&>(o.addComponent(type->create()));
    place(o, {540, 960}, {400, 400});
    Button& b = o.addComponent<Button>();
    b.setTargetGraphic(Ref<Graphic>(&triangle));
    b.onClick().add([&] { ++shaped; });
    ready();

    // The counts are running totals. The diagonal is y = x + 420: at x 600 it passes 1020, so y
    // 780 lies under it and hits the triangle; at x 400 it passes 820, so y 1100 lies above it and
    // the tap reaches Below.
    struct Case {
        Vector2 at;
        int below, shaped;
    };
    // The rect spans 340..740 × 760..1160; the triangle lies under its diagonal.
    const Case cases[] = {
        {{700, 800}, 0, 1},  // deep inside the triangle
        {{400, 1100}, 1, 1},  // inside the rect, above the diagonal: falls through
        {{600, 780}, 1, 2},
        {{380, 1140}, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
        tap(c.at);
        EXPECT_EQ(below, c.below);
        EXPECT_EQ(shaped, c.shaped);
    }
}

TEST_F(EventsTest, HitsComeTopmostFirstAcrossCanvases) {
    // The empty centre and size are placeholders that stretch() replaces.
    auto full = [&](const std::string& name, Canvas& canvas) { stretch(image(name, canvas.transform(), {}, {}).gameObject()); };
    // Depths 0 and 1 put the cameras at x 0 and x 5000, so the two canvases stand apart in the
    // world yet cover the same screen point.
    auto depthCanvas = [&](const std::string& name, float depth, int order) -> Canvas& {
        Canvas& canvas = cameraCanvas(name, 960, {5000.0f * depth, 0, -10}, order);
        canvas.worldCamera()->setDepth(depth);
        return canvas;
    };
    Canvas& low = depthCanvas("C", 0, 100);
    full("C", low);
    Canvas& a = overlayCanvas("A", 0);
    full("A1", a);
    full("A2", a);
    Canvas& deep = depthCanvas("D", 1, 100);
    full("D", deep);
    Canvas& b = overlayCanvas("B", 5);
    full("B", b);
    Canvas& c2 = overlayCanvas("A-late", 0);  // same layer and order as A, made later: above it
    full("E", c2);
    // A nested canvas sorting on its own comes out of A's draw order.
    SceneObject& nestedObject = make("Nested", &a.transform());
    Canvas& nested = nestedObject.addComponent<Canvas>();
    stretch(nestedObject);
    nested.setOverrideSorting(true);
    nested.setSortingOrder(10);
    full("N", nested);
    ready();

    // Overlays come first, by sorting order 10, 5, 0, with the later-made canvas ahead among
    // equals and A2 ahead of A1. The camera canvases follow despite their order of 100; as they
    // share it, camera depth puts D before C.
    std::vector<std::string> names;
    for (const UiRaycastHit& hit : events->raycastAll({300, 1500})) names.push_back(hit.graphic->gameObject().name());
    EXPECT_EQ(names, (std::vector<std::string>{"N", "B", "E", "A2", "A1", "D", "C"}));

    // A camera canvas is hit only through its camera's pixel rect.
    deep.worldCamera()->setRect({0.5f, 0.0f, 0.5f, 1.0f});
    names.clear();
    for (const UiRaycastHit& hit : events->raycastAll({300, 1500})) names.push_back(hit.graphic->gameObject().name());
    EXPECT_EQ(names.back(), "C");
    // C was last before the change as well, so it is this count that shows D is gone.
    EXPECT_EQ(std::count(names.begin(), names.end(), "D"), 0);
}

TEST_F(EventsTest, CameraCanvasHitsGoThroughItsCamera) {
    // A small camera away from the origin: the canvas fills its view, so canvas units map to
    // screen pixels one to one although the world scale is tiny.
    Canvas& canvas = cameraCanvas("Ui", 5, {100, 50, -10});
    Camera& cam = *canvas.worldCamera();
    int clicks = 0;
    // Covers 170..370 × 380..580: (500, 480) misses, while (360, 570) is 10 px inside the
    // top-right corner, where a wrong scale or offset would show.
    Button& b = button("B", canvas.transform(), {270, 480}, {200, 200}, clicks);
    Camera* pressCamera = nullptr;
    auto& trigger = b.gameObject().addComponent<EventTrigger>();
    // The trigger shares its object with the button, and the press has to reach both, since the
    // click is still counted.
    trigger.add(EventTriggerType::PointerDown, [&](PointerEventData& d) { pressCamera = d.pressEventCamera; });
    ready();
    tap({500, 480});
    EXPECT_EQ(clicks, 0);
    tap({360, 570});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(pressCamera, &cam);
    cam.setEnabled(false);  // a canvas nobody sees takes no taps
    tap({270, 480});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventsTest, DragPastTheThresholdRaisesDragEventsAndCancelsTheClick) {
    const Vector2 p{540, 960};
    // The path goes to drag(), so a single point is a press and release in place. Numbers in
    // `events` are the deltas along the axis of movement.
    struct Case {
        const char* name;
        std::vector<Vector2> path;
        bool cancel;
        const char* events;
        int clicks;
    };
    // The threshold is 10 px. A first move of 15 px raises begin and drag in the same frame, both
    // with 15, and the second move adds another drag(15). Once a drag has begun, the release
    // raises end and no click.
    const Case cases[] = {
        {"a tap", {p}, false, "", 1},
        {"a wobble under the threshold", {p, p + Vector2(5, 0), p}, false, "", 1},
        {"30 px in two moves", {p, p + Vector2(15, 0), p + Vector2(30, 0)}, false, "begin(15) drag(15) drag(15) end", 0},
        {"30 px in one move", {p, p + Vector2(0, -30)}, false, "begin(-30) drag(-30) end", 0},
        {"a still frame raises no drag", {p, p + Vector2(20, 0), p + Vector2(20, 0)}, false, "begin(20) drag(20) end", 0},
        {"exactly the threshold", {p, p + Vector2(10, 0)}, false, "begin(10) drag(10) end", 0},
        {"a canceled touch does not click", {p}, true, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas& canvas = overlayCanvas();
        // The list takes the drags, the item inside it the clicks.
        SceneObject& list = make("List", &canvas.transform());
        stretch(list);
        std::ostringstream log;
        std::vector<PointerEventData> seen;
        auto& trigger = list.addComponent<EventTrigger>();
        // Builds one handler per event kind. `what` and `withDelta` are copied because they are
        // parameters of this lambda and gone once it returns; `log` and `seen` are shared by the
        // three handlers.
        auto record = [&](const char* what, bool withDelta) {
            return [&log, &seen, what, withDelta](PointerEventData& d) {
                if (log.tellp() > 0) log << " ";
                log << what;
                // Each path moves along one axis at a time, so the non-zero component is the whole
                // movement.
                float along = d.delta.x != 0 ? d.delta.x : d.delta.y;
                if (withDelta) log << "(" << along << ")";
                // Kept as a copy because the checks run after the drag is over.
                seen.push_back(d);
            };
        };
        trigger.add(EventTriggerType::BeginDrag, record("begin", true));
        trigger.add(EventTriggerType::Drag, record("drag", true));
        trigger.add(EventTriggerType::EndDrag, record("end", false));
        int clicks = 0;
        Button& item = button("Item", list.transform(), {540, 960}, {400, 400}, clicks);
        ready();

        // Finger 3 is not the default 0, so the pointerId check cannot pass on a default value.
        drag(c.path, 3, c.cancel);
        EXPECT_EQ(log.str(), c.events);
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_FALSE(item.isPressed());
        // Holds for the end event too: `dragging` is still true there and the press position is
        // still the first point. The camera is null because the canvas is an overlay.
        for (const PointerEventData& d : seen) {
            EXPECT_EQ(d.pointerId, 3);
            EXPECT_EQ(d.pressPosition, p);
            EXPECT_TRUE(d.dragging);
            EXPECT_EQ(d.pressEventCamera, nullptr);
        }
        canvas.gameObject().setActive(false);
    }
}

TEST_F(EventsTest, HandlersMayDestroyWhatTheyAreCalledOn) {
    Canvas& canvas = overlayCanvas();
    // List fills the screen beneath Item as its sibling, not its parent, so destroying either one
    // leaves the other.
    UiImage& listImage = image("List", canvas.transform(), {}, {});
    SceneObject& list = listImage.gameObject();
    stretch(list);
    auto& trigger = list.addComponent<EventTrigger>();
    int begins = 0, drags = 0, ends = 0;
    trigger.add(EventTriggerType::BeginDrag, [&](PointerEventData&) {
        ++begins;
        // The move that begins a drag would go on to raise drag on the same object, so the event
        // system has to notice here that its target is gone.
        host.runtime().scene().destroy(list);
    });
    trigger.add(EventTriggerType::Drag, [&](PointerEventData&) { ++drags; });
    trigger.add(EventTriggerType::EndDrag, [&](PointerEventData&) { ++ends; });
    int clicks = 0;
    Button& b = button("Item", canvas.transform(), {540, 960}, {400, 400}, clicks);
    // The button goes away inside its own click. The next tap at that point lands on List, which
    // counts no clicks.
    b.onClick().add([&] { host.runtime().scene().destroy(b.gameObject()); });
    ready();
    tap({540, 960});
    EXPECT_EQ(clicks, 1);
    tap({540, 960});  // gone: nothing left to click
    EXPECT_EQ(clicks, 1);
    // Starts left of Item, over List alone. The 60 px move begins the drag; without the destroy,
    // drag and end would follow.
    drag({{200, 300}, {260, 300}, {300, 300}});
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(drags + ends, 0);  // the list went away in its begin-drag
    EXPECT_FALSE(events->isPointerOverUIAt({200, 300}));
}

TEST_F(EventsTest, PressedHandlerOnAParentAndTheEventData) {
    Canvas& canvas = overlayCanvas();
    SceneObject& panel = make("Panel", &canvas.transform());
    stretch(panel);
    std::vector<std::string> log;
    auto& trigger = panel.addComponent<EventTrigger>();
    for (auto kind : {EventTriggerType::PointerDown, EventTriggerType::PointerUp, EventTriggerType::PointerClick}) {
        trigger.add(kind, [&log, kind](PointerEventData& d) {
            // Panel has no graphic and is reached only through Icon, so hitObject names what was
            // hit, not the object whose handler runs.
            log.push_back(std::to_string(static_cast<int>(kind)) + ":" + (d.hitObject ? d.hitObject->name() : "-"));
        });
    }
    image("Icon", panel.transform(), {540, 960}, {100, 100});
    ready();
    tap({540, 960});
    // Down, up and click climb from the icon (which handles nothing) to the panel.
    EXPECT_EQ(log, (std::vector<std::string>{"0:Icon", "1:Icon", "2:Icon"}));
}

TEST_F(EventsTest, MouseActsAsAPointerWhenThereIsNoTouch) {
    Canvas& canvas = overlayCanvas();
    int clicks = 0;
    button("B", canvas.transform(), {540, 960}, {400, 400}, clicks);
    ready();
    input().mouseMove({540, 960});
    input().mouseDown(0);
    host.step(1);
    // The held left button is pointer -1; id 0 stays free for a touch, and there is none.
    EXPECT_TRUE(events->isPointerOverUI(-1));
    EXPECT_FALSE(events->isPointerOverUI(0));
    input().mouseUp(0);
    host.step(1);
    EXPECT_EQ(clicks, 1);
    // Pressed and released between two frames still clicks.
    input().mouseDown(0);
    // Both changes arrive before a single step, so that one frame has to handle the press and the
    // release.
    input().mouseUp(0);
    host.step(1);
    EXPECT_EQ(clicks, 2);
}

TEST_F(EventsTest, IsPointerOverUiPerTouch) {
    Canvas& canvas = overlayCanvas();
    int clicks = 0;
    button("B", canvas.transform(), {540, 960}, {400, 400}, clicks);
    ready();
    // Two touches at once, with ids that differ from their positions in a list, so a lookup by
    // index would fail the checks below.
    input().touchBegin(4, {540, 960});
    input().touchBegin(7, {50, 50});
    host.step(1);
    EXPECT_TRUE(events->isPointerOverUI(4));
    EXPECT_FALSE(events->isPointerOverUI(7));
    EXPECT_FALSE(events->isPointerOverUI(9));  // no such pointer
    // The button covers 340..740 × 760..1160, so y 1000 is inside and y 1200 is 40 px above it.
    EXPECT_TRUE(events->isPointerOverUIAt({600, 1000}));
    EXPECT_FALSE(events->isPointerOverUIAt({600, 1200}));
    input().touchEnd(4, {540, 960});
    input().touchEnd(7, {50, 50});
    host.step(2);
    // The ended touch no longer counts, although its last position is still over the button. Touch
    // 7 hit nothing, which leaves one click.
    EXPECT_FALSE(events->isPointerOverUI(4));
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace platform
