/*
 * Shows the current streak of the sail event by lighting one tag, with a button to go on playing.
 * The streak is read from SettingSailManager at each showing.
 */
#include "events/UISettingSail.h"

#include <string>

#include "events/SettingSailManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "play/UIStage.h"
#include "ui/windows/UIWindowManager.h"

namespace tovanest {

void UISettingSail::OnCreate() {
    for (size_t i = 0; i < levelTag.size(); ++i) {
        platform::Transform* tag = Find("CurrentTag" + std::to_string(i + 1), transform.get());
        // A tag that is missing from the layout leaves an empty reference, which OnPreShow passes
        // over.
        levelTag[i] = platform::Ref<platform::SceneObject>(tag != nullptr ? &tag->gameObject() : nullptr);
    }
    AddClickEvent("PlayBtn", [this] { OnPlay(); });
    AddClickEvent("CloseBtn", [this] { OnBackKey(); });
    AddClickEvent("UnderBtn", [this] { OnBackKey(); });
}

void UISettingSail::OnPreShow() {
    SettingSailManager* sail = SettingSailManager::instance;
    if (sail != nullptr) sail->OnPopTipWindow();
    const int streak = sail != nullptr ? sail->TmpProgress : 0;
    for (size_t i = 0; i < levelTag.size(); ++i) {
        // Tags count from 1, so a streak of 2 lights "CurrentTag2" alone and a streak of 0 lights
        // none.
        if (platform::SceneObject* tag = levelTag[i].get()) tag->setActive(streak == static_cast<int>(i) + 1);
    }
}

void UISettingSail::OnPlay() {
    // Opened as a sub pop-up, the button just closes this window and opens no stage window.
    if (ShowMode == UIWindowManager::WindowMode::PopSub) {
        OnBackKey();
        return;
    }
    UIStage::PopStageInfo(false);
}

void UISettingSail::OnBackKey() {
    if (UIWindowManager* windows = UIWindowManager::Instance) windows->ClosePop();
}

}  // namespace tovanest
