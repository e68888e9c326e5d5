#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/anim/Animation.h"
#include "platform/scene/Ref.h"

namespace tovanest {

// Named clip playback on an Animation component with a start delay and start and completion
// callbacks, plus helpers that pose a component on one time of a clip and leave it standing.
// Plays are kept in a process-wide table that the application's frame loop advances once per
// frame (Update); at most one play is registered per scene object, a newer one replaces it.
//
//     AnimationExtensions::CustomPlay(anim, "claim")->SetDelay(0.5f).OnComplete(next).Start();
class AnimationExtensions {
public:
    AnimationExtensions() = delete;

    // One play request. Build it with CustomPlay, configure it, then Start it.
    class AnimationItem : public std::enable_shared_from_this<AnimationItem> {
    public:
        // Refused (std::invalid_argument "anim is null!") for a missing component.
        AnimationItem(platform::Ref<platform::Animation> anim, std::string clip, float duration);

        AnimationItem& SetDelay(float delay) {
            m_delay = delay;
            return *this;
        }
        AnimationItem& OnStart(std::function<void()> action) {
            m_onStart = std::move(action);
            return *this;
        }
        AnimationItem& OnComplete(std::function<void()> action) {
            m_onComplete = std::move(action);
            return *this;
        }
        // Registers the play for the component's object (replacing any other one there, whose
        // callbacks then never run). Without a delay the clip plays at once; with one the
        // component is disabled, so the object keeps its pose until the delay has passed.
        void Start();

        bool IsPlaying() const { return m_isPlaying; }
        float GetStartTime() const { return m_startTime; }
        float GetCompleteTime() const { return m_startTime + m_duration; }
        bool Enabled() const;
        bool IsDestoryed() const { return m_anim == nullptr; }
        // Starts now: marks the item playing, runs the start callback, enables the component and
        // plays the clip.
        void PlayClip();
        // Runs the completion callback, if any.
        void Complete();

        const std::string& Clip() const { return m_clip; }
        float Duration() const { return m_duration; }
        float Delay() const { return m_delay; }

    private:
        friend class AnimationExtensions;
        struct MissingClip {};
        // An item for a clip that neither the component nor the bundles hold: starting it plays
        // nothing and completes it at once, so a chain built on it still goes on.
        AnimationItem(MissingClip, platform::Ref<platform::Animation> anim, std::string clip);

        platform::Ref<platform::Animation> m_anim;
        std::string m_clip;
        float m_duration = 0;
        float m_delay = 0;
        float m_startTime = 0;
        std::function<void()> m_onStart;
        std::function<void()> m_onComplete;
        bool m_isPlaying = false;
        bool m_missingClip = false;
        int m_objectId = 0;  // instance id of the animated scene object
    };

    // A new, unregistered play of `clipName` on `animation`. A clip the component lacks is taken
    // from the loaded bundles and added to it; when the bundles lack it too the error is logged
    // and the item given back completes as soon as it is started.
    static std::shared_ptr<AnimationItem> CustomPlay(platform::Animation* animation, std::string_view clipName);
    // The per-frame step, called by the application's frame loop only.
    static void Update();
    // Forgets the play registered for the component's object; neither of its callbacks will run
    // and the component is left as it is.
    static void ClearPlayCallback(platform::Animation* animation);

    // Posing. Each does nothing when the name is empty or the component holds no such clip.
    static void ResetAnimation(platform::Animation* target, std::string_view name);
    static void SetToTime(platform::Animation* target, std::string_view name, float time);
    // Frames counted at 60 per second.
    static void SetToFrame(platform::Animation* target, std::string_view name, int frame);
    static void SetToEnd(platform::Animation* target, std::string_view name);
    // The clip's play position in seconds; 0 when the clip is absent.
    static float GetTime(platform::Animation* target, std::string_view name);
    // Sets the default clip's play position to the frame time, so looping animations started at
    // different moments run in step.
    static void SyncPlayTime(platform::Animation* target);

    // The registered play for a scene object, or nullptr (diagnostics and tests).
    static std::shared_ptr<AnimationItem> Registered(int objectInstanceId);
    static size_t RegisteredCount() { return m_animationItems.size(); }
    // Drops every registered and completed play without running callbacks (tests).
    static void Clear();

private:
    static float Now();
    static void PoseAt(platform::Animation& target, std::string_view name, float time);
    static void Register(const std::shared_ptr<AnimationItem>& item);

    static std::map<int, std::shared_ptr<AnimationItem>> m_animationItems;
    // Plays found over in this update, dropped from the table at its end (checked by identity,
    // so a play started meanwhile for the same object stays).
    static std::vector<std::pair<int, std::shared_ptr<AnimationItem>>> m_removeIds;
    // Plays found over in the last update; their completions run at the start of the next one.
    static std::vector<std::shared_ptr<AnimationItem>> m_completeItems;
};

}  // namespace tovanest
