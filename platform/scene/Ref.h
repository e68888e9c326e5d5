#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>

#include "platform/scene/NullObjectError.h"
#include "platform/scene/Object.h"

namespace platform {

// A weak, hashable handle to an engine object (scene object, component or asset). It reads none
// (`== nullptr`, get() == nullptr) when never set and from the moment its target is destroyed;
// dereferencing none throws NullObjectError. T may be incomplete wherever the handle is only
// stored, copied or compared.
template <class T>
class Ref {
public:
    using element_type = T;

    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : m_ptr(target) {
        if (target) m_control = static_cast<const Object*>(target)->control();
    }
    Ref(T& target) : Ref(&target) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>>>
    Ref(const Ref<U>& other) : m_ptr(other.m_ptr), m_control(other.m_control) {}

    // The target, or nullptr when none.
    T* get() const { return alive() ? m_ptr : nullptr; }
    T* operator->() const { return &deref(); }
    T& operator*() const { return deref(); }
    explicit operator bool() const { return alive(); }

    // The target as U (dynamic cast); none when the target is none or not a U.
    template <class U>
    Ref<U> as() const {
        T* p = get();
        if (!p) return {};
        return Ref<U>(dynamic_cast<U*>(p));
    }

    void reset() {
        m_ptr = nullptr;
        m_control.reset();
    }

    // Identity of the target (stays stable after it is destroyed); nullptr when never set.
    const ObjectControl* identity() const { return m_control.get(); }

    // None test: true when never set or destroyed.
    friend bool operator==(const Ref& r, std::nullptr_t) { return !r.alive(); }
    // Identity: two handles are equal when they were made for the same object (also after it
    // was destroyed), so equality agrees with the hash.
    friend bool operator==(const Ref& a, const Ref& b) { return a.identity() == b.identity(); }

private:
    template <class U>
    friend class Ref;

    bool alive() const { return m_control && m_control->alive; }
    T& deref() const {
        if (!alive()) throw NullObjectError(m_control ? "The object was destroyed but is still being accessed"
                                                      : "The handle was never set");
        return *m_ptr;
    }

    T* m_ptr = nullptr;
    std::shared_ptr<ObjectControl> m_control;
};

}  // namespace platform

template <class T>
struct std::hash<platform::Ref<T>> {
    size_t operator()(const platform::Ref<T>& r) const noexcept {
        return std::hash<const void*>()(r.identity());
    }
};
