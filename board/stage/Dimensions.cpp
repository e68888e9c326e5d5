/*
 * Parses the remote group table and filters out groups with unusable names. A parse that returns
 * nothing and one that throws end in the same logged failure, so callers only have to handle an
 * empty optional. Kept groups stay in their order, which matters because the last active one picks
 * the variant.
 */
#include "board/stage/Dimensions.h"

#include <exception>

#include "framework/services/GameDebug.h"
#include "platform/json/Json.h"

namespace tovanest {

bool Dimensions::IsValidTag(std::string_view tag) {
    if (tag.size() > MaxTagLength) return false;
    for (char c : tag) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

std::optional<Dimensions> Dimensions::FromRemote(std::string_view text) {
    std::string error;
    std::optional<Dimensions> table;
    try {
        table = platform::json::fromJson<Dimensions>(text, &error);
    } catch (const std::exception& e) {
        error = e.what();
        table.reset();
    }
    if (!table) {
        GameDebug::LogError("Dimensions", "StageDimension 无法解析: " + error);
        return std::nullopt;
    }
    std::vector<DimensionItem> kept;
    for (auto& item : table->dimensions) {
        if (!IsValidTag(item.analyticsTag)) {
            // The log gets the tag's length, not its text.
            GameDebug::LogError("Dimensions", "StageDimension 的 analyticsTag 不合法, 已忽略 (长度 " +
                                                  std::to_string(item.analyticsTag.size()) + ")");
            continue;
        }
        // Moving may empty the item, so it comes after the tag check.
        kept.push_back(std::move(item));
    }
    table->dimensions = std::move(kept);
    return table;
}

}  // namespace tovanest
