/*
 * Shows a text handed in by the caller and returns control through a stored callback as hiding
 * begins, before the hide animation has played.
 */
#include "ui/windows/UIMockADS.h"

#include <utility>

#include "framework/services/GameAudioManager.h"
#include "framework/util/SafeCall.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace tovanest {

void UIMockADS::OnCreate() {
    AddClickEvent(GetChildComponent<platform::Button>("CancelBtn"), [this] { Hide(true); });
}

void UIMockADS::MockADS(const std::string& ads, std::function<void()> callback) {
    m_callback = std::move(callback);
    if (platform::Text* message = GetChildComponent<platform::Text>("MockMsg")) message->setText(ads);
    Show(true);
}

void UIMockADS::OnPreHide() {
    // Comes first, so it has been done when the callback runs.
    GameAudioManager::UnPause();
    SafeCall::Call(m_callback);
}

}  // namespace tovanest
