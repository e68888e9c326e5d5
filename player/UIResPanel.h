#pragma once

#include <functional>

namespace platform {
class Transform;
}

namespace tovanest {

// The resource panel: the coin, diamond and heart counters placed over a screen.
// Not there yet: the panel itself and its diamond flight; PlayDiamondToPanel only counts the
// flight and runs `done` at once.
class UIResPanel {
public:
    UIResPanel() = delete;

    // Flies diamonds from `from` into the panel placed under panelParent; `done` when they land.
    static void PlayDiamondToPanel(platform::Transform* /*panelParent*/, platform::Transform* /*from*/,
                                   const std::function<void()>& done) {
        ++DiamondFlights;
        if (done) done();
    }

    static inline int DiamondFlights = 0;
};

}  // namespace tovanest
