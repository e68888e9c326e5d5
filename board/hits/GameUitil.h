#pragma once

#include "board/GameElements.h"

namespace tovanest {

// Board helpers shared by the hit steps.
class GameUitil {
public:
    // Seconds a hit on the element with that many hits left takes.
    static float GetEatDuration(GameElements element, int hp);
};

}  // namespace tovanest
