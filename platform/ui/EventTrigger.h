#pragma once

#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/ui/BeginDragHandler.h"
#include "platform/ui/DragHandler.h"
#include "platform/ui/EndDragHandler.h"
#include "platform/ui/PointerClickHandler.h"
#include "platform/ui/PointerDownHandler.h"
#include "platform/ui/PointerUpHandler.h"
#include "platform/ui/UiEvent.h"

namespace platform {

enum class EventTriggerType { PointerDown = 0, PointerUp = 1, PointerClick = 2, BeginDrag = 3, Drag = 4, EndDrag = 5 };

// Forwards the pointer events of its object to callbacks: each entry names one event kind and
// holds the listeners to run for it. Several entries may name the same kind; they run in order.
class EventTrigger : public Behaviour,
                     public PointerDownHandler,
                     public PointerUpHandler,
                     public PointerClickHandler,
                     public BeginDragHandler,
                     public DragHandler,
                     public EndDragHandler {
public:
    struct Entry {
        EventTriggerType eventId = EventTriggerType::PointerClick;
        UiEvent<PointerEventData&> callback;
    };

    EventTrigger() = default;
    ~EventTrigger() override = default;

    // Registers "EventTrigger" (no template fields: entries are made in code).
    static void registerType();

    std::vector<Entry>& triggers() { return m_triggers; }
    // Adds an entry for `kind` with one listener; returns the entry's listener list.
    UiEvent<PointerEventData&>& add(EventTriggerType kind, UiEvent<PointerEventData&>::Listener listener);

    void onPointerDown(PointerEventData& data) override { raise(EventTriggerType::PointerDown, data); }
    void onPointerUp(PointerEventData& data) override { raise(EventTriggerType::PointerUp, data); }
    void onPointerClick(PointerEventData& data) override { raise(EventTriggerType::PointerClick, data); }
    void onBeginDrag(PointerEventData& data) override { raise(EventTriggerType::BeginDrag, data); }
    void onDrag(PointerEventData& data) override { raise(EventTriggerType::Drag, data); }
    void onEndDrag(PointerEventData& data) override { raise(EventTriggerType::EndDrag, data); }

    void onEnable() override;

private:
    void raise(EventTriggerType kind, PointerEventData& data);

    std::vector<Entry> m_triggers;
};

}  // namespace platform
