/*
 * Keeps listeners under the pointer event kind they wait for and, when a handler override calls
 * raise, runs the entries of that kind in list order.
 */
#include "platform/ui/EventTrigger.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/EventSystem.h"

namespace platform {

void EventTrigger::registerType() { ComponentRegistry::registerComponent<EventTrigger>("EventTrigger"); }

// The returned reference holds only until m_triggers next grows.
UiEvent<PointerEventData&>& EventTrigger::add(EventTriggerType kind, UiEvent<PointerEventData&>::Listener listener) {
    m_triggers.push_back(Entry{kind, {}});
    m_triggers.back().callback.add(std::move(listener));
    return m_triggers.back().callback;
}

void EventTrigger::raise(EventTriggerType kind, PointerEventData& data) {
    // A callback may add entries: walk by index over the entries there were at the start.
    const size_t count = m_triggers.size();
    for (size_t i = 0; i < count && i < m_triggers.size(); ++i) {
        if (m_triggers[i].eventId != kind) continue;
        // Invoked from a copy, since a callback that adds an entry can reallocate m_triggers and
        // move the original list.
        UiEvent<PointerEventData&> listeners = m_triggers[i].callback;
        listeners.invoke(data);
    }
}

void EventTrigger::onEnable() { EventSystem::current(); }

}  // namespace platform
