#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/Animation.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Color.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Vector3.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "ui/animation/Agile.h"
#include "ui/animation/AgileData.h"
#include "ui/effects/ParticleEffect.h"
#include "ui/animation/UITweenType.h"

namespace tovanest {

// Plays an agile (a named UI animation of the animation database) on its own scene object: the
// steps one after another, each as up to five simultaneous channel tweens (position, scale,
// alpha, rotation, colour), with sounds, clip animations, particle effects and triggers that
// start agiles on other objects. Completion is reported through callbacks. Everything runs on
// the main thread; the tweens advance in the tween engine's step.
class UIAgileObject : public platform::Behaviour {
public:
    enum class AnimState { None = 0, Played = 1, Playing = 2, Prepare = 3, Looping = 4 };

    // An agile started on another object by a dynamic trigger list.
    struct TriggerItem {
        std::string Agile;
        platform::Ref<platform::SceneObject> TriggerTarget;
        bool IsMain = false;  // the target inherits the remaining trigger lists
    };
    using TriggerList = std::shared_ptr<std::vector<TriggerItem>>;
    using TriggerQueue = std::deque<TriggerList>;

    UIAgileObject();
    ~UIAgileObject() override = default;

    // Registers the component type "UIAgileObject" (template fields fixOriginal, id).
    static void registerType();

    static inline const std::string DebugTag = "UIAgileObject";

    // --- fluent set-up ---------------------------------------------------------------------
    // Empties the targets, stores `from`, adds `to` and puts the object at world position `from`.
    UIAgileObject& MoveFromTo(platform::Vector3 from, platform::Vector3 to);
    UIAgileObject& ThenMoveTo(platform::Vector3 to);
    UIAgileObject& ScaleFromTo(platform::Vector3 from, platform::Vector3 to);
    UIAgileObject& ScaleTo(platform::Vector3 targetScale);
    UIAgileObject& RotateFromTo(platform::Vector3 from, platform::Vector3 to);
    UIAgileObject& RotateTo(platform::Vector3 targetRotate);
    UIAgileObject& RotateToPos(platform::Vector3 targetPos, platform::Vector3 startOffset);
    UIAgileObject& OpenStartTrigger();
    UIAgileObject& OpenEndTrigger();
    UIAgileObject& SetTrigger(const TriggerItem& triggerItem);
    UIAgileObject& SetTrigger(std::string triggerAgile, platform::Ref<platform::SceneObject> triggerTarget,
                              bool isMain = false);
    UIAgileObject& SetTimeScale(float timeScale);
    UIAgileObject& PlayingDepth(int depth);
    UIAgileObject& ResetOriginal();
    UIAgileObject& OnAllComplete(std::function<void()> finishedCallback);
    UIAgileObject& OnSubItemComplete(std::function<void(int)> animationCallback);
    UIAgileObject& OnTweenComplete(std::function<void(int, int, UITweenType)> tweenerCallback);
    UIAgileObject& OnTriggerComplete(std::function<void(const std::string&)> triggerCallback);

    // --- playing and stopping ------------------------------------------------------------------
    // Plays the named agile; ignored for a blank name and while Playing.
    void Play(std::string_view agileName);
    // Plays one step, or queues it while a step of the agile started by Play(name) runs.
    void Play(const AgileData& animData);
    // Channels not to play in the next Play(name).
    void Ignore(bool pos = true, bool scale = true, bool alpha = true, bool rotation = true, bool color = true);
    void Stop() { Stop(true); }
    // Kills the current tweens, completing them first when execComplete.
    void Stop(bool execComplete);
    // Stops every playing object.
    static void StopAll();
    static int GetPlayingAgileCount() { return static_cast<int>(m_playingAgiles.size()); }
    int PlayingAnimCount() const { return m_playingTweenCount; }
    int PlayedAnimCount() const { return m_playedTweenCount; }

    // Saves the original values as Play(name) does.
    void Prepare() { SaveOriginalValue(); }
    void SaveOriginalValue();
    void ResetToOriginalValue();

    void SetAlphaValue(float alpha);
    void SetColorValue(platform::Color color);
    void alphaSet(float alpha);
    float alphaGet() const { return m_alphaValue; }
    void colorSet(platform::Color color);
    platform::Color colorGet() const { return m_colorValue; }
    void StopEffect(const std::shared_ptr<ParticleEffect>& effect);
    void Print() const;

    // --- channel tweens ----------------------------------------------------------------------
    // Builds the current step's channel tweens, paused.
    void ResetAnimation();
    // The edge-aware offset point of the AutoScreen mode.
    platform::Vector3 GetToLocalPos(platform::Vector3 from, platform::Vector3 moveOffset) const;

    // Called when a whole agile has finished; clears the current agile name.
    virtual void OnComplete();

    // --- engine callbacks ------------------------------------------------------------------
    void onDisable() override;
    void onDestroy() override;

    // --- state -----------------------------------------------------------------------------
    static std::vector<platform::Ref<UIAgileObject>> m_playingAgiles;

    std::vector<platform::Ref<platform::SpriteRenderer>> m_renders;
    std::vector<platform::Ref<platform::Graphic>> m_graphics;
    platform::Ref<platform::CanvasGroup> m_canvasGroup;
    platform::Tween m_tweenPos, m_tweenScale, m_tweenAlpha, m_tweenRotate, m_tweenColor;
    platform::Ref<platform::Animation> m_animation;
    int m_playingTweenCount = 0;
    int m_playedTweenCount = 0;
    std::function<void()> m_finishedCallback;
    std::function<void(int)> m_animationCallback;
    std::function<void(const std::string&)> m_onTriggerCallback;
    std::function<void(int, int, UITweenType)> m_tweenCallback;
    std::deque<const AgileData*> m_playSequence;
    std::shared_ptr<TriggerQueue> m_endTriggers;
    std::shared_ptr<TriggerQueue> m_startTriggers;
    TriggerList m_currentTrigger;  // the list SetTrigger fills (the newest of one of the queues)
    bool m_openSequence = false;
    std::shared_ptr<ParticleEffect> m_effectStartPos, m_effectStartScale, m_effectStartRotation, m_effectStartAlpha,
        m_effectStartColor;
    platform::Vector3 m_from;
    std::vector<platform::Vector3> m_to;
    platform::Vector3 m_scaleTo = platform::Vector3::one();
    platform::Vector3 m_scaleFrom;
    platform::Vector3 m_rotateTo;
    platform::Vector3 m_rotateFrom;
    platform::Vector3 m_rotateToPos;
    platform::Vector3 m_rotateOffset;
    const Agile* m_currentAgile = nullptr;  // owned by the animation database
    int m_sortingOrder = 0;
    platform::Vector3 originalPos, originalLocalPos, originalScale = platform::Vector3::one(), originalRotate;
    std::vector<float> m_renderOriginalAlphas;
    std::vector<float> m_graphicrenderOriginalAlphas;
    float m_canvansOriginalAlpha = 0.0f;
    std::string m_agileName;
    int m_agileSubCode = 0;
    bool m_hasfixOriginal = false;
    bool m_colorChange = false;
    bool m_alphaFaded = false;  // the saved targets show a share of their own alpha
    bool ignorePos = false, ignoreScale = false, ignoreAlpha = false, ignoreRotation = false, ignoreColor = false;
    AnimState State = AnimState::None;
    float m_alphaValue = 0.0f;
    platform::Color m_colorValue = platform::Color::white();
    int triggerMode = 0;  // 0 none open, 1 a start list open, 2 an end list open
    float m_timeScale = 1.0f;
    bool m_resetOriginal = false;
    bool fixOriginal = false;  // template: save originals only at the first play, restore before every step
    std::string id;            // template: the object's animation id inside its window
    const AgileData* agileData = nullptr;  // the step being played (owned by the database)

private:
    // Starts one channel; true when its tween will complete.
    bool StartChannel(platform::Tween& tween, const TweenerData& record, UITweenType type,
                      std::shared_ptr<ParticleEffect> UIAgileObject::*effectSlot);
    void CountAnimation(UITweenType type);
    void CompleteAgile();
    void CheckQueue(size_t noted) const;
    void FireStaticTriggers(const std::vector<std::string>& objs, const std::vector<std::string>& agiles, int count);
    void FireDynamicTriggers(std::shared_ptr<TriggerQueue>& queue, bool startLists);
    // The target's agile object, ready to play for this one; none when it should not play.
    UIAgileObject* InitTrigger(platform::SceneObject& obj, const std::string& agileName);
    std::shared_ptr<ParticleEffect> PlayParticle(const TweenerEffectData& effect);
    platform::Animation* FindClipComponent();
    void JoinPlaying();
    void LeavePlaying();
    void StopChannelEffects();

    // Channel builders of ResetAnimation.
    void BuildPos();
    void BuildScale();
    void BuildRotate();
    void BuildAlpha();
    void BuildColor();
    // Sets the renderers and graphics saved for a fade to `alpha` times their own alpha.
    void FadeSavedTargets(float alpha);
    static float OwnAlpha(const std::vector<float>& originals, size_t i);
    void FinishTween(platform::Tween& tween, const TweenerData& record, bool applyEase);
    platform::Vector3 ToScreen(platform::Vector3 world) const;
};

}  // namespace tovanest
