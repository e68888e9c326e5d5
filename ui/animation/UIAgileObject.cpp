/*
 * Plays a named preset on a scene object as a chain of steps, each running up to five tweens
 * (position, scale, alpha, rotation, colour) with optional clip, sound, particles and triggers on
 * other objects. Play by name looks the preset up, saves the object's original values and hands
 * over the steps: one starts and those that arrive while it plays are queued. Tween completions
 * meet in CountAnimation, which closes the step when the last one is in, then starts the next
 * queued step or ends the run through CompleteAgile. Triggers must be set up before Play, which
 * closes the trigger set-up.
 */
#include "ui/animation/UIAgileObject.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <utility>

#include "content/GameBundleManager.h"
#include "framework/services/GameAudioManager.h"
#include "framework/services/GameDebug.h"
#include "framework/util/SafeCall.h"
#include "platform/anim/AnimationClip.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/render/SortingGroup.h"
#include "platform/ui/UiImage.h"
#include "ui/animation/AgileDB.h"
#include "ui/effects/EffectManager.h"

namespace tovanest {

using platform::Color;
using platform::Ref;
using platform::SceneObject;
using platform::Vector3;

std::vector<Ref<UIAgileObject>> UIAgileObject::m_playingAgiles;

namespace {

// An empty string counts as blank. The cast to unsigned char is needed because isspace is
// undefined for negative char values.
bool IsBlank(std::string_view s) {
    for (char c : s)
        if (!std::isspace(static_cast<unsigned char>(c))) return false;
    return true;
}

// The first object of the scene with that name, inactive ones included.
SceneObject* FindInScene(const std::string& name) {
    // Without a current runtime there is no scene to search, so the result is the same as for an
    // unknown name.
    if (!platform::Runtime::tryCurrent()) return nullptr;
    SceneObject* found = nullptr;
    for (const auto& root : platform::Scene::graph().roots()) {
        // The walk goes on after a hit; the test on found keeps the first match from being
        // replaced.
        root->forEachInTree([&](SceneObject& o) {
            if (!found && !o.isDestroyed() && o.name() == name) found = &o;
        });
        if (found) break;
    }
    return found;
}

Color WithAlpha(Color c, float a) {
    c.a = a;
    return c;
}

}  // namespace

UIAgileObject::UIAgileObject()
    : m_endTriggers(std::make_shared<TriggerQueue>()), m_startTriggers(std::make_shared<TriggerQueue>()) {}

void UIAgileObject::registerType() {
    platform::ComponentRegistry::registerComponent<UIAgileObject>(
        "UIAgileObject", platform::json::Fields{PJ_FIELD(fixOriginal), PJ_FIELD(id)});
}

// --- fluent set-up -----------------------------------------------------------------------------

UIAgileObject& UIAgileObject::MoveFromTo(Vector3 from, Vector3 to) {
    // Starts a new path: points from earlier calls are dropped, and ThenMoveTo adds to the new
    // one.
    m_to.clear();
    m_from = from;
    m_to.push_back(to);
    // The object jumps to the start point now and not when the run begins, so a Play that saves
    // original values afterwards records this point as the original position.
    transform().setPosition(from);
    return *this;
}

UIAgileObject& UIAgileObject::ThenMoveTo(Vector3 to) {
    // MoveFromTo(A, B) followed by ThenMoveTo(C) leaves B and C in m_to, in that order.
    m_to.push_back(to);
    return *this;
}

UIAgileObject& UIAgileObject::ScaleFromTo(Vector3 from, Vector3 to) {
    m_scaleFrom = from;
    m_scaleTo = to;
    return *this;
}

UIAgileObject& UIAgileObject::ScaleTo(Vector3 targetScale) {
    m_scaleTo = targetScale;
    return *this;
}

UIAgileObject& UIAgileObject::RotateFromTo(Vector3 from, Vector3 to) {
    m_rotateFrom = from;
    m_rotateTo = to;
    return *this;
}

UIAgileObject& UIAgileObject::RotateTo(Vector3 targetRotate) {
    m_rotateTo = targetRotate;
    return *this;
}

UIAgileObject& UIAgileObject::RotateToPos(Vector3 targetPos, Vector3 startOffset) {
    m_rotateToPos = targetPos;
    m_rotateOffset = startOffset;
    return *this;
}

// Each call opens a separate list, and one list is used up per firing. SetTrigger fills the list
// opened last.
UIAgileObject& UIAgileObject::OpenStartTrigger() {
    triggerMode = 1;
    m_currentTrigger = std::make_shared<std::vector<TriggerItem>>();
    m_startTriggers->push_back(m_currentTrigger);
    return *this;
}

UIAgileObject& UIAgileObject::OpenEndTrigger() {
    triggerMode = 2;
    // The queue and m_currentTrigger share this list, so items added after it is queued still
    // reach it.
    m_currentTrigger = std::make_shared<std::vector<TriggerItem>>();
    m_endTriggers->push_back(m_currentTrigger);
    return *this;
}

UIAgileObject& UIAgileObject::SetTrigger(std::string triggerAgile, Ref<SceneObject> triggerTarget, bool isMain) {
    // Also fails after Play by name, which sets triggerMode back to 0: a list has to be opened
    // again for each new set-up.
    if (triggerMode == 0 || !m_currentTrigger)
        throw std::logic_error("调用SetTrigger前,必须调用OpenStartTrigger() 或者 OpenEndTrigger()");
    m_currentTrigger->push_back(TriggerItem{std::move(triggerAgile), std::move(triggerTarget), isMain});
    return *this;
}

UIAgileObject& UIAgileObject::SetTrigger(const TriggerItem& triggerItem) {
    if (triggerMode == 1 && m_startTriggers->empty())
        throw std::logic_error("调用SetTrigger前,必须调用OpenStartTrigger()");
    if (triggerMode == 2 && m_endTriggers->empty()) throw std::logic_error("调用SetTrigger前,必须调用OpenEndTrigger()");
    if (triggerMode == 0 || !m_currentTrigger)
        throw std::logic_error("调用SetTrigger前,必须调用OpenStartTrigger() 或者 OpenEndTrigger()");
    m_currentTrigger->push_back(triggerItem);
    return *this;
}

UIAgileObject& UIAgileObject::SetTimeScale(float timeScale) {
    m_timeScale = timeScale;
    return *this;
}

UIAgileObject& UIAgileObject::PlayingDepth(int depth) {
    // The base for particle sorting: PlayParticle draws one above or one below this value.
    m_sortingOrder = depth;
    return *this;
}

UIAgileObject& UIAgileObject::ResetOriginal() {
    // The request is used up by one restore, at the end of the run or when the object is disabled
    // or destroyed. Play by name drops it when fixOriginal is set.
    m_resetOriginal = true;
    return *this;
}

UIAgileObject& UIAgileObject::OnAllComplete(std::function<void()> finishedCallback) {
    // Stays in place after a run, unlike the tween callback, which CompleteAgile clears.
    m_finishedCallback = std::move(finishedCallback);
    return *this;
}

UIAgileObject& UIAgileObject::OnSubItemComplete(std::function<void(int)> animationCallback) {
    m_animationCallback = std::move(animationCallback);
    return *this;
}

UIAgileObject& UIAgileObject::OnTweenComplete(std::function<void(int, int, UITweenType)> tweenerCallback) {
    m_tweenCallback = std::move(tweenerCallback);
    return *this;
}

UIAgileObject& UIAgileObject::OnTriggerComplete(std::function<void(const std::string&)> triggerCallback) {
    m_onTriggerCallback = std::move(triggerCallback);
    return *this;
}

// --- playing -----------------------------------------------------------------------------------

void UIAgileObject::JoinPlaying() {
    Ref<UIAgileObject> self(this);
    // The search keeps an object that plays again from being listed twice.
    if (std::find(m_playingAgiles.begin(), m_playingAgiles.end(), self) == m_playingAgiles.end())
        m_playingAgiles.push_back(self);
}

void UIAgileObject::LeavePlaying() {
    Ref<UIAgileObject> self(this);
    std::erase(m_playingAgiles, self);
}

void UIAgileObject::Play(std::string_view agileName) {
    // A request made while a run is playing is dropped, not queued. A run in the Looping state
    // does not block a new one.
    if (IsBlank(agileName) || State == AnimState::Playing) return;
    triggerMode = 0;
    m_agileName = std::string(agileName);
    // Forgets the clip component of the last run, so that FindClipComponent searches again.
    m_animation.reset();

    const AgileDB* db = AgileDB::Instance();
    // A missing database and an unknown name both end as null and are reported alike below.
    const Agile* agile = db ? db->GetAgile(agileName) : nullptr;
    const std::string prefix = "<color=green>" + gameObject().name() + "</color> " + m_agileName + " ";
    if (!agile) {
        GameDebug::LogError(DebugTag, prefix + "is null!");
        return;
    }
    if (agile->datas.empty()) {
        GameDebug::LogError(DebugTag, prefix + "has no datas!");
        return;
    }
    m_currentAgile = agile;
    // Steps are numbered from 1 within each run.
    m_agileSubCode = 0;
    JoinPlaying();

    if (fixOriginal) {
        // With fixOriginal the values are saved on the first run only, so later runs do not take a
        // moved or faded state for the original.
        m_resetOriginal = false;
        if (!m_hasfixOriginal) {
            SaveOriginalValue();
            m_hasfixOriginal = true;
        }
    } else {
        SaveOriginalValue();
    }

    FireDynamicTriggers(m_startTriggers, true);

    // Makes the step overload queue what it cannot start yet. With playable steps A, B and C, A
    // starts and sets State to Playing, then B and C wait in m_playSequence. If A has only endless
    // tweens, State is Looping and B starts at once.
    m_openSequence = true;
    for (const AgileData& step : agile->datas) Play(step);

    ignorePos = ignoreScale = ignoreAlpha = ignoreRotation = ignoreColor = false;

    // No step was playable: nothing will ever complete, so the run ends here, as a step that
    // starts no completing tween does.
    if (m_agileSubCode == 0) {
        State = AnimState::Looping;
        SafeCall::Call(m_finishedCallback);
        LeavePlaying();
    }
}

void UIAgileObject::Play(const AgileData& animData) {
    // An invalid step returns before m_agileSubCode is raised, so it takes no step number.
    if (!animData.Valid()) return;
    if (m_openSequence && State == AnimState::Playing) {
        // The queue holds plain pointers into the preset, so the preset's step list must stay in
        // place until the run ends. A step with the same name as the current one is not queued.
        if (!(agileData && agileData->name == animData.name)) m_playSequence.push_back(&animData);
        return;
    }
    agileData = &animData;
    ResetAnimation();
    ++m_agileSubCode;

    const AgileData& step = animData;
    // Counts only tweens that will complete. A step with a single fade and an endless rotation
    // gives 1, so the fade alone decides when the step is over.
    int counted = 0;
    if (step.CanPlayPos() && !ignorePos &&
        StartChannel(m_tweenPos, *step.posData, UITweenType::Pos, &UIAgileObject::m_effectStartPos))
        ++counted;
    if (step.CanPlayScale() && !ignoreScale &&
        StartChannel(m_tweenScale, *step.scaleData, UITweenType::Scale, &UIAgileObject::m_effectStartScale))
        ++counted;
    if (step.CanPlayAlpha() && !ignoreAlpha &&
        StartChannel(m_tweenAlpha, *step.alphaData, UITweenType::Alpha, &UIAgileObject::m_effectStartAlpha))
        ++counted;
    if (step.CanPlayRotate() && !ignoreRotation &&
        StartChannel(m_tweenRotate, *step.rotateData, UITweenType::Rotate, &UIAgileObject::m_effectStartRotation))
        ++counted;
    if (step.CanPlayColor() && !ignoreColor &&
        StartChannel(m_tweenColor, *step.colorData, UITweenType::Color, &UIAgileObject::m_effectStartColor))
        ++counted;

    State = counted > 0 ? AnimState::Playing : AnimState::Looping;
    // Endless tweens get no completion handler, so CountAnimation would not be reached: the finish
    // is reported here while the loops go on running.
    if (counted == 0) {
        SafeCall::Call(m_finishedCallback);
        LeavePlaying();
    }
    FireStaticTriggers(step.startTriggerObj, step.startTrigger, step.startTriggerCount);
}

platform::Animation* UIAgileObject::FindClipComponent() {
    // The component is cached for the run. Failing that, one found on the object or its children
    // is used, and a new one is added only as a last resort.
    if (platform::Animation* cached = m_animation.get()) return cached;
    platform::Animation* anim = gameObject().getComponentInChildren<platform::Animation>(true);
    if (!anim) anim = &gameObject().addComponent<platform::Animation>();
    m_animation = Ref<platform::Animation>(anim);
    return anim;
}

// Attaches sound, completion, clip and particle effect to one tween and starts it. Returns true
// only if the tween will complete, which is what the step overload counts; an inactive tween and
// an endless one both give false.
bool UIAgileObject::StartChannel(platform::Tween& tween, const TweenerData& record, UITweenType type,
                                 std::shared_ptr<ParticleEffect> UIAgileObject::*effectSlot) {
    if (!tween.isActive()) return false;
    if (!record.sound.empty()) GameAudioManager::PlaySound(record.sound);

    // The callbacks hold this reference and check it when they run, as the object may be gone by
    // then.
    Ref<UIAgileObject> self(this);
    bool completes = false;
    // A negative loop count is treated as endless. Counting such a tween would leave the step
    // waiting for a completion that does not come.
    if (tween.loops() >= 0) {
        ++m_playingTweenCount;
        tween.onComplete([self, type] {
            if (UIAgileObject* o = self.get()) o->CountAnimation(type);
        });
        completes = true;
    }

    Ref<platform::AnimationClip> clip;
    std::string clipName = agileData ? agileData->clipName : std::string();
    if (!clipName.empty()) {
        platform::Animation* anim = FindClipComponent();
        // A clip already on the component is used first; otherwise it is fetched from the bundles
        // and added under its name. A clip that cannot be found is logged, and the tween still
        // plays without it.
        clip = anim->getClip(clipName);
        if (!clip) {
            clip = GameBundleManager::GetAnimationClip(clipName);
            if (clip) anim->addClip(clip, clipName);
        }
        if (!clip)
            GameDebug::LogError(DebugTag, "找不 Animation 动画文件:" + clipName);
        else
            anim->setClip(clip);
    }

    // The start handler captures this copy, so it does not depend on the record when it runs.
    const TweenerEffectData effect = record.effect;
    tween.onStart([self, clip, clipName, effect, effectSlot] {
        UIAgileObject* o = self.get();
        if (!o) return;
        if (clip) {
            if (platform::Animation* anim = o->m_animation.get()) {
                anim->setPlayAutomatically(false);
                anim->setEnabled(true);
                anim->play(clipName);
                if (platform::AnimationState* state = anim->state(clipName)) {
                    state->setTime(0.0f);
                    // m_timeScale stretches time here: 2 plays the clip at speed 0.5, and 0.5 at
                    // speed 2. Zero falls back to normal speed to avoid dividing by it.
                    state->setSpeed(o->m_timeScale != 0.0f ? 1.0f / o->m_timeScale : 1.0f);
                }
                // Applies the clip's first frame right away instead of leaving the old pose up
                // until the next update.
                anim->sample();
            }
        }
        // The effect is kept in its channel's slot so that StopChannelEffects can end it later.
        if (!IsBlank(effect.effect)) o->*effectSlot = o->PlayParticle(effect);
    });
    // Started last, once the handlers are in place, so that neither the start nor the completion
    // is missed.
    tween.play();
    return completes;
}

// Detects a callback that added steps: with 2 steps noted before the call and 3 after it, this
// throws. A queue that shrank or kept its size passes.
void UIAgileObject::CheckQueue(size_t noted) const {
    if (m_playSequence.size() > noted) {
        const std::string agileId = m_currentAgile ? m_currentAgile->Id : std::string();
        throw std::logic_error("AgileObject Error! " + agileId + " 不能在回调中改变动画播放序列!");
    }
}

// Takes the completion of one counted tween. With three counted tweens the first two only report
// to the tween callback; the third closes the step and moves the run on.
void UIAgileObject::CountAnimation(UITweenType type) {
    ++m_playedTweenCount;
    const size_t noted = m_playSequence.size();
    if (m_playedTweenCount < m_playingTweenCount) {
        if (m_tweenCallback) {
            // Called through a copy, since the callback may replace m_tweenCallback while it runs.
            auto cb = m_tweenCallback;
            cb(m_agileSubCode, m_playedTweenCount, type);
        }
        CheckQueue(noted);
        return;
    }

    // Kept in a local because the callbacks below may start another step and so change agileData;
    // the end triggers must come from the step that just finished.
    const AgileData* step = agileData;
    // Writes the exact end value, but only for the channel whose completion closed the step.
    if (step && type == UITweenType::Color && step->colorData) SetColorValue(step->colorData->to);
    if (step && type == UITweenType::Alpha && step->alphaData) SetAlphaValue(step->alphaData->to);
    if (m_tweenCallback) {
        auto cb = m_tweenCallback;
        cb(m_agileSubCode, m_playedTweenCount, type);
    }
    // Set before the callbacks, so that they find the step finished and not still playing.
    State = AnimState::Played;
    CheckQueue(noted);
    SafeCall::Call(m_animationCallback, m_agileSubCode);
    CheckQueue(noted);
    if (step) FireStaticTriggers(step->endTriggerObj, step->endTrigger, step->endTriggerCount);

    // Goes on only if steps were waiting before the callbacks ran and some are still there;
    // otherwise the run is complete.
    if (noted > 0 && !m_playSequence.empty()) {
        const AgileData* next = m_playSequence.front();
        m_playSequence.pop_front();
        // Even if a callback or trigger has set State to Playing again, the step overload now
        // starts the step instead of putting it back in the queue.
        m_openSequence = false;
        Play(*next);
        return;
    }
    CompleteAgile();
}

void UIAgileObject::CompleteAgile() {
    // Ends the run in a fixed order: end triggers first, then effects and the clip reference are
    // released, then the original values are restored if asked for. The finished callback comes
    // after the restore, so it sees the object in its final state.
    FireDynamicTriggers(m_endTriggers, false);
    StopChannelEffects();
    m_agileSubCode = 0;
    m_animation.reset();
    OnComplete();
    m_tweenCallback = nullptr;
    if (m_resetOriginal) {
        ResetToOriginalValue();
        m_resetOriginal = false;
    }
    SafeCall::Call(m_finishedCallback);
    LeavePlaying();
}

void UIAgileObject::OnComplete() { m_agileName.clear(); }

void UIAgileObject::Ignore(bool pos, bool scale, bool alpha, bool rotation, bool color) {
    // Holds for one call of Play by name, which clears all five flags after going through the
    // steps, so they have to be set again for another run.
    ignorePos = pos;
    ignoreScale = scale;
    ignoreAlpha = alpha;
    ignoreRotation = rotation;
    ignoreColor = color;
}

// --- stopping ----------------------------------------------------------------------------------

void UIAgileObject::Stop(bool execComplete) {
    platform::Tween UIAgileObject::*order[] = {&UIAgileObject::m_tweenAlpha, &UIAgileObject::m_tweenColor,
                                               &UIAgileObject::m_tweenPos, &UIAgileObject::m_tweenRotate,
                                               &UIAgileObject::m_tweenScale};
    for (auto member : order) {
        platform::Tween tween = this->*member;  // read when its turn comes
        // With execComplete the tween is finished rather than just dropped, and finishing it may
        // run CountAnimation and start a queued step.
        if (tween.isActive() && !tween.isComplete()) tween.kill(execComplete);
    }
    m_tweenPos = m_tweenScale = m_tweenAlpha = m_tweenRotate = m_tweenColor = platform::Tween();
    // Leaves the object ready for a new Play by name, which refuses only while State is Playing.
    State = AnimState::Played;
}

void UIAgileObject::StopAll() {
    if (m_playingAgiles.empty()) return;
    // Stopping with completion can end a run and call LeavePlaying, which erases from the list;
    // walking a copy keeps the loop valid.
    const auto copy = m_playingAgiles;
    for (const auto& ref : copy)
        if (UIAgileObject* o = ref.get()) o->Stop(true);
    m_playingAgiles.clear();
}

void UIAgileObject::onDisable() {
    if (m_resetOriginal) {
        ResetToOriginalValue();
        m_resetOriginal = false;
    }
    LeavePlaying();
    // A step that is partly through is completed: with 1 of 3 tweens done, the other two are
    // finished so that the step does not stay half applied. With none or all of them done, the
    // tweens are just dropped.
    if (m_playedTweenCount == 0)
        Stop(false);
    else if (m_playedTweenCount < m_playingTweenCount)
        Stop(true);
    else
        Stop(false);
}

void UIAgileObject::onDestroy() {
    if (m_resetOriginal) {
        ResetToOriginalValue();
        m_resetOriginal = false;
    }
    LeavePlaying();
    // Tweens are killed without completing, so that no completion starts further steps on an
    // object that is going away.
    Stop(false);
}

// --- triggers ----------------------------------------------------------------------------------

UIAgileObject* UIAgileObject::InitTrigger(SceneObject& obj, const std::string& agileName) {
    // Readies another object to play a triggered preset, adding the component if it has none. An
    // object inactive in the hierarchy gives null, and the callers skip it.
    UIAgileObject* target = obj.getComponent<UIAgileObject>();
    if (!target) target = &obj.addComponent<UIAgileObject>();
    if (!obj.activeInHierarchy()) return nullptr;
    target->m_resetOriginal = true;
    // Passed on so that triggers fired by the target in turn report to the same callback.
    target->m_onTriggerCallback = m_onTriggerCallback;
    Ref<UIAgileObject> self(this);
    // Replaces the target's own finished callback: the end of its run is reported here under the
    // preset name it was triggered with.
    target->m_finishedCallback = [self, agileName] {
        UIAgileObject* o = self.get();
        if (o && o->m_onTriggerCallback) {
            auto cb = o->m_onTriggerCallback;
            cb(agileName);
        }
    };
    return target;
}

void UIAgileObject::FireStaticTriggers(const std::vector<std::string>& objs, const std::vector<std::string>& agiles,
                                       int count) {
    // Takes the smallest of the three sizes: count 3 with 2 objects and 3 presets fires 2
    // triggers. A negative count is raised to 0 first, as the cast to size_t would turn it into a
    // huge number.
    const size_t n = std::min({static_cast<size_t>(std::max(count, 0)), objs.size(), agiles.size()});
    for (size_t i = 0; i < n; ++i) {
        SceneObject* obj = FindInScene(objs[i]);
        if (!obj) {
            GameDebug::LogError(DebugTag, "<color=green>" + m_agileName + "</color> could no found trigger object:<color=red>" +
                                              objs[i] + "</color>");
            continue;
        }
        // Tested before InitTrigger, so an inactive object does not get a component added.
        if (!obj->activeInHierarchy()) continue;
        if (UIAgileObject* target = InitTrigger(*obj, agiles[i])) target->Play(agiles[i]);
    }
}

// Fires one list per call and leaves the rest. With lists L1 and L2 queued, L1 fires now; if it
// has a main item, that item's target gets the same queue and fires L2 when it starts (start
// lists) or completes (end lists).
void UIAgileObject::FireDynamicTriggers(std::shared_ptr<TriggerQueue>& queue, bool startLists) {
    if (!queue || queue->empty()) return;
    // queue refers to a member that playing a target may replace; this copy keeps the queue itself
    // alive until the loop ends.
    std::shared_ptr<TriggerQueue> keep = queue;
    TriggerList list = keep->front();
    keep->pop_front();
    // Closes the list for set-up: SetTrigger throws from now on instead of adding to a list
    // already taken for firing.
    if (m_currentTrigger == list) m_currentTrigger.reset();
    for (const TriggerItem& item : *list) {
        SceneObject* obj = item.TriggerTarget.get();
        if (!obj) continue;
        UIAgileObject* target = InitTrigger(*obj, item.Agile);
        if (!target) continue;
        // The queue is handed over before the target plays, because start lists are fired inside
        // its Play.
        if (item.IsMain && !keep->empty() && target != this) {
            if (startLists)
                target->m_startTriggers = keep;
            else
                target->m_endTriggers = keep;
        }
        target->Play(item.Agile);
    }
}

// --- original values -----------------------------------------------------------------------------

void UIAgileObject::SaveOriginalValue() {
    // A fade that was not undone left the targets at a share of their own alpha: a target saved
    // before keeps the own alpha saved then, so that a fade-in after a fade-out comes back to it.
    std::vector<Ref<platform::SpriteRenderer>> fadedRenders;
    std::vector<Ref<platform::Graphic>> fadedGraphics;
    std::vector<float> fadedRenderAlphas, fadedGraphicAlphas;
    // The old lists are moved aside before the clearing below, so that ownAlpha can still look the
    // alphas up.
    if (m_alphaFaded) {
        fadedRenders.swap(m_renders);
        fadedGraphics.swap(m_graphics);
        fadedRenderAlphas.swap(m_renderOriginalAlphas);
        fadedGraphicAlphas.swap(m_graphicrenderOriginalAlphas);
    }
    m_renders.clear();
    m_graphics.clear();
    m_renderOriginalAlphas.clear();
    m_graphicrenderOriginalAlphas.clear();
    m_canvasGroup.reset();
    m_canvansOriginalAlpha = 0.0f;

    // The first step that uses alpha or colour decides for the whole preset which targets are
    // collected. If none does, the lists stay empty and fades and tints have nothing to act on.
    const AgileData* first = nullptr;
    if (m_currentAgile) {
        for (const AgileData& d : m_currentAgile->datas) {
            if (d.useAlpha || d.useColor) {
                first = &d;
                break;
            }
        }
    }
    auto takeRenderers = [&] {
        for (auto* r : gameObject().getComponentsInChildren<platform::SpriteRenderer>())
            if (r->enabled()) m_renders.emplace_back(r);
    };
    // A transparent hit area has nothing to show: a fade or tint leaves it out, so that a window
    // fading in does not turn its tap catcher into a white sheet.
    auto takeGraphics = [&] {
        for (auto* g : gameObject().getComponentsInChildren<platform::Graphic>()) {
            const auto* image = dynamic_cast<const platform::UiImage*>(g);
            if (g->enabled() && !(image && image->isTransparentHitArea())) m_graphics.emplace_back(g);
        }
    };
    if (first && first->useAlpha) {
        if (auto* group = gameObject().getComponent<platform::CanvasGroup>()) m_canvasGroup = Ref<platform::CanvasGroup>(group);
        takeRenderers();
        // With a canvas group the graphics are left out, so a fade goes to the group and not to
        // each graphic as well. Sprite renderers are collected either way.
        if (!m_canvasGroup) takeGraphics();
    } else if (first) {
        takeRenderers();
        takeGraphics();
    }
    // Finds the target among those saved before the fade. A plate with own alpha 0.5 that was
    // faded to 0 gets 0.5 back, not the 0 it shows now; a target not found there gives its current
    // alpha.
    auto ownAlpha = [](const auto& target, const auto& before, const std::vector<float>& alphas) {
        for (size_t i = 0; i < before.size() && i < alphas.size(); ++i)
            if (before[i].get() == target.get()) return alphas[i];
        return target->color().a;
    };
    // The alpha lists run parallel to the target lists: entry i belongs to target i, and later
    // code relies on that order.
    for (const auto& r : m_renders) m_renderOriginalAlphas.push_back(ownAlpha(r, fadedRenders, fadedRenderAlphas));
    for (const auto& g : m_graphics) m_graphicrenderOriginalAlphas.push_back(ownAlpha(g, fadedGraphics, fadedGraphicAlphas));
    if (m_canvasGroup) m_canvansOriginalAlpha = m_canvasGroup->alpha();

    const platform::Transform& t = transform();
    originalPos = t.position();
    originalLocalPos = t.localPosition();
    originalRotate = t.localEulerAngles();
    originalScale = t.localScale();
}

void UIAgileObject::ResetToOriginalValue() {
    if (!isAttached()) return;
    platform::Transform& t = transform();
    t.setPosition(originalPos);
    // Written after the world position, so the local one decides if the parent has moved since the
    // values were saved.
    t.setLocalPosition(originalLocalPos);
    t.setLocalScale(originalScale);
    t.setLocalEulerAngles(originalRotate);
    // Alphas are put back only if alphaSet or colorSet has run. The rest of each colour is left as
    // it is, since only the alpha was saved.
    if (!m_colorChange) return;
    for (size_t i = 0; i < m_renders.size() && i < m_renderOriginalAlphas.size(); ++i)
        if (auto* r = m_renders[i].get()) r->setColor(WithAlpha(r->color(), m_renderOriginalAlphas[i]));
    for (size_t i = 0; i < m_graphics.size() && i < m_graphicrenderOriginalAlphas.size(); ++i)
        if (auto* g = m_graphics[i].get()) g->setColor(WithAlpha(g->color(), m_graphicrenderOriginalAlphas[i]));
    if (auto* group = m_canvasGroup.get()) group->setAlpha(m_canvansOriginalAlpha);
    // The targets show their own alphas again, so the next save may read them directly.
    m_alphaFaded = false;
}

// --- alpha and colour ----------------------------------------------------------------------------

// A fade scales each saved target's own alpha: a half see-through plate fading from 1 to 0 goes
// from 0.5 to 0, never up to 1. A canvas group's alpha is the fade itself.
void UIAgileObject::FadeSavedTargets(float alpha) {
    // A canvas group alone does not set the mark, because its alpha is not scaled by a saved one.
    // The mark stays until the original values are restored.
    m_alphaFaded = m_alphaFaded || !m_renders.empty() || !m_graphics.empty();
    for (size_t i = 0; i < m_renders.size(); ++i)
        if (auto* r = m_renders[i].get()) r->setColor(WithAlpha(r->color(), alpha * OwnAlpha(m_renderOriginalAlphas, i)));
    for (size_t i = 0; i < m_graphics.size(); ++i)
        if (auto* g = m_graphics[i].get()) g->setColor(WithAlpha(g->color(), alpha * OwnAlpha(m_graphicrenderOriginalAlphas, i)));
}

float UIAgileObject::OwnAlpha(const std::vector<float>& originals, size_t i) {
    // A target without a saved alpha counts as fully opaque and so takes the fade value as it is.
    return i < originals.size() ? originals[i] : 1.0f;
}

// Shows an alpha without recording it: unlike alphaSet, it leaves m_alphaValue and m_colorChange
// alone.
void UIAgileObject::SetAlphaValue(float alpha) {
    FadeSavedTargets(alpha);
    if (auto* group = m_canvasGroup.get()) group->setAlpha(alpha);
}

void UIAgileObject::alphaSet(float alpha) {
    m_alphaValue = alpha;
    FadeSavedTargets(alpha);
    if (auto* group = m_canvasGroup.get()) group->setAlpha(alpha);
    // Lets ResetToOriginalValue know that there are alphas to put back.
    m_colorChange = true;
}

void UIAgileObject::SetColorValue(Color color) {
    // Read from the current step; with no step or no colour record the colour goes to the targets
    // themselves.
    const bool hdr = agileData && agileData->colorData && agileData->colorData->hdr;
    for (const auto& ref : m_renders) {
        auto* r = ref.get();
        if (!r) continue;
        if (hdr) {
            if (auto* m = r->material().get()) m->setColor(color);
        } else {
            // Replaces the whole colour including its alpha; a tint is not scaled by the saved
            // alpha as a fade is.
            r->setColor(color);
        }
    }
    for (const auto& ref : m_graphics) {
        auto* g = ref.get();
        if (!g) continue;
        if (hdr) {
            if (auto* m = g->material().get()) m->setColor(color);
        } else {
            g->setColor(color);
        }
    }
}

void UIAgileObject::colorSet(Color color) {
    m_colorValue = color;
    SetColorValue(color);
    m_colorChange = true;
}

// --- effects -------------------------------------------------------------------------------------

std::shared_ptr<ParticleEffect> UIAgileObject::PlayParticle(const TweenerEffectData& effect) {
    // Without the manager the effect is skipped and its slot stays null, which StopEffect accepts;
    // the tween itself goes on.
    if (!EffectManager::Instance) {
        GameDebug::LogError(DebugTag, "EffectManager 未创建, 跳过特效: " + effect.effect);
        return nullptr;
    }
    std::shared_ptr<ParticleEffect> particle = EffectManager::Instance->CreateEffect<ParticleEffect>(effect.effect);
    if (SceneObject* obj = particle->EffectObj(); obj && effect.sort != TweenEffectSorting::None) {
        auto* group = obj->getComponent<platform::SortingGroup>();
        if (!group) group = &obj->addComponent<platform::SortingGroup>();
        // With a playing depth of 10, Front gives order 11 and Back gives 9. A sorting of None
        // leaves the effect's own order untouched.
        group->setSortingOrder(effect.sort == TweenEffectSorting::Front ? m_sortingOrder + 1 : m_sortingOrder - 1);
    }
    particle->SetOffset(effect.offset);
    particle->SetDelay(effect.delay);
    particle->SetTarget(transform(), effect.asChild, false);
    particle->SetScale(effect.scale);
    particle->SetLayer(gameObject().layer());
    // Comes after all the settings, so the effect starts with its offset, delay, target, scale and
    // layer in place.
    particle->Play();
    return particle;
}

void UIAgileObject::StopEffect(const std::shared_ptr<ParticleEffect>& effect) {
    if (effect) effect->Stop();
}

void UIAgileObject::StopChannelEffects() {
    for (auto* slot : {&m_effectStartPos, &m_effectStartScale, &m_effectStartAlpha, &m_effectStartRotation,
                       &m_effectStartColor}) {
        StopEffect(*slot);
        // Emptying the slot keeps a later call from stopping the same effect twice.
        slot->reset();
    }
}

void UIAgileObject::Print() const {
    GameDebug::Log(DebugTag, gameObject().name() + " Playing = " + std::to_string(m_playingTweenCount) +
                                 " Played = " + std::to_string(m_playedTweenCount));
}

}  // namespace tovanest
