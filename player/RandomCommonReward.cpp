/*
 * Converts one weighted reward alternative to JSON text and back with the field list of its
 * header, so that text written by ToJson uses the same fields that FromJson reads.
 */
#include "player/RandomCommonReward.h"

#include <optional>
#include <string>

#include "framework/services/GameDebug.h"
#include "platform/json/Json.h"

namespace tovanest {

RandomCommonReward RandomCommonReward::FromJson(std::string_view text) {
    std::string error;
    std::optional<RandomCommonReward> entry = platform::json::fromJson<RandomCommonReward>(text, &error);
    if (!entry) {
        GameDebug::LogError("RandomCommonReward", "A random reward does not read: " + error);
        return {};
    }
    return *entry;
}

std::string RandomCommonReward::ToJson() const { return platform::json::toJson(*this); }

}  // namespace tovanest
