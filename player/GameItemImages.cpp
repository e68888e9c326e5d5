/*
 * Maps items to picture names through switches that fall back to the empty text, so an item
 * without a picture of the asked kind is an ordinary answer and not an error. The lookups cover
 * different sets of items, and IsInfiniteItem is a separate list that has to be kept in step with
 * them by hand.
 */
#include "player/GameItemImages.h"

#include <string>

namespace tovanest {

std::string GameItemImages::GetPurchasedItemImg(GameItem item) {
    using I = GameItem;
    switch (item) {
        case I::ItemPreGame_Rainbow: return "c_item_rainbow";
        case I::ItemPreGame_Bomb: return "c_item_bomb";
        case I::ItemPreGame_Line: return "c_item_line";
        case I::ItemInGame_Hammer: return "c_item_hammer";
        case I::ItemInGame_EatLineVer: return "c_item_saw";
        case I::ItemInGame_EatLineHor: return "c_item_dril";
        case I::ItemInGame_Resort: return "c_item_resort";
        case I::Item_AddStep_FlyBomb: return "c_item_flybomb";
        case I::Item_AddStep: return "c_item_5moves";
        case I::Item_AddOneHeart: return "c_item_heart_1";
        case I::Item_MaxHeart3: return "c_item_maxheart3";
        case I::Item_GoldProfile: return "c_item_goldprofile";
        case I::Item_GiftForTeam: return "c_item_giftforteam";
        case I::Item_CollectDouble: return "c_item_double";
        // Reached by the four Item_Infinite items, by the line bomb, bomb and rainbow of the
        // AddStep extras, and by Item_TeamLive and None.
        default: return "";
    }
}

std::string GameItemImages::GetInfiniteItemImgStr(GameItem item) {
    using I = GameItem;
    switch (item) {
        case I::Item_InfiniteRainbow: return "c_flag_rainbow_1";
        case I::Item_InfiniteHeart: return "c_flag_heart_1";
        case I::Item_InfiniteBomb: return "c_flag_bomb_big_1";
        case I::Item_InfiniteLine: return "c_flag_bomb_1";
        case I::Item_CollectDouble: return "c_flag_double";
        default: return "";
    }
}

std::string GameItemImages::GetInfiniteItemImgStrShop(GameItem item) {
    using I = GameItem;
    switch (item) {
        case I::Item_InfiniteRainbow: return "c_item_rainbow_1";
        case I::Item_InfiniteHeart: return "c_inf_heart";
        case I::Item_InfiniteBomb: return "c_item_bomb_1";
        case I::Item_InfiniteLine: return "c_item_line_1";
        default: return "";
    }
}

bool GameItemImages::IsInfiniteItem(GameItem item) {
    using I = GameItem;
    // GameRewardManager::AppendItem counts minutes instead of pieces for these items and starts
    // them through InfiniteItemManager, so a change to this list changes how an item is granted.
    return item == I::Item_InfiniteRainbow || item == I::Item_InfiniteHeart || item == I::Item_InfiniteBomb ||
           item == I::Item_InfiniteLine || item == I::Item_CollectDouble;
}

}  // namespace tovanest
