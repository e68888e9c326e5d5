#pragma once

#include <stdexcept>
#include <vector>

namespace tovanest {

// The teams feature, made once by the start screen. Not there yet: teams, their feeds and the team
// page; the rule of DetectActive (the teams switch and open stage) is not there either, so
// isActive stays as it is set, and the data calls only count.
class TeamManager {
public:
    // Throws "重复的单例!" when one exists.
    TeamManager() {
        if (Instance) throw std::logic_error("重复的单例!");
        Instance = this;
    }
    ~TeamManager() {
        if (Instance == this) Instance = nullptr;
    }
    TeamManager(const TeamManager&) = delete;
    TeamManager& operator=(const TeamManager&) = delete;

    static inline TeamManager* Instance = nullptr;

    bool isActive = false;

    void DetectActive() {}
    void InitData() { ++InitDataCount; }
    void RequestData() { ++RequestDataCount; }
    // The feeds' per-frame work while the home screen is current.
    void Update() { ++UpdateCount; }

    // Lives gifted by team mates that wait to be accepted. Not there yet: the team feed; the list
    // stays as it is set.
    std::vector<int> receiveLivesMessages;

    int InitDataCount = 0;
    int RequestDataCount = 0;
    int UpdateCount = 0;
};

}  // namespace tovanest
