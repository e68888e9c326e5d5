#pragma once

#include <stdexcept>

namespace tovanest {

// The leaderboards, made once by the start screen. Not there yet: the boards and their feeds; the
// rule of DetectActive (the rank switch and open stage) is not there either, so isActive stays as
// it is set, and the data calls only count.
class RankManager {
public:
    // Throws "重复的单例!" when one exists.
    RankManager() {
        if (Instance) throw std::logic_error("重复的单例!");
        Instance = this;
    }
    ~RankManager() {
        if (Instance == this) Instance = nullptr;
    }
    RankManager(const RankManager&) = delete;
    RankManager& operator=(const RankManager&) = delete;

    static inline RankManager* Instance = nullptr;

    bool isActive = false;

    void DetectActive() {}
    void InitData() { ++InitDataCount; }
    void RequestData() { ++RequestDataCount; }
    // Deletes the player's own leaderboard record. Not there yet: the server; the calls are only counted.
    void ClearData() { ++ClearDataCount; }
    int ClearDataCount = 0;
    // The feeds' per-frame work while the home screen is current.
    void Update() { ++UpdateCount; }

    int InitDataCount = 0;
    int RequestDataCount = 0;
    int UpdateCount = 0;
};

}  // namespace tovanest
