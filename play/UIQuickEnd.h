#pragma once

#include "platform/scene/Ref.h"
#include "ui/windows/UIWindow.h"

namespace platform {
class Button;
}

namespace tovanest {

// The full-screen tap target shown while a won level turns its moves left into specials and
// fires them: a tap on "ButtonQuickEnd" skips that show and ends the level at once
// (GameLogic::QuickEnd). In a developer auto-test run it skips as soon as it has shown. The level
// flow shows and hides it as a plain window; no mask dims the board behind it.
class UIQuickEnd : public UIWindow {
public:
    platform::Ref<platform::Button> buttonQuickEnd;

    bool ShowMask() override { return false; }

protected:
    void OnCreate() override;
    void OnShowOver() override;
};

}  // namespace tovanest
