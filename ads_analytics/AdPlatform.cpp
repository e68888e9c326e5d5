/*
 * Reads an ad platform from text, trying the exact names first and then a number.
 */
#include "ads_analytics/AdPlatform.h"

#include <charconv>

namespace tovanest::QuilloraADS {

std::optional<AdPlatform> ParseAdPlatform(std::string_view text) {
    for (AdPlatform platform : {AdPlatform::none, AdPlatform::applovin, AdPlatform::admob, AdPlatform::Max}) {
        if (text == ToString(platform)) return platform;
    }
    int number = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The number must fill the whole text and lie in 0 to 3: "2" gives admob, "2x" and "7" give
    // none.
    if (error != std::errc() || end != text.data() + text.size() || number < 0 || number > 3) return std::nullopt;
    return static_cast<AdPlatform>(number);
}

}  // namespace tovanest::QuilloraADS
