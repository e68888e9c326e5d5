#pragma once

#include <string>
#include <string_view>

#include "ui/windows/UIWindowManager.h"

namespace tovanest {

// The windows of the folders above the level that the level's windows open (the shop, the lives
// offer, the win streak's intro), found by the window's name (its class's name). The folder that
// owns a window fills in its maker at the game's start-up; the maker answers like the window
// manager's Get: the live window, made from its template when missing, and throws when there is
// no template. A name without a maker, or no window manager, gives none (the former logged).
class WindowsAbove {
public:
    WindowsAbove() = delete;

    using Maker = UIWindow* (*)();

    // The maker of the window `name` (none: the name has no maker again).
    static void Fill(std::string_view name, Maker maker);

    // The window `name`; throws what its maker throws.
    static UIWindow* Get(std::string_view name);
    // The same for a level's window: a missing template is logged and gives none, so that the
    // level goes on without the window.
    static UIWindow* LevelWindow(std::string_view name);
};

}  // namespace tovanest
