/*
 * Answers price and style questions about one catalogue piece straight from its vectors.
 */
#include "furnishing/FurnitureData.h"

#include <string>

#include "framework/services/GameDebug.h"

namespace tovanest {

std::optional<int> FurnitureData::FindGold(int roomLevel) const {
    // Both limits apply: with the default seven entries, level 7 reads goldLevel[6], while level 8
    // passes the range test, fails the size test and yields none.
    if (roomLevel >= 1 && roomLevel <= 8 && static_cast<size_t>(roomLevel) <= goldLevel.size()) {
        return goldLevel[static_cast<size_t>(roomLevel - 1)];
    }
    GameDebug::LogError("RoomData", "Error Furniture config ------" + (iconDatas.empty() ? std::string() : iconDatas.front().view.resName));
    return std::nullopt;
}

int FurnitureData::GetGold(int roomLevel) const { return FindGold(roomLevel).value_or(0); }

bool FurnitureData::HasStyle(int objId) const {
    for (const Item& item : iconDatas) {
        if (item.id == objId) return true;
    }
    return false;
}

}  // namespace tovanest
