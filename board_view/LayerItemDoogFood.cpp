/*
 * Plays the named clip on the bowl's root player; the result is 0 whatever the clip's length.
 */
#include "board_view/LayerItemDoogFood.h"

namespace tovanest {

LayerItemDoogFood::LayerItemDoogFood(Position position) : LayerItem(GameElements::DogFood, position) {}

float LayerItemDoogFood::PlayAnimation(const std::string& animaName, std::function<void()>) {
    PlayClip(RootPlayer(), animaName);
    return 0.0f;
}

}  // namespace tovanest
