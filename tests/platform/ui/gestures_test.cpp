/*
 * Checks how raw touches and the mouse are turned into start, swipe, end and tap gestures. The
 * fixture registers one handler for each of the four kinds, and these append to two logs: short
 * names for checking order, and formatted lines for checking finger, position, delta and the
 * over-UI flag. Tests queue input, step the host so that the gestures are raised, then compare a
 * log with the expected sequence.
 */
#include <sstream>
#include <string>
#include <vector>

#include "events_fixture.h"
#include "platform/ui/Gestures.h"

namespace platform {
namespace {

class GesturesTest : public UiPointerTest {
protected:
    // The handler ids are stored in table order, which a later test relies on: ids[0] belongs to
    // TouchStart and ids[3] to Tap.
    GesturesTest() {
        const std::pair<GestureKind, const char*> kinds[] = {{GestureKind::TouchStart, "start"},
                                                             {GestureKind::Swipe, "swipe"},
                                                             {GestureKind::TouchEnd, "end"},
                                                             {GestureKind::Tap, "tap"}};
        for (const auto& [kind, name] : kinds) {
            // A plain copy, because C++17 lambdas cannot capture a structured binding.
            const char* label = name;
            ids.push_back(Gestures::on(kind, [this, label](const GestureEvent& e) {
                names.push_back(label);
                // A stream prints whole floats without decimals, so a line reads like "swipe f0
                // (130,100) d(30,0)".
                std::ostringstream s;
                s << label << " f" << e.fingerIndex << " (" << e.screenPosition.x << "," << e.screenPosition.y << ") d("
                  << e.deltaPosition.x << "," << e.deltaPosition.y << ")" << (e.overUI ? " ui" : "");
                details.push_back(s.str());
            }));
        }
    }

    std::string joined() const {
        std::string out;
        for (const auto& n : names) out += (out.empty() ? "" : " ") + n;
        return out;
    }

    std::vector<Gestures::HandlerId> ids;
    std::vector<std::string> names;
    std::vector<std::string> details;
};

TEST_F(GesturesTest, TouchesBecomeGestures) {
    const Vector2 p{300, 300};
    struct Case {
        const char* name;
        std::vector<Vector2> path;  // one frame per point after the first
        int holdFrames;             // extra still frames of 1/8 s before the release (also 1/8 s)
        bool cancel;
        const char* expected;
    };
    // A swipe starts once the finger is more than 20 px from its start. In the 40 px drag the
    // frames at 10 and 20 raise nothing and those at 30 and 40 raise one each. After that even a
    // frame back at 5 px counts, provided the finger moved in it.
    const Case cases[] = {
        {"a short touch taps", {p}, 0, false, "start end tap"},
        {"a 40 px drag swipes and does not tap",
         {p, p + Vector2(10, 0), p + Vector2(20, 0), p + Vector2(30, 0), p + Vector2(40, 0)}, 0, false,
         "start swipe swipe end"},
        {"exactly 20 px is not yet a swipe", {p, p + Vector2(0, 20)}, 0, false, "start end tap"},
        {"once swiping, moving back still swipes",
         {p, p + Vector2(25, 0), p + Vector2(5, 0)}, 0, false, "start swipe swipe end"},
        {"a still frame raises no swipe", {p, p + Vector2(30, 0), p + Vector2(30, 0)}, 0, false,
         "start swipe end"},
        {"0.5 s is still a tap", {p}, 3, false, "start end tap"},
        {"0.625 s is too long for a tap", {p}, 4, false, "start end"},
        {"a canceled touch ends like a release", {p}, 0, true, "start end tap"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        names.clear();
        input().touchBegin(0, c.path.front());
        host.step(1);
        for (size_t i = 1; i < c.path.size(); ++i) {
            input().touchMove(0, c.path[i]);
            host.step(1);
        }
        // 1/8 s has an exact binary form, so the frame times add up without rounding: 3 held
        // frames and the release make exactly 0.5 s, 4 and the release 0.625 s.
        const float dt = c.holdFrames > 0 ? 0.125f : 1.0f / 60.0f;
        host.step(c.holdFrames, dt);
        if (c.cancel) {
            input().touchCancel(0, c.path.back());
        } else {
            input().touchEnd(0, c.path.back());
        }
        host.step(1, dt);
        EXPECT_EQ(joined(), c.expected);
    }
}

// The touch ids 5 and 8 are reported as finger indexes 0 and 1. The finger that swiped gets no
// tap, and both ends are raised before the other finger's tap. The panel covers x 440 to 640 and y
// 860 to 1060, so only the second finger is over UI.
TEST_F(GesturesTest, EventsCarryFingerPositionDeltaAndOverUi) {
    Canvas& canvas = overlayCanvas();
    image("Panel", canvas.transform(), {540, 960}, {200, 200});
    ready();
    input().touchBegin(5, {100, 100});
    input().touchBegin(8, {540, 960});
    host.step(1);
    input().touchMove(5, {130, 100});
    host.step(1);
    input().touchEnd(5, {130, 100});
    input().touchEnd(8, {540, 960});
    host.step(1);
    EXPECT_EQ(details, (std::vector<std::string>{
                           "start f0 (100,100) d(0,0)",
                           "start f1 (540,960) d(0,0) ui",
                           "swipe f0 (130,100) d(30,0)",
                           "end f0 (130,100) d(0,0)",
                           "end f1 (540,960) d(0,0) ui",
                           "tap f1 (540,960) d(0,0) ui",
                       }));
}

TEST_F(GesturesTest, RaisedAfterTheUiEventsOfTheFrame) {
    Canvas& canvas = overlayCanvas();
    int clicks = 0;
    Button& b = button("B", canvas.transform(), {540, 960}, {200, 200}, clicks);
    // The click goes into the same log as the gestures, which makes their relative order visible:
    // it must land before the end and tap of the release.
    b.onClick().add([this] { names.push_back("click"); });
    ready();
    tap({540, 960});
    EXPECT_EQ(joined(), "start click end tap");
}

TEST_F(GesturesTest, MouseIsFingerZeroAndOffStopsAHandler) {
    input().mouseMove({50, 60});
    input().mouseDown(0);
    host.step(1);
    input().mouseUp(0);
    host.step(1);
    EXPECT_EQ(details, (std::vector<std::string>{"start f0 (50,60) d(0,0)", "end f0 (50,60) d(0,0)",
                                                 "tap f0 (50,60) d(0,0)"}));

    // An id can be removed once, and only under the kind it was registered for. The failed call
    // with the Swipe kind leaves the TouchStart handler in place, as the "start" logged by the
    // last tap shows.
    EXPECT_TRUE(Gestures::off(GestureKind::Tap, ids[3]));
    EXPECT_FALSE(Gestures::off(GestureKind::Tap, ids[3]));
    EXPECT_FALSE(Gestures::off(GestureKind::Swipe, ids[0]));  // a TouchStart id
    names.clear();
    tap({10, 10});
    EXPECT_EQ(joined(), "start end");
}

}  // namespace
}  // namespace platform
