#pragma once

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/anim/Animation.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "player/CommonRewards.h"
#include "ui/windows/UIWindow.h"

namespace tovanest {

// The collection event's title bar, embedded in the home screen's main page while the event is
// active: the element to collect, the reward of the next event level, the experience bar and the
// time left; a tap on it opens the event board. It shows the event's last-shown values, not the
// record itself: after a level, ShowEffect queues the steps that play the gain (the pieces fly
// into the bar, the bar fills, each completed level's reward flies out and is revealed, the next
// reward shows, the bar ends at the new value) and makes the shown values equal to the record.
//
// A step that cannot play (no template, no pooled copy, no reveal window, an animation refused)
// is logged and done at once, so the home screen's after-level sequence always reaches its end
// and unlocks the home screen's input.
class UICollectElementTitle : public UIWindow {
public:
    static constexpr const char* kTag = "UICollectElementTitle";
    static constexpr float kProgressTime = 0.5f;
    static constexpr float kBeforeNewRewardTime = 1.0f;

    // Clears the home screen's delayed double-collect badge once the sequence has played; the
    // home screen fills it in.
    static inline std::function<void()> resetDelayShowDouble;

    UICollectElementTitle();
    ~UICollectElementTitle() override;
    // Whether `title` is a bar that still exists (its window goes with the screen state it was
    // made in); false for none.
    static bool Alive(const UICollectElementTitle* title);

    // Fills the bar from the event's last-shown values.
    void PreShow();
    // Queues the after-level sequence as steps of the open effect sequence (FlowManager::Begin
    // must have been called); without progress since the last show it runs onFinished at once and
    // queues nothing.
    void ShowEffect(const std::function<void()>& onFinished);
    // Presents rewards already granted (they were paid when their levels completed): the reveal
    // window opens as the current pop-up with their coins, diamonds and items summed (minutes for
    // a time-limited item), the bundle's box and the event's icons when the list holds one bundle.
    // False, logged, when there is no reveal window.
    static bool ShowNewItemUI(const std::vector<CommonRewards>& list);

    platform::Ref<platform::UiImage> m_GameElement;
    platform::Ref<platform::UiImage> m_Reward;
    platform::Ref<platform::Text> m_RewardCount;
    platform::Ref<platform::UiImage> m_Progress;
    platform::Ref<platform::Text> m_ProgressTxt;
    platform::Ref<platform::Text> m_TextTime;
    platform::Ref<platform::Transform> m_Root;
    platform::Ref<platform::Animation> anim;

protected:
    void OnCreate() override;
    void OnPreShow() override;
    void OnUpdate() override;

private:
    void BindNodes();
    void ChargeCollectSteps();
    void ChargeProgress(int from, int to, int total);
    void ChargeFullBar();
    void ChargeGetReward(const CommonRewards& rewards);
    void ChargeNewReward(const CommonRewards& rewards);
    void ChargeGetRewardSimply(const CommonRewards& rewards);
    void ChargeNewRewardSimply(const CommonRewards& rewards);
    void ChargeGetAllRewardSimply(const std::vector<CommonRewards>& list);

    void ShowReward(const CommonRewards& rewards);
    void PlayRootPreset(const char* preset, const char* sound, std::function<void()> onDone);
    void PlayBarClip(const char* clip);

    static inline std::vector<const UICollectElementTitle*> s_alive;

    // The pooled piece that flies into the bar, kept between the collect steps.
    platform::Ref<platform::SceneObject> m_target;
};

}  // namespace tovanest
