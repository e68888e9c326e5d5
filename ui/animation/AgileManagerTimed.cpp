// The timed stand-ins: presets played while no animation data is installed. They keep the
// schedule a played preset would have, on the game clock, and move nothing but the start and
// end of their path.
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <string>

#include "framework/services/GameAudioManager.h"
#include "framework/services/GameDebug.h"
#include "framework/util/Timer.h"
#include "platform/scene/Transform.h"
#include "ui/animation/AgileManager.h"

namespace tovanest {

namespace {

constexpr const char* kTag = "Agile";

// Play times of the presets the board plays, in seconds: plausible lengths of those motions, so
// that whatever waits on a preset run without its data waits about as long as it would.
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

struct Durations {
    std::map<std::string, float> table = SeededDurations();
    std::set<std::string> reportedUnknown;
};

Durations& TheDurations() {
    static Durations durations;
    return durations;
}

bool IsBlank(const std::string& text) {
    for (unsigned char c : text)
        if (!std::isspace(c)) return false;
    return true;
}

void PlaceAt(platform::SceneObject* obj, platform::Vector3 pos) {
    if (obj) obj->transform().setPosition(pos);
}

}  // namespace

void AgileManager::SetPresetDuration(const std::string& preset, float seconds) {
    if (!std::isfinite(seconds) || seconds < 0) {
        GameDebug::LogError(kTag, "preset " + preset + ": a play time must be 0 or more seconds, not " +
                                      std::to_string(seconds));
        return;
    }
    TheDurations().table[preset] = seconds;
}

float AgileManager::GetPresetDuration(const std::string& preset) {
    Durations& durations = TheDurations();
    auto it = durations.table.find(preset);
    if (it != durations.table.end()) return it->second;
    if (durations.reportedUnknown.insert(preset).second) {
        GameDebug::Log(kTag, "preset " + preset + " has no play time; it plays for " +
                                 std::to_string(kDefaultPresetDuration) + " s");
    }
    return kDefaultPresetDuration;
}

void AgileManager::ResetPresetDurations() { TheDurations() = Durations(); }

void AgileManager::Schedule(BaseMode& mode) {
    // Nothing can play on no object; the schedule still runs so that nobody waits for ever.
    if (mode.TimedHasNothing()) GameDebug::LogError(kTag, mode.m_agileName + " UIAgileObject not found!");
    // A negative delay counts as none: the play starts at the next update.
    const bool delayed = mode.m_delay > 0;
    const float duration = mode.GetDuration();
    mode.m_startDue = delayed ? mode.m_startTime + mode.m_delay : std::numeric_limits<float>::lowest();
    mode.m_completeDue = mode.m_delay >= 0 ? mode.m_startTime + duration
                                           : mode.m_startTime + mode.m_totalPlayTime * mode.m_timeScale;
    mode.SetPhase(BaseMode::Phase::Waiting);
    ++mode.m_serial;
    s_timed.push_back(TimedEntry{&mode, mode.m_serial});
}

void AgileManager::GiveBack(BaseMode& mode, bool release) {
    if (release) mode.TimedRelease();
    mode.Reset();
    if (auto* mode1 = dynamic_cast<Mode1Agile*>(&mode)) {
        mode1->m_obj.reset();
        mode1->m_mode1Type = AgileMode1Type::None;
    } else if (auto* mode2 = dynamic_cast<Mode2Agile*>(&mode)) {
        mode2->m_target.reset();
    }
    ReturnToPool(mode);
}

void AgileManager::TimedStart(BaseMode& mode) {
    const unsigned serial = mode.m_serial;
    mode.SetPhase(BaseMode::Phase::Playing);
    if (!IsBlank(mode.m_sound)) GameAudioManager::PlaySound(mode.m_sound);
    if (mode.m_onStart) {
        // Moved out first: the callback may set up the mode again (a new start callback stays).
        BaseMode::StartCallback onStart = std::move(mode.m_onStart);
        mode.m_onStart = nullptr;
        platform::SceneObject* obj = mode.TimedObject();
        mode.m_inOnStart = true;
        RunGuarded(mode.m_agileName, "start", [&] { onStart(obj); });
        mode.m_inOnStart = false;
    }
    if (mode.m_serial != serial) return;  // released or dropped by the callback
    mode.TimedStart();
}

void AgileManager::TimedComplete(BaseMode& mode) {
    const unsigned serial = mode.m_serial;
    if (!mode.m_to.empty()) PlaceAt(mode.TimedObject(), mode.m_to.back());
    mode.m_hangOn = false;
    if (mode.m_onSingle) {
        BaseMode::SubItemCallback onSingle = std::move(mode.m_onSingle);
        mode.m_onSingle = nullptr;
        RunGuarded(mode.m_agileName, "step", [&] { onSingle(1); });
        if (mode.m_serial != serial) return;
    }
    if (mode.m_onAll) {
        BaseMode::CompleteCallback onAll = std::move(mode.m_onAll);
        mode.m_onAll = nullptr;
        RunGuarded(mode.m_agileName, "completion", [&] { onAll(); });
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

void AgileManager::UpdateTimed() {
    // Only the entries there now are looked at: callbacks may play new modes (appended, looked at
    // from the next update on) or clear the list (then nothing more is due in this update).
    const std::size_t count = s_timed.size();
    if (count == 0) return;
    const unsigned epoch = s_timedEpoch;
    for (std::size_t i = 0; i < count && s_timedEpoch == epoch; ++i) {
        const TimedEntry entry = s_timed[i];
        BaseMode& mode = *entry.mode;
        if (mode.m_serial != entry.serial) continue;
        const float now = Timer::s_currentGameTime;
        if (mode.m_phase == BaseMode::Phase::Waiting && now > mode.m_startDue) TimedStart(mode);
        if (mode.m_serial == entry.serial && mode.m_phase == BaseMode::Phase::Playing && now >= mode.m_completeDue) {
            TimedComplete(mode);
        }
    }
    const std::size_t erased = std::erase_if(s_timed, [](const TimedEntry& entry) {
        const BaseMode& mode = *entry.mode;
        return mode.m_serial != entry.serial ||
               (mode.m_phase != BaseMode::Phase::Waiting && mode.m_phase != BaseMode::Phase::Playing);
    });
    if (erased > 0) ++s_timedEpoch;
}

}  // namespace tovanest
