#pragma once

#include "platform/scene/Ref.h"
#include "ui/windows/UIWindow.h"

namespace platform {
class Animation;
class Transform;
}  // namespace platform

namespace tovanest {

// The champion league's daily announcement, the home pop-up "UIChampionTips": its play button
// opens the league window in its place (which marks the day); closing it leaves the tips due at
// the next home visit of the day.
class UIChampionTips : public UIWindow {
public:
    platform::Ref<platform::Transform> effect;
    platform::Ref<platform::Animation> twinkle;

protected:
    void OnCreate() override;
    void OnPreShow() override;
    void OnShowOver() override;
    void OnPreHide() override;
    void OnBackKey() override;
};

}  // namespace tovanest
