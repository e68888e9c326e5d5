#pragma once

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace tovanest {

// A multicast event of the content manager: handlers are added and removed by the id Add gives.
// Raising it calls every handler subscribed at that moment, in subscription order; a handler
// removed by an earlier one during the same raise is skipped. Raising with no subscriber does
// nothing.
template <class... Args>
class BundleEvent {
public:
    using Handler = std::function<void(Args...)>;
    using Id = int;

    Id Add(Handler handler) {
        const Id id = ++m_nextId;
        m_handlers.emplace_back(id, std::move(handler));
        return id;
    }
    void Remove(Id id) {
        std::erase_if(m_handlers, [id](const auto& entry) { return entry.first == id; });
    }
    bool HasSubscriber() const { return !m_handlers.empty(); }
    size_t Count() const { return m_handlers.size(); }
    void Clear() { m_handlers.clear(); }

    void Invoke(Args... args) {
        const auto snapshot = m_handlers;
        for (const auto& [id, handler] : snapshot) {
            const bool stillThere = std::any_of(m_handlers.begin(), m_handlers.end(),
                                                [id = id](const auto& entry) { return entry.first == id; });
            if (stillThere && handler) handler(args...);
        }
    }

private:
    std::vector<std::pair<Id, Handler>> m_handlers;
    Id m_nextId = 0;
};

}  // namespace tovanest
