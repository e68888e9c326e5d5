#pragma once

#include "home/UINoticeData.h"
#include "platform/scene/Ref.h"
#include "ui/windows/UIWindow.h"

namespace platform {
class Button;
class Text;
class Transform;
}  // namespace platform

namespace tovanest {

// The operators' notice, shown by the login window before the player goes on: either the
// new-version notice (once a day per newest version, while the remote "NewestVersion" is above
// this build) or the notice of the player's language. It holds input for lockTimeConfig seconds
// with a visible countdown; its one button opens a link and may quit the application.
class UINotice : public UIWindow {
public:
    static constexpr float lockTimeConfig = 3.0f;

    // Decides which notice, if any, shows and shows it (a plain show, not a pop).
    void TryShow();
    void ShowNewVersionNotice();
    void ShowNotice();
    // The button, and the back key once the countdown is over.
    void OnMainBtnClick();

    platform::Ref<platform::Text> textTitle;
    platform::Ref<platform::Text> textTips;
    platform::Ref<platform::Button> mianBtn;
    platform::Ref<platform::Text> textBtn;
    platform::Ref<platform::Text> countDown;
    platform::Ref<platform::Transform> countObj;
    float lockTime = 0.0f;
    bool locked = false;
    bool showUpgrade = false;
    UINoticeData m_data;

protected:
    void OnCreate() override;
    void OnPreShow() override;
    void OnShowOver() override;
    void OnUpdate() override;
    void OnBackKey() override;

private:
    void SetCountDown(float seconds);
    int m_shownCount = -1;  // the whole seconds last written to the countdown
};

}  // namespace tovanest
