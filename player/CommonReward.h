#pragma once

#include <string>
#include <string_view>

#include "platform/json/Record.h"
#include "player/GameItem.h"
#include "player/ResType.h"

namespace tovanest {

// One reward: a kind, an item (for Item rewards), a count and a time limit in minutes (for
// time-limited items). Read from the settings and remote configuration as
// {"type":1,"gameItem":14,"count":1,"timeLimit":60}, enumerations as numbers. A new reward is all
// zeros: money, the pre-level rainbow, count 0, no time limit.
struct CommonReward {
    ResType type = ResType::Money;
    GameItem gameItem = GameItem::ItemPreGame_Rainbow;
    int count = 0;
    int timeLimit = 0;

    static constexpr auto jsonFields =
        platform::json::Fields{PJ_FIELD(type), PJ_FIELD(gameItem), PJ_FIELD(count), PJ_FIELD(timeLimit)};

    // Grants the reward at once through the reward manager, which also counts it for the next
    // reveal: coins (no coin event), money (then a plain refresh of the money display), or the
    // item: a time-limited item by its minutes (its count unused), any other by its count. Other
    // kinds grant nothing. `sources` names the reason in the analytics. Throws std::logic_error
    // when there is no reward manager.
    void Accept(std::string_view sources) const;

    // Sprite name: "c_coin_2" for coins, "c_item_gems" for money, an item's picture (for a
    // time-limited item the shop picture when isShop), the empty text for the other kinds.
    std::string GetIconStr(bool isShop) const;
    // For a time-limited item (whatever the kind) its duration ("1h30min", "1h", "45min", "" for
    // none); otherwise "x" followed by the count.
    std::string GetCountStr() const;

    // A reward read from JSON text; a text that does not read is logged and gives a new reward.
    static CommonReward FromJson(std::string_view text);
    std::string ToJson() const;

    bool operator==(const CommonReward&) const = default;
};

}  // namespace tovanest
