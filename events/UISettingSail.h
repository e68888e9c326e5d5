#pragma once

#include <array>

#include "platform/scene/Ref.h"
#include "ui/windows/UIWindow.h"

namespace platform {
class SceneObject;
}

namespace tovanest {

// The win streak's intro: the three steps a streak of won levels climbs, the current one marked
// ("CurrentTag1" to "CurrentTag3", shown when the streak is at that step). It pops once from the
// home pop-up queue while the event runs (again after the event has been inactive), and as a sub
// pop-up from the level-start window's streak board. "PlayBtn" closes a sub pop-up back to the
// level-start window, else opens the level-start window of the next level; "CloseBtn",
// "UnderBtn" and the back key close it.
class UISettingSail : public UIWindow {
public:
    std::array<platform::Ref<platform::SceneObject>, 3> levelTag;

protected:
    void OnCreate() override;
    void OnPreShow() override;
    void OnBackKey() override;

private:
    void OnPlay();
};

}  // namespace tovanest
