#pragma once

namespace tovanest {

// The inventory's item kinds; defined with the player's inventory (stored by number).
enum class GameItem;

// One item to be placed on the board before play.
class PrePlayingItems {
public:
    // Where the item came from.
    enum class Type : int {
        PreGameItem = 0,
        SettingSail = 1,
        AddStep = 2,
    };

    PrePlayingItems(GameItem aItem, Type aType, int aId) : item(aItem), type(aType), id(aId) {}

    int GetId() const { return id; }
    bool operator==(const PrePlayingItems&) const = default;

    GameItem item;
    Type type;

private:
    int id;
};

}  // namespace tovanest
