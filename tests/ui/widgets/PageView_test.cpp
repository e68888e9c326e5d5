// The home screen's paged view: five pages side by side in a horizontal scroll view, snapped to
// whole pages after a drag (or moved one page on by a flick), with only the pages in view active.
#include "ui/widgets/PageView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/device/Log.h"
#include "platform/scene/Transform.h"
#include "tests/ui/PageViewTestSupport.h"

namespace tovanest {
namespace {

using PageViewTest = testing::HomePagesTest;
using testing::kDt;
using testing::kH;
using testing::kW;

// Position() runs from 0 to 1 over the content, so the five pages rest at 0, 0.25, 0.5, 0.75 and
// 1.
TEST_F(PageViewTest, StartLaysThePagesOutOneViewWideAroundTheMiddlePage) {
    const platform::Transform& content = contents->transform();
    EXPECT_EQ(content.rect().width, 5 * kW);
    EXPECT_EQ(content.rect().height, kH);
    for (size_t j = 0; j < content.childCount(); ++j) {
        SCOPED_TRACE(j);
        const platform::Transform& page = content.getChild(j);
        EXPECT_EQ(page.rect().width, kW);
        EXPECT_EQ(page.rect().height, kH);
        // Child 3 sits at 0 and the others one view width apart on either side, so child 1 is at
        // -2 widths and child 5 would be at +2.
        EXPECT_EQ(page.localPosition().x, kW * (static_cast<float>(j) - 3.0f));
    }
    for (int i = 0; i < PageView::kPageCount; ++i) {
        // The pages start at the second child: page i is child i + 1, and child 0 is laid out with
        // them but is not a page.
        EXPECT_EQ(view->controlObjs[static_cast<size_t>(i)].get(), &contents->child(static_cast<size_t>(i) + 1));
    }
    EXPECT_FLOAT_EQ(Position(), 0.5f) << "the middle page is in view";
    EXPECT_EQ(Active(), (std::vector<bool>{false, false, true, false, false}));
    EXPECT_TRUE(view->m_isDrag) << "it waits for the first page change";
    EXPECT_EQ(platform::Log::count(platform::LogLevel::Error, ""), 0u);
}

TEST_F(PageViewTest, OnlyThePagesInViewAreActive) {
    struct Case {
        float position;
        std::vector<bool> active;
    };
    // A page is in view while the position is less than 0.25 from its own. At 0.1, pages 0 and 1
    // both show; at 0.75 only page 3 does, as its neighbours are a full page away.
    const Case cases[] = {
        {0.75f, {false, false, false, true, false}},
        {0.375f, {false, true, true, false, false}},    // exactly between pages 1 and 2
        {0.1f, {true, true, false, false, false}},
        {0.50004f, {false, false, true, false, false}},  // within 0.00005 of page 2
        {1.0f, {false, false, false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        SetPosition(c.position);
        // The active pages are worked out anew in the frame update, so one step is needed after
        // moving the view.
        host.step(1);
        EXPECT_NEAR(Position(), c.position, 1e-6f) << "in drag state the view stays where it is";
        EXPECT_EQ(Active(), c.active);
    }
}

TEST_F(PageViewTest, PageToTellsTheListenersAndGlidesToThePage) {
    // Asking for the current page changes nothing, not even the drag state, so no glide starts.
    view->pageTo(2);
    EXPECT_TRUE(changes.empty()) << "already there";
    EXPECT_TRUE(view->m_isDrag);

    view->pageTo(4);
    EXPECT_EQ(changes, std::vector<int>{4});
    EXPECT_EQ(view->curIndex, 4);
    EXPECT_FALSE(view->m_isDrag);
    // One step short of the full 0.25 s; the next one lands on the page.
    host.step(14, kDt);
    EXPECT_LT(Position(), 1.0f) << "a fast move takes 1 / recoverSpeed = 0.25 s";
    EXPECT_GT(Position(), 0.5f);
    host.step(1, kDt);
    EXPECT_FLOAT_EQ(Position(), 1.0f);
    EXPECT_EQ(Active(), (std::vector<bool>{false, false, false, false, true}));

    // The slow move closes a fixed share of what is left, so it starts fast and flattens out.
    // Gliding to 0 makes the position equal to the distance left: 1 - 4 x kDt after one step, and
    // that squared after two.
    view->fastRecover = false;
    view->pageTo(0);
    host.step(1, kDt);
    EXPECT_NEAR(Position(), 1.0f - 4.0f * kDt, 1e-5f) << "a slow move closes recoverSpeed x dt of the distance";
    host.step(1, kDt);
    EXPECT_NEAR(Position(), (1.0f - 4.0f * kDt) * (1.0f - 4.0f * kDt), 1e-5f);
}

TEST_F(PageViewTest, SetDefaultIndexNeitherNotifiesNorMovesAndUnknownPagesAreRefused) {
    // The index and the target change, but the view stays in drag state, so thirty steps do not
    // move it towards 0.75.
    view->SetDefaultIndex(3);
    host.step(30);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(view->curIndex, 3);
    EXPECT_EQ(view->m_targethorizontal, 0.75f);
    EXPECT_FLOAT_EQ(Position(), 0.5f);

    // Just outside the range 0 to 4 on either side. Each call leaves one error in the log and the
    // index as it was.
    view->pageTo(5);
    view->SetDefaultIndex(-1);
    EXPECT_EQ(view->curIndex, 3);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(platform::Log::count(platform::LogLevel::Error, "no page"), 2u);
}

TEST_F(PageViewTest, ADragEndsOnTheNearestPageOrOnePageOnForAFlick) {
    struct Case {
        const char* what;
        bool speedCheck;
        int from;  // the current page
        float start, end, seconds;
        int page;
        float lastSpeed, lastTime;
    };
    // A flick has to be both short and faster than 0.3 per second, and it counts from the current
    // page, not from where the drag ended: 0.45 is nearest to page 2, yet 0.05 / 0.15 = 0.333
    // turns to page 1. At 0.02 / 0.15 = 0.133 the nearest page wins. Drags that last too long
    // leave the speed at 0.
    const Case cases[] = {
        {"a flick back: 0.05 in 0.15 s is 0.333 per second", true, 2, 0.5f, 0.45f, 0.15f, 1, 0.05f / 0.15f, 0.15f},
        {"the same drag in 0.25 s snaps back to the nearest page", true, 2, 0.5f, 0.45f, 0.25f, 2, 0.0f, 0.25f},
        {"a flick on", true, 2, 0.5f, 0.56f, 0.1f, 3, 0.06f / 0.1f, 0.1f},
        {"longer than a flick: the nearest page, unmeasured", true, 2, 0.5f, 0.34f, 0.21f, 1, 0.0f, 0.21f},
        {"below the speed limit", true, 2, 0.5f, 0.48f, 0.15f, 2, 0.02f / 0.15f, 0.15f},
        {"a flick back from the first page: the nearest page", true, 0, 0.1f, 0.02f, 0.1f, 0, 0.08f / 0.1f, 0.1f},
        {"a flick on from the last page: the nearest page", true, 4, 0.9f, 0.95f, 0.1f, 4, 0.05f / 0.1f, 0.1f},
        {"without the speed check: the nearest page", false, 2, 0.5f, 0.36f, 0.05f, 1, 0.0f, 0.0f},
        {"a tie goes to the lower page", false, 2, 0.5f, 0.375f, 0.05f, 1, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view->dragSpeedCheck = c.speedCheck;
        view->dragSpeedLimit = 0.3f;
        // Sets the page without telling the listeners, where pageTo() would add an entry to the
        // changes.
        view->SetDefaultIndex(c.from);
        changes.clear();
        Drag(c.start, c.end, c.seconds);
        EXPECT_EQ(view->curIndex, c.page);
        // Listeners hear of a page only when it differs from the one the drag started on.
        EXPECT_EQ(changes, c.page == c.from ? std::vector<int>{} : std::vector<int>{c.page});
        EXPECT_FALSE(view->m_isDrag);
        // The last two cases follow one that measured 0.5 in 0.1 s, so their zeros show that old
        // measurements do not survive a new drag.
        EXPECT_NEAR(view->lastSpeed, c.lastSpeed, 1e-3f);
        EXPECT_NEAR(view->lastTime, c.lastTime, 1e-5f);
        EXPECT_EQ(view->m_targethorizontal, view->posList[static_cast<size_t>(c.page)]);
    }
}

TEST_F(PageViewTest, ALockedViewIgnoresDragsAndALockInsideADragKeepsItStill) {
    // Takes the view out of drag state first. Only then can it glide back to 0.75 after the locked
    // drag has left it at 0.55.
    view->pageTo(3);
    host.step(30);
    view->LockEvent();
    Drag(0.75f, 0.55f, 0.1f);
    EXPECT_EQ(view->curIndex, 3);
    EXPECT_FALSE(view->m_isDrag);
    host.step(30);
    EXPECT_FLOAT_EQ(Position(), 0.75f) << "the locked drag's end was ignored; the view went back";

    view->UnLockEvent();
    platform::PointerEventData data;
    SetPosition(0.6f);
    view->OnBeginDrag(data);
    // Locked between begin and end: the begin has already set the drag state, and the ignored end
    // cannot clear it.
    view->LockEvent();
    view->OnEndDrag(data);
    host.step(30);
    EXPECT_TRUE(view->m_isDrag);
    EXPECT_FLOAT_EQ(Position(), 0.6f) << "still in drag state, so it does not move";
    // The view is still locked here. The lock holds off drags only, and a page change from code
    // also ends the drag state left behind.
    view->pageTo(2);
    host.step(30);
    EXPECT_FLOAT_EQ(Position(), 0.5f);
}

// The whole road: a finger swipes left across the screen, the scroll view follows it, and on
// release the flick moves the view to the next page.
TEST_F(PageViewTest, ASwipeAcrossTheScreenTurnsThePage) {
    view->dragSpeedCheck = true;
    view->dragSpeedLimit = 0.3f;
    // The finger goes left, so the content follows it and the position grows, from page 2 towards
    // page 3.
    drag({{800, 960}, {740, 960}, {680, 960}, {620, 960}, {560, 960}, {500, 960}});
    EXPECT_EQ(changes, std::vector<int>{3});
    EXPECT_GT(view->lastSpeed, 0.3f);
    host.step(20);
    EXPECT_FLOAT_EQ(Position(), 0.75f);
    EXPECT_EQ(Active(), (std::vector<bool>{false, false, false, true, false}));

    view->dragSpeedCheck = false;  // a slow, short drag comes back
    drag({{500, 960}, {520, 960}, {540, 960}, {560, 960}});
    // The list was not cleared, so the single 3 is from the swipe above: snapping back to the
    // current page tells nobody.
    EXPECT_EQ(changes, std::vector<int>{3});
    host.step(20);
    EXPECT_FLOAT_EQ(Position(), 0.75f);
}

}  // namespace
}  // namespace tovanest
