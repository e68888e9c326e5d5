#pragma once

#include <string>

#include "platform/scene/Ref.h"
#include "ui/windows/UIWindow.h"

namespace platform {
class Button;
}  // namespace platform

namespace tovanest {

// The advertising consent window: links to the edition's terms of service and privacy policy,
// and while it asks for consent (isGdpr) an accept button that stores the player's consent and a
// close button (when the template has one) that leaves without storing anything.
class UIPrivacyPolicy : public UIWindow {
public:
    static constexpr const char* kGdprKey = "AdsGdpr";

    void SetPrivacyPolicy(bool gdpr, std::string service, std::string privacy);

    std::string urlService;
    std::string urlPrivacy;
    platform::Ref<platform::Button> buttonClose;  // none when the template has no "ButtonClose"
    platform::Ref<platform::Button> buttonAccept;
    platform::Ref<platform::Button> buttonService;
    platform::Ref<platform::Button> buttonPrivacy;
    bool isGdpr = false;

protected:
    void OnCreate() override;
    void OnPreShow() override;

private:
    void OnAccept();
    void OnClose();
};

}  // namespace tovanest
