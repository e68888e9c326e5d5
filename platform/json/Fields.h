#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

namespace platform::json {

// A record's field table: the fields in table order, written
//   static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(bundle), PJ_FIELD(hash)};
// Every field has its own type (each PJ_FIELD is its own accessor lambda), so the table holds them
// as flat bases: a table of fifty fields costs the compiler fifty small classes, where a std::tuple
// of them costs a nested chain with constructor checks at every level.
template<class... F>
struct Fields : F... {
    static constexpr std::size_t size = sizeof...(F);

    constexpr Fields(F... fields) : F(std::move(fields))... {}

    // fn(field...) with every field, in table order.
    template<class Fn>
    constexpr decltype(auto) apply(Fn&& fn) const {
        return std::forward<Fn>(fn)(static_cast<const F&>(*this)...);
    }
};

template<class... F>
Fields(F...) -> Fields<F...>;

// The fields of a, then those of b: a derived record's table built on its base's.
template<class... A, class... B>
constexpr Fields<A..., B...> concatFields(const Fields<A...>& a, const Fields<B...>& b) {
    return Fields<A..., B...>(static_cast<const A&>(a)..., static_cast<const B&>(b)...);
}

template<class First, class Second, class... Rest>
    requires(sizeof...(Rest) > 0)
constexpr auto concatFields(const First& first, const Second& second, const Rest&... rest) {
    return concatFields(concatFields(first, second), rest...);
}

namespace detail {
template<class T>
struct IsFields : std::false_type {};
template<class... F>
struct IsFields<Fields<F...>> : std::true_type {};
}  // namespace detail

// A field table (a Fields of any fields).
template<class T>
concept FieldTable = detail::IsFields<T>::value;

}  // namespace platform::json
