#pragma once

namespace tovanest {

// The names of the events carried by MessageCenter. Each constant's value is its own name.
class MessageName {
public:
    MessageName() = delete;

    static constexpr const char* ON_STAGE_NUMBER_CHANGE = "ON_STAGE_NUMBER_CHANGE";  // empty payload; the player's stage number was set
    static constexpr const char* ON_STEPS_CHANGE = "ON_STEPS_CHANGE";  // one int: the moves left
    static constexpr const char* ON_HEART_CHANGE = "ON_HEART_CHANGE";  // empty payload; hearts changed and want a refresh
    static constexpr const char* ON_MONEY_USE = "ON_MONEY_USE";  // one int: diamonds spent
    static constexpr const char* ON_MONEY_ADD = "ON_MONEY_ADD";  // one int: diamonds added
    static constexpr const char* ON_COIN_USE = "ON_COIN_USE";  // one int: coins spent
    static constexpr const char* ON_COIN_ADD = "ON_COIN_ADD";  // one int: coins added
    static constexpr const char* ON_USER_ITEM_CHANGE = "ON_USER_ITEM_CHANGE";  // empty payload; an item or background was added or an item used
    static constexpr const char* ON_LANGUAGE_CHANGE = "ON_LANGUAGE_CHANGE";  // empty payload; the bundle of a newly chosen language has loaded
    static constexpr const char* ON_VOLATILE_GIFT_REFRESH = "ON_VOLATILE_GIFT_REFRESH";  // one object: the current timed gift package
    static constexpr const char* ON_BUY_BATTLE_PASS = "ON_BUY_BATTLE_PASS";  // empty payload; the battle pass ticket was bought
    static constexpr const char* ON_NAME_CHANGE = "ON_NAME_CHANGE";  // no payload
    static constexpr const char* ON_GAME_PAUSE = "ON_GAME_PAUSE";  // empty payload; the application lost focus
    static constexpr const char* ON_GAME_RESUME = "ON_GAME_RESUME";  // empty payload; the application regained focus
    static constexpr const char* ON_FESTIVALCOIN_USE = "ON_FESTIVALCOIN_USE";  // reserved
    static constexpr const char* ON_FESTIVALCOIN_ADD = "ON_FESTIVALCOIN_ADD";  // reserved
    static constexpr const char* ON_INSTALLDATA_GET = "ON_INSTALLDATA_GET";  // reserved
    static constexpr const char* ON_QUEST_TASK_CHANGE = "ON_QUEST_TASK_CHANGE";  // reserved
};

}  // namespace tovanest
