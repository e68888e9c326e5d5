#pragma once

#include <cstdint>
#include <optional>

#include "platform/json/Record.h"
#include "platform/text/DateTime.h"

namespace tovanest {

// The player's record of the collection event's current window, stored as JSON under
// "CollectElement_Data". Known to its users as CollectElementManager::CollectElementData.
class CollectElementData {
public:
    // The event's kind; the number is stored.
    enum class EType : int { CollectPurple = 0, CollectFlyBomb = 1 };

    static constexpr const char* kKey = "CollectElement_Data";
    static constexpr const char* kTag = "CollectBlockData";

    CollectElementData() = default;
    // A new record of the kind whose window started at `startTime`; level, experience and marks 0.
    CollectElementData(EType type, platform::DateTime startTime);

    // The stored record; none when nothing is stored or the text does not read (logged).
    static std::optional<CollectElementData> Load();
    void Save() const;
    // The local midnight that opened this record's window.
    platform::DateTime GetStartTime() const;

    int64_t startTime = 0;  // ticks
    EType type = EType::CollectPurple;
    int currentLevel = 0;
    int currentExp = 0;
    bool hasFirstShow = false;
    int lastGetCount = 0;  // kept in the stored form; nothing reads it

    static constexpr auto jsonFields =
        platform::json::Fields{PJ_FIELD(startTime),  PJ_FIELD(type),         PJ_FIELD(currentLevel),
                               PJ_FIELD(currentExp), PJ_FIELD(hasFirstShow), PJ_FIELD(lastGetCount)};
};

}  // namespace tovanest
