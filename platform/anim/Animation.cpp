/*
 * Turns the clips named in a component's fields into playing states and writes their poses to
 * scene objects. Calls that need a state go through ensureStates, which builds the list on first
 * use, and then look the state up by name. In a frame, advance moves the enabled states on, gives
 * their pose times to applyPose and passes the events it gathered to fire. Poses and handlers can
 * run code that stops or removes states, so the loops use copied pointer lists, and m_dropped
 * keeps removed states alive until the next advance.
 */
#include "platform/anim/Animation.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <optional>

#include "platform/anim/AnimationBindings.h"
#include "platform/anim/AnimationEventReceiver.h"
#include "platform/anim/AnimationService.h"
#include "platform/anim/PresentationBindings.h"
#include "platform/device/Log.h"
#include "platform/json/Record.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace platform {

namespace {

// Clip names from bundles are lower case (the content packer lower-cases entry paths) while code
// names them as their files are spelled, so state names compare without case.
bool sameName(std::string_view a, std::string_view b) {
    // The size test comes first because this form of std::equal reads as many characters from b as
    // a has. The casts are needed because tolower is undefined for negative char values other than
    // EOF.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

Animation::~Animation() = default;

void Animation::registerType() {
    ComponentRegistry::registerComponent<Animation>(
        "Animation",
        json::Fields{json::Field{"clip", [](auto& a) -> auto& { return a.m_clip; }},
                   json::Field{"clips", [](auto& a) -> auto& { return a.m_clips; }},
                   json::Field{"playAutomatically", [](auto& a) -> auto& { return a.m_playAutomatically; }}});
    // The clips named by the fields above load through this asset kind, and their curves reach
    // only properties in the binding table, so both are registered along with the component.
    AnimationClip::registerAssetKind();
    PresentationBindings::registerAll();
}

// --- states ------------------------------------------------------------------------------------

void Animation::ensureStates() const {
    // A const query such as isPlaying can be the first call to arrive, hence the mutable members.
    // The list is built once; later field changes must update the states themselves, as setClip,
    // addClip and removeClip do.
    if (m_statesBuilt) return;
    m_statesBuilt = true;
    // The first clip of a name wins: with "Idle" and "idle" in the list only the first gets a
    // state, and a default clip that is also listed is not held twice.
    for (const Ref<AnimationClip>& clip : m_clips)
        if (clip != nullptr && !findState(clip->name())) hold(clip, clip->name());
    if (m_clip != nullptr && !findState(m_clip->name())) hold(m_clip, m_clip->name());
}

AnimationState* Animation::findState(std::string_view name) const {
    for (const auto& s : m_states)
        if (sameName(s->name(), name)) return s.get();
    return nullptr;
}

// Appends without looking for a duplicate, so callers try findState first. The unique_ptr keeps
// the returned reference good when the vector grows.
AnimationState& Animation::hold(Ref<AnimationClip> clip, std::string name) const {
    m_states.push_back(std::make_unique<AnimationState>(std::move(name), std::move(clip)));
    return *m_states.back();
}

void Animation::setClip(Ref<AnimationClip> clip) {
    // Must run before the assignment: otherwise a previous default clip that is not in m_clips
    // would never get a state and could not be played by name.
    ensureStates();
    m_clip = std::move(clip);
    if (m_clip != nullptr && !findState(m_clip->name())) hold(m_clip, m_clip->name());
}

Ref<AnimationClip> Animation::getClip(std::string_view name) const {
    ensureStates();
    const AnimationState* s = findState(name);
    return s ? s->clip() : Ref<AnimationClip>();
}

void Animation::addClip(Ref<AnimationClip> clip, std::string name) {
    if (clip == nullptr || name.empty()) {
        Log::error("Animation::addClip: " + std::string(clip == nullptr ? "no clip" : "no name") + "; nothing added");
        return;
    }
    ensureStates();
    // The state object is reused, so pointers handed out by state() stay good. It is stopped
    // before the swap because its time belongs to the old clip.
    if (AnimationState* s = findState(name)) {
        s->stopAndRewind();
        s->m_clip = clip;
        s->m_wrapMode = clip->wrapMode();
    } else {
        hold(clip, name);
    }
    // Clips held under their own name are part of the component's fields, so copies hold them too.
    if (name == clip->name() && std::find(m_clips.begin(), m_clips.end(), clip) == m_clips.end())
        m_clips.push_back(clip);
}

void Animation::removeClip(std::string_view name) {
    ensureStates();
    for (auto it = m_states.begin(); it != m_states.end();) {
        if (sameName((*it)->name(), name)) {
            (*it)->stopAndRewind();
            // Moved rather than destroyed, because a loop in advance or sample further up the
            // stack may still hold this pointer.
            m_dropped.push_back(std::move(*it));
            it = m_states.erase(it);
        } else {
            ++it;
        }
    }
    std::erase_if(m_clips, [&](const Ref<AnimationClip>& c) { return c == nullptr || sameName(c->name(), name); });
}

void Animation::removeClip(const AnimationClip& clip) {
    ensureStates();
    for (auto it = m_states.begin(); it != m_states.end();) {
        // Matches by identity, so a clip held under several names loses all of those states, while
        // a different clip of the same name stays.
        if ((*it)->m_clip.get() == &clip) {
            (*it)->stopAndRewind();
            m_dropped.push_back(std::move(*it));
            it = m_states.erase(it);
        } else {
            ++it;
        }
    }
    std::erase_if(m_clips, [&](const Ref<AnimationClip>& c) { return c == nullptr || c.get() == &clip; });
}

int Animation::clipCount() const {
    ensureStates();
    return static_cast<int>(m_states.size());
}

AnimationState* Animation::state(std::string_view name) {
    ensureStates();
    return findState(name);
}

const AnimationState* Animation::state(std::string_view name) const {
    ensureStates();
    return findState(name);
}

// --- playing -----------------------------------------------------------------------------------

bool Animation::play() {
    ensureStates();
    if (m_clip == nullptr) return false;
    // The state can be missing although m_clip is set, because removeClip leaves the default clip
    // in place; it is then held again.
    if (!findState(m_clip->name())) hold(m_clip, m_clip->name());
    return play(m_clip->name());
}

bool Animation::play(std::string_view name) {
    ensureStates();
    if (!isAttached() || !gameObject().activeInHierarchy()) return false;
    if (Runtime* runtime = Runtime::tryCurrent()) runtime->service<AnimationService>();
    AnimationState* target = findState(name);
    // A failure returns before the loop that stops the others, so a wrong name leaves the current
    // animation playing.
    if (!target || target->clip() == nullptr) {
        Log::warning("Animation on '" + gameObject().path() + "': " +
                     (target ? "the clip of '" + std::string(name) + "' was destroyed"
                             : "no clip named '" + std::string(name) + "'") +
                     "; nothing plays");
        return false;
    }
    for (const auto& s : m_states)
        if (s.get() != target) s->stopAndRewind();
    if (target->m_enabled) return true;

    const double length = target->length();
    // PingPong runs forward and back, so its range is twice the clip. With length 2, a PingPong
    // state left at 3 resumes on the way back (3 < 4), while a Once state at 3 restarts at 0. The
    // negated test also sends NaN to 0.
    const double end = target->m_wrapMode == AnimationWrapMode::PingPong ? 2.0 * length : length;
    if (!(target->m_time >= 0.0 && target->m_time < end)) target->m_time = 0.0;
    target->m_enabled = true;
    target->m_weight = 1.0f;
    target->m_fromStart = target->m_time == 0.0;
    return true;
}

bool Animation::isPlaying() const {
    ensureStates();
    return std::any_of(m_states.begin(), m_states.end(), [](const auto& s) { return s->m_enabled; });
}

bool Animation::isPlaying(std::string_view name) const {
    ensureStates();
    const AnimationState* s = findState(name);
    return s && s->m_enabled;
}

void Animation::stop() {
    ensureStates();
    for (const auto& s : m_states) s->stopAndRewind();
}

void Animation::stop(std::string_view name) {
    ensureStates();
    if (AnimationState* s = findState(name)) s->stopAndRewind();
}

void Animation::rewind(std::string_view name) {
    ensureStates();
    if (AnimationState* s = findState(name)) {
        s->m_time = 0.0;
        s->m_fromStart = s->m_enabled;
    }
}

void Animation::sample() {
    ensureStates();
    if (!isAttached()) return;
    // Collected first because writing a pose can switch this object off and stop states mid-loop;
    // m_enabled is tested again for that reason.
    std::vector<AnimationState*> enabled;
    for (const auto& s : m_states)
        if (s->m_enabled) enabled.push_back(s.get());
    for (AnimationState* s : enabled)
        if (s->m_enabled) applyPose(*s, s->poseTime());
}

void Animation::advance(double deltaTime) {
    // Freed before this frame's pointers are collected, so a state removed by a pose or handler
    // below outlives the loop that uses it.
    m_dropped.clear();
    ensureStates();
    if (!isActiveAndEnabled()) return;

    std::vector<AnimationState*> playing;
    for (const auto& s : m_states)
        if (s->m_enabled) playing.push_back(s.get());

    std::vector<AnimationEvent> crossed;
    for (AnimationState* s : playing) {
        if (!s->m_enabled) continue;  // stopped by an earlier pose
        if (s->clip() == nullptr) {
            s->stopAndRewind();  // its clip asset is gone
            continue;
        }
        // A delta of 0.02 at speed 0.5 moves the state by 0.01 seconds. Crossed events of several
        // states share one list in state order, not sorted by time across states.
        const AnimationState::Step step = s->advance(deltaTime * static_cast<double>(s->m_speed), crossed);
        applyPose(*s, step.poseTime);
        // Stopped only after its pose is written, so the end pose stays on the objects. Handlers
        // run later by fire already see the state stopped and can play it again.
        if (step.finished) s->stopAndRewind();
        // Returning here also drops the events gathered so far in this frame.
        if (!isActiveAndEnabled()) return;  // a pose switched this object off
    }
    fire(crossed);
}

void Animation::onEnable() {
    if (Runtime* runtime = Runtime::tryCurrent()) runtime->service<AnimationService>().add(*this);
    ensureStates();
    if (m_playAutomatically && m_clip != nullptr) play();
}

void Animation::onDisable() {
    stop();
    if (Runtime* runtime = Runtime::tryCurrent())
        if (AnimationService* service = runtime->findService<AnimationService>()) service->remove(*this);
}

// --- poses and events --------------------------------------------------------------------------

void Animation::applyPose(const AnimationState& state, float time) {
    const AnimationClip* clip = state.m_clip.get();
    if (!clip || !isAttached()) return;

    // The channels of one property of one object are gathered and written together; each
    // property reads its current values just before it is written, so properties that share
    // state (a rect transform's position) build on each other.
    struct Pending {
        const AnimationBindings::Property* property;
        SceneObject* object;
        AnimationBindings::Channels values;
        unsigned mask;
    };
    std::vector<Pending> pending;
    SceneObject& root = gameObject();
    for (const AnimationCurveBinding& binding : clip->curves()) {
        const AnimationBindings::Target target = AnimationBindings::lookup(binding.component, binding.property);
        if (!target.property) continue;
        SceneObject* object = &root;
        if (!binding.path.empty()) {
            Transform* found = root.transform().find(binding.path);
            if (!found) continue;
            object = &found->gameObject();
        }
        // Comparing addresses is enough because the binding table never moves its properties.
        // Curves for localPosition.x and localPosition.z of one object share an entry with mask 1
        // | 4 = 5; y is then written back as it was read.
        auto it = std::find_if(pending.begin(), pending.end(), [&](const Pending& p) {
            return p.property == target.property && p.object == object;
        });
        if (it == pending.end()) {
            pending.push_back({target.property, object, {}, 0u});
            it = pending.end() - 1;
        }
        const auto channel = static_cast<std::size_t>(target.channel);
        it->values[channel] = binding.curve.evaluate(time);
        it->mask |= 1u << channel;
    }
    for (const Pending& p : pending) {
        // An earlier write in this loop, such as one to "active", can run other components' code,
        // so the object is checked again.
        if (p.object->isDestroyed()) continue;
        std::optional<AnimationBindings::Channels> current = p.property->read(*p.object);
        if (!current) continue;  // the object has nothing of that kind
        for (std::size_t c = 0; c < current->size(); ++c)
            if (p.mask & (1u << c)) (*current)[c] = p.values[c];
        p.property->write(*p.object, *current);
    }
}

void Animation::fire(const std::vector<AnimationEvent>& events) {
    if (events.empty()) return;
    // The reference turns null when a handler destroys this component, so it is tested before any
    // member is used. Once the test fails, the remaining events are dropped.
    const Ref<Animation> self(*this);
    const auto stillHere = [&] { return self != nullptr && isActiveAndEnabled(); };
    for (const AnimationEvent& event : events) {
        if (!stillHere()) return;
        // Gathered anew for each event and held as references, because a handler may add or
        // destroy behaviours. One added by a handler can receive the next event, not the current
        // one.
        std::vector<Ref<Behaviour>> behaviours;
        for (Behaviour* b : gameObject().getComponents<Behaviour>()) behaviours.emplace_back(b);
        for (const Ref<Behaviour>& ref : behaviours) {
            Behaviour* behaviour = ref.get();
            if (!behaviour || !behaviour->isActiveAndEnabled()) continue;
            auto* receiver = dynamic_cast<AnimationEventReceiver*>(behaviour);
            if (!receiver) continue;
            // A handler that throws a standard exception is logged, and the other receivers still
            // get the event.
            try {
                receiver->onAnimationEvent(event);
            } catch (const std::exception& e) {
                Log::error("Exception in onAnimationEvent('" + event.functionName + "') on '" +
                           gameObject().path() + "': " + e.what());
            }
            if (!stillHere()) return;
        }
    }
}

}  // namespace platform
