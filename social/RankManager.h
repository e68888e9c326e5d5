#pragma once

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "social/CountryRankItem.h"

namespace tovanest {

// The leaderboards, made once by the start screen. Not there yet: the boards and their feeds; the
// rule of DetectActive (the rank switch and open stage) is not there either, so isActive stays as
// it is set, and the data calls only count.
class RankManager {
public:
    // Throws "重复的单例!" when one exists.
    RankManager() {
        if (Instance) throw std::logic_error("重复的单例!");
        Instance = this;
    }
    ~RankManager() {
        if (Instance == this) Instance = nullptr;
    }
    RankManager(const RankManager&) = delete;
    RankManager& operator=(const RankManager&) = delete;

    static inline RankManager* Instance = nullptr;

    bool isActive = false;

    // The countries of the country board. Not there yet: its reading from the content asset
    // "CountryPointConfig"; the list stays as it is set (empty at start).
    static inline std::vector<CountryRankItem> countryItemConfig;
    // Some country of the board has the upper-cased code; an empty code is not available.
    static bool AvailableCountry(std::string_view code) {
        if (code.empty()) return false;
        std::string upper(code);
        std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        return std::any_of(countryItemConfig.begin(), countryItemConfig.end(),
                           [&](const CountryRankItem& item) { return item.code == upper; });
    }

    void DetectActive() {}
    void InitData() { ++InitDataCount; }
    void RequestData() { ++RequestDataCount; }
    // Deletes the player's own leaderboard record. Not there yet: the server; the calls are only counted.
    void ClearData() { ++ClearDataCount; }
    int ClearDataCount = 0;
    // The feeds' per-frame work while the home screen is current.
    void Update() { ++UpdateCount; }

    int InitDataCount = 0;
    int RequestDataCount = 0;
    int UpdateCount = 0;
};

}  // namespace tovanest
