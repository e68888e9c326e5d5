#pragma once

#include <functional>
#include <string>

#include "framework/util/MessageCenter.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"
#include "ui/windows/UIWindow.h"

namespace platform {
class Button;
class RichLabel;
class UiImage;
}  // namespace platform

namespace tovanest {

// A small window of three counters, diamonds, hearts (with the refill clock or the time left of
// unlimited hearts) and coins, that other screens borrow: it moves under the object the caller
// names and shows only the counters asked for. The counters follow the player record's currency
// events with a half-second count; the hearts are redrawn every frame. Diamonds granted by a
// reveal fly into it (the first flight opens it, it closes 0.65 s after the last has landed), and
// the build screen flies coins out of it.
class UIResPanel : public UIWindow {
public:
    // Flies diamonds from `from` into the current screen's panel placed under `panelParent`;
    // `onComplete` when they land. Without a panel to fly into (no window manager, no template)
    // they land at once.
    static void PlayDiamondToPanel(platform::Transform* panelParent, platform::Transform* from, std::function<void()> onComplete);
    // Flights asked for, with or without a panel.
    static inline int DiamondFlights = 0;

    void ShowPanel(bool showMoney, bool showHeart, bool showCoin, bool showBG, platform::Transform* parent);
    void HidePanel();
    // This panel's diamond flight (see PlayDiamondToPanel).
    void FlyDiamond(platform::Transform* parent, platform::Transform* from, std::function<void()> onComplete);
    // Flies `count` coins out of the coin counter to `to`, 0.2 s apart, the counter stepping down
    // by one as each leaves; onAllComplete when the first lands. Nothing for a count below 1.
    void PlayUseCoin(platform::Vector3 to, int count, std::function<void()> onAllComplete);
    // The diamond / coin counter counts to the player's balance in 0.5 s.
    void OnMoneyChange();
    void OnCoinChange();
    void RefreshHeartTime();

    platform::Ref<platform::UiImage> imageBG;
    platform::Ref<platform::Button> buttonMoney, buttonHeart, buttonCoin;
    platform::Ref<platform::UiImage> imageMoneyIcon;
    platform::Ref<platform::RichLabel> textMoneyCount;
    platform::Ref<platform::UiImage> imageHeartIcon;
    platform::Ref<platform::RichLabel> textHeartCount;
    platform::Ref<platform::UiImage> infiniteImg;
    platform::Ref<platform::RichLabel> textHeartTime, textHeartFull;
    platform::Ref<platform::UiImage> imageCoinIcon;
    platform::Ref<platform::RichLabel> textCoinCount;
    platform::Ref<platform::Transform> countFly, diamondFly, coinFly;
    int showCount = 0;

protected:
    void OnCreate() override;
    void OnPreShow() override;
    void OnHideOver() override;
    void OnUpdate() override;
    // A panel released while shown leaves the currency events as at a hide.
    void OnDestroy() override;

private:
    MessageCenter::Message m_onMoney;
    MessageCenter::MessageNoParam m_onCoin;
    bool m_subscribed = false;
};

}  // namespace tovanest
