#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationState.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace platform {

// Plays named clips on its object and the objects below it. Each clip it holds has a state
// (AnimationState); playing one state stops the others. Playing states advance in the animation
// phase of every frame by the scaled frame time times their speed, and their poses are applied
// there; the clip events crossed fire after the poses, through AnimationEventReceiver on the
// object's enabled behaviours.
//
// Template fields: "clip" (the default clip, an asset reference), "clips" (more clips, each held
// under its own name) and "playAutomatically" (true: the default clip plays whenever the
// component becomes enabled on an active object). Disabling the component or deactivating its
// object stops every state; the last pose stays. State names compare without case: bundles hold
// clips under lower-case names, code plays them as their files are spelled.
class Animation : public Behaviour {
public:
    Animation() = default;
    ~Animation() override;

    // Registers the component type "Animation" and the "clip" asset kind.
    static void registerType();

    // The default clip. Setting one also holds it under its name (unless a clip of that name is
    // held already).
    Ref<AnimationClip> clip() const { return m_clip; }
    void setClip(Ref<AnimationClip> clip);
    bool playAutomatically() const { return m_playAutomatically; }
    void setPlayAutomatically(bool value) { m_playAutomatically = value; }

    // Plays the default clip / the named clip and stops every other state. A state already
    // playing goes on from where it is; one that is not playing starts at its time (0 after a
    // stop or the end of a Once clip; a state left at or past its end starts over at 0). False
    // (with a warning for an unknown name) when there is nothing to play or the object is not
    // active.
    bool play();
    bool play(std::string_view name);
    bool isPlaying() const;
    bool isPlaying(std::string_view name) const;
    // Stops every state / the named one; their times go back to 0. The pose stays.
    void stop();
    void stop(std::string_view name);
    // Sets the named state's time to 0 (a playing state goes on playing).
    void rewind(std::string_view name);
    // Applies the poses of the enabled states at their current times now, without advancing.
    void sample();

    // The clip held under `name`, or none.
    Ref<AnimationClip> getClip(std::string_view name) const;
    // Holds `clip` under `name`; a clip held under that name before is replaced (and its state
    // stopped). A missing clip or an empty name is refused with a logged error. A clip held under
    // its own name joins the "clips" field, so copies of the object hold it too; one held under
    // another name stays with this component only.
    void addClip(Ref<AnimationClip> clip, std::string name);
    // Drops the named state / every state of that clip. Pointers to dropped states stay valid
    // until the next frame's animation phase.
    void removeClip(std::string_view name);
    void removeClip(const AnimationClip& clip);
    int clipCount() const;
    // The named state, or nullptr.
    AnimationState* state(std::string_view name);
    const AnimationState* state(std::string_view name) const;

    // The animation phase: advances the playing states by `deltaTime` scaled seconds, applies
    // their poses and fires the events crossed. Called by the animation service.
    void advance(double deltaTime);

    void onEnable() override;
    void onDisable() override;

private:
    // Turns the template fields (default clip, clip list) into states the first time they are
    // needed; a component copied from another one rebuilds them from its copied fields.
    void ensureStates() const;
    AnimationState* findState(std::string_view name) const;
    AnimationState& hold(Ref<AnimationClip> clip, std::string name) const;
    void applyPose(const AnimationState& state, float time);
    void fire(const std::vector<AnimationEvent>& events);

    Ref<AnimationClip> m_clip;
    std::vector<Ref<AnimationClip>> m_clips;
    bool m_playAutomatically = true;

    mutable std::vector<std::unique_ptr<AnimationState>> m_states;
    mutable bool m_statesBuilt = false;
    std::vector<std::unique_ptr<AnimationState>> m_dropped;  // removed states, freed next frame
};

}  // namespace platform
