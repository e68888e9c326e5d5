#pragma once

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/util/Singleton.h"
#include "player/HeartManager.h"

namespace tovanest {

// The teams feature, made once by the start screen. Not there yet: teams, their feeds and the team
// page; the rule of DetectActive (the teams switch and open stage) is not there either, so
// isActive stays as it is set, and the data calls only count.
class TeamManager : public Singleton<TeamManager> {
public:
    // Throws "重复的单例!" when one exists.
    TeamManager() = default;
    TeamManager(const TeamManager&) = delete;
    TeamManager& operator=(const TeamManager&) = delete;
    ~TeamManager();

    static inline TeamManager*& Instance = s_instance;

    bool isActive = false;

    void DetectActive() {}
    void InitData();
    void RequestData();
    // Leaves the player's team. Not there yet: the server; the calls are only counted.
    void ClearData();
    // The feeds' per-frame work while the home screen is current.
    void Update();

    // Lives gifted by team mates that wait to be accepted. Not there yet: the team feed; the list
    // stays as it is set.
    std::vector<int> receiveLivesMessages;

    enum class Result : int { Success = 0, LivesFull = 1 };
    // Where the player's current way into a team began, for the join's analytics (HELP: the lives
    // window); the home screen resets it whenever a page other than the team page shows.
    enum class ESource : int { UNKNOW = 0, FTUE = 1, HELP = 2 };
    ESource JoinTeamSource = ESource::UNKNOW;
    // Accepts one gifted life: unless the hearts are full it grants a heart ("Team") and the
    // message goes. Not there yet: the server; the answer comes at once.
    void AddTeamLives(int message, const std::function<void(Result)>& onComplete, bool /*refresh*/) {
        Result result = Result::LivesFull;
        if (!HeartManager::IsFullHeart()) {
            HeartManager::AddHeart(1, "Team", true);
            const auto found = std::find(receiveLivesMessages.begin(), receiveLivesMessages.end(), message);
            if (found != receiveLivesMessages.end()) receiveLivesMessages.erase(found);
            result = Result::Success;
        }
        if (onComplete) onComplete(result);
    }
    static std::string GetResultContent(Result result) { return result == Result::LivesFull ? "Lives are full" : ""; }

};

}  // namespace tovanest
