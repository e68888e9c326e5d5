/*
 * Fills and drives the ticket purchase window. OnCreate wires the buttons and hides the row
 * template; OnPreShow then sets the prices, rebuilds the reward rows from the pass's config and
 * refreshes the countdown, which OnUpdate keeps current. Buying is handed to BattlePassManager,
 * whose instance is fetched anew at each use and may be null.
 */
#include "events/UIBattlePassTicket.h"

#include <algorithm>
#include <string>

#include "events/BattlePassManager.h"
#include "framework/app/AppExtensions.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "shop/PurchaseManager.h"
#include "ui/windows/UIWindowManager.h"

namespace tovanest {

namespace {

// The summary's grid: four rewards a row, centred on the row template's place.
constexpr int kColumns = 4;
constexpr float kColumnPitch = 190.0f;
constexpr float kRowPitch = 210.0f;

// Does nothing when the root is null or has no text of that name.
void SetText(platform::Transform* root, std::string_view name, const std::string& text) {
    if (platform::Text* label = root ? UIWindow::GetChildComponent<platform::Text>(name, root) : nullptr) label->setText(text);
}

}  // namespace

// Diamonds go into one running total, while items are found again by a linear search on gameItem.
// The first reward of an item is copied whole and later ones add to its count and timeLimit. For
// example, 50 diamonds, 2 of one item, 30 diamonds and 1 more of that item give 80 diamonds, then
// 3 of the item.
std::vector<CommonReward> UIBattlePassTicket::MergePaidRewards(const BattlePassConfig& config) {
    CommonReward diamonds;
    diamonds.type = ResType::Money;
    diamonds.count = 0;
    std::vector<CommonReward> items;
    for (const CommonRewards& level : config.paidRewards) {
        for (const CommonReward& reward : level.commonReward) {
            if (reward.type == ResType::Money) {
                diamonds.count += reward.count;
            } else if (reward.type == ResType::Item) {
                auto same = std::find_if(items.begin(), items.end(), [&](const CommonReward& r) { return r.gameItem == reward.gameItem; });
                if (same == items.end()) {
                    items.push_back(reward);
                } else {
                    same->count += reward.count;
                    same->timeLimit += reward.timeLimit;
                }
            }
        }
    }
    std::vector<CommonReward> shown{diamonds};
    shown.insert(shown.end(), items.begin(), items.end());
    return shown;
}

void UIBattlePassTicket::OnCreate() {
    AddClickEvent("ButtonBuy", [] {
        if (BattlePassManager* pass = BattlePassManager::Instance) pass->BuyTicket([] {});
    });
    AddClickEvent("UnderBtn", [this] { OnBackKey(); });
    AddClickEvent("ButtonClose", [this] { OnBackKey(); });
    if (platform::Transform* row = Find("RewardObj", transform.get())) row->gameObject().setActive(false);
}

void UIBattlePassTicket::OnPreShow() {
    const BattlePassManager* pass = BattlePassManager::Instance;
    const PurchaseSetting::ShopItem* item = pass ? pass->GetShopItem() : nullptr;
    // Without a shop item both price texts keep what they showed before.
    if (item != nullptr) {
        const float discount = item->shopItemId == 9 ? 0.3333f : 0.1666f;
        SetText(transform.get(), "TextReal", PurchaseManager::GetStorePurchaseString(item->purchaseCode));
        SetText(transform.get(), "TextFake", PurchaseManager::GetStoreBeforeDiscountString(item->purchaseCode, discount));
    }
    InitReward();
    // Sets the time text now, so the opening doesn't depend on a first update for it.
    OnUpdate();
}

void UIBattlePassTicket::OnUpdate() {
    const BattlePassManager* pass = BattlePassManager::Instance;
    SetText(transform.get(), "TimeText", pass ? pass->GetDeltaTime(true) : std::string());
}

void UIBattlePassTicket::InitReward() {
    // Old rows go first, even when the check below then returns, so a missing pass leaves an empty
    // grid rather than a stale one.
    for (platform::Ref<platform::SceneObject>& row : m_rows) {
        if (platform::SceneObject* object = row.get()) platform::Scene::destroy(*object);
    }
    m_rows.clear();
    const BattlePassManager* pass = BattlePassManager::Instance;
    platform::Transform* content = Find("Content", transform.get());
    platform::Transform* rowTemplate = Find("RewardObj", transform.get());
    if (!pass || !pass->Config || !content || !rowTemplate) return;
    const std::vector<CommonReward> shown = MergePaidRewards(*pass->Config);
    const platform::Vector2 origin = rowTemplate->anchoredPosition();
    const int count = static_cast<int>(shown.size());
    for (int i = 0; i < count; ++i) {
        const int column = i % kColumns;
        const int line = i / kColumns;
        const int inLine = std::min(kColumns, count - line * kColumns);
        platform::SceneObject& copy = platform::Scene::instantiate(rowTemplate->gameObject(), content);
        copy.setName("RewardObj" + std::to_string(i + 1));
        const float x = origin.x + (static_cast<float>(column) - static_cast<float>(inLine - 1) / 2.0f) * kColumnPitch;
        copy.transform().setAnchoredPosition({x, origin.y - kRowPitch * static_cast<float>(line)});
        const CommonReward& reward = shown[static_cast<size_t>(i)];
        if (platform::UiImage* icon = GetChildComponent<platform::UiImage>("RewardImg", &copy.transform()))
            AppExtensions::SetSprite(icon, reward.GetIconStr(false));
        SetText(&copy.transform(), "RewardCount", reward.GetCountStr());
        // The template was switched off in OnCreate, so its copy is switched on here, once its
        // place, icon and count are set.
        copy.setActive(true);
        m_rows.emplace_back(&copy);
    }
}

void UIBattlePassTicket::OnBackKey() {
    if (UIWindowManager* windows = UIWindowManager::Instance) windows->ClosePop();
}

}  // namespace tovanest
