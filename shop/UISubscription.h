#pragma once

#include "platform/scene/Ref.h"
#include "ui/windows/UIWindow.h"

namespace platform {
class Button;
class SceneObject;
class Text;
}  // namespace platform

namespace tovanest {

// The VIP subscription's offer window: its perks, the store price and the buy button (for a
// subscriber the active badge and the "bought" button instead), and the links to the legal pages.
// Opened as a pop-up by the home screen's VIP button and by the home pop-up "PopSubscribe";
// opening it counts as that pop-up shown. Its texts follow a change of language.
class UISubscription : public UIWindow {
public:
    // The price texts and which buttons show, from the subscription's state now.
    void Refresh();

    platform::Ref<platform::Button> btnClose;
    platform::Ref<platform::Button> btnBuy;
    platform::Ref<platform::Button> btnPrivacy;
    platform::Ref<platform::Button> btnTerms;
    platform::Ref<platform::Button> btnBought;
    platform::Ref<platform::Button> buttonRestore;
    platform::Ref<platform::SceneObject> m_flagActive;
    platform::Ref<platform::Text> textPrice;
    platform::Ref<platform::Text> textPriceTips;
    platform::Ref<platform::Text> textTip;

protected:
    void OnCreate() override;
    void OnPreShow() override;
    void OnDestroy() override;
    void OnBackKey() override;

private:
    // The store's answer to a restore: the overlay goes, the window refreshes, the result is sent.
    void OnRestore(bool success);
    void Close();
};

}  // namespace tovanest
