#pragma once

#include <vector>

#include "framework/util/Delegate.h"
#include "platform/scene/Vector2.h"

namespace tovanest {

// The reference screen the game is laid out for (1080 × 1920, portrait), the current screen's
// aspect (width over height, in pixels), the height of the display cut-out at the top, and the
// listeners told whenever the aspect is recomputed: the adaptation components of the templates
// (AdaptationBase) and the home screen's building-focus camera.
//
// One process-wide object, made on first use of Instance and never replaced. The aspect changes
// only when it is made and at RefreshScreen (the application refreshes once at start); OnUpdate is
// a size watch the game does not run.
class ScreenAdaption {
public:
    using Listener = Delegate<void()>;

    // Made on first use: reference size, aspect from the screen, cut-out height from the phone's
    // cut-out class. A failure of the phone bridge is not caught: it reaches the first user, and
    // the next use tries again.
    static ScreenAdaption& Instance();

    ScreenAdaption(const ScreenAdaption&) = delete;
    ScreenAdaption& operator=(const ScreenAdaption&) = delete;

    const float GameWidth = 1080.0f;
    const float GameHeight = 1920.0f;
    float DefaultAspect = GameWidth / GameHeight;  // 0.5625
    float Aspect = DefaultAspect;                 // as last computed
    platform::Vector2 screenSize;                 // seen by the size watch
    platform::Vector2 lastSize;                   // the last size acted on by the size watch

    void AddListener(Listener listener);
    void RemoveListener(const Listener& listener);
    // Recomputes the aspect from the screen and tells every listener.
    void RefreshScreen();
    // Recomputes the default aspect, the aspect and the cut-out height (no listener is told).
    void Init();
    // The size watch: when the screen size differs from the last one acted on, recomputes the
    // aspect and tells the listeners.
    void OnUpdate();
    // Height of the display cut-out in screen pixels; 0 when there is none.
    float FringeSize() const { return m_fringeSize; }
    size_t ListenerCount() const { return onScreenSizeChange.size(); }

private:
    ScreenAdaption();
    // Screen width over height; the default aspect (logged) for a screen without a size.
    float ScreenAspect() const;
    void Notify();

    std::vector<Listener> onScreenSizeChange;
    float m_fringeSize = 0.0f;
};

}  // namespace tovanest
