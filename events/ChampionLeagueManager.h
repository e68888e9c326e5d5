#pragma once

namespace tovanest {

// The champion league, as far as the board asks it. Not there yet: the league itself; no object
// exists, so no level plays in league mode.
class ChampionLeagueManager {
public:
    static inline ChampionLeagueManager* instance = nullptr;

    // The league is running: levels play in league mode.
    bool m_isActive = false;
};

}  // namespace tovanest
