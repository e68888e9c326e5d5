/*
 * Takes the pending restore notice from the preferences and, when there is one, tells the player
 * through a message box. The box comes from the current state's windows, or from the global window
 * manager while no state runs.
 */
#include "home/StoreRestoreNotice.h"

#include "framework/app/App.h"
#include "framework/app/State.h"
#include "framework/data/LocalizationManager.h"
#include "framework/services/GameDebug.h"
#include "platform/prefs/Prefs.h"
#include "ui/windows/UIMessageBox.h"
#include "ui/windows/UIWindowManager.h"

namespace tovanest {

bool StoreRestoreNotice::Show() {
    if (!platform::Prefs::takeRestoreNotice()) return false;
    State* state = App::Instance ? App::Instance->CurentState() : nullptr;
    UIMessageBox* box = state ? state->UI.Get<UIMessageBox>()
                              : (UIWindowManager::Instance ? UIWindowManager::Instance->Get<UIMessageBox>() : nullptr);
    // A running state whose windows give no box ends up here too: the global manager is asked only
    // when there is no state.
    if (!box) {
        GameDebug::LogError("StoreRestoreNotice", "The store was restored from its last good copy; no message box to say so");
        return false;
    }
    box->SetTitle(LocalizationManager::GetLocalizationStr("UIMessageBox_StoreRestoredTitle"))
        .SetTips(LocalizationManager::GetLocalizationStr("UIMessageBox_StoreRestoredTip"))
        .SetCenterButton(nullptr)
        .ShowMessage();
    return true;
}

}  // namespace tovanest
