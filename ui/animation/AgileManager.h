#pragma once

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Vector3.h"
#include "ui/animation/AgileComplex.h"

namespace tovanest {

// The animation presets: game code asks for a preset by the name of an agile of the animation
// database (`AgileDB`), configures it with one fluent chain and calls `Play`.
//
//  - `Mode1` flies a pooled carrier of the animation panel (a sprite by name, or a given scene
//    object carried inside it) in the animation camera's space; positions given in the world of
//    any camera are converted through the screen, so a flight may start on the board and end on
//    a UI button.
//  - `Mode2` plays in place on the caller's object, `Mode3` on a pooled copy standing in for it
//    (the object is hidden meanwhile), `Mode4` plays a composite of carriers (`AgileComplex`).
//  - `Mode1s` and `Mode2s` start one flying or in-place preset per member.
//
// A play waits out its delay (counted from when the mode was obtained), binds an agile object
// (`UIAgileObject`, which tweens position, scale, alpha, rotation and colour), installs its path,
// overrides, triggers and timed actions, reports its start, steps and completion, and gives the
// mode (and a flying carrier) back to its pool. A mode that finds nothing to play on logs
// "<name> UIAgileObject not found!" and completes at once: its start callback (with none) and its
// completion run, and it goes back to its pool.
//
// Without the animation data (no `AgileDB` installed: tools and tests that run without content)
// nothing can be animated, and a preset runs as a timed stand-in on the game clock: it lasts the
// play time that `SetPresetDuration` gives its name (`kDefaultPresetDuration` when none), only the
// start and end of its path are applied to the moved object, its start comes at the first
// `Update` after `Play` (or after the delay) and its completion at the first `Update` whose clock
// has reached the obtain time + `GetDuration()`.
//
// Ownership: the manager owns every mode and group for the life of the process (recycled through
// FIFO pools); a mode belongs to the caller only from `ModeN` until `Play`, and again while the
// caller holds it on (`HangOn`). Scene objects are weak handles. Main thread only.
class AgileManager {
public:
    // Drawing-order band of a flying carrier (numbers fixed; `Max` only bounds the bands).
    enum AgileOrder { Low = 0, Middle = 1, Top = 2, Max = 3 };
    // Whether the agile object puts back the transform and alpha it had before the play:
    // `None` the mode's default (a flying carrier does, the others do not), `Open` always,
    // `Close` never.
    enum class OriginalType { None = 0, Open = 1, Close = 2 };

    // A callback due at a time of the game clock (armed: `execTime` is absolute).
    struct TimeAction {
        float execTime = 0;
        std::function<void(platform::SceneObject*)> action;
        std::function<bool()> condition;  // none: no condition
        platform::Ref<platform::SceneObject> obj;
    };

    class BaseMode;  // ui/animation/BaseMode.h
    template <class Self>
    class Fluent;      // ui/animation/Fluent.h
    class Mode1Agile;  // ui/animation/Mode1Agile.h
    class Mode2Agile;  // ui/animation/Mode2Agile.h
    class Mode3Agile;  // ui/animation/Mode3Agile.h
    class Mode4Agile;  // ui/animation/Mode4Agile.h
    class ModeGroup;   // ui/animation/ModeGroup.h
    class Mode1Group;  // ui/animation/Mode1Group.h
    class Mode2Group;  // ui/animation/Mode2Group.h

    // Screen size in pixels, written by every search for the working camera; 0 until then.
    static float screenWidth;
    static float screenHeight;
    // The animation camera (scene object "AgileCamera"); none until `Init` finds it.
    static platform::Ref<platform::Camera> agileCamera;
    // The instantiated animation panel "TweenAnimationPanel"; none until `Init`.
    static platform::Ref<platform::SceneObject> m_agileGamePanel;

    // The unset marker of the optional vectors.
    static constexpr platform::Vector3 defaultPos{-999.0f, -999.0f, -999.0f};
    // Local scale of a flying carrier at the start of its play.
    static constexpr platform::Vector3 defaultScale{100.0f, 100.0f, 1.0f};
    static bool IsUnset(platform::Vector3 v);

    // Play time of a timed stand-in whose name has none, in seconds.
    static constexpr float kDefaultPresetDuration = 0.5f;

    // Once per process (later calls return at once): loads the animation data, finds the camera
    // "AgileCamera", instantiates the panel "TweenAnimationPanel" under the object "Agile" and
    // takes its children before the first "Clone" as carrier templates. What is missing is
    // logged; the presets then find no carrier.
    static void Init();

    static Mode1Agile* Mode1(const std::string& agileName);
    static Mode2Agile* Mode2(const std::string& agileName, platform::SceneObject* target);
    static Mode3Agile* Mode3(const std::string& agileName, platform::SceneObject* target);
    static Mode4Agile* Mode4(const std::string& mergeAgile);
    static Mode1Group* Mode1s(const std::string& agileName, int count);
    static Mode2Group* Mode2s(const std::string& agileName, const std::vector<platform::SceneObject*>& objs);

    // The per-frame step: plays the waiting modes whose delay is over, destroys the queued
    // objects once no mode waits (which restarts the order bands), runs the timed actions that
    // are due, completes a play whose agile object stopped without finishing (destroyed or
    // deactivated), and starts and completes the timed stand-ins. Callbacks may obtain and play
    // further modes. A callback that throws is logged and the play goes on.
    static void Update();
    // Forgets every waiting mode and every armed timed action without running them, then stops
    // every playing agile object, which completes its play. Level quit.
    static void StopAll();
    // True while any agile object (or timed stand-in) plays.
    static bool IsPlaying();
    // Modes played and not yet complete (waiting for their delay or playing).
    static int PlayingCount();
    // Five copies of every carrier template in the current state's pool, hidden. Level start.
    static void PreloadAgileObjects();
    // The next sorting order of the band: growing within a second of the last one handed out,
    // wrapping within the band's 1000 values, back to the band's start after a quiet second.
    static int GetDefaultAgileOrder(AgileOrder order);
    // The direction angle of from - to in the x-y plane, in degrees, plus 90.
    static float angle_360(platform::Vector3 from, platform::Vector3 to);
    static void AddTimeAction(TimeAction action);

    // Composite records by name for `Mode4`: nothing in the animation tables holds them, so the
    // code that plays a composite supplies its record first (a later record replaces one).
    static void AddAgileComplex(AgileComplex record);

    // The play times of the timed stand-ins (see the class comment), seeded with the board's
    // presets. A bad time is logged and ignored; an unknown name answers kDefaultPresetDuration
    // (logged once per name).
    static void SetPresetDuration(const std::string& preset, float seconds);
    static float GetPresetDuration(const std::string& preset);

    // Drops every mode in use (waiting, playing, held or only prepared) without running any
    // callback, stops their agile objects without completing them, and gives the modes back to
    // their pools. Level teardown.
    static void Clear();
    // `Clear`, and every static back to its start value, `Init` included (tools and tests; the
    // game initialises once per process).
    static void Reset();

private:
    struct TimedEntry {
        BaseMode* mode;
        unsigned serial;
    };

    template <class T>
    static T* Take(std::deque<T*>& pool);
    static Mode1Agile* NewMode1();
    static void ReturnToPool(BaseMode& mode);
    static void Forget(BaseMode& mode);
    static platform::SceneObject* Template(std::string_view name);

    // The timed stand-ins (ui/animation/AgileManagerTimed.cpp).
    static void ResetPresetDurations();
    static void Schedule(BaseMode& mode);
    static void GiveBack(BaseMode& mode, bool release);
    static void TimedStart(BaseMode& mode);
    static void TimedComplete(BaseMode& mode);
    static void UpdateTimed();
    static void UpdateWaiting();
    static void UpdateTimeActions();
    static void UpdateStopped();
    static void RunGuarded(const std::string& agileName, const char* what, const std::function<void()>& call);

    static std::array<int, 3> m_orderSplit;
    static std::array<int, 3> m_orders;
    static float m_lastOrderChangeTime;
    static std::vector<TimeAction> m_agileTimeActions;
    static std::vector<BaseMode*> m_list;
    static std::vector<platform::Ref<platform::SceneObject>> m_destoryObjs;
    static std::map<std::string, platform::Ref<platform::SceneObject>, std::less<>> m_agilGameCacheMap;
    static bool m_init;
    static std::deque<Mode1Agile*> m_mode1Pool;
    static std::deque<Mode2Agile*> m_mode2Pool;
    static std::deque<Mode3Agile*> m_mode3Pool;
    static std::deque<Mode4Agile*> m_mode4Pool;
    static std::deque<Mode1Group*> m_mode1GroupPool;
    static std::deque<Mode2Group*> m_mode2GroupPool;

    static std::vector<std::shared_ptr<BaseMode>> s_modes;  // every mode ever made
    static std::vector<std::unique_ptr<ModeGroup>> s_groups;
    static std::map<std::string, AgileComplex, std::less<>> s_complexes;
    static std::vector<TimedEntry> s_timed;  // timed plays not yet seen to their end
    static unsigned s_timedEpoch;
    static int s_running;       // modes waiting or playing
    static int s_timedRunning;  // of which timed stand-ins
};

}  // namespace tovanest

#include "ui/animation/BaseMode.h"
#include "ui/animation/Fluent.h"
#include "ui/animation/Mode1Agile.h"
#include "ui/animation/Mode2Agile.h"
#include "ui/animation/Mode3Agile.h"
#include "ui/animation/Mode4Agile.h"
#include "ui/animation/ModeGroup.h"
#include "ui/animation/Mode1Group.h"
#include "ui/animation/Mode2Group.h"
