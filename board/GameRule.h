#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "board/GameElements.h"
#include "board/HitType.h"
#include "board/kinds/ObstacleKinds.h"

namespace tovanest {

// The board's rule book over the element kinds: what a kind is, how many hits it takes, on which
// cell layer it lives by default, how fly bombs and hints value it and which hit a fired special
// deals. Every board and obstacle rule asks here instead of testing element numbers.
//
// The questions that depend on the running level take that level's per-element layer table
// (`layers`, indexed by element number, e.g. GameArea's ElementLayerIndex); a kind the table
// does not cover is taken at its default layer.
class GameRule {
public:
    GameRule() = delete;

    // Hit points reported for an element no hit can destroy.
    static constexpr int MAX_HP = 99999;

    // Lists built from the kinds' rows at start.
    // Kinds that hits never remove.
    static const std::array<GameElements, 7> UnEliminateElement;
    // Order in which the refill takes a level's configured special drops: the kinds by their
    // rows, then the specials and the plain piece.
    static const std::array<GameElements, 20> SpecialDropPrioritylevel;
    // Kinds that take a colour preset by the level file: the plain piece, then the kinds by their
    // rows.
    static const std::array<GameElements, 2> CanPreSettingColorBlocks;

    // Kind of element.
    static bool IsBlock(GameElements element);
    static bool IsBomb(GameElements element);
    static bool ClickAble(GameElements element);
    static bool SlantDropAble(GameElements element);
    static bool IsMatchElement(GameElements element) {
        return element == GameElements::Block || ObstacleKinds::Of(element).matchColour;
    }
    // The kind lies on another layer than Block in the running level: a fixed cell obstacle.
    static bool IsGridElement(GameElements element, std::span<const int> layers) {
        // Asked for every hit: the level's table is read in place when it covers both kinds.
        const auto n = static_cast<std::size_t>(element);
        constexpr auto block = static_cast<std::size_t>(GameElements::Block);
        if (n < layers.size() && block < layers.size()) return layers[n] != layers[block];
        return LevelLayer(element, layers) != LevelLayer(GameElements::Block, layers);
    }
    static bool ExchangeAble(GameElements element, std::span<const int> layers);
    static bool CanResort(GameElements element, std::span<const int> layers);
    static bool PreSettingColorBlocks(GameElements element);

    // Hits.
    static HitType GetHitType(GameElements element);
    static bool IsPowerfulHitType(HitType hitType) {
        switch (hitType) {
            case HitType::LineBomb:
            case HitType::Bomb:
            case HitType::Item:
            case HitType::FlyBomb:
            case HitType::DoubleRainbow: return true;
            default: return false;
        }
    }
    static bool SideMatchAble(GameElements element);
    static bool InvincibleBlock(GameElements element, int hp);

    // Numbers, with their fallbacks for kinds outside the tables.
    static int GetElementMaxHp(GameElements element);
    static int GetElementLayer(GameElements element);
    static int FlyBombScroe(GameElements element);
    static int GetHelpPriority(GameElements element);

    // Further predicates.
    static bool IsEnableUnderGround(GameElements element);
    static bool IsFixedGrid(GameElements element, std::span<const int> layers);
    static bool IsFixedColor(GameElements element);
    static bool CanZeroCollectTargetElement(GameElements element);
    static bool OnlyHitBySameColor(GameElements element);
    static bool OnlyHitByBomb(GameElements element, int hp);

private:
    static int LevelLayer(GameElements element, std::span<const int> layers);
};

}  // namespace tovanest
