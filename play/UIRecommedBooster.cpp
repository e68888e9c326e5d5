/*
 * Sends its close, quit and use buttons on to the pre-level screen; use sets the slot marks first,
 * since that screen reads them as it opens.
 */
#include "play/UIRecommedBooster.h"

#include "play/UIStage.h"

namespace tovanest {

void UIRecommedBooster::OnCreate() {
    AddClickEvent("ButtonClose", [this] { OnBackKey(); });
    AddClickEvent("UnderBtn", [this] { OnBackKey(); });
    AddClickEvent("ButtonQuit", [this] { OnBackKey(); });
    AddClickEvent("ButtonUse", [this] { OnClickUse(); });
}

void UIRecommedBooster::OnClickUse() {
    for (int slot = 0; slot < UIStage::kSlots; ++slot) UIStage::SetRecommedBooster(slot, true);
    OnBackKey();
}

void UIRecommedBooster::OnBackKey() { UIStage::PopStageInfo(true); }

}  // namespace tovanest
