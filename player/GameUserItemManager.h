#pragma once

#include <stdexcept>

namespace tovanest {

// The booster inventory. Not there yet: the items, their loading and the timed boosters that
// Update collects; Update only counts its calls.
class GameUserItemManager {
public:
    // Throws "重复的单例!" when one exists.
    GameUserItemManager() {
        if (Instance) throw std::logic_error("重复的单例!");
        Instance = this;
    }
    ~GameUserItemManager() {
        if (Instance == this) Instance = nullptr;
    }
    GameUserItemManager(const GameUserItemManager&) = delete;
    GameUserItemManager& operator=(const GameUserItemManager&) = delete;

    static inline GameUserItemManager* Instance = nullptr;

    void Update() { ++UpdateCount; }
    int UpdateCount = 0;
};

}  // namespace tovanest
