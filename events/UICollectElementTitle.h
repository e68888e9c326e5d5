#pragma once

#include <functional>

#include "ui/windows/UIWindow.h"

namespace tovanest {

// The collection event's title bar, embedded in the home screen's main page while the event is
// active. Not there yet: the event's record (its icon, next reward and progress bar, and the
// points a level added); PreShow is only counted and ShowEffect has no points to show, so it runs
// its action at once and adds no steps to the after-level sequence.
class UICollectElementTitle : public UIWindow {
public:
    ~UICollectElementTitle() override;
    void PreShow();
    void ShowEffect(const std::function<void()>& onDone) {
        if (onDone) onDone();
    }
};

}  // namespace tovanest
