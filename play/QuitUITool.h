#pragma once

namespace tovanest {

// Decides which notice the give-up window shows next: the live-event progress a loss would cost,
// one at a time, in the order battle pass, win streak, collection (the last two together when
// both are at stake). Repeated calls of FindNextActivity walk the notices that apply and end at
// None; the call after None starts over.
class QuitUITool {
public:
    enum class LoseAcitvity { None = 0, BattlePass = 1, SettingSail = 2, CollectElement = 3, CollectElementAndSettingSail = 4, Max = 5 };

    void FindNextActivity();
    LoseAcitvity GetCurrentActivity() const { return m_curActivity; }
    void Reset() { m_curActivity = LoseAcitvity::None; }

    // The win-streak event is active with a streak in progress.
    static bool CheckSettingSail();
    // The collection event is active and pieces were gathered in this level.
    static bool CheckCollectElement();
    // The battle pass is active and a win would raise its level.
    static bool CheckBattlePass();

    LoseAcitvity m_curActivity = LoseAcitvity::None;

private:
    // From None or BattlePass: the win streak (with the collection), else the collection.
    void FromSettingSail();
};

}  // namespace tovanest
