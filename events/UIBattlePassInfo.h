#pragma once

#include "ui/windows/UIWindow.h"

namespace tovanest {

// The battle pass's help page: how the pass is earned and what the ticket opens. Opened as a sub
// pop-up from the pass window's help button and experience bar; a tap anywhere closes it.
class UIBattlePassInfo : public UIWindow {
protected:
    void OnCreate() override;
    void OnPreShow() override;
    void OnBackKey() override;

private:
    bool m_hintPlaying = false;
};

}  // namespace tovanest
