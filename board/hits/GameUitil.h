#pragma once

#include "board/GameElements.h"

namespace tovanest {

// Board helpers shared by the hit steps.
class GameUitil {
public:
    // Seconds a hit on the element with that many hits left takes.
    static float GetEatDuration(GameElements element, int hp);
    // Elements whose hit animation plays even when their goal credit flies.
    static bool CanPlayCollectAndEat(GameElements element);
};

}  // namespace tovanest
