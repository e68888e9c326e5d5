#pragma once

#include "platform/scene/Ref.h"
#include "ui/windows/UIWindow.h"

namespace platform {
class Button;
class UiImage;
class SceneObject;
}  // namespace platform

namespace tovanest {

// The short out-of-moves banner the level flow pops when a level runs out of moves with its goals
// unmet. With `m_showBoard` set it stays up for the match settings' `defaultStartDuration` seconds
// of the game clock (the back key and "ButtonQuickClose" cut that short), plays its hide preset
// and then pops the offer `UIAddStep` in its place. Without the flag the banner shows blank.
class UIStepLimit : public UIWindow {
public:
    // Sets whether the next show runs the timed banner; the level flow sets it before popping.
    static void ShowBoard(bool show) { m_showBoard = show; }

    platform::Ref<platform::Button> buttonQuickClose;
    platform::Ref<platform::UiImage> m_bg;
    platform::Ref<platform::SceneObject> m_npc;
    // The banner is to run its timed show (and is running it once shown).
    static inline bool m_showBoard = false;
    float m_duration = 0;   // seconds the banner stays up
    float m_startTime = 0;  // game clock at the show

protected:
    void OnCreate() override;
    void OnPreShow() override;
    void OnUpdate() override;
    void OnBackKey() override;

private:
    // The hide preset has played: the offer takes the banner's place.
    void OpenOffer();
};

}  // namespace tovanest
