#pragma once

namespace tovanest {

// The game's languages, stored by number under "UserLanguage". Each has a text table, a content
// bundle and a font (see LocalizationManager).
enum class GameLanguage : int {
    English = 0,
    ChineseSimplified = 1,
    Japanese = 2,
    Russian = 3,
    French = 4,
    German = 5,
    ChineseTraditional = 6,
    Portuguese = 7,
    Spanish = 8,
    Korean = 9,
    Indonesian = 10,
    Arabic = 11,
    Italian = 12,
    MaxCount = 13,
};

}  // namespace tovanest
