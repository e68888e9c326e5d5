/*
 * Answers questions about element kinds, either from a field of the kind's row in ObstacleKinds or
 * by testing the element directly for the plain piece and the specials. Layer questions compare a
 * kind with Block, using the running level's table and falling back to the row's layer through
 * LevelLayer. The class keeps no changing state, so a caller has to pass in whatever varies during
 * play, such as the layer table and the hit points.
 */
#include "board/GameRule.h"

#include <cstddef>

#include "board/kinds/ObstacleKinds.h"

namespace tovanest {

namespace {

constexpr int Num(GameElements element) { return static_cast<int>(element); }

// Compares numbers, so every element numbered from LineHorizontal to FlyBomb counts as a special.
// A new kind placed between them would at once pass IsBomb, ClickAble and SlantDropAble.
bool IsSpecial(GameElements element) {
    return Num(element) >= Num(GameElements::LineHorizontal) && Num(element) <= Num(GameElements::FlyBomb);
}

}  // namespace

const std::array<GameElements, 7> GameRule::UnEliminateElement =
    ObstacleKinds::List<7>("UnEliminateElement", {}, ObstacleKinds::InOrder(&ObstacleKind::unEliminateOrder));

const std::array<GameElements, 20> GameRule::SpecialDropPrioritylevel = ObstacleKinds::List<20>(
    "SpecialDropPrioritylevel", {}, ObstacleKinds::InOrder(&ObstacleKind::specialDropOrder),
    {GameElements::LineHorizontal, GameElements::LineVertical, GameElements::Rainbow, GameElements::Bomb, GameElements::Block});

// Filled from the same presetColour flag that PreSettingColorBlocks tests, plus Block, so a change
// to one rule has to be made in the other as well.
const std::array<GameElements, 2> GameRule::CanPreSettingColorBlocks = ObstacleKinds::List<2>(
    "CanPreSettingColorBlocks", {GameElements::Block}, ObstacleKinds::Having(&ObstacleKind::presetColour));

bool GameRule::IsBlock(GameElements element) { return element == GameElements::Block; }

bool GameRule::IsBomb(GameElements element) { return IsSpecial(element); }

bool GameRule::ClickAble(GameElements element) { return IsSpecial(element); }

bool GameRule::SlantDropAble(GameElements element) { return IsBlock(element) || IsSpecial(element); }

int GameRule::LevelLayer(GameElements element, std::span<const int> layers) {
    const int n = Num(element);
    // The table may be shorter than the list of elements: with 10 entries, element 9 is read from
    // it and element 10 takes its row's layer.
    if (n >= 0 && static_cast<std::size_t>(n) < layers.size()) return layers[static_cast<std::size_t>(n)];
    return GetElementLayer(element);
}

bool GameRule::ExchangeAble(GameElements element, std::span<const int> layers) {
    return !IsGridElement(element, layers) && !ObstacleKinds::Of(element).neverSwapped;
}

// Unlike ExchangeAble, this admits only the plain piece and the specials, so an obstacle sharing
// Block's layer can be swappable and still stay out of a resort.
bool GameRule::CanResort(GameElements element, std::span<const int> layers) {
    return !IsGridElement(element, layers) && (IsBlock(element) || IsSpecial(element));
}

bool GameRule::PreSettingColorBlocks(GameElements element) {
    return element == GameElements::Block || ObstacleKinds::Of(element).presetColour;
}

// Both line directions deal the same kind of hit. None is the answer for a kind that is not a
// special.
HitType GameRule::GetHitType(GameElements element) {
    switch (element) {
        case GameElements::LineHorizontal:
        case GameElements::LineVertical: return HitType::LineBomb;
        case GameElements::Bomb: return HitType::Bomb;
        case GameElements::Rainbow: return HitType::Rainbow;
        case GameElements::FlyBomb: return HitType::FlyBomb;
        default: return HitType::None;
    }
}

bool GameRule::SideMatchAble(GameElements element) { return ObstacleKinds::Of(element).sideMatch; }

int GameRule::GetElementMaxHp(GameElements element) { return ObstacleKinds::Of(element).maxHp; }

int GameRule::GetElementLayer(GameElements element) { return ObstacleKinds::Of(element).layer; }

int GameRule::FlyBombScroe(GameElements element) { return ObstacleKinds::Of(element).flyBombScore; }

int GameRule::GetHelpPriority(GameElements element) {
    switch (element) {
        case GameElements::LineHorizontal:
        case GameElements::LineVertical: return 11;
        case GameElements::Bomb: return 18;
        case GameElements::Rainbow: return 28;
        case GameElements::FlyBomb: return 2;
        default: return 0;  // Block and every other kind
    }
}

bool GameRule::IsEnableUnderGround(GameElements element) { return ObstacleKinds::Of(element).underGround; }

// A kind must lie above Block here, whereas IsGridElement accepts a different layer in either
// direction. With Block on layer 3, a kind on layer 5 passes both tests, but one on layer 1 passes
// only IsGridElement. The neverFixed flag wins over the layers.
bool GameRule::IsFixedGrid(GameElements element, std::span<const int> layers) {
    if (ObstacleKinds::Of(element).neverFixed) return false;
    return LevelLayer(element, layers) > LevelLayer(GameElements::Block, layers);
}

bool GameRule::IsFixedColor(GameElements element) { return ObstacleKinds::Of(element).fixedColour; }

bool GameRule::CanZeroCollectTargetElement(GameElements element) { return ObstacleKinds::Of(element).zeroCountGoal; }

bool GameRule::OnlyHitBySameColor(GameElements) { return false; }

// Protection can depend on the hit points left: under NoHitAtPoint2 the answer is true at hp 2 but
// false at 3 or 1, while NoHit holds at any hp.
bool GameRule::InvincibleBlock(GameElements element, int hp) {
    const KindStrength rule = ObstacleKinds::Of(element).destroyedBy;
    return rule == KindStrength::NoHit || (rule == KindStrength::NoHitAtPoint2 && hp == 2);
}

// Under StrongOnlyAbovePoint1 the answer is true at hp 2 and turns false at hp 1, so pass the
// current hit points, not the maximum.
bool GameRule::OnlyHitByBomb(GameElements element, int hp) {
    const KindStrength rule = ObstacleKinds::Of(element).reachedBy;
    return rule == KindStrength::StrongOnly || (rule == KindStrength::StrongOnlyAbovePoint1 && hp > 1);
}

}  // namespace tovanest
