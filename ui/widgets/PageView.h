#pragma once

#include <array>
#include <vector>

#include "platform/json/Record.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/BeginDragHandler.h"
#include "platform/ui/EndDragHandler.h"
#include "platform/ui/UiEvent.h"

namespace platform {
class ScrollRect;
}  // namespace platform

namespace tovanest {

// Snaps a horizontal scroll view to whole pages: the home screen's five pages (shop,
// leaderboard, main, team, settings; index 2 is the main page). On its object sits the scroll
// view; its child "Contents" holds a first child and then the five pages.
//
// A drag that ends moves the view to the page nearest to where it was let go, or, with
// dragSpeedCheck, a flick (shorter than maxSpeedCheckTime and faster than dragSpeedLimit, in
// normalised units per second on the game clock) moves one page on in the flick's direction.
// The view then glides to the page's posList entry: with fastRecover it arrives
// 1 / recoverSpeed seconds after the move began, otherwise it closes recoverSpeed × the frame
// time of the remaining distance every frame. Only the pages in view are active. The view starts
// in drag state, so it stays where the template left it until the first pageTo or finished drag.
class PageView : public platform::Behaviour, public platform::BeginDragHandler, public platform::EndDragHandler {
public:
    static constexpr int kPageCount = 5;

    // Registers "PageView" with the fields posList, recoverSpeed, fastRecover, dragSpeedCheck,
    // dragSpeedLimit and maxSpeedCheckTime.
    static void registerType();

    platform::Ref<platform::ScrollRect> m_scroll;  // on this object, taken at start
    // The horizontal normalised scroll position of each page, in page order.
    std::vector<float> posList;
    bool m_isDrag = true;
    float m_recoverTime = 0.0f;
    float m_startDragHorizontal = 0.0f;
    float m_targethorizontal = 0.0f;
    int curIndex = 0;
    float recoverSpeed = 4.0f;
    bool fastRecover = false;
    bool dragSpeedCheck = false;
    float dragSpeedLimit = 0.0f;
    float m_endTime = 0.0f;
    float m_startTime = 0.0f;
    float maxSpeedCheckTime = 0.2f;
    // Told the new page index whenever the page changes.
    platform::UiEvent<int> onPageChange;
    // Speed and duration of the last finished drag, as measured (0 when not measured).
    float lastSpeed = 0.0f;
    float lastTime = 0.0f;
    bool m_lockEvent = false;
    std::array<platform::Ref<platform::SceneObject>, kPageCount> controlObjs;

    static constexpr auto jsonFields = platform::json::Fields{
        PJ_FIELD(posList),        PJ_FIELD(recoverSpeed),   PJ_FIELD(fastRecover),
        PJ_FIELD(dragSpeedCheck), PJ_FIELD(dragSpeedLimit), PJ_FIELD(maxSpeedCheckTime)};

    // Lays the pages out side by side, one view wide each, page 2 at the content's origin.
    void SetAdaptation();
    // Moves to `index` and tells the listeners; nothing when it is the current page. An index
    // without a posList entry is logged and ignored.
    void pageTo(int index);
    // Makes `index` current and the target, without listeners and without starting a move.
    void SetDefaultIndex(int index);
    // While locked, drags are ignored.
    void LockEvent() { m_lockEvent = true; }
    void UnLockEvent() { m_lockEvent = false; }
    // Whether targetValue lies within range / 2 of value (both ends included).
    static bool ValueInRange(float targetValue, float value, float range = 0.0001f);

    void OnBeginDrag(platform::PointerEventData& eventData);
    void OnEndDrag(platform::PointerEventData& eventData);
    void onBeginDrag(platform::PointerEventData& eventData) override { OnBeginDrag(eventData); }
    void onEndDrag(platform::PointerEventData& eventData) override { OnEndDrag(eventData); }

    void start() override;
    void update() override;

private:
    float Position() const;
    // Only the pages in view active.
    void RefreshActivePages(float position);
    void SetPageActive(int page, bool active);
    // The page whose posList entry is nearest to `position` (the lower index on a tie).
    int NearestPage(float position) const;
    bool HasPage(int index) const { return index >= 0 && index < static_cast<int>(posList.size()); }
};

}  // namespace tovanest
