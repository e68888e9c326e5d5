#pragma once

#include "ui/windows/UIWindow.h"

namespace tovanest {

// The collection event's intro and rules: the element to collect, the next reward, the progress,
// the time left, the rule of the event's kind and a button that opens the next level's start
// window. It pops from the home pop-up queue the first time a record is active, and from the
// board's info button; showing it marks the record as shown, so the intro does not come back for
// that record.
class UICollectElementHelp : public UIWindow {
public:
    static constexpr const char* kTag = "UICollectElementHelp";

protected:
    void OnCreate() override;
    void OnPreShow() override;
    void OnShowOver() override;
    void OnUpdate() override;
    void OnBackKey() override;

private:
    void ApplyLook();
};

}  // namespace tovanest
