/*
 * Runs a window whose first showing holds the player behind a countdown. OnPreShow picks the mode
 * from a stored flag, OnShowOver starts the clock once the window is fully shown, and OnUpdate
 * counts down and then swaps the grey button for the real one. Until canQuit is set, OnBackKey
 * ignores both the button and the back key.
 */
#include "furnishing/UIFinishAllRoom.h"

#include <string>

#include "framework/data/DB.h"
#include "framework/util/Timer.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace tovanest {

void UIFinishAllRoom::OnCreate() {
    btnGo = GetChildComponent<platform::Button>("StartBtn");
    AddClickEvent(btnGo.get(), [this] { OnBackKey(); });
    if (platform::Transform* grey = Find("GrayBtn", transform.get())) gray = &grey->gameObject();
    countDown = GetChildComponent<platform::Text>("CountDown");
}

void UIFinishAllRoom::OnPreShow() {
    const bool shownBefore = DB::GetInt(kShownKey, 0) != 0;
    // Stored before the countdown starts, so a later showing can be closed at once even if this
    // one is cut short.
    if (!shownBefore) DB::SetInt(kShownKey, 1);
    if (platform::Button* go = btnGo.get()) go->gameObject().setActive(shownBefore);
    if (platform::SceneObject* grey = gray.get()) grey->setActive(!shownBefore);
    canQuit = shownBefore;
    playCountDown = !shownBefore;
}

void UIFinishAllRoom::OnShowOver() {
    if (!playCountDown) return;
    playCountDown = false;
    startCountDown = true;
    startTime = Timer::GetGameTimeSinceStartUp();
    // No displayed number is negative, so -1 makes the first update draw.
    m_shownLeft = -1;
}

void UIFinishAllRoom::OnUpdate() {
    if (!startCountDown) return;
    // The cast drops the fraction: half a second in, 5.5 seconds remain and 5 is shown.
    const int left = static_cast<int>(startTime + duration - Timer::GetGameTimeSinceStartUp());
    if (left <= 0) {
        canQuit = true;
        startCountDown = false;
        if (platform::Button* go = btnGo.get()) go->gameObject().setActive(true);
        if (platform::SceneObject* grey = gray.get()) grey->setActive(false);
    }
    const int shown = left > 0 ? left : 0;
    if (shown == m_shownLeft) return;  // the same second: nothing to redraw
    m_shownLeft = shown;
    if (platform::Text* text = countDown.get()) text->setText(std::to_string(shown));
}

void UIFinishAllRoom::OnBackKey() {
    if (!canQuit) return;
    if (UIWindowManager* windows = UIWindowManager::Instance) windows->ClosePop();
}

}  // namespace tovanest
