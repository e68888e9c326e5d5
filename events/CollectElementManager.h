#pragma once

#include <map>
#include <optional>
#include <string>

#include "board/GameElements.h"
#include "board/Position.h"
#include "board/TBlockColor.h"
#include "events/CollectElementData.h"
#include "events/CollectElementSetting.h"
#include "platform/text/DateTime.h"
#include "player/CommonReward.h"
#include "player/CommonRewards.h"

namespace tovanest {

// The weekly collection event in its two kinds. Each kind has a window of days that opens at
// local midnight of a fixed weekday every week; while exactly one window is open, the kind's
// pieces gathered in won levels become experience on a ladder of event levels, and every completed
// level pays its rewards at once (the home screen shows the gain afterwards from the "last shown"
// values). The level hooks count the pieces during a level and show a small "+N" fly-up where they
// went.
//
// One process-wide object: the first one made becomes `instance`; a later one does nothing else.
// Main thread only; the clock is the device's local time (GlobalVars::TimeNow).
class CollectElementManager {
public:
    static constexpr const char* kTag = "CollectElementManager";
    static constexpr const char* kSource = "CollectElement";

    using CollectElementData = ::tovanest::CollectElementData;
    using EType = CollectElementData::EType;

    // Per cell: pieces counted and not shown yet (Num1), hits counted and not completed (Num2).
    struct CountItem {
        int Num1 = 0;
        int Num2 = 0;
    };

    static inline CollectElementManager* instance = nullptr;
    // The settings of a kind in force; filled in by the settings object's folder at start-up
    // (tests stand their own in). None for a kind without a settings record.
    static inline const CollectElementSetting* (*settingSource)(EType type) = nullptr;
    // The home screen's feature buttons refresh (after the developer clear), and its
    // double-collect badge waits to be shown (a reward just granted the item). Filled in by the
    // home screen; empty means nothing to do.
    static inline void (*refreshHud)() = nullptr;
    static inline void (*setDelayShowDouble)() = nullptr;

    CollectElementManager();
    ~CollectElementManager();
    CollectElementManager(const CollectElementManager&) = delete;
    CollectElementManager& operator=(const CollectElementManager&) = delete;

    // ---- life and calendar ----
    void CheckError() const;
    void InitData();
    void SyncShowToCurrent();
    void DetectActive();
    bool IsActive() const { return m_isActive; }
    bool CheckOpen();
    bool CheckOpen(EType type);
    bool IsOpenTime(EType type) const;
    bool IsThisWeek(const CollectElementData& data) const;
    platform::DateTime GetStartTime(EType type) const;
    platform::DateTime GetEndTime(EType type) const;
    std::string GetDeltaTime(bool showDay) const;

    // ---- levels and rewards ----
    EType GetCurrentID() const;
    const CollectElementSetting* GetCurrentSetting() const;
    static const CollectElementSetting* GetSettingByType(EType type);
    GameElements GetElement() const;
    std::string GetElementStr() const;
    int GetTotalLevel() const;
    int GetCurrentLevel() const;
    int GetCurrentExp() const;
    int GetCurrentTotalExp() const;
    int GetTotalExp(int level) const;
    bool IsCurrentFinished() const;
    bool IsFinished(int level) const;
    const CommonRewards* GetCurrentReward() const;
    const CommonRewards* GetRewards(int level) const;
    static std::string GetRewardsIcon(const CommonRewards& rewards);
    std::string GetRewardsIcon(int level) const;
    std::string GetRewardsCount(int level) const;
    std::string GetCurrentRewardsIcon() const;
    std::string GetCurrentRewardsCount() const;
    int GetLastShowTotalExp() const;
    bool IsLastShowFinished() const;
    const CommonRewards* GetLastShowReward() const;
    std::string GetLastShowRewardsIcon() const;
    std::string GetLastShowRewardsCount() const;
    int GetLastShowLevel() const { return lastShowLevel; }
    int GetLastShowExp() const { return lastShowExp; }
    int GetLastElementCount() const { return lastElementCount; }
    bool IsShowDouble() const { return isShowDouble; }
    bool NeedShowAnim() const;
    bool HasFirstShow() const;
    void SetFirstShow();
    static std::string GetRewardIcon(const CommonReward& reward);
    static std::string GetRewardMoney(int count);
    int GetMultiple() const;
    void AddExp(int count);
    int GetCacheCount() const { return m_cacheCount; }
    int GetRewardFlowMulti() const;
    void DevAddExp(int count);
    void DevClear();
    // Developer panel: the record jumps to `level` (0 up to the level count) with no experience;
    // nothing is paid for the levels skipped.
    void DevSetLevel(int level);
    // Developer panel: with a kind, only that kind's window counts as open, from today's local
    // midnight for its days; without one, the calendar as designed. Kept for this run only; the
    // activity is detected again.
    void DevOpenKind(std::optional<EType> type);
    std::optional<EType> DevOpenedKind() const { return m_devOpenKind; }

    // ---- level hooks ----
    // Level start: forgets the count and the display map.
    void ResetTaskTempTarget();
    // A won level turns its count into experience.
    void CollectTaskTarget();
    // A hit that will destroy a piece (or an obstacle's last layer) was queued from this cell.
    void ListenActionPos(const Position& pos, GameElements element, TBlockColor color);
    // A hit on a piece keyed to this cell completed: once the cell's last counted hit is done,
    // shows their total as one fly-up.
    void PlayCollectElementEffect(const Position& actionPos);
    // A piece used up without a normal hit: counts one and shows "+count" after the delay.
    void CollectImmediate(int x, int y, int count, GameElements element, TBlockColor color, float delay);
    // The end-of-level conversion: fly bombs instead of its usual specials, the pieces it takes
    // first, the count per move left, and the fly-up of a converted preferred piece.
    bool IsFlyBombActive() const;
    bool IsEndStepColletElement(GameElements element, TBlockColor color) const;
    void AddEndStepRewardingCount(int count);
    void PlayRewardFlowEffect(const Position& actionPos);

    std::optional<CollectElementData> CurrentData;
    bool m_isActive = false;
    // Keyed by cell index (x + 9 * y).
    std::map<int, CountItem> m_displayCollectMap;
    // Pieces counted in the running level and not yet added.
    int m_cacheCount = 0;
    int lastShowLevel = 0;
    int lastShowExp = 0;
    int lastElementCount = 0;
    bool isShowDouble = false;
    // The element and colour that count, copied from the record's kind whenever the record
    // changes (a running level asks for them on every hit).
    GameElements m_element = GameElements::None;
    TBlockColor m_color = TBlockColor::None;

private:
    std::optional<EType> m_devOpenKind;

    // The kind's settings when it has a ladder to climb; none (logged by CheckError) otherwise.
    static const CollectElementSetting* PlayableSetting(EType type);
    const CollectElementSetting::CollectElementRewardConfig* LevelConfig(int level) const;
    void MakeCurrent(std::optional<CollectElementData> data);
    bool Counts(GameElements element, TBlockColor color) const;
    bool Collecting() const;
    void PlayFlyUp(const Position& cell, int number, float delay);
    void ReportLevelUp() const;
};

}  // namespace tovanest
