#pragma once

#include <optional>
#include <string>

#include "board/GameElements.h"
#include "board/Position.h"
#include "board/TBlockColor.h"
#include "play/WinStreakState.h"
#include "player/PurchaseTotal.h"
#include "player/CommonRewards.h"

namespace tovanest {

// The live events and the subscription as the level's windows ask them. Each one's manager fills
// in its answers as it is made and they read the manager of the moment, so one without a manager
// (or before the first one) gives the neutral answer each question names.
class LevelEvents {
public:
    LevelEvents() = delete;

    // Win streak: its running state (none: null); active with a streak in progress (none:
    // false); the streak step of the running attempt (none: 0).
    static WinStreakState* Sail() { return sail != nullptr ? sail() : nullptr; }
    static bool SailAtStake() {
        const WinStreakState* streak = Sail();
        return streak != nullptr && streak->m_isActive && streak->TmpProgress > 0;
    }
    static int SailStreak() {
        const WinStreakState* streak = Sail();
        return streak != nullptr ? streak->TmpProgress : 0;
    }

    // Collection: active with pieces gathered in this level (none: false); the pieces gathered
    // (none: 0); the collected element and its icon's sprite (none: nothing).
    static bool CollectAtStake() { return collectAtStake != nullptr && collectAtStake(); }
    static int CollectGathered() { return collectGathered != nullptr ? collectGathered() : 0; }
    static std::optional<GameElements> CollectElement() {
        return collectElement != nullptr ? collectElement() : std::nullopt;
    }
    static std::optional<std::string> CollectElementSprite() {
        return collectElementSprite != nullptr ? collectElementSprite() : std::nullopt;
    }

    // Collection, at the end-of-level conversion of the moves left: every converted piece becomes
    // a fly bomb (none: false); the conversion takes this piece first (none: false); the moves
    // left add to the count (none: nothing); a preferred piece was converted at this cell and
    // shows its fly-up (none: nothing).
    static bool CollectFlyBombActive() { return collectFlyBombActive != nullptr && collectFlyBombActive(); }
    static bool CollectEndStepPrefers(GameElements element, TBlockColor color) {
        return collectEndStepPrefers != nullptr && collectEndStepPrefers(element, color);
    }
    static void CollectEndStepCount(int movesLeft) {
        if (collectEndStepCount != nullptr) collectEndStepCount(movesLeft);
    }
    static void CollectRewardFlowEffect(const Position& cell) {
        if (collectRewardFlowEffect != nullptr) collectRewardFlowEffect(cell);
    }

    // Battle pass: active and a win would raise its level (none: false); the reward of the
    // current level on the player's track (none: no reward); the experience of the next level
    // (none: 0).
    static bool PassLevelsUpOnWin() { return passLevelsUpOnWin != nullptr && passLevelsUpOnWin(); }
    static CommonRewards PassReward() { return passReward != nullptr ? passReward() : CommonRewards{}; }
    static int PassNextLevelExp() { return passNextLevelExp != nullptr ? passNextLevelExp() : 0; }

    // Champion league: the league's level counter (none: nothing).
    static std::optional<int> LeagueStage() { return leagueStage != nullptr ? leagueStage() : std::nullopt; }

    // The player holds the subscription (none: false).
    static bool Subscribed() { return subscribed != nullptr && subscribed(); }

    // What the player has paid in all, in US dollars: the shop's purchase total itself
    // (PurchaseManager::TotalPurchase names the same value), read without asking the shop.
    static inline double& totalPurchase = PurchaseTotal::value;

    static inline WinStreakState* (*sail)() = nullptr;
    static inline bool (*collectAtStake)() = nullptr;
    static inline int (*collectGathered)() = nullptr;
    static inline std::optional<GameElements> (*collectElement)() = nullptr;
    static inline std::optional<std::string> (*collectElementSprite)() = nullptr;
    static inline bool (*collectFlyBombActive)() = nullptr;
    static inline bool (*collectEndStepPrefers)(GameElements element, TBlockColor color) = nullptr;
    static inline void (*collectEndStepCount)(int movesLeft) = nullptr;
    static inline void (*collectRewardFlowEffect)(const Position& cell) = nullptr;
    static inline bool (*passLevelsUpOnWin)() = nullptr;
    static inline CommonRewards (*passReward)() = nullptr;
    static inline int (*passNextLevelExp)() = nullptr;
    static inline std::optional<int> (*leagueStage)() = nullptr;
    static inline bool (*subscribed)() = nullptr;
};

}  // namespace tovanest
