#pragma once

#include <string>

#include "player/GameItem.h"

namespace tovanest {

// The pictures of the inventory's items as the rewards, the reveal window and the shop show
// them, and which items are time-limited. Names are case-sensitive; an empty name means there is
// nothing to show. GameUitil answers the same questions by these.
class GameItemImages {
public:
    GameItemImages() = delete;

    // The item's icon.
    static std::string GetPurchasedItemImg(GameItem item);
    // Badge and shop icons of the time-limited items.
    static std::string GetInfiniteItemImgStr(GameItem item);
    static std::string GetInfiniteItemImgStrShop(GameItem item);
    // The time-limited items: unlimited rainbow, hearts, bomb, line and the double collect.
    static bool IsInfiniteItem(GameItem item);
};

}  // namespace tovanest
