#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "social/TeamEventHandle.h"

namespace tovanest {

// One of the team manager's data notifications: any number of handlers without arguments, each
// held by the handle its registration returned. The handle may outlive the event (it then
// releases nothing). Main thread only.
class TeamDataEvent {
public:
    using Handler = std::function<void()>;

    TeamDataEvent() = default;
    TeamDataEvent(const TeamDataEvent&) = delete;
    TeamDataEvent& operator=(const TeamDataEvent&) = delete;

    // Adds the handler; it runs at each firing until the handle is released. None is ignored
    // (an empty handle comes back).
    [[nodiscard]] TeamEventHandle Add(Handler handler) {
        if (!handler) return {};
        const std::uint64_t id = ++m_lastId;
        m_handlers->push_back({id, std::make_shared<Handler>(std::move(handler))});
        std::weak_ptr<Entries> handlers = m_handlers;
        return TeamEventHandle([handlers, id] {
            if (auto list = handlers.lock()) std::erase_if(*list, [id](const Entry& e) { return e.id == id; });
        });
    }

    bool HasHandlers() const { return !m_handlers->empty(); }

    // Runs the handlers in the order they were added. A handler released by an earlier one in
    // the same firing is skipped; one added during the firing waits for the next.
    void Fire() const {
        if (m_handlers->empty()) return;
        const Entries snapshot = *m_handlers;
        for (const Entry& entry : snapshot) {
            const bool stillThere = std::any_of(m_handlers->begin(), m_handlers->end(),
                                                [&](const Entry& e) { return e.id == entry.id; });
            if (stillThere) (*entry.handler)();
        }
    }

private:
    struct Entry {
        std::uint64_t id;
        std::shared_ptr<Handler> handler;
    };
    using Entries = std::vector<Entry>;

    std::shared_ptr<Entries> m_handlers = std::make_shared<Entries>();
    std::uint64_t m_lastId = 0;
};

}  // namespace tovanest
