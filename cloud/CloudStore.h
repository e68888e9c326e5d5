#pragma once

#include <stdexcept>

#include "framework/util/Singleton.h"

namespace tovanest {

// The cloud record store. Not there yet: the records and their backend calls; only the singleton.
class CloudStore : public Singleton<CloudStore> {
public:
    // Throws "重复的单例!" when one exists.
    CloudStore() = default;
    CloudStore(const CloudStore&) = delete;
    CloudStore& operator=(const CloudStore&) = delete;

    static inline CloudStore*& Instance = s_instance;
};

}  // namespace tovanest
