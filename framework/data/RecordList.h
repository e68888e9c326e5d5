#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/json/Record.h"

namespace tovanest {

// The JSON member name of a record list, given as a template argument: RecordList<..., "target">.
template<std::size_t N>
struct RecordKey {
    char text[N]{};

    constexpr RecordKey(const char (&name)[N]) { std::copy_n(name, N, text); }
    constexpr std::string_view View() const { return {text, N - 1}; }
};

// A list of records stored as one member: {"<Key>": [T, ...]}, read and written like any record.
// Self is the list class; it holds the vector itself, under the key's own name (level files and
// callers know every list by that name), and points here at it:
//
//   class ListIceBox : public RecordList<ListIceBox, IceBox, "IceBoxs"> {
//   public:
//       std::vector<IceBox> IceBoxs;
//       static constexpr auto kRecords = &ListIceBox::IceBoxs;
//   };
//
// Self's other members are never stored.
namespace detail {
// The vector a record list points at with kRecords (List may be const).
template<class List>
auto& RecordsOf(List& list) {
    using Self = std::remove_const_t<List>;
    static_assert(std::is_same_v<std::remove_const_t<decltype(Self::kRecords)>,
                                 std::vector<typename Self::Record> Self::*>,
                  "a record list points kRecords at its std::vector<Record> member");
    return list.*Self::kRecords;
}
}  // namespace detail

template<class Self, class T, RecordKey Key>
class RecordList {
public:
    using Record = T;
    static constexpr std::string_view kKey = Key.View();

    static constexpr auto jsonFields =
        platform::json::Fields{platform::json::Field{kKey, [](auto& list) -> auto& { return detail::RecordsOf(list); }}};

    // The records, in stored order.
    std::vector<T>& Records() { return detail::RecordsOf(static_cast<Self&>(*this)); }
    const std::vector<T>& Records() const { return detail::RecordsOf(static_cast<const Self&>(*this)); }
};

}  // namespace tovanest
