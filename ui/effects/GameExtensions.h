#pragma once

#include <functional>

namespace platform {
class RichLabel;
}

namespace tovanest {

// The game's helper for animated numbers: the currency, move and goal counters and the win
// screen count the number a label shows with it. This is the whole of it.
class GameExtensions {
public:
    GameExtensions() = delete;

    // Counts the number `target` shows up or down to `number` over `duration` seconds, then calls
    // onComplete (see NumberEffect::DONumber; a duration of 0 or less sets the text at once).
    static void DONumber(platform::RichLabel* target, float number, float duration = 0.5f,
                         std::function<void()> onComplete = {});
};

}  // namespace tovanest
