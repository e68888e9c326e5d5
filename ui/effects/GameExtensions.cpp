/*
 * Forwards a label's counting animation to NumberEffect with the arguments unchanged, moving the
 * completion callback along instead of copying it.
 */
#include "ui/effects/GameExtensions.h"

#include <utility>

#include "ui/effects/NumberEffect.h"

namespace tovanest {

void GameExtensions::DONumber(platform::RichLabel* target, float number, float duration,
                              std::function<void()> onComplete) {
    NumberEffect::DONumber(target, number, duration, std::move(onComplete));
}

}  // namespace tovanest
