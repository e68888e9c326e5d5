#pragma once

#include <stdexcept>

namespace tovanest {

// The win-streak event. Not there yet: the event itself; only the reset of its stored ranks.
class SettingSailManager {
public:
    // Throws "重复的单例!" when one exists.
    SettingSailManager() {
        if (instance) throw std::logic_error("重复的单例!");
        instance = this;
    }
    ~SettingSailManager() {
        if (instance == this) instance = nullptr;
    }
    SettingSailManager(const SettingSailManager&) = delete;
    SettingSailManager& operator=(const SettingSailManager&) = delete;

    static inline SettingSailManager* instance = nullptr;

    // The three stored ranks ("boat_rank1" to "boat_rank3") back to 0.
    void ClearData();
};

}  // namespace tovanest
