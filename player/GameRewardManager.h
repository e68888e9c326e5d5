#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/util/Singleton.h"
#include "platform/scene/Ref.h"
#include "player/CommonReward.h"
#include "player/GameItem.h"
#include "player/IRewardRevealWindow.h"
#include "player/RandomCommonReward.h"
#include "ui/windows/UIWindowManager.h"

namespace platform {
class SceneObject;
class Transform;
}  // namespace platform

namespace tovanest {

class UINewItem;

// The one road by which rewards are granted and then revealed. The Append operations write a
// reward to the player record, the inventory, the hearts or the unlimited windows at once and add
// it to the pending totals; a later reveal (Show, ShowByIdleAnim or ShowByDiamondToPanel) shows
// those totals with the options set through the fluent setters, and Finished clears totals and
// options when the reveal ends. A reward granted and never revealed is still owned.
//
// Made once by the game's start-up; the constructor takes Instance only while it is unset. Main
// thread only.
class GameRewardManager : public Singleton<GameRewardManager> {
public:
    enum class RewardFlow { None = 0, HasSavedToLocal = 1, PlayAnimation = 2, Success = 3 };
    using ETitle = IRewardRevealWindow::ETitle;
    using WindowMode = UIWindowManager::WindowMode;

    // Per item number 0 to 21; None (22) is not granted here.
    static constexpr int kItemCount = 22;
    static constexpr const char* kTag = "GameRewardManager";
    static constexpr const char* kDefaultRewardAgile = "Reward_Jump";

    // Throws "重复的单例!" when one exists.
    GameRewardManager();
    ~GameRewardManager();
    GameRewardManager(const GameRewardManager&) = delete;
    GameRewardManager& operator=(const GameRewardManager&) = delete;

    static inline GameRewardManager*& Instance = s_instance;

    // ---- grants (a blank source logs "没有设置奖励来源!" and the grant goes on) ----
    // Amounts below 1 grant and count nothing (a negative one is logged).
    // Coins without a coin event.
    GameRewardManager& AppendCoins(int count, std::string_view source);
    GameRewardManager& AppendMoney(int count, std::string_view sources);
    // A time-limited item runs timelimit minutes longer and counts its minutes; "add one heart"
    // adds count hearts (no heart event); any other item goes to the inventory (a timelimit above
    // 0 makes it a timed entry). None and numbers out of range are refused with a logged error.
    void AppendItem(GameItem item, int count, int timelimit, std::string_view source);

    // ---- reading ----
    RewardFlow GetFlow() const { return m_flow; }
    void SetFlow(RewardFlow flow) { m_flow = flow; }
    int GetCoins() const { return m_coins; }
    int GetMoneys() const { return m_moneys; }
    const std::array<int, kItemCount>& GetItems() const { return m_items; }
    // Coins or money of 1 or more, or any item counter not 0.
    bool HasReward() const;

    // ---- reveals ----
    // Hands the reveal window the totals and options and opens it with the mode (Pop, PopSub,
    // Normal); the flow plays until the window calls Finished. With nothing pending: the current
    // pop-up is closed when the mode is Pop, "Empty reward! CurrentPop <name> PopFrom <name>" is
    // logged, and the reveal ends at once (see Finished). A mode that opens nothing is logged and
    // ends the same way.
    void Show(WindowMode mode);
    // Plays "RewardIdleAnim" on a pooled copy of rewardObj (with the effect
    // "Effect_Endless_Reward" when witchEffect) and ends when it has played.
    void ShowByIdleAnim(platform::SceneObject& rewardObj, bool witchEffect);
    // Flies the pending money from `from` into the resource panel under panelParent, then raises
    // "ON_MONEY_ADD" with it. Coins and items pending are not shown (they are owned already).
    void ShowByDiamondToPanel(platform::Transform* panelParent, platform::Transform* from);
    // Clears the totals and options (box id -1) and sets the flow to Success.
    void Finished();
    // The current screen's reveal window (none without a screen).
    UINewItem* GetRewardWindow();
    // Reveals go to `window` instead of the screen's reveal window (none: back to it).
    void SetRevealWindow(IRewardRevealWindow* window) { m_revealWindow = window; }

    // ---- options of the next reveal ----
    GameRewardManager& DisableFly();
    // Ignored for ids of 0 and below.
    GameRewardManager& BoxId(int boxId);
    GameRewardManager& FlyBox(platform::Transform* fromBox);
    GameRewardManager& SetTitle(ETitle titleId);
    GameRewardManager& BoxType(int type);
    GameRewardManager& RefreshResources(bool refreshRes);
    GameRewardManager& RewardAgile(std::string agileName);
    // Run once when the reveal ends. A completion already set (one that was never revealed, or a
    // completion setting another) is logged with "不要在OnAllComplete中继续调用OnAllComplete!" and
    // replaced.
    GameRewardManager& OnAllComplete(std::function<void()> action);

    // ---- weighted draws ----
    // The rewards of one alternative, drawn by weight: r in [0, total) from `draw(total)` (the
    // engine's random source when not given), the first alternative whose running sum of weights
    // exceeds r; the first when none does (all weights 0). None for an empty list. rewardIndex
    // gets the alternative's index (0 for an empty list). Negative weights count as 0.
    static const std::vector<CommonReward>* GetRandomReward(const std::vector<RandomCommonReward>& list,
                                                            int& rewardIndex,
                                                            const std::function<int(int)>& draw = {});
    static const std::vector<CommonReward>* GetRandomReward(const std::vector<RandomCommonReward>& list);
    // Per alternative, how often it is expected in randomCount draws (all 0 when no weight is
    // above 0).
    static std::vector<float> GetExpectCount(const std::vector<RandomCommonReward>& list, int randomCount);

    // ---- pending options, read by the reveals and their tests ----
    bool m_disableFly = false;
    int m_boxId = 0;
    platform::Ref<platform::Transform> m_flyBox;
    ETitle m_titleId = ETitle::Default;
    int m_boxType = 0;
    bool m_refreshRes = true;
    std::string m_rewardAgile = kDefaultRewardAgile;
    std::function<void()> m_onComplete;

private:
    // A reveal that shows nothing: totals and options are cleared first, then the completion
    // runs, so that a completion may start the next reveal.
    void EndWithoutReveal();
    static void CheckSource(std::string_view source);
    // False, logged when negative, for an amount that grants nothing.
    static bool Grants(int amount, std::string_view what);

    RewardFlow m_flow = RewardFlow::None;
    int m_coins = 0;
    int m_moneys = 0;
    std::array<int, kItemCount> m_items{};
    IRewardRevealWindow* m_revealWindow = nullptr;
};

}  // namespace tovanest
