#pragma once

#include <functional>

namespace tovanest {

// What the battle pass asks of the folders above it (the developer switches and the home pop-up
// queue live in home/, the achievement points in social/); the game's start-up fills them in.
// An empty hook is a neutral answer: 0, false, nothing done.
struct BattlePassHooks {
    // The developer's lifetime day (DebugSwitch::debugLT); 0 when none is set.
    static inline std::function<int()> debugLT;
    // The developer's double experience (DebugSwitch::IsDebugDouble).
    static inline std::function<bool()> debugDouble;
    // The ticket was bought: the achievement points hear it.
    static inline std::function<void()> onBuyBattlePass;
    // Queues the home pop-up "PopBattlePassEnd" (priority High) that opens the end window.
    static inline std::function<void()> addEndPop;
    // The current screen state is the level's.
    static inline std::function<bool()> inLevel;
    // A ticket bought inside a level: the running level gets 5 moves and the window stack is
    // cleared.
    static inline std::function<void()> addTicketMoves;
};

}  // namespace tovanest
