#pragma once

#include <type_traits>

namespace platform {

// The body of a group of stored-preference writes (see PrefsStore::transact): any callable
// without arguments, borrowed for the one call it is handed to. Nothing is copied or allocated,
// so the callable must outlive that call (a lambda written at the call is fine).
class PrefsGroupBody {
public:
    template <class Fn>
        requires(!std::is_same_v<std::remove_cvref_t<Fn>, PrefsGroupBody> && std::is_invocable_v<Fn&>)
    PrefsGroupBody(Fn&& fn)  // NOLINT: converts from any callable on purpose
        : m_fn(const_cast<void*>(static_cast<const void*>(&fn))), m_call(&call<std::remove_reference_t<Fn>>) {}

    void operator()() const { m_call(m_fn); }

private:
    template <class Fn>
    static void call(void* fn) {
        (*static_cast<Fn*>(fn))();
    }

    void* m_fn;
    void (*m_call)(void*);
};

}  // namespace platform
