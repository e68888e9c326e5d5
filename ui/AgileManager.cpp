#include "ui/AgileManager.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <deque>
#include <exception>
#include <limits>
#include <map>
#include <set>
#include <stdexcept>
#include <utility>

#include "framework/App.h"
#include "framework/GameAudioManager.h"
#include "framework/GameDebug.h"
#include "framework/State.h"
#include "framework/Timer.h"
#include "platform/scene/Transform.h"

namespace tovanest {

float AgileManager::screenWidth = 0.0f;
float AgileManager::screenHeight = 0.0f;
platform::Ref<platform::Camera> AgileManager::agileCamera;

namespace {

constexpr const char* kTag = "Agile";

// Play times of the presets the board plays, in seconds. This table stands in for the presets'
// motion data until the presets are played for real; the values are plausible lengths of those
// motions, so that everything waiting on a preset waits about as long as it will.
std::map<std::string, float> SeededDurations() {
    return {
        // flights
        {"CollectElement", 0.6f},
        {"MachineCollect", 0.6f},
        {"RocketCollectElement", 0.6f},
        {"NotebookCollectVerBig", 0.8f},
        {"UIEffect_DiamondFly", 0.8f},
        {"HatBird_Fly", 0.8f},
        {"FruitBox_Fly", 0.6f},
        {"BlueBasket_Fly", 0.6f},
        {"ChessMove", 0.3f},
        {"ChessMove_Block", 0.3f},
        {"ResortEffect", 0.5f},
        {"Susliks_Hide", 0.5f},
        {"Palette_Hide", 0.5f},
        {"FlyBomb_PreFly", 0.3f},
        {"FlyBomb_StartFly", 0.5f},
        {"FlyBomb_AndBomb", 0.3f},
        {"FlyBomb_Hover", 0.4f},
        // in place
        {"GenSpecial1", 0.3f},
        {"GenSpecial1_1", 0.3f},
        {"GenSpecial2", 0.3f},
        {"GenSpecial3", 0.3f},
        {"RainbowGenSpecial", 0.4f},
        {"IceBox_Grow", 0.4f},
        {"ExplodeBoxShake", 0.3f},
        {"Curtain_Destory", 0.5f},
        {"Curtain_Bar_Destory", 0.5f},
    };
}

using Mode = AgileManager::BaseMode;

// One scheduled play: the mode and its serial when it was played. An entry whose serial no
// longer matches belongs to a play that was dropped or replaced.
struct Entry {
    Mode* mode;
    unsigned serial;
};

struct Store {
    std::vector<std::unique_ptr<Mode>> modes;  // every mode ever made; never shrinks
    std::deque<AgileManager::Mode1Agile*> mode1Pool;
    std::deque<AgileManager::Mode2Agile*> mode2Pool;
    // The plays scheduled and not yet seen to their end, in play order: an entry is dropped by the
    // update that finds its mode complete, given back or played again.
    std::vector<Entry> scheduled;
    // Changes whenever entries leave `scheduled` (at the end of an update or by Clear), so that
    // an update walking it can tell that the entries it has not reached yet are gone.
    unsigned scheduledEpoch = 0;
    // Modes waiting for their delay or playing.
    int running = 0;
    std::map<std::string, float> durations = SeededDurations();
    std::set<std::string> reportedUnknown;
};

Store& TheStore() {
    static Store store;
    return store;
}

bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

template <class T>
T* TakeFromPool(std::deque<T*>& pool, Store& store, T* (*make)()) {
    if (!pool.empty()) {
        T* mode = pool.front();
        pool.pop_front();
        return mode;
    }
    T* mode = make();
    store.modes.emplace_back(mode);
    return mode;
}

}  // namespace

bool AgileManager::IsUnset(platform::Vector3 v) { return (v - defaultPos).sqrMagnitude() < 1e-10f; }

// ---- BaseMode ----

float AgileManager::BaseMode::GetDuration() {
    if (m_totalPlayTime == 0) m_totalPlayTime = GetPresetDuration(m_agileName);
    return m_delay + m_totalPlayTime * m_timeScale;
}

void AgileManager::BaseMode::Reset() {
    m_resetOriginal = OriginalType::None;
    m_startTime = 0;
    m_delay = 0;
    m_isWorking = false;
    m_hangOn = false;
    m_goOnCounter = 0;
    m_agileOrder = 1;
    m_agileName.clear();
    m_from = platform::Vector3::zero();
    m_to.clear();
    m_scaleTo = defaultPos;
    m_scaleFrom = defaultPos;
    m_sound.clear();
    m_totalPlayTime = 0;
    m_timeScale = 1;
    m_fromToCallFlag = false;
    m_onAll = nullptr;
    m_onSingle = nullptr;
    m_onStart = nullptr;
}

void AgileManager::BaseMode::SetPhase(Phase phase) {
    const auto isRunning = [](Phase p) { return p == Phase::Waiting || p == Phase::Playing; };
    TheStore().running += static_cast<int>(isRunning(phase)) - static_cast<int>(isRunning(m_phase));
    m_phase = phase;
}

void AgileManager::BaseMode::PrepareFor(const std::string& agileName) {
    Reset();
    m_isWorking = true;
    m_agileName = agileName;
    m_startTime = Timer::s_currentGameTime;
    SetPhase(Phase::Prepared);
}

void AgileManager::BaseMode::SetFromTo(platform::Vector3 from, platform::Vector3 to) {
    if (m_fromToCallFlag) throw std::logic_error(FromToTwiceMessage());
    m_from = from;
    m_to.push_back(to);
    m_fromToCallFlag = true;
}

void AgileManager::BaseMode::PlaceAt(platform::SceneObject* obj, platform::Vector3 pos) {
    if (obj) obj->transform().setPosition(pos);
}

void AgileManager::BaseMode::Play() {
    if (m_phase != Phase::Prepared) {
        throw std::logic_error("Agile:" + m_agileName +
                               " Play needs a mode fresh from Mode1/Mode2 or continued with GoOn");
    }
    if (m_hangOn && m_goOnCounter == 0) {
        throw std::logic_error("Agile:" + m_agileName + "已经被挂起!必须通过GoOn方法驱动调用!");
    }
    Schedule(*this);
}

void AgileManager::BaseMode::GoOn(const std::string& agile) {
    if (!m_hangOn) throw std::logic_error("调用过HangOn后才能调用GoOn!");
    // A play still scheduled (held on before it was played) is replaced by the continuation.
    ++m_serial;
    Reset();
    m_agileName = agile;
    m_isWorking = true;
    m_hangOn = true;
    m_goOnCounter = 1;
    m_startTime = Timer::s_currentGameTime;
    SetPhase(Phase::Prepared);
}

// ---- Mode1Agile ----

void AgileManager::Mode1Agile::Reset() {
    BaseMode::Reset();
    m_order = Low;
    m_startWorldPos = defaultPos;
}

void AgileManager::Mode1Agile::Prepare(const std::string& agileName) {
    PrepareFor(agileName);
    m_mode1Type = Mode1Type::None;
    m_image.clear();
    m_obj.reset();
}

AgileManager::Mode1Agile* AgileManager::Mode1Agile::Object(platform::SceneObject* obj) {
    if (m_mode1Type == Mode1Type::Image) throw std::logic_error("调用错误!Object和Image为互斥方法!");
    m_mode1Type = Mode1Type::Object;
    m_obj = obj;
    return this;
}

AgileManager::Mode1Agile* AgileManager::Mode1Agile::Image(const std::string& spriteName) {
    if (m_mode1Type == Mode1Type::Object) throw std::logic_error("调用错误!Object和Image为互斥方法!");
    m_mode1Type = Mode1Type::Image;
    m_image = spriteName;
    return this;
}

AgileManager::Mode1Agile* AgileManager::Mode1Agile::Order(int o) {
    m_order = o;
    return this;
}

AgileManager::Mode1Agile* AgileManager::Mode1Agile::Delay(float dely) {
    m_delay = dely;
    if (dely > 0) {
        if (platform::SceneObject* obj = m_obj.get()) obj->setActive(false);
    }
    return this;
}

AgileManager::Mode1Agile* AgileManager::Mode1Agile::SetStartPos(platform::Vector3 pos) {
    m_startWorldPos = pos;
    return this;
}

void AgileManager::Mode1Agile::GoOn(const std::string& agile) {
    BaseMode::GoOn(agile);
    // The kind and the carried object stay for the next leg.
    m_image.clear();
}

void AgileManager::Mode1Agile::Release() {
    if (!m_isWorking || m_phase == Phase::Idle) return;
    GiveBack(*this, true);
}

void AgileManager::Mode1Agile::OnPlayStart() {
    platform::SceneObject* obj = m_obj.get();
    if (!obj) return;
    obj->setActive(true);
    if (m_fromToCallFlag) PlaceAt(obj, m_from);
    if (!IsUnset(m_startWorldPos)) PlaceAt(obj, m_startWorldPos);
}

void AgileManager::Mode1Agile::OnRelease() {
    platform::SceneObject* obj = m_obj.get();
    if (!obj) return;
    obj->setActive(false);
    State* state = App::Instance ? App::Instance->CurentState() : nullptr;
    if (state && state->Pool.IsCacheObject(*obj)) state->Pool.FreeToPool(*obj, State::StateObjectPool::FreeMode::HideReset);
}

// ---- Mode2Agile ----

void AgileManager::Mode2Agile::Prepare(const std::string& agileName, platform::SceneObject* target) {
    PrepareFor(agileName);
    m_target = target;
}

AgileManager::Mode2Agile* AgileManager::Mode2Agile::ChangeTarget(platform::SceneObject* target) {
    if (!m_inOnStart) throw std::logic_error("ChangeTarget只能在OnStart的 回调 中调用!");
    m_target = target;
    return target ? this : nullptr;
}

void AgileManager::Mode2Agile::OnPlayStart() {
    if (m_fromToCallFlag) PlaceAt(m_target.get(), m_from);
}

// ---- the manager ----

AgileManager::Mode1Agile* AgileManager::Mode1(const std::string& preset) {
    Store& store = TheStore();
    Mode1Agile* mode = TakeFromPool<Mode1Agile>(store.mode1Pool, store, [] { return new Mode1Agile(); });
    mode->Prepare(preset);
    return mode;
}

AgileManager::Mode2Agile* AgileManager::Mode2(const std::string& preset, platform::SceneObject* target) {
    Store& store = TheStore();
    Mode2Agile* mode = TakeFromPool<Mode2Agile>(store.mode2Pool, store, [] { return new Mode2Agile(); });
    mode->Prepare(preset, target);
    // Nothing can play on no object; the schedule still runs so that nobody waits for ever.
    if (!target) GameDebug::LogError(kTag, preset + " UIAgileObject not found!");
    return mode;
}

void AgileManager::SetPresetDuration(const std::string& preset, float seconds) {
    if (!std::isfinite(seconds) || seconds < 0) {
        GameDebug::LogError(kTag, "preset " + preset + ": a play time must be 0 or more seconds, not " +
                                      std::to_string(seconds));
        return;
    }
    TheStore().durations[preset] = seconds;
}

float AgileManager::GetPresetDuration(const std::string& preset) {
    Store& store = TheStore();
    auto it = store.durations.find(preset);
    if (it != store.durations.end()) return it->second;
    if (store.reportedUnknown.insert(preset).second) {
        GameDebug::Log(kTag, "preset " + preset + " has no play time; it plays for " +
                                 std::to_string(kDefaultPresetDuration) + " s");
    }
    return kDefaultPresetDuration;
}

void AgileManager::Schedule(BaseMode& mode) {
    // A negative delay counts as none: the play starts at the next update.
    const bool delayed = mode.m_delay > 0;
    const float duration = mode.GetDuration();
    mode.m_startDue = delayed ? mode.m_startTime + mode.m_delay : std::numeric_limits<float>::lowest();
    mode.m_completeDue = mode.m_delay >= 0 ? mode.m_startTime + duration
                                           : mode.m_startTime + mode.m_totalPlayTime * mode.m_timeScale;
    mode.SetPhase(BaseMode::Phase::Waiting);
    ++mode.m_serial;
    TheStore().scheduled.push_back(Entry{&mode, mode.m_serial});
}

void AgileManager::GiveBack(BaseMode& mode, bool release) {
    if (release) mode.OnRelease();
    mode.Reset();
    mode.m_isWorking = false;
    mode.m_hangOn = false;
    mode.SetPhase(BaseMode::Phase::Idle);
    ++mode.m_serial;
    Store& store = TheStore();
    if (auto* mode1 = dynamic_cast<Mode1Agile*>(&mode)) {
        mode1->m_obj.reset();
        mode1->m_mode1Type = Mode1Type::None;
        store.mode1Pool.push_back(mode1);
    } else if (auto* mode2 = dynamic_cast<Mode2Agile*>(&mode)) {
        mode2->m_target.reset();
        store.mode2Pool.push_back(mode2);
    }
}

void AgileManager::RunGuarded(const BaseMode& mode, const char* what, const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& e) {
        GameDebug::LogError(kTag, mode.m_agileName + ": the " + what + " callback failed: " + e.what());
    } catch (...) {
        GameDebug::LogError(kTag, mode.m_agileName + ": the " + what + " callback failed");
    }
}

void AgileManager::Start(BaseMode& mode) {
    const unsigned serial = mode.m_serial;
    mode.SetPhase(BaseMode::Phase::Playing);
    if (!IsBlank(mode.m_sound)) GameAudioManager::PlaySound(mode.m_sound);
    if (mode.m_onStart) {
        // Moved out first: the callback may set up the mode again (a new start callback stays).
        BaseMode::StartCallback onStart = std::move(mode.m_onStart);
        mode.m_onStart = nullptr;
        platform::SceneObject* obj = mode.PlayedObject();
        mode.m_inOnStart = true;
        RunGuarded(mode, "start", [&] { onStart(obj); });
        mode.m_inOnStart = false;
    }
    if (mode.m_serial != serial) return;  // released or dropped by the callback
    mode.OnPlayStart();
}

void AgileManager::Complete(BaseMode& mode) {
    const unsigned serial = mode.m_serial;
    if (!mode.m_to.empty()) BaseMode::PlaceAt(mode.PlayedObject(), mode.m_to.back());
    mode.m_hangOn = false;
    if (mode.m_onSingle) {
        BaseMode::SubItemCallback onSingle = std::move(mode.m_onSingle);
        mode.m_onSingle = nullptr;
        RunGuarded(mode, "step", [&] { onSingle(1); });
        if (mode.m_serial != serial) return;
    }
    if (mode.m_onAll) {
        BaseMode::CompleteCallback onAll = std::move(mode.m_onAll);
        mode.m_onAll = nullptr;
        RunGuarded(mode, "completion", [&] { onAll(); });
        // Released, dropped, or continued with GoOn and played again by the callback.
        if (mode.m_serial != serial) return;
    }
    if (mode.m_phase != BaseMode::Phase::Playing) return;  // continued with GoOn, not played yet
    if (mode.m_isWorking && !mode.m_hangOn) {
        GiveBack(mode, true);
    } else {
        mode.SetPhase(BaseMode::Phase::Held);
    }
}

void AgileManager::Update() {
    Store& store = TheStore();
    // Only the entries there now are looked at: callbacks may play new modes (appended, looked at
    // from the next update on) or clear the list (then nothing more is due in this update).
    const std::size_t count = store.scheduled.size();
    const unsigned epoch = store.scheduledEpoch;
    for (std::size_t i = 0; i < count && store.scheduledEpoch == epoch; ++i) {
        const Entry entry = store.scheduled[i];
        BaseMode& mode = *entry.mode;
        if (mode.m_serial != entry.serial) continue;
        const float now = Timer::s_currentGameTime;
        if (mode.m_phase == BaseMode::Phase::Waiting && now > mode.m_startDue) Start(mode);
        if (mode.m_serial == entry.serial && mode.m_phase == BaseMode::Phase::Playing && now >= mode.m_completeDue) {
            Complete(mode);
        }
    }
    const std::size_t erased = std::erase_if(store.scheduled, [](const Entry& entry) {
        const BaseMode& mode = *entry.mode;
        return mode.m_serial != entry.serial ||
               (mode.m_phase != BaseMode::Phase::Waiting && mode.m_phase != BaseMode::Phase::Playing);
    });
    if (erased > 0) ++store.scheduledEpoch;
}

int AgileManager::PlayingCount() { return TheStore().running; }

void AgileManager::Clear() {
    Store& store = TheStore();
    store.scheduled.clear();
    ++store.scheduledEpoch;
    for (const auto& mode : store.modes) {
        // Given back without its release work: no callback runs and no object is touched.
        if (mode->m_phase != BaseMode::Phase::Idle) GiveBack(*mode, false);
    }
}

}  // namespace tovanest
