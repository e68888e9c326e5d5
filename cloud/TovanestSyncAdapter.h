#pragma once

#include <stdexcept>

#include "framework/util/Singleton.h"

namespace tovanest {

// The converters between the player record's fields and their cloud copies, made once by the
// start screen. Not there yet: the converters; nothing syncs yet.
class TovanestSyncAdapter : public Singleton<TovanestSyncAdapter> {
public:
    // Throws "重复的单例!" when one exists.
    TovanestSyncAdapter() = default;
    TovanestSyncAdapter(const TovanestSyncAdapter&) = delete;
    TovanestSyncAdapter& operator=(const TovanestSyncAdapter&) = delete;

    static inline TovanestSyncAdapter*& Instance = s_instance;
};

}  // namespace tovanest
