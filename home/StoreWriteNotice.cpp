/*
 * Turns the store's open and write failures into one line of text and shows the player a message
 * box when there is one. Trouble() only reads the store, while Show() may also switch it to
 * memory. That switch comes before the box is looked up, so it happens even when no box can be
 * shown.
 */
#include "home/StoreWriteNotice.h"

#include "framework/app/App.h"
#include "framework/app/State.h"
#include "framework/data/LocalizationManager.h"
#include "framework/services/GameDebug.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsStore.h"
#include "ui/windows/UIMessageBox.h"
#include "ui/windows/UIWindowManager.h"

namespace tovanest {

std::string StoreWriteNotice::Trouble() {
    const platform::PrefsStore& store = platform::Prefs::store();
    // The open failure is tested first, so if both failures are set the text speaks of the file
    // that could not be opened.
    if (!store.openFailure().empty()) {
        return "the stored preferences at '" + store.path() + "' could not be opened (" + store.openFailure() +
               "); progress is kept in memory for this run only";
    }
    if (!store.writeFailure().empty()) {
        return "the stored preferences at '" + store.path() + "' cannot be written (" + store.writeFailure() +
               "); progress is not saved";
    }
    return {};
}

bool StoreWriteNotice::Show() {
    // Kept as a copy, so the log line below still has the reason whatever keepInMemory() changes
    // in the store.
    const std::string trouble = Trouble();
    if (trouble.empty()) return false;
    // A disk that refuses the start's writes: the run plays on in memory, as with a file that
    // could not be opened, instead of refusing every change the player makes.
    platform::PrefsStore& store = platform::Prefs::store();
    if (!store.writeFailure().empty()) store.keepInMemory();
    State* state = App::Instance ? App::Instance->CurentState() : nullptr;
    UIMessageBox* box = state ? state->UI.Get<UIMessageBox>()
                              : (UIWindowManager::Instance ? UIWindowManager::Instance->Get<UIMessageBox>() : nullptr);
    if (!box) {
        GameDebug::LogError("StoreWriteNotice", "No message box to say that " + trouble);
        return false;
    }
    box->SetTitle(LocalizationManager::GetLocalizationStr("UIMessageBox_StoreUnwritableTitle"))
        .SetTips(LocalizationManager::GetLocalizationStr("UIMessageBox_StoreUnwritableTip"))
        .SetCenterButton(nullptr)
        .ShowMessage();
    return true;
}

}  // namespace tovanest
