#pragma once

namespace tovanest {

// What a reward gives, stored as its number. Only money, coins and items are granted by a
// reward's own Accept; the other kinds are handled by the features that pay them.
enum class ResType : int {
    Money = 0,  // diamonds
    Item = 1,
    Package = 2,
    RemoveAds = 3,
    MaxHeart = 4,
    Coin = 5,
    Dev = 6,
    Step = 7,
};

}  // namespace tovanest
