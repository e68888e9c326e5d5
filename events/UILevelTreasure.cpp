/*
 * Shows how many treasure steps are reached and pays out the open ones on a click. The window
 * keeps no progress of its own: the bar and the claims both ask LevelTreasureManager. A claim runs
 * through the steps first, then redraws the bar and shows the collected rewards once.
 */
#include "events/UILevelTreasure.h"

#include <algorithm>
#include <string>

#include "events/LevelTreasureManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "player/GameRewardManager.h"
#include "ui/windows/UIWindowManager.h"

namespace tovanest {

void UILevelTreasure::OnCreate() {
    getBtn = GetChildComponent<platform::Button>("GetBtn");
    closeBtn = GetChildComponent<platform::Button>("CloseBtn");
    underBtn = GetChildComponent<platform::Button>("UnderBtn");
    // The icons are numbered from 1 in the layout, so index 0 binds "ProgressIcon1".
    for (size_t i = 0; i < blockBtns.size(); ++i) blockBtns[i] = GetChildComponent<platform::Button>("ProgressIcon" + std::to_string(i + 1));
    progress = Find("Progress", transform.get());
    AddClickEvent(getBtn.get(), [this] { OnClickGet(); });
    AddClickEvent(closeBtn.get(), [] { Close(); });
    AddClickEvent(underBtn.get(), [] { Close(); });
}

void UILevelTreasure::RefreshProgressWidth() {
    const LevelTreasureManager* manager = LevelTreasureManager::instance;
    platform::Transform* bar = progress.get();
    if (bar == nullptr) return;
    // The level is clamped because it indexes the width table: 2 gives 480, while 5 is held at 3
    // and gives 754. Without a manager the bar has width 0.
    const int reached = std::clamp(manager != nullptr ? manager->CurrentLevel() : 0, 0, static_cast<int>(progressHolder.size()) - 1);
    bar->setSizeDelta({progressHolder[static_cast<size_t>(reached)], bar->sizeDelta().y});
}

void UILevelTreasure::OnClickGet() {
    LevelTreasureManager* manager = LevelTreasureManager::instance;
    if (manager == nullptr) return;
    bool paid = false;
    for (int step = 1; step <= LevelTreasureManager::kSteps; ++step) {
        if (!manager->CanGetReward(step)) continue;
        manager->GetTreasure(step);
        paid = true;
    }
    RefreshProgressWidth();
    GameRewardManager* rewards = GameRewardManager::Instance;
    // One reveal after the loop covers all steps claimed by this click; with nothing claimed, no
    // window opens.
    if (paid && rewards != nullptr && rewards->HasReward()) rewards->Show(GameRewardManager::WindowMode::Pop);
}

void UILevelTreasure::Close() {
    if (UIWindowManager* windows = UIWindowManager::Instance) windows->ClosePop();
}

}  // namespace tovanest
