/*
 * Steers the normalised horizontal position of a scroll rect towards a target and switches page
 * objects on and off to match what that position shows. pageTo, SetDefaultIndex and OnEndDrag
 * choose the page and its target; update does the gliding, and just while m_isDrag is false.
 * OnBeginDrag notes position and time so that OnEndDrag can tell a flick from a slow drag. posList
 * is the shared table: it supplies the targets, the candidates for the nearest page and the
 * intervals that decide which pages are active.
 */
#include "ui/widgets/PageView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "framework/app/AppExtensions.h"
#include "framework/services/GameDebug.h"
#include "framework/util/Timer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Transform.h"
#include "platform/text/Culture.h"
#include "platform/text/Format.h"
#include "platform/time/Time.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Scrollbar.h"

namespace tovanest {

namespace {

constexpr const char* kTag = "PageView";
constexpr float kScrollbarSize = 0.334f;

std::string Text(float value) { return platform::toText(value, {}, platform::Culture::invariant()); }

}  // namespace

void PageView::registerType() { platform::ComponentRegistry::registerComponent<PageView>("PageView", jsonFields); }

void PageView::start() {
    m_scroll = getComponent<platform::ScrollRect>();
    if (m_scroll == nullptr) {
        GameDebug::LogError(kTag, "no ScrollRect on " + gameObject().path());
        // m_scroll stays null from here on, which makes update and SetAdaptation return at once
        // and Position answer 0.
        return;
    }
    SetAdaptation();
    if (platform::Scrollbar* bar = m_scroll->horizontalScrollbar().get()) bar->setSize(kScrollbarSize);
    platform::Transform* contents = AppExtensions::FindTransform(&transform(), "Contents");
    for (int i = 0; i < kPageCount; ++i) {
        // Child 0 is not a page, so page 0 is child 1 and page 4 is child 5. Pages without a child
        // get an empty reference, which SetPageActive skips.
        const size_t child = static_cast<size_t>(i) + 1;
        controlObjs[static_cast<size_t>(i)] =
            contents && child < contents->childCount() ? platform::Ref<platform::SceneObject>(contents->getChild(child).gameObject())
                                                       : platform::Ref<platform::SceneObject>();
    }
    if (!contents || contents->childCount() < static_cast<size_t>(kPageCount) + 1) {
        GameDebug::LogError(kTag, "\"Contents\" under " + gameObject().path() + " does not hold " +
                                      std::to_string(kPageCount + 1) + " children");
    }
}

void PageView::SetAdaptation() {
    if (m_scroll == nullptr) return;
    const platform::Rect view = transform().rect();
    const float w = view.width;
    const float h = view.height;
    platform::Transform* content = m_scroll->content().get();
    if (!content) {
        GameDebug::LogError(kTag, "the scroll view of " + gameObject().path() + " has no content");
        return;
    }
    content->setSizeWithCurrentAnchors(platform::RectAxis::Horizontal, w * kPageCount);
    content->setSizeWithCurrentAnchors(platform::RectAxis::Vertical, h);
    for (size_t j = 0; j < content->childCount(); ++j) {
        platform::Transform& page = content->getChild(j);
        page.makeRect();
        page.setSizeWithCurrentAnchors(platform::RectAxis::Horizontal, w);
        page.setSizeWithCurrentAnchors(platform::RectAxis::Vertical, h);
        // With a view 1000 wide, child 1 goes to -2000, child 3 to 0 and child 5 to 2000, in line
        // with start, which counts pages from child 1.
        page.setLocalPosition({w * (static_cast<float>(j) - 3.0f), 0.0f, 0.0f});
    }
}

void PageView::update() {
    if (m_scroll == nullptr) return;
    float position = Position();
    if (!m_isDrag) {
        const float dt = platform::Time::deltaTime();
        m_recoverTime += dt;
        // With recoverSpeed 4, fastRecover lets t grow from 0 to 1 over 0.25 seconds of
        // m_recoverTime. Otherwise a frame of 0.02 seconds gives t = 0.08, so 8% of what is left
        // is closed. The clamp keeps a long frame from overshooting the target.
        const float t = std::clamp(fastRecover ? m_recoverTime * recoverSpeed : dt * recoverSpeed, 0.0f, 1.0f);
        const float next = position + (m_targethorizontal - position) * t;
        if (next != position) {
            m_scroll->setHorizontalNormalizedPosition(next);
            // Read back so that the page refresh below works from the position the scroll rect now
            // reports.
            position = Position();
        }
    }
    // Runs during a drag too, so a neighbouring page appears as soon as it is pulled into view.
    RefreshActivePages(position);
}

void PageView::pageTo(int index) {
    if (index == curIndex) return;
    if (!HasPage(index)) {
        GameDebug::LogError(kTag, "no page " + std::to_string(index) + " in posList of " + gameObject().path());
        return;
    }
    // Set before the event, so listeners that read curIndex see the new page, and a nested pageTo
    // for the same index returns at once.
    curIndex = index;
    m_isDrag = false;
    onPageChange.invoke(index);
    if (!HasPage(curIndex)) return;  // a listener moved it elsewhere
    // Reads curIndex and not index: a listener may have called pageTo itself, and the target has
    // to follow the page chosen last.
    m_targethorizontal = posList[static_cast<size_t>(curIndex)];
    m_recoverTime = 0.0f;
}

void PageView::SetDefaultIndex(int index) {
    if (!HasPage(index)) {
        GameDebug::LogError(kTag, "no page " + std::to_string(index) + " in posList of " + gameObject().path());
        return;
    }
    // m_isDrag is left alone: while it still has its initial true, update does not glide to this
    // target.
    curIndex = index;
    m_targethorizontal = posList[static_cast<size_t>(index)];
}

bool PageView::ValueInRange(float targetValue, float value, float range) {
    const float half = range / 2.0f;
    return targetValue >= value - half && targetValue <= value + half;
}

void PageView::OnBeginDrag(platform::PointerEventData& /*eventData*/) {
    if (m_lockEvent) return;
    m_isDrag = true;
    m_startDragHorizontal = Position();
    m_startTime = Timer::GetGameTimeSinceStartUp();
}

void PageView::OnEndDrag(platform::PointerEventData& /*eventData*/) {
    if (m_lockEvent) return;
    lastSpeed = 0.0f;
    lastTime = 0.0f;
    const float position = Position();
    int index = -1;
    if (dragSpeedCheck) {
        m_endTime = Timer::GetGameTimeSinceStartUp();
        const float duration = m_endTime - m_startTime;
        GameDebug::Log(kTag, "SlideDuration:" + Text(duration));
        lastTime = duration;
        if (duration < maxSpeedCheckTime) {
            const float moved = m_startDragHorizontal - position;
            const float speed = std::fabs(moved) / duration;
            GameDebug::Log(kTag, "Speed: " + Text(speed));
            lastSpeed = speed;
            if (speed > dragSpeedLimit) {
                // moved is start minus end, so it is positive when the position fell. Going from
                // 0.5 to 0.4 in 0.1 seconds gives a speed of about 1; with a limit of 0.5 that
                // flick selects curIndex - 1.
                const int flicked = moved > 0.0f ? curIndex - 1 : curIndex + 1;
                // A flick beyond the first or last page leaves index at -1, and the nearest page
                // is used instead.
                if (HasPage(flicked)) index = flicked;
            }
        }
    }
    if (index < 0) index = NearestPage(position);
    // Lets update glide again, also when the page stays the same: the target is then still the
    // current page's.
    m_isDrag = false;
    if (index == curIndex || index < 0) return;  // back to the current page's position
    curIndex = index;
    // The same order as in pageTo: the index is stored first, then announced, and the target is
    // read afterwards from whatever curIndex has become.
    onPageChange.invoke(index);
    if (!HasPage(curIndex)) return;
    m_targethorizontal = posList[static_cast<size_t>(curIndex)];
    m_recoverTime = 0.0f;
}

float PageView::Position() const {
    platform::ScrollRect* scroll = m_scroll.get();
    return scroll ? scroll->horizontalNormalizedPosition() : 0.0f;
}

// Answers -1 when posList is empty, which OnEndDrag treats as no change. The test nearest < 0
// accepts the first entry whatever its distance.
int PageView::NearestPage(float position) const {
    int nearest = -1;
    float best = 0.0f;
    for (size_t i = 0; i < posList.size(); ++i) {
        const float d = std::fabs(posList[i] - position);
        if (nearest < 0 || d < best) {
            nearest = static_cast<int>(i);
            best = d;
        }
    }
    return nearest;
}

// The first loop handles a view at rest on one page, the second a view between two. With posList
// 0, 0.25, 0.5, 0.75, 1 a position of 0.25 activates page 1 alone, while 0.3 activates pages 1 and
// 2. A position outside the list, such as -0.05, matches neither loop and leaves the pages as they
// were.
void PageView::RefreshActivePages(float position) {
    const size_t n = posList.size();
    for (size_t i = 0; i < n; ++i) {
        if (!ValueInRange(posList[i], position)) continue;
        for (int page = 0; page < kPageCount; ++page) SetPageActive(page, page == static_cast<int>(i));
        return;
    }
    for (size_t i = 0; i + 1 < n; ++i) {
        // Sorting the pair lets the test work for a posList that falls as well as for one that
        // rises.
        const float lo = std::min(posList[i], posList[i + 1]);
        const float hi = std::max(posList[i], posList[i + 1]);
        if (position < lo || position > hi) continue;
        for (int page = 0; page < kPageCount; ++page) {
            SetPageActive(page, page == static_cast<int>(i) || page == static_cast<int>(i) + 1);
        }
        return;
    }
}

void PageView::SetPageActive(int page, bool active) {
    platform::SceneObject* object = controlObjs[static_cast<size_t>(page)].get();
    // Called for the pages each frame, so setActive is kept for real changes of state.
    if (object && object->activeSelf() != active) object->setActive(active);
}

}  // namespace tovanest
