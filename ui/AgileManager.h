#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Vector3.h"

namespace tovanest {

// The runtime of the scripted UI animation presets.
//
// Game code asks for a preset by name (`Mode1` for something flying across the screen, `Mode2`
// for an animation played in place on an existing object), configures it with one fluent chain
// and calls `Play`. Until the presets' motion data is played for real, every preset runs on a
// deterministic schedule on the game clock (`Timer::s_currentGameTime`): it lasts the time that
// the duration table gives for its name (see `GetPresetDuration`), nothing is tweened, and only
// the start and end of the motion are applied (the moved object shown and put at its start, then
// at its destination). Start and completion callbacks run exactly when a played preset would
// start and end, so whatever waits for a flight waits as long as the flight would take.
//
// Schedule of one play (`now` is the game clock when the mode was obtained, or when a held mode
// was continued with `GoOn`; the delay counts from there, not from `Play`):
//  - it starts at the first `Update` whose clock is past now + delay (with no delay, at the first
//    `Update` after `Play`): the sound plays, `OnStart` runs with the moved object, and the object
//    is shown and placed;
//  - it completes at the first `Update` whose clock has reached now + delay + play time x time
//    scale, which is now + `GetDuration()`. A negative delay counts as none for the schedule
//    (the play still lasts its whole play time), although `GetDuration` adds it as given.
// Every callback runs from `Update` (the frame loop), never inside `Play`, and a start and a
// completion that are both due run in the same `Update`, start first.
//
// Ownership: the manager owns every mode for the life of the process (they are recycled through
// FIFO pools and never freed), so a mode pointer never dangles; but a mode belongs to the caller
// only from `Mode1`/`Mode2` until `Play`, and again while the caller holds it on (`HangOn`). Once
// played and released it may be handed to someone else, so callers keep no pointer past `Play`
// unless they hold the mode on. Moved objects are weak handles: an object destroyed meanwhile is
// simply not touched, and the callbacks still run (with no object).
//
// Main thread only.
class AgileManager {
public:
    // Screen size in pixels, written by every search for the working camera; 0 until then.
    static float screenWidth;
    static float screenHeight;
    // The animation camera (scene object "AgileCamera"); none until found.
    static platform::Ref<platform::Camera> agileCamera;

    // Drawing-order band of a flying carrier (numbers fixed; `Max` only bounds the bands).
    enum AgileOrder { Low = 0, Middle = 1, Top = 2, Max = 3 };
    // Whether the animated object gets back its start transform after the play.
    enum class OriginalType { None = 0, Open = 1, Close = 2 };
    // Kind of a flying carrier.
    enum class Mode1Type { None = 0, Image = 1, Object = 2 };

    // The unset marker of the optional vectors.
    static constexpr platform::Vector3 defaultPos{-999.0f, -999.0f, -999.0f};
    static bool IsUnset(platform::Vector3 v);

    // Play time of a preset missing from the duration table, in seconds.
    static constexpr float kDefaultPresetDuration = 0.5f;

    class Mode1Agile;
    class Mode2Agile;

    // What every mode shares: the fields of one play, its schedule and its callbacks.
    class BaseMode {
    public:
        using StartCallback = std::function<void(platform::SceneObject*)>;
        using CompleteCallback = std::function<void()>;
        using SubItemCallback = std::function<void(int)>;

        virtual ~BaseMode() = default;
        BaseMode(const BaseMode&) = delete;
        BaseMode& operator=(const BaseMode&) = delete;

        // Delay plus the preset's play time times the time scale, in seconds (the play time of an
        // unknown preset is the default one).
        float GetDuration();
        float GetStartTime() const { return m_startTime; }
        float GetDelay() const { return m_delay; }
        void ClearDelay() { m_delay = 0; }
        // Keeps the mode (and its object) after the completion instead of releasing it; meant to
        // be called from the `OnAllComplete` callback. Only then may the caller keep the pointer.
        void HangOn() { m_hangOn = true; }
        bool IsHangOn() const { return m_hangOn; }
        // Schedules the play (see the class comment). Throws std::logic_error for a mode that is
        // not prepared (already played, or given back) and for a mode held on without `GoOn`.
        virtual void Play();
        // Continues a held mode with another preset: the mode is reset (callbacks, path, delay and
        // time scale cleared), the clock starts again now; configure it and `Play` again. Throws
        // std::logic_error "调用过HangOn后才能调用GoOn!" when the mode is not held on.
        virtual void GoOn(const std::string& agile);

        // The name of the preset being played.
        const std::string& AgileName() const { return m_agileName; }

        // ---- fields of one play (`Reset` gives the values shown) ----
        OriginalType m_resetOriginal = OriginalType::None;
        float m_startTime = 0;  // game clock when prepared; the delay counts from it
        float m_delay = 0;
        bool m_isWorking = false;  // taken from the pool and not yet given back
        bool m_hangOn = false;
        int m_goOnCounter = 0;
        int m_agileOrder = 1;
        std::string m_agileName;
        platform::Vector3 m_from;              // start of the path
        std::vector<platform::Vector3> m_to;   // path points after the start
        platform::Vector3 m_scaleTo = defaultPos;  // unset when not overridden
        platform::Vector3 m_scaleFrom = defaultPos;
        std::string m_sound;
        float m_totalPlayTime = 0;  // cached play time of the preset; 0 until asked
        float m_timeScale = 1;
        bool m_fromToCallFlag = false;
        CompleteCallback m_onAll;
        SubItemCallback m_onSingle;
        StartCallback m_onStart;

    protected:
        BaseMode() = default;
        friend class AgileManager;

        // Where a mode is in its life.
        enum class Phase {
            Idle,      // in its pool
            Prepared,  // handed to a caller, not yet played
            Waiting,   // played, not yet started
            Playing,   // started, not yet complete
            Held,      // complete and held on
        };

        // Puts the fields of one play back to their start values.
        virtual void Reset();
        // The object handed to the start callback and moved by the play; none without one.
        virtual platform::SceneObject* PlayedObject() const = 0;
        // The start of the motion (after the start callback): show and place the object.
        virtual void OnPlayStart() {}
        // Mode-specific clean-up when the mode is given back after a completion or a release.
        virtual void OnRelease() {}
        // The message of a second `MoveFromTo`.
        virtual const char* FromToTwiceMessage() const { return "FromTo只能调用一次！"; }

        void SetFromTo(platform::Vector3 from, platform::Vector3 to);
        // Prepares the mode for a preset, as `Mode1`/`Mode2` hand it out.
        void PrepareFor(const std::string& agileName);
        // Puts a live object at a world position.
        static void PlaceAt(platform::SceneObject* obj, platform::Vector3 pos);

        // Moves the mode to another phase; every change of phase goes through here, so that the
        // count of modes played and not yet complete stays right.
        void SetPhase(Phase phase);

        Phase m_phase = Phase::Idle;
        unsigned m_serial = 0;  // changes whenever a scheduled play is dropped or replaced
        float m_startDue = 0;
        float m_completeDue = 0;
        bool m_inOnStart = false;  // the start callback is running
    };

    // The fluent set-up shared by the modes; each call returns the mode itself.
    template <class Self>
    class Fluent : public BaseMode {
    public:
        Self* SetTimeScale(float timeScale) {
            m_timeScale = timeScale;
            return self();
        }
        virtual Self* Delay(float dely) {
            m_delay = dely;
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
        Self* ScaleFromTo(platform::Vector3 from, platform::Vector3 to) {
            m_scaleFrom = from;
            m_scaleTo = to;
            return self();
        }
        // The object is put at `from` when the play starts and at `to` when it completes. A
        // second call on one play throws std::logic_error.
        Self* MoveFromTo(platform::Vector3 from, platform::Vector3 to) {
            SetFromTo(from, to);
            return self();
        }
        Self* BanOriginal() {
            m_resetOriginal = OriginalType::Close;
            return self();
        }
        Self* AutoOriginal() {
            m_resetOriginal = OriginalType::Open;
            return self();
        }
        // Runs with the moved object (none when there is none) just before the play starts.
        Self* OnStart(StartCallback callback) {
            m_onStart = std::move(callback);
            return self();
        }
        // Runs once when the whole preset has played.
        Self* OnAllComplete(CompleteCallback callback) {
            m_onAll = std::move(callback);
            return self();
        }
        // Runs once, for the first step of the preset that finishes. A scheduled preset is one
        // step: the callback runs with step 1 (steps count from 1) at the completion, just
        // before `OnAllComplete`.
        Self* OnSubItemComplete(SubItemCallback callback) {
            m_onSingle = std::move(callback);
            return self();
        }

    protected:
        Fluent() = default;
        Self* self() { return static_cast<Self*>(this); }
    };

    // A flight across the screen: a sprite by name (`Image`) or a given scene object (`Object`).
    // At the start the carried object is shown and put at the path's start (or at `SetStartPos`);
    // at the completion it is put at the path's end. When the mode is given back (a completion
    // without `HangOn`, or `Release`) the carried object is hidden and, when the current state's
    // object pool made it, handed back to that pool.
    class Mode1Agile : public Fluent<Mode1Agile> {
    public:
        // Throws std::logic_error "调用错误!Object和Image为互斥方法!" on a mode set up for an image.
        Mode1Agile* Object(platform::SceneObject* obj);
        // Throws std::logic_error "调用错误!Object和Image为互斥方法!" on a mode set up for an object.
        Mode1Agile* Image(const std::string& spriteName);
        Mode1Agile* Order(int o);
        // A positive delay hides the carried object at once; it is shown again when the flight
        // starts. So `Object` must come before `Delay` for the hiding to happen.
        Mode1Agile* Delay(float dely) override;
        // Where the carried object is put when the flight starts (after the path's start).
        Mode1Agile* SetStartPos(platform::Vector3 pos);
        void GoOn(const std::string& agile) override;
        // Stops the flight without running its callbacks and gives the mode and its carried
        // object back. Does nothing on a mode that is given back already.
        void Release();
        // The carried object; none for an image flight.
        platform::SceneObject* GetTrans() const { return m_obj.get(); }

        platform::Ref<platform::SceneObject> m_obj;
        std::string m_image;
        Mode1Type m_mode1Type = Mode1Type::None;
        int m_order = Low;
        platform::Vector3 m_startWorldPos = defaultPos;  // unset when not given

    protected:
        friend class AgileManager;
        Mode1Agile() = default;
        void Reset() override;
        platform::SceneObject* PlayedObject() const override { return m_obj.get(); }
        void OnPlayStart() override;
        void OnRelease() override;
        const char* FromToTwiceMessage() const override { return "MoveFromTo只能调用一次！"; }
        void Prepare(const std::string& agileName);
    };

    // A preset played in place on an existing object. At the start the target is put at the
    // path's start when a path was given, at the completion at its end; nothing else is given
    // back: the target stays where the play left it.
    class Mode2Agile : public Fluent<Mode2Agile> {
    public:
        // Makes the play act on another object from now on; allowed only while the start
        // callback runs, otherwise throws std::logic_error "ChangeTarget只能在OnStart的 回调 中调用!".
        // Answers none (target cleared) for no object, otherwise the mode.
        Mode2Agile* ChangeTarget(platform::SceneObject* target);
        platform::SceneObject* Target() const { return m_target.get(); }

        platform::Ref<platform::SceneObject> m_target;

    protected:
        friend class AgileManager;
        Mode2Agile() = default;
        platform::SceneObject* PlayedObject() const override { return m_target.get(); }
        void OnPlayStart() override;
        void Prepare(const std::string& agileName, platform::SceneObject* target);
    };

    // The oldest idle flying mode (or a new one), prepared for the preset.
    static Mode1Agile* Mode1(const std::string& preset);
    // The oldest idle in-place mode (or a new one), prepared for the preset on `target`. A
    // missing target logs an error; the play still runs its schedule and callbacks.
    static Mode2Agile* Mode2(const std::string& preset, platform::SceneObject* target);

    // The duration table. It stands in for the presets' motion data until the presets play for
    // real: it is seeded with the presets the board plays, `SetPresetDuration` adds or replaces
    // an entry, and a name missing from it answers kDefaultPresetDuration (logged once per name).
    static void SetPresetDuration(const std::string& preset, float seconds);
    static float GetPresetDuration(const std::string& preset);

    // The per-frame step: starts and completes what is due (see the class comment). A callback
    // may obtain and play further modes; those are looked at from the next `Update` on. A
    // callback that throws is logged and the play goes on as if it had returned.
    static void Update();
    // Modes played and not yet complete (waiting for their delay or playing).
    static int PlayingCount();
    // Drops every mode in use (waiting, playing, held or only prepared) without running any
    // callback or touching any object, and gives them back to their pools. Level teardown.
    static void Clear();

private:
    static void Schedule(BaseMode& mode);
    // Back to its pool; `release` runs the mode's release work (hiding its object) first.
    static void GiveBack(BaseMode& mode, bool release);
    static void Start(BaseMode& mode);
    static void Complete(BaseMode& mode);
    static void RunGuarded(const BaseMode& mode, const char* what, const std::function<void()>& call);
};

}  // namespace tovanest
