#pragma once

#include <optional>
#include <stdexcept>

#include "framework/data/DB.h"
#include "events/BoardHooksEvents.h"
#include "framework/util/Singleton.h"
#include "play/LevelEvents.h"
#include "play/LevelListeners.h"
#include "platform/text/DateTime.h"

namespace tovanest {

// The champion league, as far as the board asks it, made once by the start screen. Not there
// yet: the league itself; nothing activates it, so no level plays in league mode.
class ChampionLeagueManager : public Singleton<ChampionLeagueManager> {
public:
    // Throws "重复的单例!" when one exists.
    ChampionLeagueManager() {
        LevelEvents::leagueStage = [] { return instance != nullptr ? std::optional(instance->m_currentStage) : std::nullopt; };
        LevelListeners::leagueStageFinish = [] {
            if (instance != nullptr) instance->OnStageFinish();
        };
        BoardHooksEvents::Fill();
    }
    ChampionLeagueManager(const ChampionLeagueManager&) = delete;
    ChampionLeagueManager& operator=(const ChampionLeagueManager&) = delete;
    ~ChampionLeagueManager();

    static inline ChampionLeagueManager*& instance = s_instance;

    // Not there yet: the feature's activation rule; the active flag stays as it is set.
    void DetectActive() {}
    // Not there yet: the league's state; loading it only counts.
    void InitData();

    // The league is running: levels play in league mode.
    bool m_isActive = false;
    // The league's stage counter: 1 at the start, one more per league win.
    int m_currentStage = 1;
    // A league level was won: the counter moves on. Not there yet: the cups and the record of the
    // levels played; the finishes are only counted besides.
    void OnStageFinish();

    // The league's daily hint is due: the league is active and the hint's day
    // ("championTips_PopDay") is not today's day of the year.
    bool NeedPopChampionTips() const {
        return m_isActive && DB::GetInt("championTips_PopDay", 0) != platform::DateTime::now().dayOfYear();
    }
};

}  // namespace tovanest
