/*
 * Turns items into the names of their pictures and into the special pieces they place on the
 * board. The badge, shop and purchase pictures and the time-limited test are passed on to
 * GameItemImages, so both classes give the same answer. The remaining lookups are switches over
 * the item, where an unlisted item gives an empty string or GameElements::None. No state is kept
 * here; the one outside effect is the random draw for a line's direction.
 */
#include <string>

#include "board/GameRandom.h"
#include "board/hits/GameUitil.h"
#include "player/GameItemImages.h"

namespace tovanest {

std::string GameUitil::GetPurchasedItemImg(GameItem item) { return GameItemImages::GetPurchasedItemImg(item); }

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

std::string GameUitil::GetInfiniteItemImgStr(GameItem item) { return GameItemImages::GetInfiniteItemImgStr(item); }

std::string GameUitil::GetInfiniteItemImgStrShop(GameItem item) { return GameItemImages::GetInfiniteItemImgStrShop(item); }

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

bool GameUitil::IsInfiniteItem(GameItem item) { return GameItemImages::IsInfiniteItem(item); }

// The pre-game, extra-moves and unlimited variants of a special share one result. Just the line
// items draw from random, so a call for another item leaves the sequence where it was.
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
