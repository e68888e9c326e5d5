/*
 * Plays the hat's clips until the closing one is requested, and hides two of its parts under one
 * particular skin, which is checked only at construction.
 */
#include "board_view/LayerItemHat.h"

#include <utility>

#include "board/GameBlock.h"
#include "framework/app/App.h"
#include "framework/app/AppSkin.h"
#include "platform/anim/Animation.h"

namespace tovanest {

LayerItemHat::LayerItemHat(Position position) : LayerItem(GameElements::Hat, position) {
    const AppSkin* skin = App::Skin();
    if (skin != nullptr && skin->Index == AppSkin::Solvane().Index) {
        ShowPart(FindPart("Up"), false);
        ShowPart(FindPart("Down"), false);
    }
}

float LayerItemHat::PlayAnimation(const std::string& animaName, std::function<void()> onFinish) {
    if (hasPlayClose) return 0.0f;
    // The flag is set before the player is checked, so a closing request counts even when its clip
    // cannot be played.
    if (animaName == "Ani_HatOff") hasPlayClose = true;
    platform::Animation* player = RootPlayer();
    // These early exits return 0 without calling onFinish.
    if (player == nullptr || GameBlock::HeldClip(*player, animaName) == nullptr || player->isPlaying(animaName)) return 0.0f;
    return PlayAndReportBack(player, animaName, std::move(onFinish));
}

}  // namespace tovanest
