#pragma once

#include <functional>

#include "platform/scene/Ref.h"
#include "player/GameItem.h"
#include "ui/windows/UIWindow.h"

namespace platform {
class Button;
class Transform;
class UiImage;
}  // namespace platform

namespace tovanest {

// The daily video reward, popped on the home screen: one rewarded video ("DailyAds") pays 50
// diamonds, one heart and a pre-level booster drawn anew at every showing. A collect marks the
// day's reward taken ("GetDailyReward"); the reveal takes the window's place. The home pop-up
// queue offers it (GlobalVars::NeedPopUIDailyReward and the placement's readiness); the developer
// panel opens it too.
class UIDailyReward : public UIWindow {
public:
    static constexpr const char* kPlacement = "DailyAds";
    static constexpr int kMoney = 50;

    // The draw of the booster: a uniform integer from `min` to `max` - 1. The engine's random
    // source when not set; tests set it.
    static inline std::function<int(int min, int max)> random;

    // r from 1 to 99: below 34 the rainbow, below 67 the bomb, else the line (33 chances each).
    static GameItem BoosterOf(int r);

    platform::Ref<platform::Button> adsBtn;
    platform::Ref<platform::Button> closeBtn;
    platform::Ref<platform::UiImage> rewardImg;
    GameItem m_randomItem = GameItem::ItemPreGame_Rainbow;
    platform::Ref<platform::Transform> m_effect;

    // The video asked for; its completion pays the bundle.
    void OnClickAds();

protected:
    void OnCreate() override;
    void OnPreShow() override;
    void OnPreHide() override;
    void OnBackKey() override { Close(); }

private:
    static void Close();
    // The completed video's bundle, as one booking, then its reveal.
    static void OnAdsComplete(GameItem booster);
};

}  // namespace tovanest
