/*
 * Wires three buttons: play opens the level window through UIStage without closing this one here,
 * while the close button and the under button share OnBackKey, which pops the window.
 */
#include "furnishing/UINotEnoughCoins.h"

#include "play/UIStage.h"
#include "platform/ui/Button.h"

namespace tovanest {

void UINotEnoughCoins::OnCreate() {
    btnPlay = GetChildComponent<platform::Button>("PlayBtn");
    btnClose = GetChildComponent<platform::Button>("CloseBtn");
    underBtn = GetChildComponent<platform::Button>("UnderBtn");
    AddClickEvent(btnPlay.get(), [] { UIStage::PopSubStageInfo(false); });
    AddClickEvent(btnClose.get(), [this] { OnBackKey(); });
    AddClickEvent(underBtn.get(), [this] { OnBackKey(); });
}

void UINotEnoughCoins::OnBackKey() {
    if (UIWindowManager* windows = UIWindowManager::Instance) windows->ClosePop();
}

}  // namespace tovanest
