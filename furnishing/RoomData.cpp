/*
 * Finds pieces by linear scan; returned pointers can go stale when `furnitures` changes.
 */
#include "furnishing/RoomData.h"

namespace tovanest {

const FurnitureData* RoomData::GetFurniture(int furnitureId) const {
    for (const FurnitureData& piece : furnitures) {
        if (piece.id == furnitureId) return &piece;
    }
    return nullptr;
}

}  // namespace tovanest
