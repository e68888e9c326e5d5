#include "player/UINewItem.h"

#include <utility>

#include "framework/App.h"
#include "framework/SafeCall.h"
#include "framework/State.h"
#include "player/GameRewardManager.h"
#include "player/LocalUser.h"

namespace tovanest {

IRewardRevealWindow& UINewItem::FlyBox(platform::Transform* fromBox) {
    m_flyBoxTrans = fromBox;
    return *this;
}

IRewardRevealWindow& UINewItem::BoxId(int id) {
    m_boxId = id;
    m_isFromBox = id > 0;
    return *this;
}

IRewardRevealWindow& UINewItem::BoxType(int type) {
    boxType = type;
    return *this;
}

IRewardRevealWindow& UINewItem::SetTitle(ETitle title) {
    m_title = title;
    return *this;
}

IRewardRevealWindow& UINewItem::SetItems(int coins, int moneys, std::span<const int> items) {
    rewardData = RewardData{coins, moneys, std::vector<int>(items.begin(), items.end()), true};
    return *this;
}

IRewardRevealWindow& UINewItem::UseCollectElementIcon(bool use) {
    m_useCollectElementIcon = use;
    return *this;
}

IRewardRevealWindow& UINewItem::OnGetRewardComplete(std::function<void()> action) {
    m_onGetRewardComplete = std::move(action);
    return *this;
}

IRewardRevealWindow& UINewItem::RefreshResource(bool refresh) {
    m_refreshRes = refresh;
    return *this;
}

IRewardRevealWindow& UINewItem::DisableFly(bool disable) {
    m_disableFly = disable;
    return *this;
}

void UINewItem::Open(UIWindowManager::WindowMode mode) {
    tovanest::State* state = App::Instance ? App::Instance->CurentState() : nullptr;
    if (!state) return;
    m_revealing = true;
    switch (mode) {
        case UIWindowManager::WindowMode::Pop: state->UI.Pop<UINewItem>(this); break;
        case UIWindowManager::WindowMode::PopSub: state->UI.PopSub<UINewItem>(); break;
        case UIWindowManager::WindowMode::Normal: state->UI.Show<UINewItem>(); break;
        default: m_revealing = false; break;
    }
}

void UINewItem::OnHideOver() {
    if (!m_revealing) return;
    m_revealing = false;
    rewardData.available = false;
    if (GameRewardManager::Instance) GameRewardManager::Instance->Finished();
    if (m_refreshRes) {
        LocalUser::RefreshAddCoin(0);
        LocalUser::RefreshAddMoney(0);
    }
    SafeCall::Call(m_onGetRewardComplete);
}

}  // namespace tovanest
