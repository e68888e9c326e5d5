#pragma once

#include <cstddef>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/json/Fields.h"

namespace platform::json {

// One entry of a record's field table: the member name as written in JSON, and an accessor that
// returns the member of a given record (const records give const members).
template<class Accessor>
struct Field {
    std::string_view name;
    Accessor get;
};

template<class Accessor>
Field(std::string_view, Accessor) -> Field<Accessor>;

}  // namespace platform::json

// Declares one field of a record's table, inside the record:
//   static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(bundle), PJ_FIELD(hash)};
// Fields are written in table order; the JSON member name is the C++ member name.
#define PJ_FIELD(member) \
    ::platform::json::Field{#member, [](auto& record) -> auto& { return record.member; }}

namespace platform::json {

// A plain record: a class with a `jsonFields` table.
template<class T>
concept Record = requires { T::jsonFields; } && FieldTable<std::remove_cvref_t<decltype(T::jsonFields)>>;

// Record hooks, called when present: before the record is written and after it has been read.
template<class T>
concept HasBeforeSerialize = requires(T& t) { t.onBeforeSerialize(); };
template<class T>
concept HasAfterDeserialize = requires(T& t) { t.onAfterDeserialize(); };

// Calls fn(name, member) for every field of rec, in table order. For a const record the members
// are const.
template<class T, class F>
    requires Record<std::remove_const_t<T>>
void forEachField(T& rec, F&& fn) {
    std::remove_const_t<T>::jsonFields.apply([&](const auto&... field) { (fn(field.name, field.get(rec)), ...); });
}

// Calls fn(name, dstMember, srcMember) for every field, in table order.
template<class T, class F>
    requires Record<T>
void forEachFieldPair(T& dst, const T& src, F&& fn) {
    T::jsonFields.apply([&](const auto&... field) { (fn(field.name, field.get(dst), field.get(src)), ...); });
}

// Number of fields in a record's table.
template<Record T>
inline constexpr std::size_t fieldCount = std::remove_cvref_t<decltype(T::jsonFields)>::size;

}  // namespace platform::json
