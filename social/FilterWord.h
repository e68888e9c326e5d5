#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "framework/util/Singleton.h"

namespace tovanest {

// The word filter of names and chat, made once by the start screen. Not there yet: the word list
// from the content; IsIllegal looks only for the words put in `words` (none by default).
class FilterWord : public Singleton<FilterWord> {
public:
    // Throws "重复的单例!" when one exists.
    FilterWord() = default;
    FilterWord(const FilterWord&) = delete;
    FilterWord& operator=(const FilterWord&) = delete;

    static inline FilterWord*& Instance = s_instance;

    std::vector<std::string> words;

    // Whether the text contains one of the listed words.
    bool IsIllegal(std::string_view text) const {
        for (const std::string& word : words) {
            if (!word.empty() && text.find(word) != std::string_view::npos) return true;
        }
        return false;
    }
};

}  // namespace tovanest
