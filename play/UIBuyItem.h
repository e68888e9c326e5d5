#pragma once

#include <functional>
#include <optional>

#include "platform/scene/Ref.h"
#include "play/BoosterPriceConfig.h"
#include "ui/windows/UIWindow.h"

namespace platform {
class Button;
class RichLabel;
class UiImage;
}  // namespace platform

namespace tovanest {

// The purchase window of one booster pack for diamonds, over the window whose booster the player
// does not own. Only the pack's first item is shown and granted; the caller's action runs once,
// after the window has hidden, when the pack was bought.
class UIBuyItem : public UIWindow {
public:
    // Opens the window over the current one for the booster's single pack; without a pack
    // nothing opens and the action is dropped.
    static void ShowBuyItem(GameItem item, std::function<void()> onFinish);
    void OnClickBuy();

    std::optional<BoosterPriceConfig::BoosterPackage> currentPackage;
    std::function<void()> onBuyFinish;
    bool buySuccess = false;

    platform::Ref<platform::UiImage> imageItemIcon;
    platform::Ref<platform::RichLabel> textItemName;
    platform::Ref<platform::RichLabel> textItemCount;
    platform::Ref<platform::RichLabel> textItemPrice;
    platform::Ref<platform::RichLabel> textTip;

protected:
    void OnCreate() override;
    void OnPreShow() override;
    void OnHideOver() override;
    void OnBackKey() override;
};

}  // namespace tovanest
