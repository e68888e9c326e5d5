/*
 * Runs a gift box through a fixed sequence of steps: waiting while it flies in, ready for the
 * claim, opening, opened, paid. OnPreShow resets the sequence and starts the fly, whose completion
 * callback enables the claim button. OnClaim then hands control to OnUpdate, which makes the last
 * moves by frame time counted from the click. The shared m_step decides whether a click or a frame
 * may act, and m_showing ties the fly's callbacks to the showing that started them.
 */
#include "shop/UISubscriptionDailyReward.h"

#include <memory>
#include <string>

#include "content/GameBundleManager.h"
#include "framework/app/AppExtensions.h"
#include "framework/services/GameDebug.h"
#include "platform/anim/Animation.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiImage.h"
#include "player/GameRewardManager.h"
#include "shop/SubscribeManager.h"
#include "ui/animation/AgileManager.h"
#include "ui/animation/Mode2Agile.h"
#include "ui/effects/EffectManager.h"
#include "ui/effects/ParticleEffect.h"

namespace tovanest {

namespace {

// Plays the particle effect `name` as a child of `parent`, at the windows' effect scale; a missing
// effect is logged and the window goes on without it.
void PlayEffect(const char* name, platform::Transform* parent) {
    EffectManager* effects = EffectManager::Instance;
    if (effects == nullptr || parent == nullptr) {
        GameDebug::LogError("UISubscriptionDailyReward", std::string("cannot play the effect ") + name);
        return;
    }
    std::shared_ptr<ParticleEffect> effect = effects->CreateEffect<ParticleEffect>(name);
    // A missing effect is recognised by IsBound, not by a null pointer.
    if (!effect->IsBound()) {
        GameDebug::LogError("UISubscriptionDailyReward", std::string("missing effect ") + name);
        return;
    }
    constexpr float s = UISubscriptionDailyReward::kEffectScale;
    effect->SetTarget(*parent).SetLocalPosition({0.0f, 0.0f, 0.0f}).SetScale({s, s, 1.0f});
    effect->Play();
}

}  // namespace

void UISubscriptionDailyReward::OnCreate() {
    GameBundleManager::LoadBundleSpriteAtlas("ui/ui_subscription");
    if (platform::UiImage* icon = GetChildComponent<platform::UiImage>("ImageIcon")) AppExtensions::SetSprite(icon, "a_vip_crown");
    m_buttonGetReward = GetChildComponent<platform::Button>("ButtonGetReward");
    m_rewardBox = GetChildComponent<platform::UiImage>("ImageRewardBox");
    m_boxTarget = Find("BoxTarget", transform.get());
    m_subscribeIcon = Find("ImageIcon", transform.get());
    // The clips sit on the box image's own object, so without a box m_animation stays empty and
    // PlayClip does nothing.
    if (platform::UiImage* box = m_rewardBox.get()) m_animation = box->gameObject().getComponent<platform::Animation>();
    AddClickEvent(m_buttonGetReward.get(), [this] { OnClaim(); });
}

void UISubscriptionDailyReward::OnPreShow() {
    // The fly's callbacks keep this number: if the window is shown again while fly 1 is running,
    // m_showing becomes 2 and the callbacks holding 1 return at once.
    const int showing = ++m_showing;
    m_step = Step::Waiting;
    m_time = 0.0f;
    platform::UiImage* box = m_rewardBox.get();
    platform::Transform* icon = m_subscribeIcon.get();
    if (box != nullptr) {
        // An earlier showing may have left the opened-box sprite, so the closed one is put back;
        // the box stays hidden until the delayed fly starts.
        AppExtensions::SetSprite(box, "c_room_progress_gift3");
        box->gameObject().setActive(false);
        if (icon != nullptr) box->gameObject().transform().setPosition(icon->position());
    }
    if (platform::Button* claim = m_buttonGetReward.get()) claim->setInteractable(false);
    PlayEffect(kGlowEffect, icon);
    // Without a box there is no fly, so the step stays Waiting and the claim button stays
    // disabled.
    if (box == nullptr) return;

    platform::Transform& self = box->gameObject().transform();
    const platform::Vector3 from = icon != nullptr ? icon->position() : self.position();
    // The box has already been moved onto the icon, so with no target both ends are the icon's
    // position and the box stays there.
    const platform::Vector3 to = m_boxTarget ? m_boxTarget->position() : self.position();
    // The callbacks hold a raw `this`, so they test this weak pointer before reading any member.
    std::weak_ptr<UIWindow> alive = weak_from_this();
    AgileManager::Mode2Agile* fly = AgileManager::Mode2(kFlyPreset, &box->gameObject());
    fly->Delay(kFlyDelay)->MoveFromTo(from, to);
    fly->OnStart([this, alive, showing](platform::SceneObject* object) {
        if (alive.expired() || showing != m_showing) return;
        if (object != nullptr) object->setActive(true);
        PlayClip(kFlyClip);
    });
    fly->OnAllComplete([this, alive, showing] {
        if (alive.expired() || showing != m_showing || m_step != Step::Waiting) return;
        if (platform::Button* claim = m_buttonGetReward.get()) claim->setInteractable(true);
        PlayClip(kIdleClip);
        m_step = Step::Ready;
    });
    fly->Play();
}

void UISubscriptionDailyReward::OnUpdate() {
    if (m_step != Step::Opening && m_step != Step::Opened) return;
    m_time += platform::Time::deltaTime();
    platform::UiImage* box = m_rewardBox.get();
    if (m_step == Step::Opening) {
        // Both thresholds count from the claim: the box opens at 0.67 and the gift is paid at
        // 0.79. A single long frame of 1.0 passes both in one call, because nothing returns after
        // Opened.
        if (m_time < kOpenAt) return;
        if (box != nullptr) {
            PlayEffect(kOpenEffect, &box->gameObject().transform());
            AppExtensions::SetSprite(box, "c_room_progress_gift3_empty");
        }
        m_step = Step::Opened;
    }
    if (m_time < kRewardAt) return;
    // Set before paying, so that later frames leave at the top and the gift is sent once per
    // claim.
    m_step = Step::Paid;
    if (SubscribeManager* vip = SubscribeManager::Instance) vip->SendDailyReward();
    if (GameRewardManager* rewards = GameRewardManager::Instance) rewards->RewardAgile(kRevealPreset).Show(GameRewardManager::WindowMode::Pop);
}

void UISubscriptionDailyReward::OnClaim() {
    // A second click finds the step at Opening and is dropped, so the timer is not restarted.
    if (m_step != Step::Ready) return;
    if (platform::Button* claim = m_buttonGetReward.get()) claim->setInteractable(false);
    m_step = Step::Opening;
    m_time = 0.0f;
    if (platform::UiImage* box = m_rewardBox.get()) AgileManager::Mode2(kOpenPreset, &box->gameObject())->Play();
}

void UISubscriptionDailyReward::PlayClip(const char* clip) {
    platform::Animation* animation = m_animation.get();
    if (animation != nullptr && animation->getClip(clip)) animation->play(clip);
}

}  // namespace tovanest
