#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace platform {

// A list of listeners a widget raises (a button's click, a toggle's value change). add returns
// an id for remove. invoke calls a copy of the list in the order the listeners were added, so
// a listener that adds or removes listeners changes the next invoke, not the running one.
template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = int;

    // Adds a listener and returns its id (ids start at 1; an empty function is refused and gets 0).
    ListenerId add(Listener listener) {
        if (!listener) return 0;
        ListenerId id = m_nextId++;
        m_listeners.push_back({id, std::move(listener)});
        return id;
    }
    // Removes the listener with that id; false when there is none.
    bool remove(ListenerId id) {
        for (auto it = m_listeners.begin(); it != m_listeners.end(); ++it) {
            if (it->id == id) {
                m_listeners.erase(it);
                return true;
            }
        }
        return false;
    }
    void removeAll() { m_listeners.clear(); }
    size_t listenerCount() const { return m_listeners.size(); }

    void invoke(Args... args) const {
        const auto copy = m_listeners;
        for (const auto& entry : copy) entry.fn(args...);
    }

private:
    struct Entry {
        ListenerId id;
        Listener fn;
    };
    std::vector<Entry> m_listeners;
    ListenerId m_nextId = 1;
};

}  // namespace platform
