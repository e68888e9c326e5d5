/*
 * Plays a level's gain on the event's title bar as a chain of sequencer steps. ShowEffect compares
 * the last-shown level and experience with the record, queues collect, fill, reward and finish
 * steps through the Charge helpers, then syncs the shown values. The amounts to play are copied
 * into the steps, so that sync does not disturb them, and a step hands over to the next one
 * through Done. Steps run later, when the window may be gone, so those that touch its members test
 * a weak reference first. The pooled piece in m_target links the collect steps.
 */
#include "events/UICollectElementTitle.h"

#include <array>
#include <memory>
#include <string>

#include "events/BattlePassHooks.h"
#include "events/CollectElementManager.h"
#include "events/UICollectElementBoard.h"
#include "events/UICollectElementHeader.h"
#include "framework/app/App.h"
#include "framework/app/AppExtensions.h"
#include "framework/app/State.h"
#include "framework/services/GameAudioManager.h"
#include "framework/services/GameDebug.h"
#include "framework/util/AnimationExtensions.h"
#include "framework/util/Timer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "player/GameItem.h"
#include "player/GameItemImages.h"
#include "player/GameRewardManager.h"
#include "player/RewardFlight.h"
#include "player/UINewItem.h"
#include "ui/animation/Flow.h"
#include "ui/animation/FlowManager.h"
#include "ui/animation/PresetPlayer.h"
#include "ui/effects/EffectManager.h"
#include "ui/effects/ParticleEffect.h"

namespace tovanest {

namespace {

// A particle effect of the title bar's steps on `at`, at the UI's scale; nothing without the
// effect pool or the node (the step goes on either way).
void PlayParticle(const char* name, platform::Transform* at, float delay = 0.0f) {
    EffectManager* effects = EffectManager::Instance;
    if (effects == nullptr || at == nullptr) return;
    auto effect = effects->CreateEffect<ParticleEffect>(name);
    effect->SetTarget(*at).SetLocalPosition({0.0f, 0.0f, 0.0f}).SetScale({100.0f, 100.0f, 1.0f}).SetDelay(delay);
    effect->Play();
}

// The prefab is expected to hold an "Item" picture and the two counts "Num" and "NumDouble"; a
// child that is missing is passed over and the piece flies without it.
constexpr const char* kTarget = "Collect_NormalTarget";

CollectElementManager* Manager() { return CollectElementManager::instance; }

// The rewards of an event level; none (empty) past the ladder.
CommonRewards RewardsOf(const CollectElementManager& collect, int level) {
    // The manager answers with a null pointer for a level without rewards; the empty bundle lets
    // callers copy the result into a step without a check of their own.
    const CommonRewards* rewards = collect.GetRewards(level);
    return rewards ? *rewards : CommonRewards{};
}

State* CurrentState() { return App::Instance ? App::Instance->CurentState() : nullptr; }

// The completion signal of the playing step.
void Done() {
    // A step has to reach this once on whichever path it takes: without it the sequence stays on
    // that step, and a second call would push on a step that has not finished.
    if (FlowManager::Instance) FlowManager::Instance->GoToNextFlow();
}

// A step that cannot play is told and done at once.
void Skip(const std::string& why) {
    GameDebug::LogError(UICollectElementTitle::kTag, why);
    Done();
}

// SetSprite and SetText accept a null target, so callers can pass a bound node or a fresh lookup
// straight in, and a layout without that node just shows less.
void SetSprite(platform::UiImage* image, const std::string& sprite) {
    if (image) AppExtensions::SetSprite(image, sprite);
}

void SetText(platform::Text* label, const std::string& text) {
    if (label) label->setText(text);
}

std::string Fraction(int exp, int need) { return std::to_string(exp) + "/" + std::to_string(need); }

// An image that was not bound gives the world origin, so a flight still has an end point and its
// step can finish.
platform::Vector3 WorldOf(const platform::Ref<platform::UiImage>& image) {
    return image ? image->gameObject().transform().position() : platform::Vector3{};
}

}  // namespace

// ---- the window ----

UICollectElementTitle::UICollectElementTitle() { s_alive.push_back(this); }

// The constructor and destructor keep s_alive in step with the existing bars, which is what lets
// Alive answer for a pointer somebody else has kept.
UICollectElementTitle::~UICollectElementTitle() { std::erase(s_alive, this); }

bool UICollectElementTitle::Alive(const UICollectElementTitle* title) {
    // Only the address is compared and the bar is not dereferenced, so a pointer to a destroyed
    // bar can be asked about.
    return title != nullptr && std::find(s_alive.begin(), s_alive.end(), title) != s_alive.end();
}

void UICollectElementTitle::OnCreate() {
    BindNodes();
    AddClickEvent("Bg", [] {
        if (UIWindowManager* windows = UIWindowManager::Instance) windows->PopSub<UICollectElementBoard>();
    });
}

void UICollectElementTitle::BindNodes() {
    // Lookups can come back empty when the layout lacks a node, so the members bound here are
    // tested before use elsewhere in the class.
    m_GameElement = GetChildComponent<platform::UiImage>("GameElement");
    m_Reward = GetChildComponent<platform::UiImage>("Reward");
    m_RewardCount = GetChildComponent<platform::Text>("RewardCount");
    m_Progress = GetChildComponent<platform::UiImage>("Progress");
    m_ProgressTxt = GetChildComponent<platform::Text>("ProgressTxt");
    m_TextTime = GetChildComponent<platform::Text>("TextTime");
    m_Root = Find("Root", transform.get());
    // The clips sit on the Root node, so without a Root there is no animation either, and
    // PlayBarClip then does nothing.
    anim = m_Root ? m_Root->gameObject().getComponent<platform::Animation>() : nullptr;
}

// The work is in the public PreShow so that the bar can also be refilled while it is already on
// screen, as ShowEffect does when it has no sequencer.
void UICollectElementTitle::OnPreShow() { PreShow(); }

void UICollectElementTitle::OnUpdate() {
    if (CollectElementManager* collect = Manager()) SetText(m_TextTime.get(), collect->GetDeltaTime(true));
}

void UICollectElementTitle::PreShow() {
    CollectElementManager* collect = Manager();
    if (!collect) return;
    SetSprite(m_GameElement.get(), collect->GetElementStr());
    SetSprite(m_Reward.get(), UICollectElementHeader::Icon(collect->GetLastShowRewardsIcon(), collect->GetLastShowReward()));
    SetText(m_RewardCount.get(), collect->GetLastShowRewardsCount());
    // A finished ladder has no next total to measure against, so the bar is drawn full with "Max"
    // in place of a fraction.
    if (collect->IsLastShowFinished()) {
        if (m_Progress) m_Progress->setFillAmount(1.0f);
        SetText(m_ProgressTxt.get(), "Max");
        return;
    }
    const int need = collect->GetLastShowTotalExp();
    const int exp = collect->GetLastShowExp();
    // The casts keep the division from being done in integers: 3 of 10 gives a fill of 0.3 and the
    // text "3/10". A total of zero or less leaves the bar empty and avoids the division.
    if (m_Progress) m_Progress->setFillAmount(need > 0 ? static_cast<float>(exp) / static_cast<float>(need) : 0.0f);
    SetText(m_ProgressTxt.get(), Fraction(exp, need));
}

// ---- the after-level sequence ----

void UICollectElementTitle::ShowEffect(const std::function<void()>& onFinished) {
    CollectElementManager* collect = Manager();
    if (!collect || !collect->NeedShowAnim()) {
        if (onFinished) onFinished();
        return;
    }
    FlowManager* flows = FlowManager::Instance;
    if (!flows) {
        GameDebug::LogError(kTag, "no step sequencer: the gain is not played");
        // The sync has to come before PreShow, which draws the last-shown values; the other way
        // round the bar would keep the old ones.
        collect->SyncShowToCurrent();
        PreShow();
        if (onFinished) onFinished();
        return;
    }
    // The collect steps are queued first, so the pieces land in the bar before it starts to fill.
    ChargeCollectSteps();
    const int level = collect->GetCurrentLevel();
    const int exp = collect->GetCurrentExp();
    // The walk starts from the last-shown level and experience, so both must be read before
    // SyncShowToCurrent overwrites them at the end.
    int a = collect->GetLastShowLevel();
    int from = collect->GetLastShowExp();
    // With at most one completed level its reward gets the long version with its own reveal. Shown
    // level 2 at 3 and a record of level 3 at 5 queue a fill from 3 to level 2's total, reward 2,
    // a pause, reward 3 as the next one, then a fill from 0 to 5.
    if (level - a <= 1) {
        for (; a < level; ++a) {
            ChargeProgress(from, collect->GetTotalExp(a), collect->GetTotalExp(a));
            ChargeGetReward(RewardsOf(*collect, a));
            // Past the last level there is no next reward to present, so the pause and the
            // presentation are both left out.
            if (!collect->IsFinished(a + 1)) {
                flows->Charge("BeforeNewReward").Then([] {
                    Timer::AddDelayFunc(kBeforeNewRewardTime, [] { Done(); });
                });
                ChargeNewReward(RewardsOf(*collect, a + 1));
            }
            // The following level begins with an empty bar, so the next fill, in this loop or
            // after it, runs from 0 and not from the old experience.
            from = 0;
        }
    } else {
        // Several completed levels play in short form and share one reveal. From shown level 1 to
        // level 4 the loop runs for levels 1, 2 and 3, and the list ends up with three bundles for
        // the single window at the end.
        std::vector<CommonRewards> list;
        for (; a < level; ++a) {
            ChargeProgress(from, collect->GetTotalExp(a), collect->GetTotalExp(a));
            ChargeGetRewardSimply(RewardsOf(*collect, a));
            if (!collect->IsFinished(a + 1)) ChargeNewRewardSimply(RewardsOf(*collect, a + 1));
            list.push_back(RewardsOf(*collect, a));
            from = 0;
        }
        ChargeGetAllRewardSimply(list);
    }
    // ChargeFullBar takes the place of the last fill once the ladder is finished, because there is
    // no further total to fill towards.
    if (collect->IsCurrentFinished()) {
        ChargeFullBar();
    } else {
        ChargeProgress(from, exp, collect->GetTotalExp(level));
    }
    // The callback is copied into the step because the parameter is only a reference and the step
    // can run after ShowEffect has returned. It is called before Done, so its work is complete
    // when the sequencer moves on.
    flows->Charge("CollectElementFinish").Then([onFinished] {
        if (resetDelayShowDouble) resetDelayShowDouble();
        if (onFinished) onFinished();
        Done();
    });
    collect->SyncShowToCurrent();
}

void UICollectElementTitle::ChargeCollectSteps() {
    // Neither pointer is tested here: ShowEffect has already returned if the manager or the
    // sequencer is absent, and a new caller must make the same checks.
    CollectElementManager* collect = Manager();
    FlowManager* flows = FlowManager::Instance;
    // The debug hook may be unset, and calling an empty std::function throws, so it is tested
    // before the call.
    const bool isDouble = collect->IsShowDouble() || (BattlePassHooks::debugDouble && BattlePassHooks::debugDouble());
    const int added = collect->GetLastElementCount();
    const std::string icon = collect->GetElementStr();
    // The weak reference travels with the raw this pointer into the steps. It does not keep the
    // window alive; it only tells a step whether its members may still be touched.
    std::weak_ptr<UIWindow> alive = weak_from_this();

    flows->Charge("CollectShow").Then([this, alive, isDouble, added, icon] {
        if (alive.expired()) return Skip("the title bar is gone: the collected pieces do not fly");
        auto* state = CurrentState();
        platform::SceneObject* target = state ? state->Pool.CreatePrefab(kTarget, transform.get()) : nullptr;
        if (!target) return Skip(std::string("no pooled ") + kTarget + ": the collected pieces do not fly");
        m_target = target;
        target->setActive(false);
        // The "Item" child may be a sprite renderer or a UI image, so the second kind is looked up
        // when the first is not there.
        if (auto* item = UIWindow::GetChildComponent<platform::SpriteRenderer>("Item", &target->transform())) {
            AppExtensions::SetSprite(item, icon);
        } else {
            platform::UiImage* picture = UIWindow::GetChildComponent<platform::UiImage>("Item", &target->transform());
            SetSprite(picture, icon);
        }
        // The doubling step leaves these two counts switched the other way, and a piece taken from
        // the pool may be one that went through it, so both are set explicitly.
        if (platform::Transform* half = UIWindow::Find("Num", &target->transform())) half->gameObject().setActive(true);
        if (platform::Transform* whole = UIWindow::Find("NumDouble", &target->transform())) whole->gameObject().setActive(false);
        // The count already includes the doubling, so half of it is shown first: 6 added pieces
        // read 3 here and 6 after the CollectDouble step. Without doubling "Num" carries the full
        // count at once.
        SetText(UIWindow::GetChildComponent<platform::Text>("Num", &target->transform()), std::to_string(isDouble ? added / 2 : added));
        SetText(UIWindow::GetChildComponent<platform::Text>("NumDouble", &target->transform()), std::to_string(added));
        PlayBarClip("CollectElement_ShowMask");
        GameAudioManager::PlaySound("sound_collect_showcount");
        if (isDouble) PlayParticle("Effect_CollectElement_Item", &target->transform(), 0.2f);
        // The pieces show up in the middle of the screen: the centre of the root canvas the bar
        // is drawn on.
        platform::Vector3 centre = transform->root().position();
        // Only the centre's x and y are wanted; the piece keeps its own depth.
        centre.z = target->transform().position().z;
        platform::Ref<platform::SceneObject> held = target;
        // Start and end are the same point, so this flight moves nothing: it serves to start the
        // piece's clip and to end the step when the flight is over.
        RewardFlight::Fly("GetTargetShow", target, centre, centre, 0.0f,
                          [held] {
                              platform::Animation* clips = held ? held->getComponent<platform::Animation>() : nullptr;
                              if (clips) AnimationExtensions::CustomPlay(clips, "AniCollectElementShow")->Start();
                          },
                          [] { Done(); });
    });
    if (isDouble) {
        flows->Charge("CollectDouble").Then([this, alive] {
            // m_target is empty when CollectShow found no piece, so this step and the flight into
            // the bar are then skipped in turn.
            if (alive.expired() || !m_target) return Skip("no collected pieces to double");
            GameAudioManager::PlaySound("sound_collect_showdouble");
            // The halved count gives way to the whole one.
            platform::Ref<platform::SceneObject> held = m_target;
            // The callback holds its own reference to the piece and does not use the window, so
            // the counts can be swapped even if the bar goes away during the preset.
            PresetPlayer::Play("CollectShowDouble", m_target.get(), [held] {
                platform::Transform* at = held ? &held->transform() : nullptr;
                if (platform::Transform* half = at ? UIWindow::Find("Num", at) : nullptr) half->gameObject().setActive(false);
                if (platform::Transform* whole = at ? UIWindow::Find("NumDouble", at) : nullptr) whole->gameObject().setActive(true);
                Done();
            });
        });
    }
    flows->Charge("CollectGoToTarget").Then([this, alive] {
        if (alive.expired() || !m_target) return Skip("no collected pieces to fly into the bar");
        platform::Ref<platform::SceneObject> held = m_target;
        RewardFlight::Fly("TargetGoTo", m_target.get(), m_target->transform().position(), WorldOf(m_GameElement), 0.0f,
                          [held] {
                              platform::Animation* clips = held ? held->getComponent<platform::Animation>() : nullptr;
                              if (clips) AnimationExtensions::CustomPlay(clips, "AniCollectElementGoTo")->Start();
                          },
                          [this, alive, held] {
                              if (!alive.expired()) {
                                  PlayBarClip("CollectElement_HideMask");
                                  if (m_GameElement) PlayParticle("UIEffect_CollectTarget_s", &m_GameElement->transform());
                              }
                              auto* state = CurrentState();
                              // The piece goes back to the pool even when the bar has gone
                              // meanwhile, which is why it is held by the lambda and not read from
                              // m_target.
                              if (state && held) state->Pool.FreeToPool(*held);
                              // Clearing the member belongs to the window, so it is done only
                              // while the window exists; a later sequence then cannot pick up a
                              // piece that has been returned.
                              if (!alive.expired()) m_target = nullptr;
                              Done();
                          });
    });
}

void UICollectElementTitle::ChargeProgress(int from, int to, int total) {
    // Like the other Charge helpers, this one relies on ShowEffect having found a sequencer.
    std::weak_ptr<UIWindow> alive = weak_from_this();
    FlowManager::Instance->Charge("CollectProgressChange").Then([this, alive, from, to, total] {
        if (alive.expired() || !m_Progress) return Skip("the title bar has no progress bar to fill");
        GameAudioManager::PlaySound("sound_battlepass_progress");
        // A total of zero or less would make the fill divide by zero, so 1 stands in for the bar;
        // the text still shows the total as given.
        const float whole = total > 0 ? static_cast<float>(total) : 1.0f;
        // The tween's getter and setter share this running value, which must outlive the step's
        // own call, hence the shared pointer.
        auto count = std::make_shared<float>(static_cast<float>(from));
        platform::Ref<platform::Text> label = m_ProgressTxt;
        SetText(label.get(), Fraction(from, total));
        platform::Tweens::to<float>([count] { return *count; },
                                    [count, label, total](float value) {
                                        *count = value;
                                        SetText(label.get(), Fraction(static_cast<int>(value), total));
                                    },
                                    static_cast<float>(to), kProgressTime);
        m_Progress->setFillAmount(static_cast<float>(from) / whole);
        // The end of the fill, not of the text tween, finishes the step. The running value is cut
        // down to an integer, so 9.9 of 10 reads "9/10"; the final text is therefore written once
        // more from the exact target.
        platform::Tweens::fillAmount(*m_Progress, static_cast<float>(to) / whole, kProgressTime).onComplete([label, to, total] {
            SetText(label.get(), Fraction(to, total));
            Done();
        });
    });
}

void UICollectElementTitle::ChargeFullBar() {
    std::weak_ptr<UIWindow> alive = weak_from_this();
    FlowManager::Instance->Charge("CollectProgressChange").Then([this, alive] {
        if (!alive.expired()) {
            if (m_Progress) m_Progress->setFillAmount(1.0f);
            SetText(m_ProgressTxt.get(), "Max");
            // These values are read from the record when the step plays, not when it is queued.
            if (CollectElementManager* collect = Manager()) {
                // Handing out a reward in the long version hides the image, and no next reward
                // follows the last level to bring it back, so it is switched on here.
                if (m_Reward) m_Reward->gameObject().setActive(true);
                SetSprite(m_Reward.get(), UICollectElementHeader::Icon(collect->GetCurrentRewardsIcon(), collect->GetCurrentReward()));
                SetText(m_RewardCount.get(), collect->GetCurrentRewardsCount());
            }
        }
        Done();
    });
}

void UICollectElementTitle::ChargeGetReward(const CommonRewards& rewards) {
    std::weak_ptr<UIWindow> alive = weak_from_this();
    FlowManager::Instance->Charge("GetReward").Then([this, alive, rewards] {
        if (alive.expired() || !m_Reward) return Skip("the title bar has no reward to hand out");
        auto* state = CurrentState();
        UINewItem* reveal = UIWindowManager::Instance ? UIWindowManager::Instance->Get<UINewItem>() : nullptr;
        if (!reveal) return Skip("no reward reveal window: the reward was granted but is not shown");
        platform::Transform& original = m_Reward->gameObject().transform();
        // The copy is made before the original is hidden, so it takes over the image as it stood
        // on screen.
        platform::SceneObject* copy = state ? state->Pool.CreateObject(m_Reward->gameObject()) : nullptr;
        m_Reward->gameObject().setActive(false);
        if (copy) {
            // The same parent and the same local transform put the copy exactly over the original,
            // so the swap does not show before the flight begins.
            copy->transform().setParent(original.parent(), false);
            copy->transform().setLocalPosition(original.localPosition());
            copy->transform().setLocalScale(original.localScale());
            copy->transform().setLocalEulerAngles(original.localEulerAngles());
        } else {
            GameDebug::LogError(kTag, "no copy of the reward to fly; the reveal opens at once");
        }
        // The target spot depends on whether the bundle has a box icon. The reveal window supplies
        // x and y, and the flight keeps the reward's own depth.
        const platform::Vector2 at = reveal->GetRewardPos(rewards.iconId > 0);
        GameAudioManager::PlaySound("sound_collect_getreward");
        platform::Ref<platform::SceneObject> held = copy;
        RewardFlight::Fly("TargetGoTo1", copy, original.position(), {at.x, at.y, original.position().z}, 0.0f, {},
                          [held, rewards] {
                              auto* current = CurrentState();
                              if (current && held) current->Pool.FreeToPool(*held);
                              // The home screen's pop-up hooks pause the sequence while the reveal
                              // is up and give this step its signal when it closes.
                              if (!ShowNewItemUI({rewards})) Done();
                          });
    });
}

void UICollectElementTitle::ChargeNewReward(const CommonRewards& rewards) {
    std::weak_ptr<UIWindow> alive = weak_from_this();
    FlowManager::Instance->Charge("NewReward").Then([this, alive, rewards] {
        if (alive.expired()) return Skip("the title bar is gone: the next reward is not shown");
        // The new picture and count are set before the preset starts, so the animation brings in
        // the next reward and not the one just handed out.
        ShowReward(rewards);
        platform::Transform* reward = m_Reward ? &m_Reward->transform() : nullptr;
        PlayParticle("Effect_CollectElement_RewardDown", reward);
        PlayRootPreset("CollectElement_ShowReward", "sound_collect_newrewardshow", [this, alive] {
            if (!alive.expired() && m_Reward) PlayParticle("UIEffect_CollectElement_RewardShow", &m_Reward->transform());
            GameAudioManager::PlaySound("sound_collect_newrewardend");
            Done();
        });
    });
}

void UICollectElementTitle::ChargeGetRewardSimply(const CommonRewards& rewards) {
    std::weak_ptr<UIWindow> alive = weak_from_this();
    FlowManager::Instance->Charge("GetReward_Simply").Then([this, alive, rewards] {
        if (alive.expired()) return Skip("the title bar is gone: the reward does not leave it");
        // An earlier round's preset may have made the reward vanish, so this level's bundle is put
        // on the bar again before it is animated away. No window opens here; the bundles are
        // revealed together at the end.
        ShowReward(rewards);
        if (m_Reward) PlayParticle("UIEffect_CollectElement_RewardShow", m_Reward->transform().parent());
        PlayRootPreset("CollectElement_RewardDisappear", "sound_collect_getreward", [] { Done(); });
    });
}

void UICollectElementTitle::ChargeNewRewardSimply(const CommonRewards& rewards) {
    std::weak_ptr<UIWindow> alive = weak_from_this();
    FlowManager::Instance->Charge("NewReward_Simply").Then([this, alive, rewards] {
        if (alive.expired()) return Skip("the title bar is gone: the next reward is not shown");
        ShowReward(rewards);
        PlayRootPreset("CollectElement_ShowReward2", "sound_collect_newrewardshow", [] {
            GameAudioManager::PlaySound("sound_collect_newrewardend");
            Done();
        });
    });
}

void UICollectElementTitle::ChargeGetAllRewardSimply(const std::vector<CommonRewards>& list) {
    // This step uses nothing of the bar, so it needs no weak reference and the granted rewards are
    // revealed even if the bar is gone. It signals Done itself only when the reveal could not
    // open.
    FlowManager::Instance->Charge("GetAllReward_Simply").Then([list] {
        if (!ShowNewItemUI(list)) Done();
    });
}

void UICollectElementTitle::ShowReward(const CommonRewards& rewards) {
    // ChargeGetReward switches the image off, so it has to be switched on before new content can
    // be seen.
    if (m_Reward) m_Reward->gameObject().setActive(true);
    SetSprite(m_Reward.get(), UICollectElementHeader::Icon(CollectElementManager::GetRewardsIcon(rewards), &rewards));
    SetText(m_RewardCount.get(), rewards.GetCountStr());
}

void UICollectElementTitle::PlayRootPreset(const char* preset, const char* sound, std::function<void()> onDone) {
    GameAudioManager::PlaySound(sound);
    if (!m_Root) {
        GameDebug::LogError(kTag, std::string("no Root to play ") + preset + " on");
        // The callback carries the step's Done, so it must run even when there is nothing to
        // animate.
        onDone();
        return;
    }
    PresetPlayer::Play(preset, &m_Root->gameObject(), std::move(onDone));
}

void UICollectElementTitle::PlayBarClip(const char* clip) {
    if (anim) AnimationExtensions::CustomPlay(anim.get(), clip)->Start();
}

bool UICollectElementTitle::ShowNewItemUI(const std::vector<CommonRewards>& list) {
    UINewItem* reveal = UIWindowManager::Instance ? UIWindowManager::Instance->Get<UINewItem>() : nullptr;
    if (!reveal) {
        GameDebug::LogError(kTag, "no reward reveal window: the rewards were granted but are not shown");
        return false;
    }
    std::array<int, GameRewardManager::kItemCount> items{};
    int coins = 0;
    int moneys = 0;
    for (const CommonRewards& bundle : list) {
        for (const CommonReward& reward : bundle.commonReward) {
            const int item = static_cast<int>(reward.gameItem);
            // The item number indexes a fixed array, so numbers outside 0 to kItemCount - 1 are
            // dropped.
            if (reward.type == ResType::Item && item >= 0 && item < GameRewardManager::kItemCount) {
                // An infinite item is worth its time and another item its count. Two bundles with
                // 50 and 20 coins and the same infinite item for 30 and 15 give 70 coins and 45 in
                // that item's slot.
                items[static_cast<size_t>(item)] += GameItemImages::IsInfiniteItem(reward.gameItem) ? reward.timeLimit : reward.count;
            } else if (reward.type == ResType::Money) {
                moneys += reward.count;
            } else if (reward.type == ResType::Coin) {
                coins += reward.count;
            }
        }
    }
    // One window can show one box, so several bundles, or an empty list, get box 0 and no event
    // icon. The size test also guards front(), which is not valid on an empty list.
    const bool single = list.size() == 1;
    reveal->BoxId(single ? list.front().iconId : 0)
        .SetItems(coins, moneys, items)
        .UseCollectElementIcon(single)
        .RefreshResource(true);
    reveal->Open(UIWindowManager::WindowMode::Pop);
    return true;
}

}  // namespace tovanest
