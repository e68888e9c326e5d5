#pragma once

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "framework/util/Singleton.h"
#include "social/CountryRankItem.h"

namespace tovanest {

// The leaderboards, made once by the start screen. Not there yet: the boards and their feeds; the
// rule of DetectActive (the rank switch and open stage) is not there either, so isActive stays as
// it is set, and the data calls only count.
class RankManager : public Singleton<RankManager> {
public:
    // Throws "重复的单例!" when one exists.
    RankManager() = default;
    RankManager(const RankManager&) = delete;
    RankManager& operator=(const RankManager&) = delete;
    ~RankManager();

    static inline RankManager*& Instance = s_instance;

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
    void InitData();
    void RequestData();
    // Deletes the player's own leaderboard record. Not there yet: the server; the calls are only counted.
    void ClearData();
    // The feeds' per-frame work while the home screen is current.
    void Update();

};

}  // namespace tovanest
