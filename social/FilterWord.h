#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "framework/util/Singleton.h"

namespace tovanest {

inline constexpr char kFilterWordSingleton[] = "重复的单例:FilterWord";

// The forbidden words of texts that other players read (team names and descriptions, chat lines,
// nicknames), made once by the start screen from the packaged list "Config/BadWords". A text that
// holds a listed word is refused as a whole. Latin words match without regard to case; a Chinese
// word also matches when other characters stand between its ideographs.
//
// Characters are UTF-16 units, as the input fields count them.
class FilterWord : public Singleton<FilterWord, kFilterWordSingleton> {
public:
    // The packaged word list: words separated by line feeds, carriage returns or tabs.
    static constexpr std::string_view kWordsResource = "Config/BadWords";
    // The longest text any input field takes (a chat line); a longer text is refused unchecked.
    static constexpr int kMaxTextLength = 200;

    // Becomes the instance and loads the packaged list (none: every text is clean). Throws
    // "重复的单例:FilterWord" when one exists.
    FilterWord();
    FilterWord(const FilterWord&) = delete;
    FilterWord& operator=(const FilterWord&) = delete;

    static inline FilterWord*& Instance = s_instance;

    // Reads the packaged list into the word set.
    void Init();
    // Adds each word, normalised by ToDBC. Empty words and words of white space alone are dropped
    // (such a word would refuse every text with a blank).
    void LoadDictionary(const std::vector<std::string>& badwords);

    // Full-width to half-width (U+3000 to a space, U+FF01..U+FF5E down by 0xFEE0), then lower case.
    static std::string ToDBC(std::string_view input);

    // True when the text is clean and may be used; false when it holds a listed word, and false
    // (logged) for a text longer than kMaxTextLength. An empty text is clean. The text itself is
    // not turned half-width; only the listed words are.
    bool IsIllegal(std::string_view source) const;
    // The test of one substring (characters from `index`, `length` of them): true when it does
    // not match. A substring whose first character is at most U+00FF is compared in lower case; a
    // substring also matches through its ideographs alone.
    bool IsIllegal(std::string_view source, int index, int length) const;
    // A copy with every matching substring (no longer than the longest word) set to replaceChar,
    // character for character.
    std::string ReplaceBadWord(std::string_view source, char16_t replaceChar) const;

    static bool isCHS(char16_t c) { return c >= 0x4E00 && c <= 0x9FA5; }
    static bool isNum(char16_t c) { return c >= u'0' && c <= u'9'; }
    static bool isAlphabet(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

    std::size_t WordCount() const { return m_wordSet.size(); }
    int MaxLength() const { return m_maxLength; }

private:
    bool Matches(std::u16string_view text, std::u16string_view lowered, std::size_t index, std::size_t length) const;

    std::set<std::u16string, std::less<>> m_wordSet;
    int m_maxLength = 0;
};

}  // namespace tovanest
