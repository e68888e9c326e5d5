/*
 * Turns an item number into its member name by a direct table lookup, for log texts and event
 * names.
 */
#include "player/GameItem.h"

#include <array>
#include <string>

namespace tovanest {

std::string ToString(GameItem item) {
    // The position is the key: the name at index 7 belongs to value 7, so a new enum member needs
    // its name at the matching place.
    static constexpr std::array<const char*, 23> kNames = {
        "ItemPreGame_Rainbow",   "ItemPreGame_Bomb",      "ItemPreGame_Line",     "ItemInGame_Hammer",
        "ItemInGame_EatLineVer", "ItemInGame_EatLineHor", "ItemInGame_Resort",    "Item_AddStep_LineBomb",
        "Item_AddStep_Bomb",     "Item_AddStep_FlyBomb",  "Item_AddStep_Rainbow", "Item_InfiniteRainbow",
        "Item_InfiniteHeart",    "Item_AddStep",          "Item_InfiniteBomb",    "Item_InfiniteLine",
        "Item_AddOneHeart",      "Item_MaxHeart3",        "Item_GoldProfile",     "Item_GiftForTeam",
        "Item_CollectDouble",    "Item_TeamLive",         "None",
    };
    const int n = static_cast<int>(item);
    // Outside the table, 23 gives "23" and -1 gives "-1".
    if (n < 0 || n >= static_cast<int>(kNames.size())) return std::to_string(n);
    return kNames[static_cast<size_t>(n)];
}

}  // namespace tovanest
