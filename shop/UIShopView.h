#pragma once

#include <functional>

#include "platform/scene/Ref.h"

namespace platform {
class Button;
class Transform;
}  // namespace platform

namespace tovanest {

// The shop list that the shop window and the home screen's shop page show.
// Not there yet: the shop's catalogue, its rows and purchases; the list only keeps its host (its
// calls are counted in UIShopViewCalls), and says whether it would show the daily-gift row (only
// when hosted by the home screen).
class UIShopView {
public:
    enum class PopFrom { UIShop = 0, HUDShopBoard = 1 };
    using ButtonBinder = std::function<void(platform::Button*, std::function<void()>)>;

    ~UIShopView();

    void Init(PopFrom from, platform::Transform* host, ButtonBinder binder);
    // Rebuilds the rows (all of them when `all`).
    void Refresh(bool all);
    // Scrolls the list back to its top.
    void ResetContent();
    // The per-frame work (the daily-gift row's countdown).
    void Update();

    bool ShowsDailyGiftRow() const { return popFrom == PopFrom::HUDShopBoard; }
    platform::Transform* Host() const { return m_host.get(); }

    PopFrom popFrom = PopFrom::UIShop;

private:
    platform::Ref<platform::Transform> m_host;
    ButtonBinder m_binder;
};

}  // namespace tovanest
