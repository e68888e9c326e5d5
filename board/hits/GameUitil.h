#pragma once

#include <array>
#include <string>

#include "board/CollectEffectType.h"
#include "board/GameElements.h"
#include "board/TBlockColor.h"

namespace tovanest {

class GameArea;

// Board helpers shared by the hit steps.
class GameUitil {
public:
    // The kinds of obstacle that cover several cells, as the fly bombs aim at them.
    static const std::array<GameElements, 11> BigGridElement;

    // Seconds a hit on the element with that many hits left takes.
    static float GetEatDuration(GameElements element, int hp);
    // Elements whose hit animation plays even when their goal credit flies.
    static bool CanPlayCollectAndEat(GameElements element);
    // The stem of an element's resource names; empty for kinds without one.
    static std::string GetElementStr(GameElements element);
    // How a credited element reaches its goal.
    static CollectEffectType GetCollectEffectType(GameElements element);
    // The sprite name of the element's goal icon.
    static std::string GetCollectIcon(GameElements element, TBlockColor color);
    // The sound played when the element is eaten at that hp.
    static std::string GetEatAudioStr(GameElements element, int hp);
    // The particle effect of a hit on (or the removal of) the element; empty when it has none.
    static std::string GetEatEffectStr(GameElements element, TBlockColor color, int hp);
    // A special piece may be made on the cell: no cage or grow grass on it, and no ice-cage piece.
    static bool CanGenBomb(const GameArea& area, int x, int y);
};

}  // namespace tovanest
