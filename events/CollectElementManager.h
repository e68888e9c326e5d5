#pragma once

#include <map>
#include <string>

#include "board/GameElements.h"
#include "board/Position.h"
#include "board/TBlockColor.h"
#include "framework/util/Singleton.h"
#include "player/CommonReward.h"

namespace tovanest {

// The weekly collection event, as far as a running level talks to it: it counts the event's
// pieces that the board's hits destroy into a cached count and shows a small "+N" fly-up where
// they went. The event's calendar, its stored record, its levels and rewards come with the event
// itself; until something activates it (`m_isActive`, with the kind's element and colour), no hook
// counts anything.
//
// One process-wide object (`instance`; a second construction throws). Main thread only.
class CollectElementManager : public Singleton<CollectElementManager> {
public:
    static inline CollectElementManager*& instance = s_instance;

    // Not there yet: the feature's activation rule; the active flag stays as it is set.
    void DetectActive() {}

    // Per cell: pieces counted and not shown yet (Num1), hits counted and not completed (Num2).
    struct CountItem {
        int Num1 = 0;
        int Num2 = 0;
    };

    CollectElementManager();
    ~CollectElementManager();
    CollectElementManager(const CollectElementManager&) = delete;
    CollectElementManager& operator=(const CollectElementManager&) = delete;

    bool m_isActive = false;
    // The running record reached its last level: nothing counts any more.
    bool m_isFinished = false;
    // The element that counts for the running kind, and its colour (None: any colour).
    GameElements m_element = GameElements::None;
    TBlockColor m_color = TBlockColor::None;
    // Pieces counted in the running level and not yet banked.
    int m_cacheCount = 0;
    // Keyed by cell index (x + 9 * y).
    std::map<int, CountItem> m_displayCollectMap;

    // The intro of the running record was shown. Not there yet: the event's stored record; the
    // answer is m_hasFirstShow as it is set.
    bool HasFirstShow() const { return m_hasFirstShow; }
    bool m_hasFirstShow = false;

    GameElements GetElement() const { return m_element; }
    // The event's own icons of the diamonds and rewards it pays, for the reward reveal. Not there
    // yet: the event's icon set; the reveal's plain icons stand in.
    static std::string GetMoneyIcon(int /*count*/) { return "c_item_gems"; }
    static std::string GetRewardIcon(const CommonReward& reward) { return reward.GetIconStr(false); }
    // The icon of the event's element: "element_" and the element's image name.
    std::string GetElementStr() const;

    // Level start: forgets the count and the display map.
    void ResetTaskTempTarget();
    // A won level banks the pieces it gathered and clears the count. Not there yet: the event's
    // experience and its stored record; the banked pieces are only summed in m_bankedCount.
    void CollectTaskTarget();
    int m_bankedCount = 0;
    // A hit that will destroy a piece (or an obstacle's last layer) was queued from this cell.
    void ListenActionPos(const Position& pos, GameElements element, TBlockColor color);
    // A hit on a piece keyed to this cell completed: once the cell's last counted hit is done,
    // shows their total as one fly-up.
    void PlayCollectElementEffect(const Position& actionPos);
    // A piece used up without a normal hit: counts one and shows "+count" after the delay.
    void CollectImmediate(int x, int y, int count, GameElements element, TBlockColor color, float delay);

private:
    bool Counts(GameElements element, TBlockColor color) const;
    void PlayFlyUp(const Position& cell, int number, float delay);
};

}  // namespace tovanest
