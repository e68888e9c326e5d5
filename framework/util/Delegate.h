#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace tovanest {

template <class Signature>
class Delegate;

// A callable that knows who it belongs to: a handler bound to a receiver object (or to no
// receiver for a free function). Two values compare equal when receiver and handler are the
// same, so a freshly made value finds and removes one that was registered earlier:
//
//     bus.AddListener(name, Message::Bind(this, &HudManager::OnCoinAdd));
//     bus.RemoveListener(name, Message::Bind(this, &HudManager::OnCoinAdd));
//
// Ways to make one:
//  - `Bind(obj, &T::Method)`: receiver `obj` (non-owning: it must outlive the registration),
//    handler the method;
//  - `Of(&function)` or a plain function pointer: no receiver, handler the function;
//  - `Keyed(receiver, "name", lambda)`: a lambda whose identity is the receiver and the name;
//  - any other callable (a lambda): an identity of its own that only its copies share, so it
//    can be removed only with a copy of the same value.
// A default-made value is "none": it equals only another none and must not be called.
template <class R, class... Args>
class Delegate<R(Args...)> {
public:
    using Function = std::function<R(Args...)>;

    Delegate() = default;
    Delegate(std::nullptr_t) {}  // NOLINT: none, as a null callback

    // A plain function pointer (identity: the function) or any other callable (identity: its own).
    template <class F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, Delegate> &&
                 !std::is_same_v<std::remove_cvref_t<F>, std::nullptr_t> &&
                 std::is_invocable_r_v<R, std::remove_cvref_t<F>&, Args...>)
    Delegate(F&& callable) {  // NOLINT: implicit on purpose, callbacks are written as lambdas
        using D = std::decay_t<F>;
        if constexpr (std::is_pointer_v<D> && std::is_function_v<std::remove_pointer_t<D>>) {
            const D function = callable;  // a function reference decays to the same pointer
            if (function == nullptr) return;
            m_handler = HandlerKey('F', function);
            m_function = Function(function);
        } else {
            m_handler = UniqueKey();
            m_function = Function(std::forward<F>(callable));
        }
    }

    // `method` called on `receiver`. Both must be set (a null one is a programming error).
    template <class T, class M>
        requires std::is_member_function_pointer_v<M>
    static Delegate Bind(T* receiver, M method) {
        if (receiver == nullptr || method == nullptr) {
            throw std::invalid_argument("Delegate::Bind needs a receiver and a method");
        }
        Delegate d;
        d.m_receiver = ReceiverAddress(receiver, method);
        d.m_handler = HandlerKey('M', method);
        d.m_function = [receiver, method](Args... args) -> R {
            if constexpr (std::is_void_v<R>) {
                std::invoke(method, receiver, std::forward<Args>(args)...);
            } else {
                return std::invoke(method, receiver, std::forward<Args>(args)...);
            }
        };
        return d;
    }

    // A free or static function; a null pointer gives none.
    template <class FR, class... FArgs>
    static Delegate Of(FR (*function)(FArgs...)) {
        return Delegate(function);
    }

    // A callable whose identity is (receiver, key): every value made with the same pair is equal,
    // whatever the callable, so it can be made again for the removal.
    template <class F>
        requires std::is_invocable_r_v<R, std::remove_cvref_t<F>&, Args...>
    static Delegate Keyed(const void* receiver, std::string_view key, F&& callable) {
        Delegate d;
        d.m_receiver = receiver;
        d.m_handler = "K";
        d.m_handler += key;
        d.m_function = Function(std::forward<F>(callable));
        return d;
    }

    explicit operator bool() const { return static_cast<bool>(m_function); }

    // Calling none is a programming error (std::bad_function_call).
    R operator()(Args... args) const { return m_function(std::forward<Args>(args)...); }

    // The receiver's address (nullptr for free functions and plain lambdas).
    const void* Receiver() const { return m_receiver; }

    friend bool operator==(const Delegate& a, const Delegate& b) {
        return a.m_receiver == b.m_receiver && a.m_handler == b.m_handler;
    }

private:
    // The receiver as the class that declares the method, so the same object gives the same
    // address whether it is bound through a derived or a base pointer.
    template <class T, class M>
    static const void* ReceiverAddress(T* receiver, M) {
        using Class = typename MemberClass<M>::type;
        return static_cast<const void*>(static_cast<const Class*>(receiver));
    }

    template <class M>
    struct MemberClass;
    template <class MR, class C, class... MArgs>
    struct MemberClass<MR (C::*)(MArgs...)> { using type = C; };
    template <class MR, class C, class... MArgs>
    struct MemberClass<MR (C::*)(MArgs...) const> { using type = C; };
    template <class MR, class C, class... MArgs>
    struct MemberClass<MR (C::*)(MArgs...) noexcept> { using type = C; };
    template <class MR, class C, class... MArgs>
    struct MemberClass<MR (C::*)(MArgs...) const noexcept> { using type = C; };

    // The handler's type and its bits: equal exactly when it is the same function or method.
    template <class P>
    static std::string HandlerKey(char kind, P pointer) {
        std::string key(1, kind);
        key += typeid(P).name();
        key += '#';
        char bytes[sizeof(P)];
        std::memcpy(bytes, &pointer, sizeof(P));
        key.append(bytes, sizeof(P));
        return key;
    }

    static std::string UniqueKey() {
        static std::atomic<uint64_t> next{0};
        return "U" + std::to_string(++next);
    }

    const void* m_receiver = nullptr;
    std::string m_handler;  // empty for none
    Function m_function;
};

}  // namespace tovanest
