#pragma once

#include "framework/DB.h"
#include "platform/text/DateTime.h"

namespace tovanest {

// The champion league, as far as the board asks it. Not there yet: the league itself; no object
// exists, so no level plays in league mode.
class ChampionLeagueManager {
public:
    static inline ChampionLeagueManager* instance = nullptr;

    // The league is running: levels play in league mode.
    bool m_isActive = false;
    // The league's stage counter: 1 at the start, one more per league win.
    int m_currentStage = 1;

    // The league's daily hint is due: the league is active and the hint's day
    // ("championTips_PopDay") is not today's day of the year.
    bool NeedPopChampionTips() const {
        return m_isActive && DB::GetInt("championTips_PopDay", 0) != platform::DateTime::now().dayOfYear();
    }
};

}  // namespace tovanest
