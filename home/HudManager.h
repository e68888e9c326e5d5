#pragma once

#include "platform/scene/Ref.h"

namespace tovanest {

class PageView;

// The home screen. Not built yet: only the reference to its paged view is here, which the home
// screen sets to the PageView on its child "HUDUIWindow" when it is built. Until then it reads
// none, and a sideways drag on an inner list (ScrollViewPageDragger) moves nothing.
class HudManager {
public:
    HudManager() = delete;

    static platform::Ref<PageView> pageView;
};

}  // namespace tovanest
