#pragma once

#include <stdexcept>

namespace tovanest {

// The converters between the player record's fields and their cloud copies, made once by the
// start screen. Not there yet: the converters; nothing syncs yet.
class TovanestSyncAdapter {
public:
    // Throws "重复的单例!" when one exists.
    TovanestSyncAdapter() {
        if (Instance) throw std::logic_error("重复的单例!");
        Instance = this;
    }
    ~TovanestSyncAdapter() {
        if (Instance == this) Instance = nullptr;
    }
    TovanestSyncAdapter(const TovanestSyncAdapter&) = delete;
    TovanestSyncAdapter& operator=(const TovanestSyncAdapter&) = delete;

    static inline TovanestSyncAdapter* Instance = nullptr;
};

}  // namespace tovanest
