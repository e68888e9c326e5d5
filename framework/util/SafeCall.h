#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace tovanest {

// Calls the one-shot callback held in a field and then clears the field, unless the callback
// stored a new callback into it while it ran (then the new one stays). An empty field calls
// nothing.
//
// std::function has no identity, so the call marks the field: while the callback runs, the field
// holds a forwarding stand-in (calling it calls the same callback) that carries a token of this
// call. Afterwards the field is cleared only when it still holds that stand-in; anything else in
// it was stored by someone during the call and is kept. Should the callback throw, the field gets
// the callback back (if nobody replaced it) and the exception goes on.
class SafeCall {
public:
    template<class... Args>
    static void Call(std::function<void(Args...)>& field, std::type_identity_t<Args>... values) {
        if (!field) return;
        using Callback = std::function<void(Args...)>;
        auto remembered = std::make_shared<Callback>(std::move(field));
        field = Marker<Args...>{remembered};
        try {
            (*remembered)(std::forward<Args>(values)...);
        } catch (...) {
            if (HoldsMarker(field, remembered)) field = std::move(*remembered);
            throw;
        }
        if (HoldsMarker(field, remembered)) field = nullptr;
    }

private:
    template<class... Args>
    struct Marker {
        std::shared_ptr<std::function<void(Args...)>> callback;
        void operator()(Args... values) const { (*callback)(std::forward<Args>(values)...); }
    };

    template<class... Args>
    static bool HoldsMarker(const std::function<void(Args...)>& field,
                            const std::shared_ptr<std::function<void(Args...)>>& token) {
        const auto* marker = field.template target<Marker<Args...>>();
        return marker != nullptr && marker->callback == token;
    }
};

}  // namespace tovanest
