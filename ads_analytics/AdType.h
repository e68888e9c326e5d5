#pragma once

#include <string_view>

namespace tovanest::QuilloraADS {

// The kinds of ad. Only interstitials and rewarded ads have ad units; the numbers are the
// placement table's.
enum class AdType { Insert = 0, Banner = 1, Video = 2, Native = 3 };

constexpr std::string_view ToString(AdType type) {
    switch (type) {
        case AdType::Insert: return "Insert";
        case AdType::Banner: return "Banner";
        case AdType::Video: return "Video";
        case AdType::Native: return "Native";
    }
    return "Unknown";
}

}  // namespace tovanest::QuilloraADS
