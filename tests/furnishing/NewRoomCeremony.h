#pragma once

#include "furnishing/UIAcceptRoom.h"
#include "platform/scene/SceneObject.h"
#include "platform/testing/TestHost.h"
#include "platform/ui/Button.h"
#include "ui/windows/UIWindowManager.h"

namespace tovanest::testsupport {

// Plays the new-room ceremony through as the player does once it is up: opens the card, waits for
// the circle, accepts the room, and waits until the window has closed. Whether it did within
// `maxFrames`.
inline bool AcceptTheNewRoom(platform::TestHost& host, int maxFrames = 900) {
    bool seen = false;
    return host.pumpUntil(
        [&] {
            UIWindowManager* windows = UIWindowManager::Instance;
            UIAcceptRoom* accept = windows ? windows->Get<UIAcceptRoom>(UIWindowManager::GetWindowName<UIAcceptRoom>()) : nullptr;
            if (!accept || !accept->Activite()) return seen;
            seen = true;
            if (accept->GetState() != UIWindowManager::UIWindowState::Show || accept->IsEventLocked()) return false;
            for (platform::Button* button : {accept->btnAccept.get(), accept->btnOpen.get()}) {
                if (button && button->gameObject().activeInHierarchy()) {
                    button->onClick().invoke();
                    break;
                }
            }
            return false;
        },
        maxFrames);
}

}  // namespace tovanest::testsupport
