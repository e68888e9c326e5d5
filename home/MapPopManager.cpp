/*
 * Keeps a registry of named pop-ups and a sorted queue of those that are due. CheckPopWindow or
 * SetPopImmediatily fills the queue, NeedPopWindow tells whether the screen is free, and PopWindow
 * runs one item and removes it from both lists. PopWindow does not ask NeedPopWindow itself, so
 * the caller has to do so first.
 */
#include "home/MapPopManager.h"

#include <algorithm>
#include <string>

#include "framework/data/DB.h"
#include "framework/services/GameDebug.h"
#include "home/UILoading.h"
#include "home/UIMainLoading.h"
#include "player/GlobalVars.h"
#include "player/UINewItem.h"
#include "ui/tutorial/FtueManager.h"
#include "ui/windows/UIWindowManager.h"

namespace tovanest {

namespace {
constexpr const char* kTag = "MapPopManager";

// Whether the window of that name exists and is shown or showing; never creates it.
bool WindowActive(const std::string& name) {
    const UIWindowManager* windows = UIWindowManager::Instance;
    const UIWindow* window = windows ? windows->Get(name) : nullptr;
    return window && window->IsActive();
}
}  // namespace

std::vector<std::unique_ptr<MapPopManager::PopItem>> MapPopManager::m_allPopItems;
std::vector<MapPopManager::PopItem*> MapPopManager::m_needPopItems;
// Lies outside the registry, so set-up chained onto a duplicate name lands here and never reaches
// the queue.
MapPopManager::PopItem MapPopManager::m_emptyItem("Null");
bool MapPopManager::addPopInMapState = false;

bool MapPopManager::PopItem::Condition() const {
    if (!m_condition) {
        GameDebug::LogError(kTag, m_name + ":弹出项没有设置弹出条件，调用SetCondition设置弹出条件");
        return false;
    }
    return m_condition();
}

void MapPopManager::PopItem::Pop() const {
    if (!m_pop) {
        GameDebug::LogError(kTag, m_name + ":弹出项没有具体的弹出逻辑，调用SetPop设置具体的弹出逻辑");
        return;
    }
    m_pop();
}

// The pointer stays valid while other items are added, because the registry holds each item in its
// own allocation; it ends with Forget or Reset.
MapPopManager::PopItem* MapPopManager::FindItem(std::string_view name) {
    for (const auto& item : m_allPopItems) {
        if (item->GetName() == name) return item.get();
    }
    return nullptr;
}

const MapPopManager::PopItem* MapPopManager::Find(std::string_view name) { return FindItem(name); }

MapPopManager::PopItem& MapPopManager::Add(std::string_view name) {
    if (FindItem(name)) return m_emptyItem;
    m_allPopItems.push_back(std::make_unique<PopItem>(std::string(name)));
    return *m_allPopItems.back();
}

void MapPopManager::CheckPopWindow() {
    m_needPopItems.clear();
    if (m_allPopItems.empty()) return;
    // A condition may register items: walk a copy of the registry as it stood.
    std::vector<PopItem*> registered;
    // Items added by a condition wait for the next rebuild. The copy holds plain pointers, so a
    // condition must not remove registered items.
    registered.reserve(m_allPopItems.size());
    for (const auto& item : m_allPopItems) registered.push_back(item.get());
    for (PopItem* item : registered) {
        if (item->Condition()) m_needPopItems.push_back(item);
    }
    SortDic();
}

void MapPopManager::SortDic() {
    if (m_needPopItems.empty()) return;
    // For example, High with order 1, Normal with order 50 and High with order 5 end up as High 5,
    // High 1, Normal 50.
    std::sort(m_needPopItems.begin(), m_needPopItems.end(), [](const PopItem* a, const PopItem* b) {
        if (a->GetPriority() != b->GetPriority()) return a->GetPriority() > b->GetPriority();
        return a->GetOrder() > b->GetOrder();
    });
}

void MapPopManager::SetPopImmediatily(std::string_view name) {
    PopItem* item = FindItem(name);
    if (!item) {
        GameDebug::LogError(kTag, std::string(name) + ": no pop-up of that name is registered");
        return;
    }
    const bool queued = std::find(m_needPopItems.begin(), m_needPopItems.end(), item) != m_needPopItems.end();
    // The condition is asked only for an item not yet queued; one already waiting keeps its place
    // and is tested again in PopWindow.
    if (!queued && item->Condition()) m_needPopItems.push_back(item);
    SortDic();
}

bool MapPopManager::NeedPopWindow() {
    if (FtueManager::Instance && FtueManager::Instance->Working()) return false;
    if (UIWindowManager::Instance && UIWindowManager::Instance->CurrentPop()) return false;
    if (UIMainLoading::instance && UIMainLoading::instance->IsShowing()) return false;
    if (WindowActive(UIWindowManager::GetWindowName<UILoading>())) return false;
    if (WindowActive(UIWindowManager::GetWindowName<UINewItem>())) return false;
    return !m_needPopItems.empty();
}

// Conditions are asked again here because they may have changed since the item was queued. With A
// failing and B and C holding, A is dropped, B pops and C stays queued for a later call. An item
// without an action still uses up the turn: Pop logs the error and the loop ends.
void MapPopManager::PopWindow() {
    while (!m_needPopItems.empty()) {
        PopItem* head = m_needPopItems.front();
        m_needPopItems.erase(m_needPopItems.begin());
        // The item stays registered while its action runs, so the action cannot register its
        // own name afresh; a rebuild inside the action may queue it again, which Forget undoes.
        const bool pops = head->Condition();
        if (pops) head->Pop();
        Forget(head);
        if (pops) return;
    }
}

void MapPopManager::Forget(const PopItem* item) {
    // The queue is cleared of the item first, because erasing it from the registry destroys it;
    // the caller's pointer is dead after this.
    std::erase(m_needPopItems, item);
    std::erase_if(m_allPopItems, [item](const std::unique_ptr<PopItem>& p) { return p.get() == item; });
}

std::vector<std::string> MapPopManager::RegisteredNames() {
    std::vector<std::string> names;
    for (const auto& item : m_allPopItems) names.push_back(item->GetName());
    return names;
}

std::vector<std::string> MapPopManager::QueuedNames() {
    std::vector<std::string> names;
    for (const PopItem* item : m_needPopItems) names.push_back(item->GetName());
    return names;
}

void MapPopManager::Reset() {
    m_needPopItems.clear();
    m_allPopItems.clear();
    // The shared item may hold callbacks from duplicate registrations, so it is replaced as well.
    m_emptyItem = PopItem("Null");
    addPopInMapState = false;
}

// Asking also records: a second call on the same day answers true even if the caller reported
// nothing. For "Shop" the key is "ShopLogEventToday"; on day 45 the first call stores 45 and
// answers false.
bool MapPopManager::LogEventToday(std::string_view windowName) {
    const std::string key = std::string(windowName) + "LogEventToday";
    const int today = GlobalVars::TimeNow().dayOfYear();
    if (DB::GetInt(key, 0) == today) return true;
    DB::SetInt(key, today);
    return false;
}

}  // namespace tovanest
