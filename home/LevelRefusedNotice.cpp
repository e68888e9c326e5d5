/*
 * Gives back the heart, logs the refused level and sends the player home, either from the message
 * box's button or at once when there is no box.
 */
#include "home/LevelRefusedNotice.h"

#include <string>

#include "framework/app/App.h"
#include "framework/app/State.h"
#include "framework/data/LocalizationManager.h"
#include "framework/services/GameDebug.h"
#include "player/HeartManager.h"
#include "player/LocalUser.h"
#include "player/ScreenStates.h"
#include "ui/windows/UIMessageBox.h"

namespace tovanest {

namespace {

// Reads the viewed room when it runs, not when the box is shown; without an App it does nothing.
void GoHome() {
    if (App::Instance) App::Instance->ChangeState(ScreenStates::NewHome(LocalUser::Current().CurrentViewRoomIndex));
}

}  // namespace

void LevelRefusedNotice::Show(UIMessageBox* box, int stage) {
    // Runs before the box is checked, so both ways home return the heart.
    HeartManager::ExitStageRecoverHeart();
    GameDebug::LogError("GameState", "Level " + std::to_string(stage) + " cannot be played; the player goes home");
    if (!box) {
        GameDebug::LogError("GameState", "No message box to say that level " + std::to_string(stage) + " cannot be played");
        GoHome();
        return;
    }
    box->SetTitle(LocalizationManager::GetLocalizationStr("UIMessageBox_LevelRefusedTitle"))
        .SetTips(LocalizationManager::GetLocalizationStr("UIMessageBox_LevelRefusedTip"))
        .SetCenterButton(&GoHome)
        .ShowMessage();
}

}  // namespace tovanest
