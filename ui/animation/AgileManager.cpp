/*
 * Runs the UI animations: callers take a mode or group from a pool, and Update starts waiting
 * modes when their delay is over, runs timed actions and completes plays that stopped half-way.
 * All state is static and shared, and callbacks may start further plays, so the walks allow for
 * lists that change under them. Init must come first, since it loads the database and registers
 * the panel's templates. Clear gives everything back to the pools, while Reset also drops the
 * pooled objects and the scene references.
 */
#include "ui/animation/AgileManager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <numbers>
#include <stdexcept>
#include <utility>

#include "content/GameBundleManager.h"
#include "framework/app/App.h"
#include "framework/services/GameDebug.h"
#include "framework/util/GameObjectPool.h"
#include "framework/app/State.h"
#include "framework/util/Timer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "ui/animation/AgileDB.h"

namespace tovanest {

using platform::Ref;
using platform::SceneObject;
using platform::Vector3;

namespace {

constexpr const char* kTag = "Agile";
// The upper ends of the three order bands; each band is 1000 wide, and kOrderStart holds the lower
// ends.
constexpr std::array<int, 3> kOrderSplit{1000, 2000, 3000};
constexpr std::array<int, 3> kOrderStart{0, 1000, 2000};

}  // namespace

float AgileManager::screenWidth = 0.0f;
float AgileManager::screenHeight = 0.0f;
Ref<platform::Camera> AgileManager::agileCamera;
Ref<SceneObject> AgileManager::m_agileGamePanel;
std::array<int, 3> AgileManager::m_orderSplit = kOrderSplit;
std::array<int, 3> AgileManager::m_orders = kOrderStart;
float AgileManager::m_lastOrderChangeTime = 0.0f;
std::vector<AgileManager::TimeAction> AgileManager::m_agileTimeActions;
std::vector<AgileManager::BaseMode*> AgileManager::m_list;
std::vector<Ref<SceneObject>> AgileManager::m_destoryObjs;
std::map<std::string, Ref<SceneObject>, std::less<>> AgileManager::m_agilGameCacheMap;
bool AgileManager::m_init = false;
// The pools hold plain pointers; the modes are owned by s_modes and the groups by s_groups,
// whether in use or free.
std::deque<AgileManager::Mode1Agile*> AgileManager::m_mode1Pool;
std::deque<AgileManager::Mode2Agile*> AgileManager::m_mode2Pool;
std::deque<AgileManager::Mode3Agile*> AgileManager::m_mode3Pool;
std::deque<AgileManager::Mode4Agile*> AgileManager::m_mode4Pool;
std::deque<AgileManager::Mode1Group*> AgileManager::m_mode1GroupPool;
std::deque<AgileManager::Mode2Group*> AgileManager::m_mode2GroupPool;
std::vector<std::shared_ptr<AgileManager::BaseMode>> AgileManager::s_modes;
std::vector<std::unique_ptr<AgileManager::ModeGroup>> AgileManager::s_groups;
std::map<std::string, AgileComplex, std::less<>> AgileManager::s_complexes;
std::vector<AgileManager::TimedEntry> AgileManager::s_timed;
// Goes up each time StopAll or Clear empties s_timed.
unsigned AgileManager::s_timedEpoch = 0;
int AgileManager::s_running = 0;
int AgileManager::s_timedRunning = 0;

// Compares with a tolerance: a point within about 0.00001 units of defaultPos counts as unset, so
// rounding does not matter.
bool AgileManager::IsUnset(Vector3 v) { return (v - defaultPos).sqrMagnitude() < 1e-10f; }

// ---- set-up ------------------------------------------------------------------------------------

void AgileManager::Init() {
    if (m_init) return;
    // Set before the work, so an Init that finds no panel is not tried again until Reset lowers
    // the flag.
    m_init = true;
    AgileDB::Load();

    SceneObject* cameraObject = platform::Scene::find("AgileCamera");
    agileCamera = cameraObject ? cameraObject->getComponent<platform::Camera>() : nullptr;
    if (!agileCamera) GameDebug::LogError(kTag, "The scene has no camera \"AgileCamera\"");

    Ref<platform::Template> panelTemplate = GameBundleManager::GetPrefab("TweenAnimationPanel");
    if (!panelTemplate) {
        GameDebug::LogError(kTag, "The animation panel \"TweenAnimationPanel\" is missing: nothing can fly");
        // No template is registered on this path, so Template answers null for every name.
        return;
    }
    SceneObject& panel = platform::Scene::instantiate(*panelTemplate);
    panel.setName("TweenAnimationPanel");
    if (SceneObject* root = platform::Scene::find("Agile")) {
        panel.transform().setParent(&root->transform(), false);
    } else {
        GameDebug::LogError(kTag, "The scene has no object \"Agile\" for the animation panel");
    }
    panel.transform().setLocalPosition(Vector3::zero());
    panel.transform().setLocalScale(Vector3::one());
    panel.setActive(true);
    if (auto* canvas = panel.getComponent<platform::Canvas>()) {
        canvas->setWorldCamera(agileCamera);
        platform::Canvas::forceUpdateCanvases();  // placed in front of its camera before the first flight
    }
    m_agileGamePanel = &panel;

    for (size_t i = 0; i < panel.childCount(); ++i) {
        SceneObject& child = panel.child(i);
        // The walk ends at the first clone instead of skipping it, so templates must stand before
        // any clones among the panel's children.
        if (child.name().find("Clone") != std::string::npos) break;
        // The first child of a name is kept; a later one is only logged.
        if (!m_agilGameCacheMap.emplace(child.name(), Ref<SceneObject>(&child)).second) {
            GameDebug::LogError(kTag, "The animation panel has two templates named " + child.name());
        }
    }
    m_orderSplit = kOrderSplit;
    m_orders = kOrderStart;
}

SceneObject* AgileManager::Template(std::string_view name) {
    // The map's transparent comparison lets a string_view be looked up without building a string.
    // The result is null for an unknown name and also when the stored reference yields no object.
    auto it = m_agilGameCacheMap.find(name);
    return it == m_agilGameCacheMap.end() ? nullptr : it->second.get();
}

void AgileManager::AddAgileComplex(AgileComplex record) {
    // The key is a copy because the record is moved in whole and must keep its own name. A record
    // of the same name is replaced.
    std::string name = record.name;
    s_complexes.insert_or_assign(std::move(name), std::move(record));
}

// ---- pools -------------------------------------------------------------------------------------

template <class T>
T* AgileManager::Take(std::deque<T*>& pool) {
    // A new mode is made only when the pool has none; s_modes keeps it alive from then on.
    // Otherwise the mode that has been free longest is reused. The caller must still prepare it.
    if (pool.empty()) {
        std::shared_ptr<T> made(new T());
        made->m_self = made;
        s_modes.push_back(made);
        return made.get();
    }
    T* mode = pool.front();
    pool.pop_front();
    return mode;
}

AgileManager::Mode1Agile* AgileManager::NewMode1() {
    // Makes a fresh mode even when the pool has free ones; once given back it joins the pool like
    // the others.
    std::shared_ptr<Mode1Agile> made(new Mode1Agile());
    made->m_self = made;
    s_modes.push_back(made);
    return made.get();
}

void AgileManager::ReturnToPool(BaseMode& mode) {
    // A waiting mode is still in m_list and would be played from the pool if it stayed there. This
    // has to be tested before the phase is set to Idle.
    if (mode.m_phase == BaseMode::Phase::Waiting) std::erase(m_list, &mode);
    mode.m_isWorking = false;
    mode.m_hangOn = false;
    // Entries in s_timed remember the serial they were made with, so raising it marks those of the
    // finished use as stale.
    ++mode.m_serial;
    mode.SetPhase(BaseMode::Phase::Idle);
    mode.m_timed = false;
    // Callbacks are dropped so that they cannot fire for the next user, and what they captured is
    // released.
    mode.m_onAll = nullptr;
    mode.m_onSingle = nullptr;
    mode.m_onTrigger = nullptr;
    mode.m_onSingle1 = nullptr;
    mode.m_onTween = nullptr;
    mode.m_onStart = nullptr;
    mode.m_modeTimeActions.clear();
    // The dynamic type picks the pool the mode was taken from.
    if (auto* mode1 = dynamic_cast<Mode1Agile*>(&mode)) {
        m_mode1Pool.push_back(mode1);
    } else if (auto* mode2 = dynamic_cast<Mode2Agile*>(&mode)) {
        m_mode2Pool.push_back(mode2);
    } else if (auto* mode3 = dynamic_cast<Mode3Agile*>(&mode)) {
        m_mode3Pool.push_back(mode3);
    } else if (auto* mode4 = dynamic_cast<Mode4Agile*>(&mode)) {
        m_mode4Pool.push_back(mode4);
    }
}

AgileManager::Mode1Agile* AgileManager::Mode1(const std::string& agileName) {
    Mode1Agile* mode = Take(m_mode1Pool);
    mode->Prepare(agileName);
    return mode;
}

AgileManager::Mode2Agile* AgileManager::Mode2(const std::string& agileName, SceneObject* target) {
    Mode2Agile* mode = Take(m_mode2Pool);
    mode->Prepare(agileName, target);
    return mode;
}

AgileManager::Mode3Agile* AgileManager::Mode3(const std::string& agileName, SceneObject* target) {
    Mode3Agile* mode = Take(m_mode3Pool);
    mode->Prepare(agileName, target);
    return mode;
}

AgileManager::Mode4Agile* AgileManager::Mode4(const std::string& mergeAgile) {
    Mode4Agile* mode = Take(m_mode4Pool);
    mode->Prepare(mergeAgile);
    return mode;
}

AgileManager::Mode1Group* AgileManager::Mode1s(const std::string& agileName, int count) {
    Mode1Group* group = nullptr;
    if (m_mode1GroupPool.empty()) {
        // s_groups takes ownership, while the plain pointer goes to the caller. New and reused
        // groups alike pass through Prepare below.
        s_groups.emplace_back(group = new Mode1Group());
    } else {
        group = m_mode1GroupPool.front();
        m_mode1GroupPool.pop_front();
    }
    group->Prepare(agileName, count);
    return group;
}

AgileManager::Mode2Group* AgileManager::Mode2s(const std::string& agileName, const std::vector<SceneObject*>& objs) {
    Mode2Group* group = nullptr;
    if (m_mode2GroupPool.empty()) {
        s_groups.emplace_back(group = new Mode2Group());
    } else {
        group = m_mode2GroupPool.front();
        m_mode2GroupPool.pop_front();
    }
    group->Prepare(agileName, objs);
    return group;
}

// ---- per frame ---------------------------------------------------------------------------------

void AgileManager::RunGuarded(const std::string& agileName, const char* what, const std::function<void()>& call) {
    // An exception ends here and is logged, so one failing callback does not cut short the walk
    // that called it.
    try {
        call();
    } catch (const std::exception& e) {
        GameDebug::LogError(kTag, agileName + ": the " + what + " callback failed: " + e.what());
    } catch (...) {
        GameDebug::LogError(kTag, agileName + ": the " + what + " callback failed");
    }
}

void AgileManager::Update() {
    UpdateWaiting();
    // Tested after UpdateWaiting, so modes started in this frame no longer hold up the
    // destruction; one still waiting does.
    if (m_list.empty() && !m_destoryObjs.empty()) {
        for (const Ref<SceneObject>& obj : m_destoryObjs) {
            if (SceneObject* alive = obj.get()) platform::Scene::destroy(*alive);
        }
        m_destoryObjs.clear();
        // This puts each counter at the end of its band. The next request within a second then
        // wraps: in the first band 1000 goes back to 0 and gives 1.
        m_orders = m_orderSplit;  // the next band order starts its band afresh
    }
    UpdateTimeActions();
    UpdateStopped();
    UpdateTimed();
}

// Modes whose delay is over play now; one played from a callback meanwhile is looked at in the
// same walk.
void AgileManager::UpdateWaiting() {
    for (size_t i = 0; i < m_list.size();) {
        BaseMode* mode = m_list[i];
        // The comparison is strict: a mode started at 10 with delay 0.5 plays on the first frame
        // after 10.5, not at 10.5 itself.
        if (!(mode->m_startTime + mode->m_delay < Timer::s_currentGameTime)) {
            ++i;
            continue;
        }
        // Removed before it plays, because playing may change m_list. The index stays, since the
        // next entry has moved into this place.
        m_list.erase(m_list.begin() + static_cast<std::ptrdiff_t>(i));
        mode->ClearDelay();
        // Copied because the mode may be back in the pool, or prepared for another agile, by the
        // time an error is logged.
        const std::string name = mode->m_agileName;
        try {
            mode->PlayAgile();
        } catch (const std::exception& e) {
            GameDebug::LogError(kTag, name + ": " + e.what());
        }
    }
}

void AgileManager::UpdateTimeActions() {
    for (size_t i = 0; i < m_agileTimeActions.size();) {
        TimeAction& entry = m_agileTimeActions[i];
        if (Timer::s_currentGameTime < entry.execTime) {
            ++i;
            continue;
        }
        if (entry.condition) {
            bool ready = false;
            RunGuarded("", "timed action condition", [&] { ready = entry.condition(); });
            // A condition that is false or throws keeps the entry, so it is asked again on each
            // later frame until it holds.
            if (!ready) {
                ++i;
                continue;
            }
            entry.condition = nullptr;
        }
        // Action and target are taken out and the entry erased before the call, since the action
        // may add entries and move the vector's storage.
        std::function<void(SceneObject*)> action = std::move(entry.action);
        const Ref<SceneObject> obj = entry.obj;
        m_agileTimeActions.erase(m_agileTimeActions.begin() + static_cast<std::ptrdiff_t>(i));
        // The target is resolved only now, so the action must accept null for an object that is
        // gone or was never given.
        if (action) RunGuarded("", "timed action", [&] { action(obj.get()); });
    }
}

// A play whose agile object is gone or stopped without finishing (deactivated, stopped, or
// refusing the agile) would never complete: it completes now. An object that plays on but left
// the playing list (a new play started inside the completion of its last one) still plays.
void AgileManager::UpdateStopped() {
    // Only modes playing on an agile object can stop half-way; when every running mode is timed
    // there is none, and the walk over the pooled modes is skipped.
    if (s_running == s_timedRunning) return;
    const std::vector<Ref<UIAgileObject>>& playing = UIAgileObject::m_playingAgiles;
    // Walked by index because completing a mode can run callbacks that add modes to s_modes; the
    // modes themselves do not move.
    for (size_t i = 0; i < s_modes.size(); ++i) {
        BaseMode& mode = *s_modes[i];
        if (mode.m_phase != BaseMode::Phase::Playing || mode.m_timed) continue;
        if (UIAgileObject* agile = mode.m_agileObj.get()) {
            if (agile->State == UIAgileObject::AnimState::Playing) continue;
            // An object that has left the Playing state but is still listed is left alone; its
            // mode is looked at again on the next frame.
            if (std::find(playing.begin(), playing.end(), mode.m_agileObj) != playing.end()) continue;
        }
        mode.CompleteStopped();
    }
}

void AgileManager::StopAll() {
    std::vector<BaseMode*> waiting;
    // Both lists are swapped out before anything is ended, so plays started by a completion go
    // into fresh lists and are not ended by these loops.
    waiting.swap(m_list);
    // Modes that never began go back without their callbacks, while timed modes already playing
    // are completed below.
    for (BaseMode* mode : waiting) ReturnToPool(*mode);
    m_agileTimeActions.clear();
    std::vector<TimedEntry> timed;
    timed.swap(s_timed);
    ++s_timedEpoch;
    for (const TimedEntry& entry : timed) {
        BaseMode& mode = *entry.mode;
        // Completing an earlier entry may have given this mode back or put it to a new use; its
        // serial then differs and the entry is skipped.
        if (mode.m_serial != entry.serial) continue;
        if (mode.m_phase == BaseMode::Phase::Playing) TimedComplete(mode);
        else if (mode.m_phase == BaseMode::Phase::Waiting) GiveBack(mode, false);
    }
    UIAgileObject::StopAll();
}

// Timed plays are counted separately because they run without an agile object.
bool AgileManager::IsPlaying() { return UIAgileObject::GetPlayingAgileCount() > 0 || s_timedRunning > 0; }

int AgileManager::PlayingCount() { return s_running; }

void AgileManager::PreloadAgileObjects() {
    State* state = App::Instance ? App::Instance->CurentState() : nullptr;
    SceneObject* panel = m_agileGamePanel.get();
    // Needs a current state and the panel from Init; otherwise nothing is preloaded.
    if (!state || !panel) return;
    for (const auto& [name, source] : m_agilGameCacheMap) {
        if (SceneObject* obj = source.get()) {
            // The pool belongs to the current State, so the copies serve that state only.
            state->Pool.PreLoadGameObject(*obj, 5, &panel->transform(), GameObjectPool::CacheLevel::NoRelease,
                                          GameObjectPool::FreeMode::Hide);
        }
    }
}

int AgileManager::GetDefaultAgileOrder(AgileOrder order) {
    // Keeps the band a valid index into the three-element arrays.
    if (order < Low || order >= Max) throw std::logic_error("AgileOrder " + std::to_string(order) + " names no band");
    const size_t band = static_cast<size_t>(order);
    const float now = Timer::s_currentGameTime;
    const int start = m_orderSplit[band] - 1000;
    const int end = m_orderSplit[band];
    // After more than a second without a request the band starts again; within a burst each
    // request gets the next order. In the band from 1000 to 2000 the first gets 1000 and the next
    // 1001, and after 2000 comes 1001 again.
    if (now - m_lastOrderChangeTime > 1.0f) {
        m_orders[band] = start;
    } else {
        if (m_orders[band] >= end) m_orders[band] = start;
        ++m_orders[band];
    }
    // One time serves all bands, so a request in one band also delays the restart of the others.
    m_lastOrderChangeTime = now;
    return m_orders[band];
}

float AgileManager::angle_360(Vector3 from, Vector3 to) {
    const float dx = from.x - to.x;
    const float dy = from.y - to.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // The test for zero length avoids 0 / 0; two equal points give 90.
    const float a = length == 0.0f ? 0.0f : std::acos(dx / length) * 180.0f / std::numbers::pi_v<float>;
    float angle = a;
    if (dy < 0) angle = -a;
    else if (dy == 0 && dx < 0) angle = 180.0f;
    // The angle is counter-clockwise from straight up: a target above gives 0, to the left 90,
    // below 180 and to the right 270. Targets to the upper right come out negative, down to just
    // above -90.
    return angle + 90.0f;
}

void AgileManager::AddTimeAction(TimeAction action) { m_agileTimeActions.push_back(std::move(action)); }

// ---- teardown ----------------------------------------------------------------------------------

void AgileManager::Clear() {
    // Emptied first, so giving a waiting mode back below finds nothing to remove from the list.
    m_list.clear();
    m_agileTimeActions.clear();
    s_timed.clear();
    ++s_timedEpoch;
    for (size_t i = 0; i < s_modes.size(); ++i) {
        BaseMode& mode = *s_modes[i];
        if (mode.m_phase == BaseMode::Phase::Idle) continue;
        // Given back without its release work: no callback runs and no object is touched.
        if (mode.m_phase == BaseMode::Phase::Playing && !mode.m_timed) mode.DetachAgile();
        GiveBack(mode, false);
    }
    // The group pools are rebuilt from s_groups, which brings back groups still in use. Emptying
    // them first keeps a free group from being queued twice.
    m_mode1GroupPool.clear();
    m_mode2GroupPool.clear();
    for (const auto& group : s_groups) {
        ++group->m_generation;
        group->m_isfree = true;
        if (auto* group1 = dynamic_cast<Mode1Group*>(group.get())) m_mode1GroupPool.push_back(group1);
        else if (auto* group2 = dynamic_cast<Mode2Group*>(group.get())) m_mode2GroupPool.push_back(group2);
    }
}

void AgileManager::Reset() {
    // Runs while the modes and groups still exist, since it walks both owning lists.
    Clear();
    m_mode1Pool.clear();
    m_mode2Pool.clear();
    m_mode3Pool.clear();
    m_mode4Pool.clear();
    m_mode1GroupPool.clear();
    m_mode2GroupPool.clear();
    // The owners are emptied after the pools, so no pool is left with pointers to destroyed modes.
    // Mode pointers kept by callers are invalid from here on.
    s_modes.clear();
    s_groups.clear();
    s_complexes.clear();
    s_running = 0;
    s_timedRunning = 0;
    m_destoryObjs.clear();
    m_agilGameCacheMap.clear();
    // Only the references are dropped; the panel and its templates are not destroyed here.
    m_agileGamePanel.reset();
    agileCamera.reset();
    screenWidth = screenHeight = 0.0f;
    m_orderSplit = kOrderSplit;
    m_orders = kOrderStart;
    m_lastOrderChangeTime = 0.0f;
    // Lets Init run again and find the scene objects anew; the animation database stays loaded.
    m_init = false;
    ResetPresetDurations();
}

}  // namespace tovanest
