#pragma once

#include <string>

namespace tovanest {

// An item of the inventory, stored as its number (inventory, rewards, configuration).
enum class GameItem : int {
    ItemPreGame_Rainbow = 0,  // boosters chosen before a level
    ItemPreGame_Bomb = 1,
    ItemPreGame_Line = 2,
    ItemInGame_Hammer = 3,  // boosters used during a level
    ItemInGame_EatLineVer = 4,
    ItemInGame_EatLineHor = 5,
    ItemInGame_Resort = 6,
    Item_AddStep_LineBomb = 7,  // extras given with extra moves
    Item_AddStep_Bomb = 8,
    Item_AddStep_FlyBomb = 9,
    Item_AddStep_Rainbow = 10,
    Item_InfiniteRainbow = 11,  // time-limited
    Item_InfiniteHeart = 12,    // time-limited
    Item_AddStep = 13,
    Item_InfiniteBomb = 14,  // time-limited
    Item_InfiniteLine = 15,  // time-limited
    Item_AddOneHeart = 16,   // not held: a reward of it adds a heart
    Item_MaxHeart3 = 17,
    Item_GoldProfile = 18,
    Item_GiftForTeam = 19,
    Item_CollectDouble = 20,  // time-limited
    Item_TeamLive = 21,       // not held: the id team lives are reported under
    None = 22,
};

// The member name ("ItemPreGame_Bomb"); a value that names no member prints its number.
std::string ToString(GameItem item);

}  // namespace tovanest
