#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tovanest {

// The home screen's queue of pop-up windows (a static class; its state lives for the whole run).
//
// Features register named items (Add) with a condition, a priority, an order and an action that
// as a rule opens one window. A rebuild (CheckPopWindow) queues the registered items whose
// condition holds, High before Normal and the larger order first; PopWindow then opens at most
// one item, only when NeedPopWindow says nothing is in the way. An item that pops, or whose
// condition fails when it reaches the head, leaves the registry for the rest of the run unless
// its name is registered again; an item whose condition fails at a rebuild stays registered.
//
// The registry owns every item; the queue only points at registered items. Main thread only.
class MapPopManager {
public:
    enum class PopPriority : std::uint8_t { Normal = 0, High = 1 };

    // One named pop-up. The setters store their value and return the item, so a registration
    // reads as one chain.
    class PopItem {
    public:
        explicit PopItem(std::string name) : m_name(std::move(name)) {}

        PopItem& SetCondition(std::function<bool()> condition) {
            m_condition = std::move(condition);
            return *this;
        }
        PopItem& SetPriority(PopPriority priority) {
            m_priority = priority;
            return *this;
        }
        PopItem& SetOrder(int order) {
            m_order = order;
            return *this;
        }
        PopItem& SetPop(std::function<void()> action) {
            m_pop = std::move(action);
            return *this;
        }

        const std::string& GetName() const { return m_name; }
        PopPriority GetPriority() const { return m_priority; }
        int GetOrder() const { return m_order; }
        bool HasCondition() const { return static_cast<bool>(m_condition); }

        // The condition's answer; without a condition logs the missing-condition error and
        // answers false.
        bool Condition() const;
        // Runs the action; without one logs the missing-action error.
        void Pop() const;

    private:
        std::string m_name;
        PopPriority m_priority = PopPriority::Normal;
        std::int32_t m_order = 0;
        std::function<bool()> m_condition;
        std::function<void()> m_pop;
    };

    MapPopManager() = delete;

    // Registers a new item (Normal, order 0, no condition, no action) and returns it for set-up.
    // A name still registered gives the shared item "Null" instead, which is never queued: the
    // first registration keeps its set-up.
    static PopItem& Add(std::string_view name);

    // Rebuilds the queue: every registered item whose condition holds, in sorted order.
    static void CheckPopWindow();
    // Sorts the queue: High first, then the larger order first (equal items in no set order).
    static void SortDic();
    // Queues one registered item at once when its condition holds, without a rebuild. An item
    // already queued is not queued twice. An unregistered name is logged and changes nothing.
    static void SetPopImmediatily(std::string_view name);
    // An item may pop now: no tutorial works, no popped window is open, neither loading screen
    // shows, the reward reveal is not active, and the queue holds an item. Never rebuilds.
    static bool NeedPopWindow();
    // Opens at most one item: heads whose condition fails are dropped on the way; the first
    // head whose condition holds runs its action and leaves registry and queue.
    static void PopWindow();

    // The standing items of the home screen, registered when it finishes loading:
    // "PopDailyAdsReward" on every call, the other ten only on the first call of the run.
    static void AddPopInMapState();
    // The items registered each time the home screen is entered from a level.
    static void AddPopAfterGameState();

    // True when the window's report was recorded today (the stored int window name +
    // "LogEventToday" holds today's day of the year); otherwise records today and answers false.
    static bool LogEventToday(std::string_view windowName);

    // ---- reading the state ----
    static const PopItem* Find(std::string_view name);
    // Registered names, in registration order.
    static std::vector<std::string> RegisteredNames();
    // Queued names, head first.
    static std::vector<std::string> QueuedNames();

    // Forgets every item, the queue and the once-a-run registration (a fresh process, for tests).
    static void Reset();

private:
    static PopItem* FindItem(std::string_view name);
    // Takes the item out of the queue (every place it holds) and out of the registry.
    static void Forget(const PopItem* item);

    static std::vector<std::unique_ptr<PopItem>> m_allPopItems;  // registration order
    static std::vector<PopItem*> m_needPopItems;                 // head first
    static PopItem m_emptyItem;
    static bool addPopInMapState;
};

}  // namespace tovanest
