#pragma once

#include <functional>

namespace tovanest::QLPlugin {

// The home screen's consent pop-up as the ad adapter reaches it (a static class): the window and
// the pop-up queue live in folders above this one, which fill both answers in at start-up.
// Without them no window can be made.
class ConsentPopUp {
public:
    ConsentPopUp() = delete;

    // Makes the consent window of the current screen state; false when it cannot be made.
    static inline std::function<bool()> PrepareWindow;
    // Registers the home pop-up "PopAdsGdpr" (priority High): it pops while `condition` holds,
    // opens the consent window asking for consent, then runs `popped`.
    static inline std::function<void(std::function<bool()> condition, std::function<void()> popped)> RegisterPop;
};

}  // namespace tovanest::QLPlugin
