#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/stage/DimensionItem.h"
#include "platform/json/Record.h"

namespace tovanest {

// The level-variant table: the player groups, asked in list order, the last active one choosing
// the variant. The remote string flag "StageDimension" holds it as JSON.
class Dimensions {
public:
    using DimensionItem = stage::DimensionItem;

    // A group name becomes part of stored keys and analytics event names: at most this many
    // characters, each a letter, a digit, '_' or '-'.
    static constexpr std::size_t MaxTagLength = 32;

    std::vector<DimensionItem> dimensions;

    // The table in a remote text, or nothing (logged) when the text is not a JSON object of this
    // form. Groups whose name is empty, too long or has other characters are dropped, logged.
    // Never throws.
    static std::optional<Dimensions> FromRemote(std::string_view text);
    static bool IsValidTag(std::string_view tag);

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(dimensions)};
};

}  // namespace tovanest
