/*
 * Carries one play of a UI animation from its set-up to its completion. The slot methods only
 * record paths, scales, triggers and timed actions in fields; BasePlay later hands them to the
 * bound agile object in one go. Play must find the mode in phase Prepared, which PrepareFor and
 * GoOn establish, and then starts at once, waits in the manager's list, or is scheduled as a timed
 * play when there is no animation database. The shared m_serial ties callbacks to the play that
 * created them, so a late one cannot touch a newer play on the same mode.
 */
#include "ui/animation/BaseMode.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <utility>

#include "framework/app/App.h"
#include "framework/services/GameAudioManager.h"
#include "framework/services/GameDebug.h"
#include "framework/app/State.h"
#include "framework/util/Timer.h"
#include "platform/scene/Transform.h"
#include "platform/text/Format.h"
#include "ui/animation/AgileDB.h"

namespace tovanest {

using platform::SceneObject;
using platform::Vector3;

namespace {

constexpr const char* kTag = "Agile";

// Empty text counts as blank too, since all_of holds for an empty range. The unsigned char
// parameter matters: isspace is undefined for negative values, which the bytes of UTF-8 text can
// be where char is signed.
bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

}  // namespace

AgileManager::BaseMode::BaseMode() = default;
AgileManager::BaseMode::~BaseMode() = default;

// ---- set-up ------------------------------------------------------------------------------------

void AgileManager::BaseMode::SetPhase(Phase phase) {
    const auto running = [](Phase p) { return p == Phase::Waiting || p == Phase::Playing; };
    const int delta = static_cast<int>(running(phase)) - static_cast<int>(running(m_phase));
    AgileManager::s_running += delta;
    if (m_timed) AgileManager::s_timedRunning += delta;
    m_phase = phase;
}

// Leaves m_phase, m_serial, m_timed and m_agileObj alone. GoOn relies on this: the continued play
// runs on the agile object that is still bound.
void AgileManager::BaseMode::Reset() {
    m_resetOriginal = OriginalType::None;
    m_startTime = 0;
    m_delay = 0;
    m_isWorking = false;
    m_hangOn = false;
    m_goOnCounter = 0;
    m_agileOrder = 1;
    m_agileName.clear();
    m_from = Vector3::zero();
    m_modeTimeActions.clear();
    m_to.clear();
    m_scaleTo = defaultPos;
    m_scaleFrom = defaultPos;
    m_rotateTo = defaultPos;
    m_rotateFrom = defaultPos;
    m_sound.clear();
    m_totalPlayTime = 0;
    ignorePos = ignoreScale = ignoreAlpha = ignoreRotation = ignoreColor = false;
    m_EndTriggers.clear();
    m_StartTriggers.clear();
    m_currentTriggers.reset();
    m_onAll = nullptr;
    m_onSingle = nullptr;
    m_onTrigger = nullptr;
    m_onSingle1 = nullptr;
    m_onTween = nullptr;
    m_onStart = nullptr;
    m_timeScale = 1;
    m_fromToCallFlag = false;
    triggerMode = 0;
}

// Reset comes first because it clears the name, the start time and the working flag that are set
// after it.
void AgileManager::BaseMode::PrepareFor(const std::string& agileName) {
    Reset();
    m_isWorking = true;
    m_agileName = agileName;
    m_startTime = Timer::s_currentGameTime;
    SetPhase(Phase::Prepared);
}

// The flag limits a play to one start point, and it is also what lets ThenMoveToSlot extend the
// path.
void AgileManager::BaseMode::MoveFromToSlot(Vector3 from, Vector3 to) {
    if (m_fromToCallFlag) throw std::logic_error("FromTo只能调用一次！");
    m_from = from;
    m_to.push_back(to);
    m_fromToCallFlag = true;
}

void AgileManager::BaseMode::ThenMoveToSlot(Vector3 to) {
    if (!m_fromToCallFlag) throw std::logic_error("调用FromTo后才能调用ThenTo");
    m_to.push_back(to);
}

// Adds a point without setting a start or the from-to flag. The path then begins at m_from, which
// is zero after Reset, and ThenMoveToSlot still throws if this was the only move call.
void AgileManager::BaseMode::MoveToSlot(platform::Vector2 to) { m_to.emplace_back(to.x, to.y, 0.0f); }

// BasePlay uses this target only while m_rotateTo is unset; an explicit angle wins over it.
void AgileManager::BaseMode::RotateToPositionSlot(Vector3 targetPos, Vector3 startRotateOffSet) {
    m_rotateToPos = targetPos;
    m_rotateStartOffset = startRotateOffSet;
}

void AgileManager::BaseMode::RotateToPositionBase(Vector3 targetPos) {
    m_rotateToPos = targetPos;
    m_rotateStartOffset = Vector3::zero();
}

// The new group is shared between m_currentTriggers and the queue, so triggers added later through
// SetTriggersSlot land in the queued group. Opening another start group while the current group is
// still empty throws; the first start group is accepted in any case.
void AgileManager::BaseMode::OpenStartTriggerSlot() {
    if (!m_StartTriggers.empty() && (!m_currentTriggers || m_currentTriggers->empty())) {
        throw std::logic_error(
            "请检查逻辑代码,不要连续调用2次OpenStartTrigger,请至少调用一次SetTriggers后再调用OpenStartTrigger");
    }
    m_currentTriggers = std::make_shared<std::vector<UIAgileObject::TriggerItem>>();
    m_StartTriggers.push_back(m_currentTriggers);
    triggerMode = 2;
}

void AgileManager::BaseMode::OpenEndTriggerSlot() {
    if (!m_EndTriggers.empty() && (!m_currentTriggers || m_currentTriggers->empty())) {
        throw std::logic_error(
            "请检查逻辑代码,不要连续调用2次 OpenEndTrigger() ,请至少调用一次SetTriggers 后再调用OpenEndTrigger()");
    }
    m_currentTriggers = std::make_shared<std::vector<UIAgileObject::TriggerItem>>();
    m_EndTriggers.push_back(m_currentTriggers);
    triggerMode = 1;
}

// Fills whichever group was opened last, start or end. Reset sets triggerMode to 0, so a group has
// to be opened again for each play.
void AgileManager::BaseMode::SetTriggersSlot(const std::string& triggerAgile, SceneObject* triggerObj, bool isMain) {
    if (triggerMode == 0 || !m_currentTriggers) {
        throw std::logic_error("调用SetTriggers前必须先调用OpenStartTrigger() 或 OpenEndTrigger()");
    }
    m_currentTriggers->push_back(
        UIAgileObject::TriggerItem{triggerAgile, platform::Ref<SceneObject>(triggerObj), isMain});
}

// The time is kept as seconds from the start of the play. BasePlay turns it into a game clock time
// when it hands the entry to the manager.
void AgileManager::BaseMode::TimeActionSlot(float time, std::function<void(SceneObject*)> action,
                                            std::function<bool()> execCondition) {
    AgileManager::TimeAction entry;
    entry.execTime = time;
    entry.action = std::move(action);
    entry.condition = std::move(execCondition);
    m_modeTimeActions.push_back(std::move(entry));
}

// ---- duration and checks -----------------------------------------------------------------------

float AgileManager::BaseMode::GetDuration() {
    // Zero means not yet computed, so an agile whose steps add up to 0 is summed again on each
    // call. Without a database the length comes from the manager's preset durations.
    if (m_totalPlayTime == 0) {
        if (const AgileDB* db = AgileDB::Instance()) {
            if (const Agile* agile = db->GetAgile(m_agileName)) {
                float sum = 0;
                for (const AgileData& step : agile->datas) sum += step.GetMaxTime(true);
                m_totalPlayTime = sum;
            }
        } else {
            m_totalPlayTime = AgileManager::GetPresetDuration(m_agileName);
        }
    }
    // Only the play time is scaled, not the delay: steps of 1 s and 2 s with a delay of 0.5 s and
    // a time scale of 2 give 0.5 + 3 * 2 = 6.5 s.
    return m_delay + m_totalPlayTime * m_timeScale;
}

// The play's own length: what a timed action may not exceed (the delay is 0 once it plays).
float AgileManager::BaseMode::PlayTimeLimit() { return GetDuration() - m_delay; }

// The local values are set after the parent, so that they are relative to the host.
void AgileManager::BaseMode::HangUnder(UIAgileObject* own, platform::Transform* host) {
    if (!own || !host) return;
    platform::Transform& t = own->transform();
    t.setParent(host, false);
    t.setLocalScale(Vector3::one());
    t.setLocalPosition(Vector3::zero());
    t.setLocalEulerAngles(Vector3::zero());
}

Vector3 AgileManager::BaseMode::CarrierScale(platform::Vector2 size, Vector3 unsized) {
    // Compares the squared length, so a size shorter than about 0.00001 counts as zero. A size of
    // 64 by 32 gives the scale (64, 32, 0).
    const bool zero = size.x * size.x + size.y * size.y < 1e-10f;
    return zero ? unsized : Vector3(size.x, size.y, 0.0f);
}

// Runs before the phase changes, so a play refused here leaves the mode Prepared and out of the
// waiting list.
void AgileManager::BaseMode::CheckPlayable() {
    const AgileDB* db = AgileDB::Instance();
    if (!db || !db->GetAgile(m_agileName)) throw std::logic_error("AgileObject " + m_agileName + " not found");
    if (m_hangOn && m_goOnCounter == 0) {
        throw std::logic_error("Agile:" + m_agileName + "已经被挂起!必须通过GoOn方法驱动调用!");
    }
    if (m_modeTimeActions.empty()) return;
    const float limit = PlayTimeLimit();
    for (const AgileManager::TimeAction& action : m_modeTimeActions) {
        if (limit < action.execTime) {
            throw std::logic_error("TimeAction设置错误,总播放时长:" + platform::toText(limit) +
                                   "s, 设置时长:" + platform::toText(action.execTime) + "s");
        }
    }
}

// ---- playing -----------------------------------------------------------------------------------

void AgileManager::BaseMode::Play() {
    if (m_phase != Phase::Prepared) {
        throw std::logic_error("Agile:" + m_agileName +
                               " Play needs a mode fresh from Mode1/Mode2 or continued with GoOn");
    }
    if (!AgileDB::Instance()) {
        // Repeats the hold check because this path returns before CheckPlayable, which needs the
        // database.
        if (m_hangOn && m_goOnCounter == 0) {
            throw std::logic_error("Agile:" + m_agileName + "已经被挂起!必须通过GoOn方法驱动调用!");
        }
        m_timed = true;
        AgileManager::Schedule(*this);
        return;
    }
    // Set before any SetPhase call below, because SetPhase reads it to decide which counters to
    // move.
    m_timed = false;
    CheckPlayable();
    // Without a delay the play starts inside this call, so the start callback may run before Play
    // returns.
    if (m_delay == 0) {
        PlayAgile();
        return;
    }
    SetPhase(Phase::Waiting);
    AgileManager::m_list.push_back(this);
}

void AgileManager::BaseMode::GoOn(const std::string& agile) {
    if (!m_hangOn) throw std::logic_error("调用过HangOn后才能调用GoOn!");
    // A play still waiting (held on before it was played) is replaced by the continuation.
    if (m_phase == Phase::Waiting) std::erase(AgileManager::m_list, this);
    // Makes the callbacks of the earlier play stale. When GoOn is called inside the completion
    // callback, Complete sees the changed serial and returns without releasing the mode.
    ++m_serial;
    Reset();
    m_agileName = agile;
    m_isWorking = true;
    // Reset has just cleared the hold. Setting it again makes BasePlay keep the bound agile object
    // instead of asking GetAgile for one, and the counter of 1 gets the mode past the hold checks.
    m_hangOn = true;
    m_goOnCounter = 1;
    m_startTime = Timer::s_currentGameTime;
    SetPhase(Phase::Prepared);
}

// The result can be dropped because nothing follows here. An override that does more must stop on
// false: the mode has then completed, or the start callback has released or replayed it.
void AgileManager::BaseMode::PlayAgile() { BasePlay(); }

bool AgileManager::BaseMode::BasePlay() {
    // Playing from here on: a play that stops half-way is completed by the next update.
    SetPhase(Phase::Playing);
    // Every callback made below captures this new value, so those of an earlier play on this mode
    // no longer match.
    ++m_serial;
    const AgileDB* db = AgileDB::Instance();
    m_data = db ? db->GetAgile(m_agileName) : nullptr;
    if (!m_data) throw std::logic_error("AgileObject " + m_agileName + " not found");
    if (m_hangOn) {
        if (m_goOnCounter == 0) {
            throw std::logic_error("Agile:" + m_agileName + "已经被挂起!必须通过GoOn方法驱动调用!");
        }
    } else {
        m_agileObj = platform::Ref<UIAgileObject>(GetAgile());
    }
    if (!m_agileObj) {
        GameDebug::LogError(kTag, m_agileName + " UIAgileObject not found!");
        CompleteWithoutAgile();
        return false;
    }

    if (!IsBlank(m_sound)) GameAudioManager::PlaySound(m_sound);
    // Copied before the start callback runs, so that a change made by the callback can be noticed
    // afterwards.
    const unsigned serial = m_serial;
    if (m_onStart) {
        // Moved out first: the callback may set up the mode again. The target may change while
        // it runs (Mode2Agile::ChangeTarget).
        StartCallback onStart = std::move(m_onStart);
        m_onStart = nullptr;
        SceneObject* played = &m_agileObj->gameObject();
        m_inOnStart = true;
        AgileManager::RunGuarded(m_agileName, "start", [&] { onStart(played); });
        m_inOnStart = false;
        if (m_serial != serial) return false;  // released or played again by the callback
        if (!m_agileObj) {
            GameDebug::LogError(kTag, m_agileName + " UIAgileObject not found!");
            CompleteWithoutAgile();
            return false;
        }
    }
    UIAgileObject& agile = *m_agileObj;

    // The first point is paired with m_from and the others extend the path: a start A with points
    // B and C becomes MoveFromTo(A, B), then ThenMoveTo(C).
    for (size_t i = 0; i < m_to.size(); ++i) {
        if (i == 0) agile.MoveFromTo(m_from, m_to[i]);
        else agile.ThenMoveTo(m_to[i]);
    }
    if (!IsUnset(m_scaleTo)) {
        if (IsUnset(m_scaleFrom)) agile.ScaleTo(m_scaleTo);
        else agile.ScaleFromTo(m_scaleFrom, m_scaleTo);
    }
    if (IsUnset(m_rotateTo) && !IsUnset(m_rotateToPos)) agile.RotateToPos(m_rotateToPos, m_rotateStartOffset);
    if (!IsUnset(m_rotateTo)) {
        if (IsUnset(m_rotateFrom)) agile.RotateTo(m_rotateTo);
        else agile.RotateFromTo(m_rotateFrom, m_rotateTo);
    }
    // Groups are replayed in the order they were opened and removed as they go, so they are
    // applied once.
    while (!m_StartTriggers.empty()) {
        TriggerGroup group = std::move(m_StartTriggers.front());
        m_StartTriggers.pop_front();
        agile.OpenStartTrigger();
        for (const UIAgileObject::TriggerItem& item : *group) agile.SetTrigger(item);
    }
    while (!m_EndTriggers.empty()) {
        TriggerGroup group = std::move(m_EndTriggers.front());
        m_EndTriggers.pop_front();
        agile.OpenEndTrigger();
        for (const UIAgileObject::TriggerItem& item : *group) agile.SetTrigger(item);
    }

    // The agile object holds these callbacks and must not keep the mode alive through them. Each
    // call looks the mode up again and does nothing when it is gone or its serial has moved on.
    std::weak_ptr<BaseMode> weak = m_self;
    auto current = [weak, serial]() -> BaseMode* {
        std::shared_ptr<BaseMode> mode = weak.lock();
        return mode && mode->m_serial == serial ? mode.get() : nullptr;
    };
    agile.OnTriggerComplete([current](const std::string& trigger) {
        BaseMode* mode = current();
        if (!mode || !mode->m_onTrigger) return;
        // Moved out and cleared before it runs, so it fires once per play and may itself set a new
        // one.
        TriggerCallback onTrigger = std::move(mode->m_onTrigger);
        mode->m_onTrigger = nullptr;
        AgileManager::RunGuarded(mode->m_agileName, "trigger", [&] { onTrigger(trigger); });
    });
    agile.OnSubItemComplete([current](int step) {
        BaseMode* mode = current();
        if (!mode) return;
        // Both callbacks, the object and the name are taken before anything runs. The first
        // callback may reset the mode, and the second still gets its arguments.
        SubItemCallback onSingle = std::move(mode->m_onSingle);
        SubItemObjectCallback onSingle1 = std::move(mode->m_onSingle1);
        mode->m_onSingle = nullptr;
        mode->m_onSingle1 = nullptr;
        SceneObject* played = mode->m_agileObj ? &mode->m_agileObj->gameObject() : nullptr;
        const std::string name = mode->m_agileName;
        if (onSingle) AgileManager::RunGuarded(name, "step", [&] { onSingle(step); });
        if (onSingle1) AgileManager::RunGuarded(name, "step", [&] { onSingle1(step, played); });
    });
    agile.OnTweenComplete([current](int step, int count, UITweenType type) {
        BaseMode* mode = current();
        if (!mode || !mode->m_onTween) return;
        TweenCallback onTween = mode->m_onTween;  // kept for the next tweens
        AgileManager::RunGuarded(mode->m_agileName, "tween", [&] { onTween(step, count, type); });
    });

    agile.Ignore(ignorePos, ignoreScale, ignoreAlpha, ignoreRotation, ignoreColor);
    agile.SetTimeScale(m_timeScale);
    agile.PlayingDepth(m_agileOrder);
    if (m_resetOriginal == OriginalType::Open) agile.ResetOriginal();

    // The limit is tested again because the start callback has run since CheckPlayable and may
    // have changed the set-up.
    if (!m_modeTimeActions.empty()) {
        const float duration = GetDuration();
        const float now = Timer::s_currentGameTime;
        for (AgileManager::TimeAction& action : m_modeTimeActions) {
            if (duration < action.execTime) {
                throw std::logic_error("TimeAction设置错误,总播放时长:" + platform::toText(duration) +
                                       "s, 设置时长:" + platform::toText(action.execTime) + "s");
            }
            // Turns the relative time into a clock time: at game time 10, an action at 0.5 s with
            // a time scale of 2 and no delay is due at 11.
            action.execTime = now + action.execTime * m_timeScale + m_delay;
            action.obj = platform::Ref<SceneObject>(&agile.gameObject());
            AgileManager::AddTimeAction(std::move(action));
        }
        m_modeTimeActions.clear();
    }
    return true;
}

// Nothing to play on: the start callback (with none) and the completion run at once, so that no
// caller waits for ever, and the mode goes back to its pool.
void AgileManager::BaseMode::CompleteWithoutAgile() {
    OnNothingToPlay();
    // Taken before the start callback, so if that callback plays the mode again, the Complete call
    // below does nothing.
    const unsigned serial = m_serial;
    if (m_onStart) {
        StartCallback onStart = std::move(m_onStart);
        m_onStart = nullptr;
        m_inOnStart = true;
        AgileManager::RunGuarded(m_agileName, "start", [&] { onStart(nullptr); });
        m_inOnStart = false;
    }
    Complete(serial);
}

// Binds the current serial, so it has to be called after BasePlay, which raises it; a completion
// made earlier would be ignored.
std::function<void()> AgileManager::BaseMode::Completion() {
    std::weak_ptr<BaseMode> weak = m_self;
    const unsigned serial = m_serial;
    return [weak, serial] {
        if (std::shared_ptr<BaseMode> mode = weak.lock()) mode->Complete(serial);
    };
}

void AgileManager::BaseMode::Complete(unsigned serial) {
    // Lets a play complete only once: a second call finds another phase or another serial.
    if (serial != m_serial || m_phase != Phase::Playing) return;
    // The hold left over from GoOn is dropped first, so the mode stays held only if the completion
    // callback calls HangOn again.
    m_hangOn = false;
    if (m_onAll) {
        CompleteCallback onAll = std::move(m_onAll);
        m_onAll = nullptr;
        AgileManager::RunGuarded(m_agileName, "completion", [&] { onAll(); });
        // Released, continued with GoOn, or played again by the callback.
        if (serial != m_serial) return;
    }
    if (m_isWorking && !m_hangOn) {
        // Marks for the duration of ReleasePlay that the release comes from a completion.
        m_completing = true;
        ReleasePlay();
        m_completing = false;
    } else if (m_hangOn) {
        SetPhase(Phase::Held);
    }
}

void AgileManager::BaseMode::CompleteStopped() {
    GameDebug::Log(kTag, m_agileName + " stopped before its end");
    Complete(m_serial);
}

void AgileManager::BaseMode::DetachAgile() {
    UIAgileObject* agile = m_agileObj.get();
    if (!agile) return;
    // The callbacks go before Stop, so that nothing it triggers can reach this play.
    agile->m_finishedCallback = nullptr;
    agile->m_animationCallback = nullptr;
    agile->m_tweenCallback = nullptr;
    agile->m_onTriggerCallback = nullptr;
    agile->Stop(false);
    std::erase(UIAgileObject::m_playingAgiles, platform::Ref<UIAgileObject>(agile));
}

// Returns null when the template, the current state, the pooled copy or its UIAgileObject
// component is absent, so callers have to check the result.
UIAgileObject* AgileManager::BaseMode::Get(AgileMode1Type atlast) {
    SceneObject* source = AgileManager::Template(atlast == AgileMode1Type::Object ? "AgileObject" : "AgileSprite");
    State* state = App::Instance ? App::Instance->CurentState() : nullptr;
    if (!source || !state) return nullptr;
    SceneObject* copy = state->Pool.CreateObject(*source, GameObjectPool::CacheLevel::NoRelease);
    if (!copy) return nullptr;
    copy->transform().setPosition(Vector3(2000.0f, 2000.0f, 0.0f));
    copy->transform().setLocalPosition(Vector3(2000.0f, 2000.0f, 0.0f));
    return copy->getComponent<UIAgileObject>();
}

}  // namespace tovanest
