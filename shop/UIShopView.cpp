#include "shop/UIShopView.h"

#include <utility>

#include "platform/scene/Transform.h"
#include "shop/UIShopViewCalls.h"

namespace tovanest {

UIShopView::~UIShopView() { UIShopViewCalls::Forget(this); }

void UIShopView::Init(PopFrom from, platform::Transform* host, ButtonBinder binder) {
    popFrom = from;
    m_host = platform::Ref<platform::Transform>(host);
    m_binder = std::move(binder);
    ++UIShopViewCalls::Of(this).InitCount;
}

void UIShopView::Refresh(bool /*all*/) { ++UIShopViewCalls::Of(this).RefreshCount; }

void UIShopView::ResetContent() { ++UIShopViewCalls::Of(this).ResetContentCount; }

void UIShopView::Update() { ++UIShopViewCalls::Of(this).UpdateCount; }

}  // namespace tovanest
