#pragma once

#include <functional>

namespace tovanest {

// The home screen's three tutorials the map offers the tutorial engine each time it has loaded
// (and after the new-room ceremony): building the first piece of furniture, opening the teams
// page and the shop's free daily gift, in that order. The engine accepts at most one of them.
class MapFtue {
public:
    // Not there yet: the teams manager, the shop's daily gift manager, the teams help window and
    // the shop page. Until they exist these stand in for what the tutorials ask of them; unset,
    // the teams and the daily gift count as inactive and the actions do nothing.
    struct Features {
        std::function<bool()> teamActive;          // the teams feature is active
        std::function<bool()> shopDailyGiftDue;    // active, not claimed today, its row goes first
        std::function<void()> popTeamHelp;         // pops the teams help window
        std::function<void()> joinTeamFromFtue;    // the teams join source becomes the tutorial
        std::function<void()> resetShopContent;    // resets the shop page's content
    };
    static Features& Hooks();

    // Offers the three tutorials, unless the new-room ceremony is still due (then nothing).
    static void LoadFtue(bool needPopAcceptRoom);
    // The first-furniture tutorial's condition: the first room is being built, holds no piece
    // yet, and the coins pay for the first piece offered in it.
    static bool CanBuildFirstFurniture();
};

}  // namespace tovanest
