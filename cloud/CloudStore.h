#pragma once

#include <stdexcept>

namespace tovanest {

// The cloud record store. Not there yet: the records and their backend calls; only the singleton.
class CloudStore {
public:
    // Throws "重复的单例!" when one exists.
    CloudStore() {
        if (Instance) throw std::logic_error("重复的单例!");
        Instance = this;
    }
    ~CloudStore() {
        if (Instance == this) Instance = nullptr;
    }
    CloudStore(const CloudStore&) = delete;
    CloudStore& operator=(const CloudStore&) = delete;

    static inline CloudStore* Instance = nullptr;
};

}  // namespace tovanest
