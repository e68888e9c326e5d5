// The word filter on the longest texts an input field takes: a clean chat line of 189 Latin
// letters and blanks, one of 200 ideographs, and one whose listed word sits at the very end, over
// a list of a few hundred words. A check runs while the player waits for the send, within one
// frame; the goal is well under a millisecond each.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "social/FilterWord.h"

namespace {

using tovanest::FilterWord;

// Made-up words of 3 to 10 letters and some of two to four ideographs.
std::vector<std::string> Words() {
    std::vector<std::string> words;
    for (int i = 0; i < 300; ++i) {
        std::string word;
        for (int k = 0; k < 3 + i % 8; ++k) word.push_back(static_cast<char>('a' + (i * 7 + k * 3) % 26));
        words.push_back(word + "q");
    }
    for (const char* chinese : {"傻瓜", "笨蛋", "坏人坏事", "骗子"}) words.emplace_back(chinese);
    return words;
}

std::string Repeat(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

void BM_CheckText(benchmark::State& state, std::string text, bool clean) {
    FilterWord filter;
    filter.LoadDictionary(Words());
    for (auto _ : state) {
        const bool answer = filter.IsIllegal(text);
        if (answer != clean) state.SkipWithError("the filter answered wrongly");
        benchmark::DoNotOptimize(answer);
    }
}

BENCHMARK_CAPTURE(BM_CheckText, latin_clean, Repeat("hello there ", 15) + "good luck", true);
BENCHMARK_CAPTURE(BM_CheckText, ideographs_clean, Repeat("你好朋友", 50), true);
BENCHMARK_CAPTURE(BM_CheckText, word_at_the_end, std::string(195, 'x') + "b傻 瓜", false);

}  // namespace
