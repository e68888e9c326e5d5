#pragma once

#include <string_view>

namespace tovanest {

// Copies a text to the phone's clipboard through the app's Java helper "com.game.ClipboardHelper"
// and the current activity of the engine's player class. Without a current activity nothing
// happens; a failure on the phone's side is logged.
class ClipboardHelper {
public:
    ClipboardHelper() = delete;

    static void Copy(std::string_view text);
};

}  // namespace tovanest
