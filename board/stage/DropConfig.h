#pragma once

#include "board/GameElements.h"
#include "platform/json/Record.h"

namespace tovanest::stage {

// One refill rule of a generator: make `element` with `hp`, at most `count` times in one play of
// the level (counted mode; a Block rule's count is never consulted). `dropCount` counts the pieces
// made so far and is never stored.
class DropConfig {
public:
    GameElements element = GameElements::None;
    int hp = 0;
    int count = 0;

    int dropCount = 0;

    DropConfig() = default;
    DropConfig(int aCount, GameElements aElement, int aHp) : element(aElement), hp(aHp), count(aCount) {}

    // The same rule, not used yet (dropCount 0).
    DropConfig FreshCopy() const { return DropConfig(count, element, hp); }

    bool DropFinished() const { return dropCount >= count; }
    void ReduceCount() { ++dropCount; }

    static constexpr auto jsonFields = platform::json::Fields{PJ_FIELD(element), PJ_FIELD(hp), PJ_FIELD(count)};
};

}  // namespace tovanest::stage
