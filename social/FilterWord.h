#pragma once

#include <stdexcept>

namespace tovanest {

// The word filter of names and chat, made once by the start screen. Not there yet: the word list;
// nothing asks it yet.
class FilterWord {
public:
    // Throws "重复的单例!" when one exists.
    FilterWord() {
        if (Instance) throw std::logic_error("重复的单例!");
        Instance = this;
    }
    ~FilterWord() {
        if (Instance == this) Instance = nullptr;
    }
    FilterWord(const FilterWord&) = delete;
    FilterWord& operator=(const FilterWord&) = delete;

    static inline FilterWord* Instance = nullptr;
};

}  // namespace tovanest
