#include <string>

#include "board/GameRandom.h"
#include "board/hits/GameUitil.h"

namespace tovanest {

std::string GameUitil::GetPurchasedItemImg(GameItem item) {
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
        default: return "";
    }
}

std::string GameUitil::GetPurchasedItemImgBig(GameItem item) {
    using I = GameItem;
    switch (item) {
        case I::ItemInGame_Hammer: return "c_item_hammer_big";
        case I::ItemInGame_EatLineVer: return "c_item_saw_big";
        case I::ItemInGame_EatLineHor: return "c_item_dril_big";
        case I::ItemInGame_Resort: return "c_item_resort_big";
        default: return "";
    }
}

std::string GameUitil::GetInfiniteItemImgStr(GameItem item) {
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

std::string GameUitil::GetInfiniteItemImgStrShop(GameItem item) {
    using I = GameItem;
    switch (item) {
        case I::Item_InfiniteRainbow: return "c_item_rainbow_1";
        case I::Item_InfiniteHeart: return "c_inf_heart";
        case I::Item_InfiniteBomb: return "c_item_bomb_1";
        case I::Item_InfiniteLine: return "c_item_line_1";
        default: return "";
    }
}

std::string GameUitil::GetItemImgStr(GameItem item, bool isHor) {
    using I = GameItem;
    switch (item) {
        case I::Item_AddStep_LineBomb: return isHor ? "bomb_horizontal" : "bomb_vertical";
        case I::Item_AddStep_Bomb: return "bomb_big";
        case I::Item_AddStep_FlyBomb: return "bomb_fly";
        case I::Item_AddStep_Rainbow: return "rainbow";
        default: return "";
    }
}

bool GameUitil::IsInfiniteItem(GameItem item) {
    using I = GameItem;
    return item == I::Item_InfiniteRainbow || item == I::Item_InfiniteHeart || item == I::Item_InfiniteBomb ||
           item == I::Item_InfiniteLine || item == I::Item_CollectDouble;
}

GameElements GameUitil::GetItemToGameElements(GameItem item, GameRandom& random) {
    using I = GameItem;
    switch (item) {
        case I::ItemPreGame_Rainbow:
        case I::Item_AddStep_Rainbow:
        case I::Item_InfiniteRainbow: return GameElements::Rainbow;
        case I::ItemPreGame_Bomb:
        case I::Item_AddStep_Bomb:
        case I::Item_InfiniteBomb: return GameElements::Bomb;
        case I::ItemPreGame_Line:
        case I::Item_AddStep_LineBomb:
        case I::Item_InfiniteLine:
            return random.Range(0, 2) == 0 ? GameElements::LineHorizontal : GameElements::LineVertical;
        case I::Item_AddStep_FlyBomb: return GameElements::FlyBomb;
        default: return GameElements::None;
    }
}

}  // namespace tovanest
