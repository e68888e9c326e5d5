#pragma once

#include <memory>

#include "home/HudManager.h"
#include "platform/scene/Ref.h"
#include "shop/UIShopView.h"

namespace platform {
class SceneObject;
class Text;
}  // namespace platform

namespace tovanest {

// The home screen's shop page (page 0): the shop list embedded in the page (built once, from the
// template "HudShopBoardContent" placed under the page root, hosting the list on its child
// "UIShopView"), purchases from it reported with the source "HudShopBoard", and the dot
// "ShopDot" while the shop's daily gift waits.
class HudManager::HudShopBoard {
public:
    static constexpr const char* ContentTemplate = "HudShopBoardContent";
    static constexpr const char* PurchaseSource = "HudShopBoard";

    // Builds the page once, when the home screen is created. Without a page root it logs an error
    // and builds nothing.
    static void OnCreate();
    // The page is entered: the purchase source, the list's rows and the dot.
    static void Refresh();
    // "ShopDot" shows "1" while the daily gift is active and not claimed today.
    static void RefreshDot();
    // Scrolls the list to its top (the daily-gift tutorial's start).
    static void ResetContent();
    static void OnUpdate();
    static void OnShowPage() { IsGetDailyGift = false; }
    // Forgets the list and the dot (a new run of the home screen in tests).
    static void Reset();

    static inline std::unique_ptr<UIShopView> shopView;
    static inline platform::Ref<platform::SceneObject> shopDot;
    static inline platform::Ref<platform::Text> textShopDot;
    // Whether the shop's daily gift was claimed during this visit of the page.
    static inline bool IsGetDailyGift = false;
};

}  // namespace tovanest
