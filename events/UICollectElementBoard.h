#pragma once

#include <string>

#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"
#include "player/CommonRewards.h"
#include "ui/windows/UIWindow.h"

namespace tovanest {

// The collection event's board: the ladder of every event level with its reward, the last level
// on top and level 1 at the bottom, the current progress and the time left; the list opens at the
// current level. Tapping a reward not yet reached shows a tip: the items of a gift box, the
// element of the double-collect item, or a text. It opens over the home screen when the player
// taps the title bar; showing it marks the event's record as shown, so the intro pop-up does not
// come back for it.
class UICollectElementBoard : public UIWindow {
public:
    static constexpr const char* kTag = "UICollectElementBoard";
    static constexpr float kRowPitch = 250.0f;
    static constexpr float kContentBase = -600.0f;
    static constexpr float kBadgeDelay = 0.1f;
    static constexpr float kTipRefresh = 0.05f;
    // A tapped reward below this world height takes the tip that opens upwards ("T").
    static constexpr float kTipFlipY = -0.2f;

    // Builds the rows of the event's levels under "Content".
    void InitReward();
    // The tip for level i (from 0), placed at `node`.
    void OnClickTips(int i, platform::Transform* node);

protected:
    void OnCreate() override;
    void OnPreShow() override;
    void OnUpdate() override;
    void OnHideOver() override;
    void OnBackKey() override;

private:
    void ApplyLook();
    void StopScroll();
    // Shows the tip root, moves it to `node` and returns its shown variant's "Root".
    platform::Transform* PlaceTip(const char* rootName, platform::Transform* node);
    void FillLine(platform::Transform* line, const CommonRewards& rewards, size_t from, size_t to);
    void HideTips();

    platform::Ref<platform::Transform> m_content;
    platform::Ref<platform::Transform> m_tipsReward;
    platform::Ref<platform::Transform> m_tipsAdd;
};

}  // namespace tovanest
