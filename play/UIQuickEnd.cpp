/*
 * Ends a won level early, on a tap or in an auto-test run; both go through one helper that does
 * nothing when no GameLogic exists.
 */
#include "play/UIQuickEnd.h"

#include "play/GameLogic.h"
#include "platform/ui/Button.h"
#include "play/AutoTestRun.h"

namespace tovanest {

namespace {
void QuickEndLevel() {
    if (GameLogic* logic = GameLogic::Instance) logic->QuickEnd();
}
}  // namespace

void UIQuickEnd::OnCreate() {
    buttonQuickEnd = GetChildComponent<platform::Button>("ButtonQuickEnd");
    AddClickEvent(buttonQuickEnd.get(), [] { QuickEndLevel(); });
}

void UIQuickEnd::OnShowOver() {
    if (AutoTestRun::On()) QuickEndLevel();
}

}  // namespace tovanest
