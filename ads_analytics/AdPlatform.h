#pragma once

#include <optional>
#include <string_view>

namespace tovanest::QuilloraADS {

// The ad networks an ad set-up can name; the numbers are what the native library's messages carry.
enum class AdPlatform { none = 0, applovin = 1, admob = 2, Max = 3 };

constexpr std::string_view ToString(AdPlatform platform) {
    switch (platform) {
        case AdPlatform::none: return "none";
        case AdPlatform::applovin: return "applovin";
        case AdPlatform::admob: return "admob";
        case AdPlatform::Max: return "Max";
    }
    return "none";
}

// A platform by its name, case as written, or by its number; none when the text is neither.
std::optional<AdPlatform> ParseAdPlatform(std::string_view text);

}  // namespace tovanest::QuilloraADS
