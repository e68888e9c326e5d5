/*
 * Describes the box, an obstacle kept in its cell slot that may carry a colour. Its hit points and
 * colour together select the image and effect names, and the colour alone selects the goal icon.
 * It also brings its own count for goals, which scans the board and only tells coloured boxes from
 * plain ones.
 */
#include "board/kinds/ObstacleKind.h"

#include <string>

#include "board/GameArea.h"

namespace tovanest {

const ObstacleKind& BoxKind() {
    // One instance serves all boxes; colour and hp arrive as arguments, so nothing here depends on
    // a particular box.
    static const ObstacleKind kind{
        .element = GameElements::Box,
        .name = "Box",
        .maxHp = 4,
        .layer = 6,
        .sideMatch = true,
        .underGround = true,
        .neverGenBlock = false,
        .fixedColour = true,
        .neverFixed = false,
        .reachedBy = KindStrength::AnyHit,
        .destroyedBy = KindStrength::AnyHit,
        .hp = KindHp::Slot,
        .anchor = KindAnchor::Cell,
        .target = KindTarget::WhileHpLeft,
        .hitStart = HitRoute::Slot,
        .hitEnd = HitRoute::Slot,
        .refusal = KindRefusal::BoxColour,
        .clear = KindClear::Ordinary,
        .duration = KindDuration::Piece,
        .queuesAfterLatest = false,
        .flyBombScore = 15,
        .footprint = KindFootprint::Cell,
        .snapshotAnchor = KindSnapshotAnchor::None,
        .collect = CollectEffectType::IdleEffect,
        .canBeGoal = true,
        .abandoned = false,
        .zeroCountGoal = false,
        .layerView = UseLayerType::Default,
        .view = "package",
        .image = KindImage::Own,
        .ownImage = [](TBlockColor color, int hp) -> std::string {
            // A box with no hit points left has no image, and the early return avoids building a
            // name such as "package0".
            if (hp < 1) return "";
            const std::string h = std::to_string(hp);
            // With hp 2 a plain box gives "package2", and one whose colour has the number 3 gives
            // "package2_color3". Renumbering TBlockColor would therefore break the asset names.
            return color == TBlockColor::None ? "package" + h : "package" + h + "_color" + std::to_string(static_cast<int>(color));
        },
        .goalIcon = [](TBlockColor color) -> std::string { return color != TBlockColor::None ? "co_package_color" : "co_package"; },
        .eatSound = [](int hp) -> std::string { return hp == 1 ? "sound_packageeat" : "sound_packagehpdown"; },
        .eatEffect = [](TBlockColor color, int hp) -> std::string {
            // Here the colour comes before the hp: colour number 3 at hp 2 gives
            // "Effect_Package_color3_2", the reverse of the image name. There is no guard for hp
            // below 1.
            const std::string h = std::to_string(hp);
            if (color == TBlockColor::None) return "Effect_Package" + h;
            return "Effect_Package_color" + std::to_string(static_cast<int>(color)) + "_" + h;
        },
        .prefab = kPrefabByLayer,
        .unEliminateOrder = 0,
        .specialDropOrder = 0,
        .editorDropOrder = 0,
        .bigGridOrder = 0,
        .editorSpecial = false,
        .unEliminateCell = false,
        .matchColour = false,
        .presetColour = false,
        .specialSpot = KindSpecialSpot::Allowed,
        .pieceHit = KindPieceHit::Plain,
        .eatsWhileCollected = false,
        .pieceIcon = KindPieceIcon::Sprite,
        .hitShow = KindHitShow::Plain,
        .eatEffectOnLayer = false,
        .cagesPiece = false,
        .exitsBoard = false,
        .neverSwapped = false,
        .weakSideMatch = false,
        .goalCount = KindGoalCount::Records,
        .goalColour = KindGoalColour::HasOneOrNot,
        .recountedGoal = false,
        .ownCount = [](const GameArea& area, TBlockColor color) {
            // Counts cells that hold a box now, so a box with hp 4 adds one, not four.
            int found = 0;
            for (int x = 0; x < GameArea::Width; ++x) {
                for (int y = 0; y < GameArea::Height; ++y) {
                    if (!area.HasGridElement(x, y, GameElements::Box)) continue;
                    // Both sides only ask whether there is a colour, so the exact colour is
                    // ignored. With three coloured and two plain boxes, any colour gives 3 and
                    // None gives 2.
                    if ((area.GetGridElementColor(x, y, GameElements::Box) == TBlockColor::None) == (color == TBlockColor::None)) ++found;
                }
            }
            return found;
        },
    };
    return kind;
}

}  // namespace tovanest
