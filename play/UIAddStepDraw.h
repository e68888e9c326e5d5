#pragma once

#include <array>
#include <functional>
#include <vector>

#include "platform/scene/Ref.h"
#include "player/CommonReward.h"
#include "ui/windows/UIWindow.h"

namespace platform {
class Animation;
class RichLabel;
}  // namespace platform

namespace tovanest {

class AnimationSpeed;
class GameLogic;
struct AddStepDrawSetting;

// The lucky wheel behind the out-of-moves offer. The offer pays for a spin, adds one to the stored
// "UIAddStepDraw_Count" and pops the wheel; it spins by itself once shown, lands on one of eight
// sectors and pays that sector's prize: moves (with their boosters) resume the level, any other
// prize pays its diamonds, shows them in the reward reveal and returns to the offer. The spin that
// finds the count at 10 pays the paid table's first prize on sector 0 and resets the count. The
// window has no buttons and no back-key action.
class UIAddStepDraw : public UIWindow {
public:
    static constexpr int maxCount = 10;
    static constexpr std::array<int, 8> angleArr{0, 45, 90, 135, 180, -135, -90, -45};
    static constexpr const char* kCountKey = "UIAddStepDraw_Count";

    // The prize of one spin and its sector.
    struct Spin {
        std::vector<CommonReward> reward;
        int angleIndex = 0;
    };
    // Draws the prize of a spin from `setting` (the ad table for an ad spin) with `draw(total)`
    // giving r in [0, total) (the engine's source when not given); on the guaranteed spin (the
    // stored count at maxCount or above) the paid table's entry 0 on sector 0, and the count goes
    // back to 0. A sector past the eighth is logged and becomes sector 0.
    static Spin PickPrize(const AddStepDrawSetting& setting, bool adsMode, const std::function<int(int)>& draw = {});
    // Degrees the wheel turns to bring `angleIndex` under the pointer: 720 for sector 0 down to 405
    // for sector 7.
    static float TurnAngle(int angleIndex);
    // A prize with moves put into the running level: its boosters queued for the board, its moves
    // added, play resumed (the continue counters stay).
    static void GetAddStepDrawReward(GameLogic& logic, const std::vector<CommonReward>& rewards);

    platform::Ref<platform::RichLabel> m_remainTip;
    std::vector<CommonReward> m_reward;
    platform::Ref<AnimationSpeed> animSpeed;
    bool m_addStep = false;
    float m_endAngle = 0.0f;
    int angleIndex = 0;
    bool adsMode = false;
    platform::Ref<platform::Animation> m_wheelAnim;

    // The draws take r in [0, total) from here when set, else from the engine's source.
    std::function<int(int)> Draw;

protected:
    void OnCreate() override;
    void OnPreShow() override;
    void OnShowOver() override;
    void OnBackKey() override {}

private:
    void StartSpin();
    void OnSpinOver();
    void PayPrize();
};

}  // namespace tovanest
