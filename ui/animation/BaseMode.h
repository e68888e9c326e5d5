// A nested class of AgileManager: ui/animation/AgileManager.h includes its nested classes, in order, at its
// end; it comes first here, outside the guard, so that this header may be included on its own.
#include "ui/animation/AgileManager.h"

#ifndef TOVANEST_UI_BASEMODE_H
#define TOVANEST_UI_BASEMODE_H

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Vector2.h"
#include "platform/scene/Vector3.h"
#include "ui/animation/Agile.h"
#include "ui/animation/AgileMode1Type.h"
#include "ui/animation/UIAgileObject.h"
#include "ui/animation/UITweenType.h"

namespace tovanest {

// What every preset shares: the fields of one play, the base play that binds and configures the
// agile object, the completion, and holding on. The fluent set-up is `AgileManager::Fluent`.
//
// Life of a mode: idle in its pool -> prepared (`ModeN`, the clock of its delay starts) ->
// configured -> waiting in the manager's list (only with a delay) -> playing on an agile object
// -> completed -> back at the tail of its pool; or completed -> held (`HangOn` inside the
// completion) -> continued (`GoOn` + `Play`) -> playing -> ...
class AgileManager::BaseMode {
public:
    using StartCallback = std::function<void(platform::SceneObject*)>;
    using CompleteCallback = std::function<void()>;
    using SubItemCallback = std::function<void(int)>;
    using SubItemObjectCallback = std::function<void(int, platform::SceneObject*)>;
    using TriggerCallback = std::function<void(const std::string&)>;
    using TweenCallback = std::function<void(int, int, UITweenType)>;
    using TriggerGroup = std::shared_ptr<std::vector<UIAgileObject::TriggerItem>>;

    virtual ~BaseMode();
    BaseMode(const BaseMode&) = delete;
    BaseMode& operator=(const BaseMode&) = delete;

    // Delay plus the agile's play time (the sum of its steps' longest channel, a looping channel
    // counting only its delay) times the time scale, in seconds. An unknown agile plays 0 s.
    float GetDuration();
    float GetStartTime() const { return m_startTime; }
    float GetDelay() const { return m_delay; }
    void ClearDelay() { m_delay = 0; }
    // Keeps the mode and its agile object after the completion; meant to be called inside the
    // `OnAllComplete` callback. Only then may the caller keep the pointer.
    void HangOn() { m_hangOn = true; }
    bool IsHangOn() const { return m_hangOn; }
    // Plays now, or after the delay. Throws std::logic_error for a mode that is not prepared
    // (played already, or given back), "Agile:<name>已经被挂起!必须通过GoOn方法驱动调用!" for a mode
    // held on without `GoOn`, "AgileObject <name> not found" for an agile missing from the
    // animation data, and the timed-action message for a timed action later than the play.
    virtual void Play();
    // Continues a held mode with another agile on the same agile object: the mode is reset
    // (callbacks, path, delay cleared) and prepared again; configure it and `Play`. Throws
    // std::logic_error "调用过HangOn后才能调用GoOn!" when the mode is not held on.
    virtual void GoOn(const std::string& agile);
    // The agile object to play on; none in the base.
    virtual UIAgileObject* GetAgile() { return nullptr; }
    // The play itself (the base part, then the mode's own set-up and the start of the agile).
    virtual void PlayAgile();
    // A carrier for the flying modes: a copy of the panel template "AgileObject" (kind `Object`)
    // or "AgileSprite" from the current state's pool, parked out of view; none when there is no
    // template, state or agile object on it.
    UIAgileObject* Get(AgileMode1Type atlast);

    const std::string& AgileName() const { return m_agileName; }

    // ---- fields of one play (`Reset` gives the values shown) ----
    OriginalType m_resetOriginal = OriginalType::None;
    float m_startTime = 0;  // game clock when prepared; the delay counts from it
    float m_delay = 0;
    bool m_isWorking = false;  // taken from the pool and not yet given back
    bool m_hangOn = false;
    int m_goOnCounter = 0;
    // Sorting order; for a flying carrier below 2 takes the band order and -1 disables its group.
    int m_agileOrder = 1;
    std::string m_agileName;
    platform::Vector3 m_from;  // start of the path
    std::vector<AgileManager::TimeAction> m_modeTimeActions;  // seconds of play, not armed
    std::vector<platform::Vector3> m_to;  // path points after the start
    platform::Vector3 m_scaleTo = defaultPos;
    platform::Vector3 m_scaleFrom = defaultPos;
    platform::Vector3 m_rotateTo = defaultPos;
    platform::Vector3 m_rotateFrom = defaultPos;
    platform::Vector3 m_rotateToPos = defaultPos;        // `Reset` leaves it
    platform::Vector3 m_rotateStartOffset = defaultPos;  // `Reset` leaves it
    std::string m_sound;
    float m_totalPlayTime = 0;  // cached play time of the agile; 0 until asked
    bool ignorePos = false, ignoreScale = false, ignoreAlpha = false, ignoreRotation = false, ignoreColor = false;
    platform::Ref<UIAgileObject> m_agileObj;
    std::deque<TriggerGroup> m_EndTriggers;
    std::deque<TriggerGroup> m_StartTriggers;
    TriggerGroup m_currentTriggers;  // the group being filled
    const Agile* m_data = nullptr;   // owned by the animation database
    CompleteCallback m_onAll;
    SubItemCallback m_onSingle;
    TriggerCallback m_onTrigger;
    SubItemObjectCallback m_onSingle1;
    TweenCallback m_onTween;
    StartCallback m_onStart;
    float m_timeScale = 1;
    bool m_fromToCallFlag = false;
    int triggerMode = 0;  // 0 no group open, 1 an end group, 2 a start group

protected:
    BaseMode();
    friend class AgileManager;

    // Where a mode is in its life; every change goes through SetPhase, which keeps the count of
    // modes waiting or playing.
    enum class Phase {
        Idle,      // in its pool
        Prepared,  // handed to a caller, not yet played
        Waiting,   // played, waiting for its delay (or, timed, for its start)
        Playing,   // started, not yet complete
        Held,      // complete and held on
    };
    void SetPhase(Phase phase);

    // Puts the fields of one play back to their start values.
    virtual void Reset();
    // Prepares the mode for an agile, as `ModeN` hands it out.
    void PrepareFor(const std::string& agileName);

    // The virtual slots of the fluent set-up (the flying mode converts positions).
    virtual void DelaySlot(float dely) { m_delay = dely; }
    virtual void MoveFromToSlot(platform::Vector3 from, platform::Vector3 to);
    virtual void ThenMoveToSlot(platform::Vector3 to);
    virtual void MoveToSlot(platform::Vector2 to);
    virtual void RotateToPositionSlot(platform::Vector3 targetPos, platform::Vector3 startRotateOffSet);
    void RotateToPositionBase(platform::Vector3 targetPos);
    void OpenStartTriggerSlot();
    void OpenEndTriggerSlot();
    void SetTriggersSlot(const std::string& triggerAgile, platform::SceneObject* triggerObj, bool isMain);
    void TimeActionSlot(float time, std::function<void(platform::SceneObject*)> action,
                        std::function<bool()> execCondition);

    // The base play. False when there was nothing to play on: the mode has then completed at
    // once (logged) and the caller stops.
    bool BasePlay();
    // Nothing to play on: logged by the base play; the start callback (with none) and the
    // completion run at once.
    void CompleteWithoutAgile();
    // What a mode adds to the log when it has nothing to play on.
    virtual void OnNothingToPlay() {}
    // The completion handed to the agile object as its finished callback.
    std::function<void()> Completion();
    // The completion itself: clears the hold, runs `OnAllComplete`, then releases the mode unless
    // the callback held it on, continued it or played it again.
    void Complete(unsigned serial);
    // What the mode gives back after a completion, and the mode back at the tail of its pool.
    virtual void ReleasePlay() = 0;
    // Ends a play whose agile object stopped without finishing, as if it had finished.
    void CompleteStopped();
    // Stops the bound agile object without completing it and detaches this play's callbacks.
    void DetachAgile();

    // The timed stand-in: the moved object, and what its start and release do to it.
    virtual platform::SceneObject* TimedObject() const = 0;
    virtual void TimedStart() {}
    virtual void TimedRelease() {}
    virtual bool TimedHasNothing() const { return false; }

    // Hangs the object of `own` under `host` at its origin, unscaled and unturned, as the flying
    // modes attach one carrier to another; nothing when either is gone.
    static void HangUnder(UIAgileObject* own, platform::Transform* host);
    // A flying carrier's scale for a sprite of `size`: `unsized` for a zero size.
    static platform::Vector3 CarrierScale(platform::Vector2 size, platform::Vector3 unsized);

    // Throws the developer errors of a play before anything happens.
    void CheckPlayable();
    float PlayTimeLimit();

    Phase m_phase = Phase::Idle;
    unsigned m_serial = 0;  // changes whenever a play starts, is dropped or is replaced
    bool m_timed = false;   // the current play is a timed stand-in
    bool m_inOnStart = false;  // the start callback is running
    bool m_completing = false; // the completion is releasing the mode
    float m_startDue = 0;      // timed stand-in
    float m_completeDue = 0;   // timed stand-in
    std::weak_ptr<BaseMode> m_self;
};

}  // namespace tovanest

#endif  // TOVANEST_UI_BASEMODE_H
