/*
 * Loads a word list into a set of normalised UTF-16 words, then tests or masks text against it.
 * Init splits the packaged resource and hands the pieces to LoadDictionary, which runs each
 * through ToDBC and records the longest length; that length bounds both searches. The checks
 * convert the text, make a lowered copy and look substrings up as written and through their
 * ideographs alone. Text and lowered copy must stay equally long, since one index serves both. A
 * true result from IsIllegal means nothing matched.
 */
#include "social/FilterWord.h"

#include <algorithm>
#include <optional>

#include "framework/services/GameDebug.h"
#include "platform/scene/Resources.h"
#include "platform/text/Utf16.h"

namespace tovanest {

namespace {

using platform::Utf16;

char16_t Lower(char16_t c) {
    const char32_t lowered = Utf16::toLower(static_cast<char32_t>(c));
    // A lower-case form beyond U+FFFF would not fit one unit, so the character stays as it is and
    // the length never changes.
    return lowered <= 0xFFFF ? static_cast<char16_t>(lowered) : c;
}

std::u16string LowerAll(std::u16string_view text) {
    std::u16string lowered(text);
    for (char16_t& c : lowered) c = Lower(c);
    return lowered;
}

bool Blank(std::u16string_view word) {
    return std::all_of(word.begin(), word.end(), [](char16_t c) { return Utf16::isWhiteSpace(c); });
}

}  // namespace

FilterWord::FilterWord() { Init(); }

void FilterWord::Init() {
    const std::optional<std::string> text = platform::Resources::loadText(kWordsResource);
    if (!text) return;
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start <= text->size()) {
        // A run of separators yields empty pieces, skipped below: "ab\r\ncd" gives "ab", an empty
        // piece at 3, then "cd". At the end of the text `end` becomes the size, so the next start
        // passes it and the loop stops.
        std::size_t end = text->find_first_of("\n\r\t", start);
        if (end == std::string::npos) end = text->size();
        if (end > start) words.emplace_back(text->substr(start, end - start));
        start = end + 1;
    }
    LoadDictionary(words);
}

void FilterWord::LoadDictionary(const std::vector<std::string>& badwords) {
    for (const std::string& word : badwords) {
        const std::u16string normal = Utf16::toUtf16(ToDBC(word));
        if (normal.empty() || Blank(normal)) continue;
        // Measured after normalising, in the same units as the searched text. It only grows, so
        // later lists can be added to earlier ones.
        m_maxLength = std::max(m_maxLength, static_cast<int>(normal.size()));
        m_wordSet.insert(normal);
    }
}

std::string FilterWord::ToDBC(std::string_view input) {
    std::u16string text = Utf16::toUtf16(input);
    for (char16_t& c : text) {
        if (c == 0x3000) {
            c = u' ';
        } else if (c >= 0xFF01 && c <= 0xFF5E) {
            // U+FF21, the full-width A, becomes 0x41, and LowerAll below turns that into "a".
            c = static_cast<char16_t>(c - 0xFEE0);
        }
    }
    return Utf16::fromUtf16(LowerAll(text));
}

bool FilterWord::Matches(std::u16string_view text, std::u16string_view lowered, std::size_t index,
                         std::size_t length) const {
    // The first character alone decides which copy the whole substring is taken from.
    const std::u16string_view substring = (text[index] <= 0x00FF ? lowered : text).substr(index, length);
    if (m_wordSet.find(substring) != m_wordSet.end()) return true;
    std::u16string projection;
    for (char16_t c : text.substr(index, length)) {
        if (isCHS(c)) projection.push_back(c);
    }
    // A substring without ideographs leaves the projection empty, which finds nothing because
    // LoadDictionary drops empty words.
    return m_wordSet.find(projection) != m_wordSet.end();
}

bool FilterWord::IsIllegal(std::string_view source, int index, int length) const {
    const std::u16string text = Utf16::toUtf16(source);
    // The sign is tested before the casts, and the sum is made in size_t so that two large ints
    // cannot overflow. A range outside the text counts as no match.
    if (index < 0 || length < 1 || static_cast<std::size_t>(index) + static_cast<std::size_t>(length) > text.size()) {
        return true;
    }
    return !Matches(text, LowerAll(text), static_cast<std::size_t>(index), static_cast<std::size_t>(length));
}

bool FilterWord::IsIllegal(std::string_view source) const {
    // Stands before the length test, so with no words loaded a text of any size passes.
    if (m_wordSet.empty() || source.empty()) return true;
    const std::u16string text = Utf16::toUtf16(source);
    if (text.size() > static_cast<std::size_t>(kMaxTextLength)) {
        GameDebug::LogError("FilterWord", "text of " + std::to_string(text.size()) + " characters is longer than " +
                                              std::to_string(kMaxTextLength) + ": refused");
        return false;
    }
    const std::u16string lowered = LowerAll(text);
    const std::size_t maxLength = static_cast<std::size_t>(m_maxLength);
    std::u16string projection;
    // One unit more than the longest word, as the projection may outgrow it by one before the loop
    // breaks.
    projection.reserve(maxLength + 1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::u16string_view from = text[i] <= 0x00FF ? std::u16string_view(lowered) : std::u16string_view(text);
        projection.clear();
        // A substring matches as written (no longer than the longest word) or through its
        // ideographs; once these outnumber the longest word no longer substring can match.
        for (std::size_t end = i + 1; end <= text.size(); ++end) {
            const std::size_t length = end - i;
            if (length <= maxLength && m_wordSet.find(from.substr(i, length)) != m_wordSet.end()) return false;
            if (isCHS(text[end - 1])) {
                projection.push_back(text[end - 1]);
                if (projection.size() > maxLength) break;
                // With 坏人 listed, the text 坏x人 builds 坏, then 坏人 at end 3, and is refused.
                if (m_wordSet.find(projection) != m_wordSet.end()) return false;
            }
        }
    }
    return true;
}

std::string FilterWord::ReplaceBadWord(std::string_view source, char16_t replaceChar) const {
    const std::u16string text = Utf16::toUtf16(source);
    const std::u16string lowered = LowerAll(text);
    std::u16string masked = text;
    const std::size_t maxLength = static_cast<std::size_t>(m_maxLength);
    for (std::size_t i = 0; i < text.size(); ++i) {
        for (std::size_t n = 1; i + n <= text.size() && n <= maxLength; ++n) {
            // Matching reads the untouched text and writes only to the copy, so overlapping words
            // are each found and masked.
            if (Matches(text, lowered, i, n)) std::fill_n(masked.begin() + static_cast<std::ptrdiff_t>(i), n, replaceChar);
        }
    }
    return Utf16::fromUtf16(masked);
}

}  // namespace tovanest
