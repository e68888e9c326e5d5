#pragma once

#include <functional>

#include "platform/scene/Ref.h"

namespace platform {
class Button;
class Transform;
}  // namespace platform

namespace tovanest {

// The shop list that the shop window and the home screen's shop page show.
// Not there yet: the shop's catalogue, its rows and purchases; the list only keeps its host and
// counts its refreshes, and says whether it would show the daily-gift row (only when hosted by
// the home screen).
class UIShopView {
public:
    enum class PopFrom { UIShop = 0, HUDShopBoard = 1 };
    using ButtonBinder = std::function<void(platform::Button*, std::function<void()>)>;

    void Init(PopFrom from, platform::Transform* host, ButtonBinder binder) {
        popFrom = from;
        m_host = platform::Ref<platform::Transform>(host);
        m_binder = std::move(binder);
        ++InitCount;
    }
    // Rebuilds the rows (all of them when `all`).
    void Refresh(bool /*all*/) { ++RefreshCount; }
    // Scrolls the list back to its top.
    void ResetContent() { ++ResetContentCount; }
    // The per-frame work (the daily-gift row's countdown).
    void Update() { ++UpdateCount; }

    bool ShowsDailyGiftRow() const { return popFrom == PopFrom::HUDShopBoard; }
    platform::Transform* Host() const { return m_host.get(); }

    PopFrom popFrom = PopFrom::UIShop;
    int InitCount = 0;
    int RefreshCount = 0;
    int ResetContentCount = 0;
    int UpdateCount = 0;

private:
    platform::Ref<platform::Transform> m_host;
    ButtonBinder m_binder;
};

}  // namespace tovanest
