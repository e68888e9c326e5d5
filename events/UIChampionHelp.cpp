/*
 * Closes the champion help window; its close button and the back key share one handler.
 */
#include "events/UIChampionHelp.h"

#include "ui/windows/UIWindowManager.h"

namespace tovanest {

void UIChampionHelp::OnCreate() {
    AddClickEvent("ButtonClose", [this] { OnBackKey(); });
}

void UIChampionHelp::OnBackKey() {
    if (UIWindowManager* windows = UIWindowManager::Instance) windows->ClosePop();
}

}  // namespace tovanest
