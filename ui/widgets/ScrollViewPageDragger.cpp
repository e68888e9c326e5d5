/*
 * Holds back the start of a pointer drag until its main axis is known, then feeds it to the page
 * view's side or to the inner list's side. onBeginDrag records the start and clears check, onDrag
 * settles isHorizontal and sends the delayed begin calls, and onEndDrag follows the same flag.
 * Receivers that are not there are skipped.
 */
#include "ui/widgets/ScrollViewPageDragger.h"

#include <cmath>

#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/RecyclingVerticalList.h"
#include "platform/ui/ScrollRect.h"
#include "ui/widgets/PageView.h"

namespace tovanest {

void ScrollViewPageDragger::registerType() {
    platform::ComponentRegistry::registerComponent<ScrollViewPageDragger>("ScrollViewPageDragger", jsonFields);
}

void ScrollViewPageDragger::onBeginDrag(platform::PointerEventData& eventData) {
    PageView* home = homePageView != nullptr ? homePageView() : nullptr;
    // While there is no home view, init stays false and the next drag asks again.
    if (!init && home != nullptr) {
        pageView = platform::Ref<PageView>(home);
        pageScroll = pageView->getComponent<platform::ScrollRect>();
        init = true;
    }
    check = false;
    startDragPosition = eventData.position;
}

void ScrollViewPageDragger::onDrag(platform::PointerEventData& eventData) {
    if (!check) {
        const platform::Vector2 delta = eventData.position - startDragPosition;
        if (delta.x == 0.0f && delta.y == 0.0f) return;  // not moved yet: undecided
        check = true;
        // An exact diagonal counts as vertical: a delta of (5, -5) goes to the list, (6, -5) to
        // the page view.
        isHorizontal = std::fabs(delta.x) > std::fabs(delta.y);
        if (isHorizontal) {
            // The receivers have seen nothing of this drag yet, so they get their begin call here,
            // ahead of the drag call below.
            if (PageView* view = pageView.get()) view->OnBeginDrag(eventData);
            if (platform::ScrollRect* scroll = pageScroll.get()) scroll->onBeginDrag(eventData);
        } else {
            if (platform::RecyclingVerticalList* list = recyclingList.get()) list->onBeginDrag(eventData);
            if (platform::ScrollRect* scroll = scrollRect.get()) scroll->onBeginDrag(eventData);
        }
    }
    if (isHorizontal) {
        // PageView gets no drag calls: it reads the scroll position at the begin and the end, and
        // this scroll rect handles the movement in between.
        if (platform::ScrollRect* scroll = pageScroll.get()) scroll->onDrag(eventData);
    } else {
        if (platform::RecyclingVerticalList* list = recyclingList.get()) list->onDrag(eventData);
        if (platform::ScrollRect* scroll = scrollRect.get()) scroll->onDrag(eventData);
    }
}

void ScrollViewPageDragger::onEndDrag(platform::PointerEventData& eventData) {
    if (isHorizontal) {
        if (PageView* view = pageView.get()) view->OnEndDrag(eventData);
        if (platform::ScrollRect* scroll = pageScroll.get()) scroll->onEndDrag(eventData);
    } else {
        if (platform::RecyclingVerticalList* list = recyclingList.get()) list->onEndDrag(eventData);
        if (platform::ScrollRect* scroll = scrollRect.get()) scroll->onEndDrag(eventData);
    }
}

}  // namespace tovanest
