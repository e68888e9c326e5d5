// A nested class of AgileManager: ui/animation/AgileManager.h includes its nested classes, in order, at its
// end; it comes first here, outside the guard, so that this header may be included on its own.
#include "ui/animation/AgileManager.h"

#ifndef TOVANEST_UI_FLUENT_H
#define TOVANEST_UI_FLUENT_H

#include <functional>
#include <string>
#include <utility>

#include "platform/scene/SceneObject.h"
#include "platform/scene/Vector2.h"
#include "platform/scene/Vector3.h"
#include "ui/animation/BaseMode.h"

namespace tovanest {

// The fluent set-up shared by the modes; each call returns the mode itself, so a chain keeps the
// mode's own type. The calling order is: obtain a mode, call any of these, then `Play`; a later
// call replaces an earlier one unless said otherwise.
template <class Self>
class AgileManager::Fluent : public AgileManager::BaseMode {
public:
    // Multiplies every duration of the play (1 by default).
    Self* SetTimeScale(float timeScale) {
        m_timeScale = timeScale;
        return self();
    }
    // The play starts at the first frame whose game clock is past the obtain time + dely.
    Self* Delay(float dely) {
        DelaySlot(dely);
        return self();
    }
    // Played through GameAudioManager::PlaySound when the play starts, unless blank.
    Self* Sound(const std::string& sound) {
        m_sound = sound;
        return self();
    }
    Self* Depth(int depth) {
        m_agileOrder = depth;
        return self();
    }
    // Channels of the agile not played on this object.
    Self* Ignore(bool pos, bool scale, bool alpha, bool rotation, bool color) {
        ignorePos = pos;
        ignoreScale = scale;
        ignoreAlpha = alpha;
        ignoreRotation = rotation;
        ignoreColor = color;
        return self();
    }
    Self* ScaleTo(platform::Vector3 targetScale) {
        m_scaleTo = targetScale;
        return self();
    }
    Self* ScaleFromTo(platform::Vector3 from, platform::Vector3 to) {
        m_scaleFrom = from;
        m_scaleTo = to;
        return self();
    }
    Self* RotateTo(platform::Vector3 targetRotate) {
        m_rotateTo = targetRotate;
        return self();
    }
    Self* RotateFromTo(platform::Vector3 from, platform::Vector3 to) {
        m_rotateFrom = from;
        m_rotateTo = to;
        return self();
    }
    Self* RotateToPosition(platform::Vector3 targetPos, platform::Vector3 startRotateOffSet) {
        RotateToPositionSlot(targetPos, startRotateOffSet);
        return self();
    }
    // The start offset becomes (0, 0, 0); the point is taken as given.
    Self* RotateToPosition(platform::Vector3 targetPos) {
        RotateToPositionBase(targetPos);
        return self();
    }
    // The path's start and first point. Once per play: a second call throws std::logic_error.
    Self* MoveFromTo(platform::Vector3 from, platform::Vector3 to) {
        MoveFromToSlot(from, to);
        return self();
    }
    // A further path point; throws std::logic_error without an earlier `MoveFromTo`.
    Self* ThenMoveTo(platform::Vector3 to) {
        ThenMoveToSlot(to);
        return self();
    }
    // A path point (to.x, to.y, 0); needs no `MoveFromTo` (the path then starts at (0, 0, 0)).
    Self* MoveTo(platform::Vector2 to) {
        MoveToSlot(to);
        return self();
    }
    // Opens a group of triggers started with the play (`OpenStartTrigger`) or at its end;
    // `SetTriggers` fills the open group. Misuse throws std::logic_error.
    Self* OpenStartTrigger() {
        OpenStartTriggerSlot();
        return self();
    }
    Self* OpenEndTrigger() {
        OpenEndTriggerSlot();
        return self();
    }
    Self* SetTriggers(const std::string& triggerAgile, platform::SceneObject* triggerObj, bool isMain = false) {
        SetTriggersSlot(triggerAgile, triggerObj, isMain);
        return self();
    }
    // Runs `action` with the played object `time` seconds of play after the start (times the
    // time scale), once `execCondition` (when given) answers true. A time beyond the play makes
    // `Play` throw.
    Self* TimeAction(float time, std::function<void(platform::SceneObject*)> action,
                     std::function<bool()> execCondition = nullptr) {
        TimeActionSlot(time, std::move(action), std::move(execCondition));
        return self();
    }
    // Runs with the played object just before the play starts.
    Self* OnStart(StartCallback callback) {
        m_onStart = std::move(callback);
        return self();
    }
    // Runs once when the whole agile has played.
    Self* OnAllComplete(CompleteCallback callback) {
        m_onAll = std::move(callback);
        return self();
    }
    // Runs for the first step of the agile that finishes (steps count from 1), then is cleared.
    Self* OnSubItemComplete(SubItemCallback callback) {
        m_onSingle = std::move(callback);
        return self();
    }
    Self* OnSubItemComplete(SubItemObjectCallback callback) {
        m_onSingle1 = std::move(callback);
        return self();
    }
    // Runs each time a channel tween of a step finishes: step, tweens finished so far in the
    // step, channel.
    Self* OnTweenComplete(TweenCallback callback) {
        m_onTween = std::move(callback);
        return self();
    }
    // Runs for the first trigger that the agile object reports, then is cleared.
    Self* OnTriggerComplete(TriggerCallback callback) {
        m_onTrigger = std::move(callback);
        return self();
    }
    Self* AutoOriginal() {
        m_resetOriginal = OriginalType::Open;
        return self();
    }
    Self* BanOriginal() {
        m_resetOriginal = OriginalType::Close;
        return self();
    }

protected:
    Fluent() = default;
    Self* self() { return static_cast<Self*>(this); }
};

}  // namespace tovanest

#endif  // TOVANEST_UI_FLUENT_H
