/*
 * Tracks one play per scene object, keyed by the object's instance id, and calls back when it
 * starts and ends. CustomPlay finds the clip and hands out an item; the item's Start plays at once
 * or waits out a delay, and registers it in the shared table. Update, which has to be called
 * repeatedly, starts delayed plays, spots finished ones and delivers their completion on the
 * following call. The SetTo functions and ResetAnimation pose a component at a chosen time without
 * touching that table.
 */
#include "framework/util/AnimationExtensions.h"

#include <stdexcept>

#include "framework/services/IBundleSource.h"
#include "framework/services/GameDebug.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationState.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/Time.h"

namespace tovanest {

std::map<int, std::shared_ptr<AnimationExtensions::AnimationItem>> AnimationExtensions::m_animationItems;
// Plays found finished during the walk in Update; the item is kept beside the id so that a newer
// play under the same id is not erased.
std::vector<std::pair<int, std::shared_ptr<AnimationExtensions::AnimationItem>>> AnimationExtensions::m_removeIds;
std::vector<std::shared_ptr<AnimationExtensions::AnimationItem>> AnimationExtensions::m_completeItems;

namespace {

constexpr float kFramesPerSecond = 60.0f;

// Looks only at clips the component already holds, so the pose functions do nothing for a clip
// that exists just in a bundle.
bool HasClip(const platform::Animation* target, std::string_view name) {
    return target && !target->isDestroyed() && !name.empty() && target->getClip(name) != nullptr;
}

}  // namespace

// ---- AnimationItem ----

AnimationExtensions::AnimationItem::AnimationItem(platform::Ref<platform::Animation> anim, std::string clip,
                                                  float duration)
    : m_anim(std::move(anim)), m_clip(std::move(clip)), m_duration(duration) {
    if (m_anim == nullptr) throw std::invalid_argument("anim is null!");
    // Stored now because the table still needs the key after the object has been destroyed.
    m_objectId = m_anim->gameObject().instanceId();
}

AnimationExtensions::AnimationItem::AnimationItem(MissingClip, platform::Ref<platform::Animation> anim,
                                                  std::string clip)
    : AnimationItem(std::move(anim), std::move(clip), 0.0f) {
    m_missingClip = true;
}

bool AnimationExtensions::AnimationItem::Enabled() const {
    platform::Animation* anim = m_anim.get();
    return anim && anim->enabled();
}

void AnimationExtensions::AnimationItem::PlayClip() {
    m_isPlaying = true;
    if (m_onStart) m_onStart();
    platform::Animation* anim = m_anim.get();
    if (!anim) return;  // the start callback may have destroyed it
    anim->setEnabled(true);
    anim->play(m_clip);
}

void AnimationExtensions::AnimationItem::Complete() {
    if (m_onComplete) m_onComplete();
}

void AnimationExtensions::AnimationItem::Start() {
    // With a clock of 10 and a delay of 0.5 this is 10.5, and the first Update at or after that
    // time plays the clip.
    m_startTime = Now() + m_delay;
    if (m_missingClip) {
        // Nothing to play: the play supersedes whatever the object played, and is over at once.
        m_animationItems.erase(m_objectId);
        m_isPlaying = true;
        if (m_onStart) m_onStart();
        Complete();
        return;
    }
    if (m_delay != 0) {
        if (platform::Animation* anim = m_anim.get()) anim->setEnabled(false);
        m_isPlaying = false;
    } else {
        PlayClip();
    }
    // Registering last makes this item replace whatever the start callback registered for the same
    // object. shared_from_this requires the item to be owned by a shared_ptr, as those from
    // CustomPlay are.
    Register(shared_from_this());
}

// ---- AnimationExtensions ----

float AnimationExtensions::Now() { return platform::Time::time(); }

void AnimationExtensions::Register(const std::shared_ptr<AnimationItem>& item) {
    m_animationItems.erase(item->m_objectId);
    m_animationItems.emplace(item->m_objectId, item);
}

std::shared_ptr<AnimationExtensions::AnimationItem> AnimationExtensions::CustomPlay(platform::Animation* animation,
                                                                                  std::string_view clipName) {
    if (!animation || animation->isDestroyed()) throw std::invalid_argument("anim is null!");
    const std::string name(clipName);
    platform::Ref<platform::AnimationClip> clip = animation->getClip(name);
    if (clip == nullptr && !name.empty()) {
        clip = IBundleSource::Current().GetAnimationClip(name);
        // Added to the component so that PlayClip and later lookups find it by name.
        if (clip != nullptr) animation->addClip(clip, name);
    }
    if (clip == nullptr) {
        GameDebug::LogError("Animation", "not found " + name);
        return std::shared_ptr<AnimationItem>(new AnimationItem(AnimationItem::MissingClip{}, animation, name));
    }
    return std::make_shared<AnimationItem>(platform::Ref<platform::Animation>(animation), name, clip->length());
}

void AnimationExtensions::Update() {
    // Completions queued by the previous Update run first, even when no play is left in the table.
    if (!m_completeItems.empty()) {
        std::vector<std::shared_ptr<AnimationItem>> completed;
        // The swap empties the queue before any callback runs, since a callback may call Clear,
        // which would otherwise change the list being walked.
        completed.swap(m_completeItems);
        for (const auto& item : completed) item->Complete();
    }
    if (m_animationItems.empty()) return;

    const float now = Now();
    // A snapshot: start callbacks may start or clear plays while the table is walked.
    std::vector<std::pair<int, std::shared_ptr<AnimationItem>>> items(m_animationItems.begin(), m_animationItems.end());
    for (auto& [id, item] : items) {
        auto live = m_animationItems.find(id);
        // An earlier callback in this walk may have removed or replaced this play.
        if (live == m_animationItems.end() || live->second != item) continue;
        // A destroyed animation counts as finished, even while still in its delay, so its
        // completion callback runs too.
        if (item->IsDestoryed() || (item->m_isPlaying && now >= item->GetCompleteTime())) {
            m_completeItems.push_back(item);
            m_removeIds.emplace_back(id, item);
        } else if (!item->m_isPlaying && now >= item->m_startTime) {
            item->PlayClip();
        }
    }
    for (const auto& [id, item] : m_removeIds) {
        auto live = m_animationItems.find(id);
        if (live != m_animationItems.end() && live->second == item) m_animationItems.erase(live);
    }
    m_removeIds.clear();
}

// Forgets the play without stopping the animation; a completion already queued in m_completeItems
// still runs.
void AnimationExtensions::ClearPlayCallback(platform::Animation* animation) {
    if (!animation || animation->isDestroyed()) return;
    m_animationItems.erase(animation->gameObject().instanceId());
}

void AnimationExtensions::PoseAt(platform::Animation& target, std::string_view name, float time) {
    platform::AnimationState* state = target.state(name);
    if (!state) return;
    target.play(name);
    state->setTime(time);
    state->setEnabled(true);  // sample() poses enabled states only, also on an inactive object
    target.sample();
    // Left disabled so that the pose holds instead of playing on.
    state->setEnabled(false);
}

// Poses the component at the start of the clip. play() without a name takes the default clip, so
// the named one becomes the default for the moment: with "idle" as default and "walk" asked for,
// walk is set, time 0 is sampled, and idle is put back.
void AnimationExtensions::ResetAnimation(platform::Animation* target, std::string_view name) {
    if (!HasClip(target, name)) return;
    const platform::Ref<platform::AnimationClip> remembered = target->clip();
    bool swapped = false;
    if (remembered == nullptr || remembered->name() != name) {
        // The bundles' clip of that name becomes the default; a component that holds the clip
        // under that name but whose bundle is gone falls back on its own copy.
        platform::Ref<platform::AnimationClip> clip = IBundleSource::Current().GetAnimationClip(name);
        if (clip == nullptr) clip = target->getClip(name);
        target->setClip(clip);
        swapped = true;
    }
    platform::Ref<platform::AnimationClip> current = target->clip();
    if (current == nullptr) {
        GameDebug::LogError("ResetAnimation", "Can't find <Animation> name " + std::string(name));
        target->setClip(remembered);
        return;
    }
    target->play();
    if (platform::AnimationState* state = target->state(name)) {
        state->setTime(0.0f);
        state->setEnabled(true);
        target->sample();
        state->setEnabled(false);
    }
    if (swapped) target->setClip(remembered);
}

void AnimationExtensions::SetToTime(platform::Animation* target, std::string_view name, float time) {
    if (!HasClip(target, name)) return;
    PoseAt(*target, name, time);
}

void AnimationExtensions::SetToFrame(platform::Animation* target, std::string_view name, int frame) {
    if (!HasClip(target, name)) return;
    // Frame 90 becomes 1.5 seconds. A time past the clip's end is logged below, yet the pose is
    // still set with it.
    const float time = static_cast<float>(frame) / kFramesPerSecond;
    if (time > target->getClip(name)->length()) {
        GameDebug::LogError("Animation", "Current Clip's length is shorter than frame time!");
    }
    PoseAt(*target, name, time);
}

void AnimationExtensions::SetToEnd(platform::Animation* target, std::string_view name) {
    if (!HasClip(target, name)) return;
    PoseAt(*target, name, target->getClip(name)->length());
}

float AnimationExtensions::GetTime(platform::Animation* target, std::string_view name) {
    if (!HasClip(target, name)) return 0.0f;
    const platform::AnimationState* state = target->state(name);
    return state ? state->time() : 0.0f;
}

void AnimationExtensions::SyncPlayTime(platform::Animation* target) {
    if (!target || target->isDestroyed()) return;
    platform::Ref<platform::AnimationClip> clip = target->clip();
    if (clip == nullptr) return;
    // Components synced at the same clock reading get the same time, so copies of a clip run in
    // step.
    if (platform::AnimationState* state = target->state(clip->name())) state->setTime(Now());
}

std::shared_ptr<AnimationExtensions::AnimationItem> AnimationExtensions::Registered(int objectInstanceId) {
    auto it = m_animationItems.find(objectInstanceId);
    return it == m_animationItems.end() ? nullptr : it->second;
}

// Queued completions are dropped as well, so their callbacks never run.
void AnimationExtensions::Clear() {
    m_animationItems.clear();
    m_removeIds.clear();
    m_completeItems.clear();
}

}  // namespace tovanest
