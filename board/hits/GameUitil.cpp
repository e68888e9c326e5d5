/*
 * Answers questions about a board element: the names of its images, sounds, effects, animations
 * and prefab, how long its hit lasts, and whether it may be a goal or leaves room for a new
 * special. Many of the methods take one path: a switch settles the plain piece and the specials,
 * and the rest is read from the element's ObstacleKind row, either as a plain field or through a
 * callable with a fallback when it is null. GetElementStr supplies the base name to which the
 * icon, sound and image methods add a prefix or the hp. No method keeps state between calls, and
 * only CanGenBomb reads the board.
 */
#include "board/hits/GameUitil.h"

#include <cstddef>
#include <string>

#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "board/GameRule.h"
#include "board/MatchConfig.h"
#include "board/kinds/ObstacleKinds.h"

namespace tovanest {

// The entries come from the kinds' bigGridOrder, not from a list kept here. The length 11 stands
// both in the array type and in the List argument, so the two change together.
const std::array<GameElements, 11> GameUitil::BigGridElement =
    ObstacleKinds::List<11>("BigGridElement", {}, ObstacleKinds::InOrder(&ObstacleKind::bigGridOrder));

// Rainbow is settled before the table lookup, so an eatTime in its row would have no effect. The
// hp matters only for kinds with their own eatTime; the others share the configured EatTime.
float GameUitil::GetEatDuration(GameElements element, int hp) {
    if (element == GameElements::Rainbow) return 0.5f;
    const ObstacleKind& kind = ObstacleKinds::Of(element);
    return kind.eatTime != nullptr ? kind.eatTime(hp) : MatchConfig::Instance().EatTime;
}

// StartBlockEat asks this once a goal has taken a piece on its last hit; false there suppresses
// the eat animation.
bool GameUitil::CanPlayCollectAndEat(GameElements element) { return ObstacleKinds::Of(element).eatsWhileCollected; }

std::string GameUitil::GetElementStr(GameElements element) {
    using E = GameElements;
    switch (element) {
        case E::Block: return "item";
        case E::LineHorizontal: return "bomb_horizontal";
        case E::LineVertical: return "bomb_vertical";
        case E::Bomb: return "bomb_big";
        case E::Rainbow: return "rainbow";
        case E::FlyBomb: return "bomb_fly";
        default: break;
    }
    // An element without a row gets an empty name, decided before its row is read.
    if (!ObstacleKinds::Has(element)) return "";
    const std::string_view view = ObstacleKinds::Of(element).view;
    // kNoViewYet is a marker, not a name; turning it into an empty string keeps it out of the
    // names built from this one.
    return view == kNoViewYet ? std::string() : std::string(view);
}

CollectEffectType GameUitil::GetCollectEffectType(GameElements element) { return ObstacleKinds::Of(element).collect; }

// The colour's number is part of a plain piece's icon: value 3 gives "co_item3". Other elements
// use the colour only if their kind has a goalIcon.
std::string GameUitil::GetCollectIcon(GameElements element, TBlockColor color) {
    if (element == GameElements::Block) return "co_item" + std::to_string(static_cast<int>(color));
    if (const auto icon = ObstacleKinds::Of(element).goalIcon) return icon(color);
    return "co_" + GetElementStr(element);
}

std::string GameUitil::GetEatAudioStr(GameElements element, int hp) {
    using E = GameElements;
    switch (element) {
        case E::Block: return "sound_eatblock";
        case E::LineHorizontal:
        case E::LineVertical: return "sound_line";
        default: break;
    }
    if (const auto sound = ObstacleKinds::Of(element).eatSound) return sound(hp);
    return "sound_" + GetElementStr(element);
}

std::string GameUitil::GetEatEffectStr(GameElements element, TBlockColor color, int hp) {
    using E = GameElements;
    // Comes before the switch, so at hp 0 even the specials get no effect.
    if (hp == 0) return "";
    switch (element) {
        case E::Block: {
            const int colour = static_cast<int>(color);
            // Effect names exist here only for colour values 1 to 6; any other value yields no
            // effect instead of a name with a stray number.
            return colour >= 1 && colour <= 6 ? "Effect_BlockOut" + std::to_string(colour) : "";
        }
        case E::LineHorizontal:
        case E::LineVertical: return "EatEffect_LineBomb";
        case E::Bomb: return "EatEffect_Bomb";
        case E::FlyBomb: return "Effect_FlyBomb_Start";
        default: break;
    }
    if (const auto effect = ObstacleKinds::Of(element).eatEffect) return effect(color, hp);
    return "";
}

float GameUitil::GetEatEffectDelay(GameElements element, int hp) {
    const auto delay = ObstacleKinds::Of(element).eatEffectDelay;
    return delay != nullptr ? delay(hp) : 0.0f;
}

std::string GameUitil::GetEatAnimStr(GameElements element, int hp) {
    if (const auto anim = ObstacleKinds::Of(element).eatAnim) return anim(hp);
    return "EatAnim";
}

std::string GameUitil::GetGenSpecialAudioStr(GameElements element) {
    using E = GameElements;
    switch (element) {
        case E::LineHorizontal:
        case E::LineVertical: return "sound_genrocket";
        case E::Bomb: return "sound_genbomb";
        case E::Rainbow: return "sound_genrainbow";
        case E::FlyBomb: return "sound_genflybomb";
        default: return "sound_genspecial";
    }
}

std::string GameUitil::GetElementImgStr(GameElements element, TBlockColor color, int hp) {
    switch (element) {
        case GameElements::Block: return color == TBlockColor::None ? "" : "item" + std::to_string(static_cast<int>(color));
        case GameElements::Rainbow: return "rainbow";
        default: break;
    }
    const ObstacleKind& kind = ObstacleKinds::Of(element);
    switch (kind.image) {
        // With hp 2 both hp variants append "2" to the view name. They differ below 1: this one
        // returns no image, while ViewAndHp still appends the number, as in "0".
        case KindImage::ViewAndHpWhileHit: return hp < 1 ? "" : GetElementStr(element) + std::to_string(hp);
        case KindImage::ViewAndHp: return GetElementStr(element) + std::to_string(hp);
        case KindImage::GoalView: return "co_" + GetElementStr(element);
        case KindImage::Own: return kind.ownImage != nullptr ? kind.ownImage(color, hp) : "";
        default: return GetElementStr(element);
    }
}

std::string GameUitil::GetElementPrefabName(GameElements element, std::span<const int> layers) {
    using E = GameElements;
    switch (element) {
        case E::Block: return "Block";
        case E::LineHorizontal: return "Bombhorizontal";
        case E::LineVertical: return "Bombvertical";
        case E::Bomb: return "Bombbig";
        case E::Rainbow: return "RainbowPrefab";
        case E::FlyBomb: return "Bomb_plane";
        default: break;
    }
    const std::string_view prefab = ObstacleKinds::Of(element).prefab;
    // The layers argument counts only for kinds marked kPrefabByLayer; a prefab named in the row
    // wins without a layer check.
    if (prefab != kPrefabByLayer) return std::string(prefab);
    return GameRule::IsGridElement(element, layers) ? "GridPrefab" : "Block";
}

std::string GameUitil::GetIdleAnima(GameElements element, int) {
    using E = GameElements;
    switch (element) {
        case E::LineHorizontal: return "BombhorizontalIdle";
        case E::LineVertical: return "BombverticalIdle";
        case E::Bomb: return "BombbigIdle";
        case E::Rainbow: return "RainbowIdle";
        case E::FlyBomb: return "Bomb_flyIdel";
        default: return "";
    }
}

std::string GameUitil::GetElementLayerAtlasStr(int layer) {
    return layer >= 1 && layer <= 6 ? "layer1_6_atlas" : "layer7_10atlas";
}

// False only when both elements are in the set below: LineHorizontal to Bomb gives false, Block to
// Bomb gives true. Rainbow is not in the set, so a change from or to it gives true.
bool GameUitil::NeedPlayMoveBlock(GameElements from, GameElements to) {
    const auto directional = [](GameElements e) {
        return e == GameElements::LineHorizontal || e == GameElements::LineVertical || e == GameElements::Bomb ||
               e == GameElements::FlyBomb;
    };
    return !(directional(from) && directional(to));
}

bool GameUitil::IsAbandonElement(GameElements element) { return ObstacleKinds::Of(element).abandoned; }

bool GameUitil::CanBeCollectTarget(GameElements element) {
    // Both this check and the switch outrank canBeGoal: an abandoned kind or a listed special is
    // refused whatever its row says there.
    if (IsAbandonElement(element)) return false;
    switch (element) {
        case GameElements::LineHorizontal:
        case GameElements::LineVertical:
        case GameElements::Bomb:
        case GameElements::Rainbow:
        case GameElements::FlyBomb: return false;
        default: return ObstacleKinds::Of(element).canBeGoal;
    }
}

// Scales x and y by 100 per cell of a square footprint's side, so Square3 gives 300; footprints
// not listed give a zero vector.
platform::Vector3 GameUitil::GetFlyBombTargetScale(GameElements element) {
    switch (ObstacleKinds::Of(element).footprint) {
        case KindFootprint::Square2:
        case KindFootprint::SoftSweets: return {200.0f, 200.0f, 0.0f};
        case KindFootprint::Square3: return {300.0f, 300.0f, 0.0f};
        default: return {0.0f, 0.0f, 0.0f};
    }
}

std::string GameUitil::GetTBlockColorStr(TBlockColor color) {
    switch (color) {
        case TBlockColor::Color1: return "purple";
        case TBlockColor::Color2: return "green";
        case TBlockColor::Color3: return "pink";
        case TBlockColor::Color4: return "yellow";
        case TBlockColor::Color5: return "red";
        case TBlockColor::Color6: return "blue";
        default: return "";
    }
}

bool GameUitil::CanGenBomb(const GameArea& area, int x, int y) {
    // Must precede the array lookups below, which need a valid position. A cell off the board
    // counts as no obstacle.
    if (!GameArea::CheckPosAvailable(x, y)) return true;
    if (const auto& cell = area.GridDatas[x][y]) {
        // A kind counts where it lies on its own layer of the cell (GameArea::HasGridElement).
        const auto& grids = cell->Grids;
        // Starts at 1, so an element in slot 0 never blocks.
        for (std::size_t layer = 1; layer < grids.size(); ++layer) {
            const GameElements held = grids[layer].element;
            if (held == GameElements::None || ObstacleKinds::Of(held).specialSpot != KindSpecialSpot::NotOnItsCell) continue;
            // A kind whose own layer is 4 blocks when found in slot 4, but is passed over in slot
            // 5.
            if (static_cast<std::size_t>(area.GetElementLayerIndex(held)) == layer) return false;
        }
    }
    const GameBlock* piece = area.m_blocks[x][y];
    // The piece is tested against its own setting, NotOnThePiece; an empty cell that passed the
    // layer scan is allowed.
    return piece == nullptr || ObstacleKinds::Of(piece->Element()).specialSpot != KindSpecialSpot::NotOnThePiece;
}

}  // namespace tovanest
