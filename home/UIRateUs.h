#pragma once

#include <array>

#include "platform/scene/Ref.h"
#include "ui/windows/UIWindow.h"

namespace platform {
class Animation;
class Button;
class Transform;
class UiImage;
}  // namespace platform

namespace tovanest {

// The rate-us prompt, popped by the home pop-up queue after a run of won levels. The first
// board asks for stars: five stars bring the store invitation two stages later, fewer end the
// prompts for good ("RatedUser"). The second board invites to the store; the third does the
// same and pays 300 diamonds ("GoldRate").
class UIRateUs : public UIWindow {
public:
    static constexpr int kStars = 5;
    static constexpr float kCloseDelay = 3.0f;  // seconds of real time before "CloseBtn1" comes in
    static constexpr int kGoldRateMoney = 300;

    void OnClickStar(int index);
    void OnFirstClickRate();
    void OnSecondClickRate();
    void OnThirdClickRate();
    void InitStar();

    platform::Ref<platform::Button> closeBtn1, closeBtn2, closeBtn3;
    platform::Ref<platform::Button> rateBtn1, rateBtn2, rateBtn3;
    std::array<platform::Ref<platform::Button>, kStars> starBtns{};
    std::array<platform::Ref<platform::Button>, kStars> starBgs{};
    std::array<platform::Ref<platform::UiImage>, kStars> starImgs{};
    platform::Ref<platform::Transform> firstBoard, secondBoard, thirdBoard;
    platform::Ref<platform::Animation> m_firstIdleAnim;
    platform::Ref<platform::Transform> effect;
    int m_currentStar = 0;
    bool m_clickedStar = false;
    float m_time = 0.0f;
    bool m_countDown = false;

protected:
    void OnCreate() override;
    void OnPreShow() override;
    void OnShowOver() override;
    void OnUpdate() override;
    void OnBackKey() override;

private:
    void OpenStore();
};

}  // namespace tovanest
