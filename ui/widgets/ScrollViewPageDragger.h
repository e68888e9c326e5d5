#pragma once

#include "platform/json/Record.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Vector2.h"
#include "platform/ui/BeginDragHandler.h"
#include "platform/ui/DragHandler.h"
#include "platform/ui/EndDragHandler.h"

namespace platform {
class RecyclingVerticalList;
class ScrollRect;
}  // namespace platform

namespace tovanest {

class PageView;

// Sits on a vertical list inside a home page and decides, once per drag, whether the drag
// belongs to the home screen's page view (it moved more sideways than up or down) or to the
// inner list, then hands that drag's events on to the one it chose. The direction is decided at
// the first drag event that moved away from where the drag began; a drag that ends before then
// ends in the direction of the drag before it (vertical for the first). The page view is the home
// screen's (homePageView, which the home screen fills in when it is built), taken at the first
// drag that finds one.
class ScrollViewPageDragger : public platform::Behaviour,
                              public platform::BeginDragHandler,
                              public platform::DragHandler,
                              public platform::EndDragHandler {
public:
    // Registers "ScrollViewPageDragger" with the fields scrollRect and recyclingList.
    static void registerType();

    // The inner lists it serves; either may be none.
    platform::Ref<platform::ScrollRect> scrollRect;
    platform::Ref<platform::RecyclingVerticalList> recyclingList;
    platform::Ref<PageView> pageView;
    platform::Ref<platform::ScrollRect> pageScroll;
    bool init = false;
    bool check = false;
    bool isHorizontal = false;
    platform::Vector2 startDragPosition;

    // The home screen's page view, none while there is none.
    static inline PageView* (*homePageView)() = nullptr;

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(scrollRect), PJ_FIELD(recyclingList)};

    void onBeginDrag(platform::PointerEventData& eventData) override;
    void onDrag(platform::PointerEventData& eventData) override;
    void onEndDrag(platform::PointerEventData& eventData) override;
};

}  // namespace tovanest
