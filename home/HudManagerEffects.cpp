/*
 * Plays the sequence of small animations that follows the hud's appearance, from the level's
 * rewards to a waiting pop window. ShowHudPlayingFlow charges the steps on FlowManager, each with
 * a condition and an action, and the animation steps hand over by calling Advance from their last
 * landing. What there is to play is kept in static reward counts and in flags on the event
 * managers; the animations clear these so that nothing plays twice. A missing label or template
 * must not stop the sequence, so the flight helpers run the landing callback anyway. Pop windows
 * pause the flow when they open, and closing them resumes it or looks for the next window.
 */
#include <algorithm>
#include <memory>
#include <string>

#include "play/GameLogic.h"
#include "board/GameMode.h"
#include "events/BattlePassManager.h"
#include "events/CollectElementManager.h"
#include "events/UIBattlePass.h"
#include "events/UICollectElementTitle.h"
#include "framework/app/App.h"
#include "framework/app/AppExtensions.h"
#include "framework/services/GameAudioManager.h"
#include "framework/services/GameDebug.h"
#include "ui/effects/GameExtensions.h"
#include "framework/util/MessageCenter.h"
#include "framework/util/MessageName.h"
#include "framework/app/State.h"
#include "home/HudManager.h"
#include "home/MapPopManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/RichLabel.h"
#include "platform/tween/Tween.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UiImage.h"
#include "player/GameItem.h"
#include "player/InfiniteItemManager.h"
#include "player/RewardFlight.h"
#include "shop/PiggyBankManager.h"
#include "ui/animation/FlowContext.h"
#include "ui/animation/FlowManager.h"
#include "ui/animation/Flow.h"
#include "ui/tutorial/FtueManager.h"
#include "ui/widgets/PageView.h"
#include "ui/windows/UIWindowManager.h"

namespace tovanest {

namespace {

// The battle pass gain and both piggy bank steps pass this same tag to TagParallel, so it has to
// stay identical for the three.
constexpr const char* kParallel = "HUD小动画";
// The exclusive upper bound of the random index: start points are looked up as ResPos0 to
// ResPos12.
constexpr int kResPosCount = 13;

State* CurrentState() { return App::Instance ? App::Instance->CurentState() : nullptr; }

void Advance() {
    if (FlowManager::Instance) FlowManager::Instance->GoToNextFlow();
}

bool BattlePassActive() { return BattlePassManager::instance && BattlePassManager::instance->m_isActive; }
bool PiggyActive() { return PiggyBankManager::Instance && PiggyBankManager::Instance->m_isActive; }

// A pooled copy of the named fly template under `parent`, hidden until it leaves.
platform::SceneObject* TakeCopy(std::string_view name, platform::Transform* parent) {
    State* state = CurrentState();
    platform::SceneObject* copy = state ? state->Pool.CreatePrefab(name, parent) : nullptr;
    if (copy) copy->setActive(false);
    return copy;
}

void FreeCopy(const platform::Ref<platform::SceneObject>& copy) {
    State* state = CurrentState();
    if (state && copy) state->Pool.FreeToPool(*copy);
}

platform::Vector3 WorldOf(const platform::Ref<platform::SceneObject>& obj) {
    // A missing object gives the zero vector, so a flight still has a start and an end.
    return obj ? obj->transform().position() : platform::Vector3{};
}

// Flies a pooled copy of `templateName` with `preset`; the landing runs when it arrives, or at once
// (logged by the flight) when the copy or the preset is missing, so a flight never holds the
// sequence back.
void Fly(const char* templateName, const char* preset, platform::Transform* parent, platform::Vector3 from,
         platform::Vector3 to, float delay, std::function<void()> onLand) {
    platform::SceneObject* copy = TakeCopy(templateName, parent);
    // Only logs and goes on: the call below still has to be made without a copy, since it runs the
    // landing.
    if (!copy) GameDebug::LogError(HudManager::kTag, std::string(templateName) + " cannot fly: no template");
    platform::Ref<platform::SceneObject> held = copy;
    // The copy goes back to the pool before onLand runs, so a landing that advances the flow does
    // not leave it behind.
    RewardFlight::Fly(preset, copy, from, to, delay, {}, [held, onLand = std::move(onLand)] {
        FreeCopy(held);
        if (onLand) onLand();
    });
}

// The gain text over a button: shown with its text, flown in place, hidden when done.
void FlyText(const platform::Ref<platform::RichLabel>& label, const std::string& text, platform::Vector3 at,
             std::function<void()> onDone = {}) {
    // Without a label the callback runs at once, because a step may be waiting on it to advance. A
    // text without a callback holds nothing up, so it is dropped without a log entry.
    if (!label) {
        if (onDone) {
            GameDebug::LogError(HudManager::kTag, "the gain text " + text + " has no label to fly");
            onDone();
        }
        return;
    }
    label->gameObject().transform().setAsLastSibling();
    label->setText(text);
    platform::Ref<platform::RichLabel> held = label;
    RewardFlight::Fly("UI_TextFly", &label->gameObject(), at, at, 0.0f, {}, [held, onDone = std::move(onDone)] {
        if (held) held->gameObject().setActive(false);
        if (onDone) onDone();
    });
}

}  // namespace

void HudManager::SetGameWinReward(int diamondCount, int coinCount) {
    gameWinDiamond = diamondCount;
    // League levels show no coin gain: the count becomes 0 whatever the caller passes, while the
    // diamonds are kept.
    gameWinCoin = GameLogic::GetGameMode() == GameMode::League ? 0 : coinCount;
}

void HudManager::TestEffect() {
    // 330 diamonds give nine icons, and the single coin covers the coin branch as well, except in
    // league mode, where it is dropped.
    SetGameWinReward(330, 1);
    ShowHudPlayingFlow();
}

// Turns an amount into a number of flying icons: none for 0 or less, 5 below 150, then one more
// for every 50. 150 gives 5 + 50 / 50 = 6, 330 gives 5 + 230 / 50 = 9 by integer division, and
// from 350 on it stays at 10.
int HudManager::DiamondIconCount(int diamonds) {
    if (diamonds <= 0) return 0;
    if (diamonds < 150) return 5;
    return std::min(5 + (diamonds - 100) / 50, 10);
}

void HudManager::ShowHudPlayingFlow() {
    FlowManager* flows = FlowManager::Instance;
    if (!flows) return;
    // Taken before the flow begins; the matching UnLockEvent is the callback handed to Begin.
    // Returning early between the two would leave the lock in place.
    LockEvent();
    flows->Begin(kEffectFlow, FlowManager::ContextPriority::Normal, [] { UnLockEvent(); });
    flows->Charge("GameResource").If([] { return gameWinCoin >= 1 || gameWinDiamond > 0; }).Then([] {
        ShowEffect_AddGameWinResources();
    });
    // The title bar is embedded (or filled again) before it plays the level's gain.
    RefreshCollectElement();
    const CollectElementManager* collect = CollectElementManager::instance;
    // The title bar's effect is started directly and not charged as a step, so it runs beside the
    // flow and nothing waits for it.
    if (collect && collect->m_isActive && m_UICollectElementTitle && m_UICollectElementTitle->transform) {
        platform::Transform& bar = *m_UICollectElementTitle->transform;
        bar.setAsLastSibling();
        // The effect ends later, when the bar may be gone, so the callback tests this ref before
        // moving it.
        platform::Ref<platform::Transform> held = &bar;
        m_UICollectElementTitle->ShowEffect([held] {
            if (held) held->setAsFirstSibling();
        });
    }
    flows->Charge("BattlePass")
        .TagParallel(kParallel)
        .If([] { return BattlePassActive() && BattlePassManager::instance->lastAddExp > 0; })
        .Then([] { PlayBattleCollectAnimation(); });
    flows->Charge("BattlePassPop")
        .If([] { return BattlePassManager::instance && BattlePassManager::instance->LevelUp; })
        .Then([] {
            // Cleared before the window opens, so the next run of the flow does not open it again
            // for the same level.
            BattlePassManager::instance->LevelUp = false;
            State* state = CurrentState();
            if (UIBattlePass* pass = state ? state->UI.Get<UIBattlePass>() : nullptr) {
                // Has to be set before Pop, so that the window already finds it when it opens.
                pass->m_needPlayEffect = true;
                state->UI.Pop(pass);
            } else {
                GameDebug::LogError(kTag, "UIBattlePass cannot open");
                // No window means no closing to resume the flow, so the step hands over itself.
                Advance();
            }
        });
    flows->Charge("PiggyBankAdd")
        .TagParallel(kParallel)
        .If([] { return PiggyActive() && PiggyBankManager::Instance->needPlayAddAnimWhenHudShow; })
        .Then([] { PlayPiggyBankAddAnimation(); });
    flows->Charge("PiggyBankFull")
        .TagParallel(kParallel)
        .If([] { return PiggyActive() && PiggyBankManager::Instance->needPlayFullEffectWhenHudShow; })
        .Then([] { PlayPiggyBankFullAnimation(); });
    // The condition itself starts the tutorial: Start returns whether one began, and only then
    // does the step run and wait for its finish to advance.
    flows->Charge("HudFtue")
        .If([] { return FtueManager::Instance && FtueManager::Instance->Start(TriggerType::ShowHUD); })
        .Then([] { FtueManager::Instance->SetOnFinish([] { Advance(); }); });
    flows->Charge("PopWindow").If([] { return MapPopManager::NeedPopWindow(); }).Then([] {
        // Advances before opening anything. This is the last step, so the flow does not have to
        // wait for the window to close.
        Advance();
        State* state = CurrentState();
        if (state && state->UI.CurrentPop() != nullptr) {
            GameDebug::LogError("Flow", "window not null");
            return;
        }
        MapPopManager::PopWindow();
    });
    flows->End();
}

// Lets the coins and diamonds fly to their counters. Just one landing may advance the flow: the
// last diamond if there are any, otherwise the last coin.
void HudManager::ShowEffect_AddGameWinResources() {
    const bool diamondsFly = gameWinDiamond > 0;
    // Copied because the first landing sets gameWinCoin to 0 while the other coins still need the
    // total.
    const int coins = gameWinCoin;
    platform::Transform* start = m_resourceStart ? &m_resourceStart->transform() : nullptr;
    platform::Transform* parent = start ? start->parent() : nullptr;
    // Not there yet: the particle effects of the flight (the coin's trail, its start burst and
    // the landing burst on the counters' icons).
    for (int i = 0; i < coins; ++i) {
        Fly("UIEffect_CoinFly", "UIEffect_CoinFly", parent, WorldOf(m_resourceStart), coinPos, 0.0f, [i, coins, diamondsFly] {
            if (i + 1 == coins && !diamondsFly) Advance();
            if (i == 0) {
                // The first coin reports the whole gain, so the counter rolls once and not once
                // per coin. Clearing the count then keeps the flow from playing it again.
                MessageCenter::Instance().SendMessage(MessageName::ON_COIN_ADD, {std::any(coins)});
                gameWinCoin = 0;
            }
            GameAudioManager::PlaySound("sound_coin_add");
        });
    }
    const int n = DiamondIconCount(gameWinDiamond);
    // Diamonds leave after the coins: the first at 0.71 seconds, and the others 0.01 seconds
    // apart.
    float delay = 0.7f;
    for (int i = 0; i < n; ++i) {
        delay += 0.01f;
        int k = App::Instance ? App::Instance->Seed.next(kResPosCount) : 0;
        platform::Transform* point = start ? AppExtensions::FindTransform(start, "ResPos" + std::to_string(k)) : nullptr;
        // A start point that cannot be found falls back to the common start, so the icon still
        // flies.
        const platform::Vector3 from = point ? point->position() : WorldOf(m_resourceStart);
        Fly("UIEffect_DiamondFly", "UIEffect_DiamondFly", parent, from, moneyPos, delay, [i, n] {
            if (i == 0) {
                // The amount is read at landing time, so it has to be sent before the next line
                // clears it.
                MessageCenter::Instance().SendMessage(MessageName::ON_MONEY_ADD, {std::any(gameWinDiamond)});
                gameWinDiamond = 0;
            }
            if (i + 1 == n) Advance();
        });
    }
    // With nothing in the air no landing will come, so the step has to advance here.
    if (coins <= 0 && n == 0) Advance();
}

// Flies one icon for each point of experience, 0.2 seconds apart. The last landing refreshes the
// button and advances the flow.
void HudManager::PlayBattleCollectAnimation() {
    BattlePassManager* pass = BattlePassManager::instance;
    const int n = pass ? pass->lastAddExp : 0;
    const platform::Vector3 at = WorldOf(battlePassFlyPoint);
    platform::Transform* parent = battlePassFlyPoint ? battlePassFlyPoint->transform().parent() : nullptr;
    State* state = CurrentState();
    for (int i = 0; i < n; ++i) {
        platform::SceneObject* copy = state && battlePassFlyIcon ? state->Pool.CreateObject(*battlePassFlyIcon) : nullptr;
        if (copy) {
            copy->transform().setParent(parent, false);
            copy->setActive(false);
        }
        platform::Ref<platform::SceneObject> held = copy;
        // Each icon starts a little differently: 0.2 to 0.25 to the right of the target and up to
        // 0.1 below it.
        const float dx = 0.2f + 0.05f * static_cast<float>(App::Instance ? App::Instance->Seed.nextDouble() : 0.0);
        const float dy = -0.1f * static_cast<float>(App::Instance ? App::Instance->Seed.nextDouble() : 0.0);
        GameAudioManager::PlaySound("sound_hudshow_battlepass");
        RewardFlight::Fly("UI_BattlePassAdd", copy, at + platform::Vector3{dx, dy, 0}, at, 0.2f * static_cast<float>(i), {},
                          [held, i, n] {
                              FreeCopy(held);
                              if (i + 1 == n) {
                                  RefreshBattlePass();
                                  Advance();
                              }
                          });
    }
    if (n <= 0) Advance();
    const bool doubled = InfiniteItemManager::HasInfiniteItem(GameItem::Item_CollectDouble);
    if (battlePassFlyText) {
        battlePassFlyText->gameObject().setActive(true);
        battlePassFlyText->setEnableVertexGradient(false);
    }
    // The gain already includes the doubling, so half of it is shown first: a gain of 6 reads +3
    // and changes to +6 when the double badge arrives.
    FlyText(battlePassFlyText, "+" + std::to_string(doubled ? n / 2 : n), at + platform::Vector3{0.2f, 0, 0});
    if (doubled && battlePassFlyDouble) {
        battlePassFlyDouble->transform().setAsLastSibling();
        platform::Ref<platform::SceneObject> badge = battlePassFlyDouble;
        RewardFlight::Fly("UI_DoubleItemFly", battlePassFlyDouble.get(), at + platform::Vector3{0.3f, 0.05f, 0},
                          at + platform::Vector3{0.2f, 0, 0}, 0.0f, {}, [badge, n] {
                              if (battlePassFlyText) {
                                  battlePassFlyText->setEnableVertexGradient(true);
                                  battlePassFlyText->setText("+" + std::to_string(n));
                              }
                              if (badge) badge->setActive(false);
                          });
    }
    // The step's condition tests this value, so clearing it keeps the animation from playing
    // again. RefreshBattlePass also leaves the dot and the count alone while it is positive.
    if (pass) pass->lastAddExp = 0;
}

void HudManager::PlayPiggyBankAddAnimation() {
    PiggyBankManager* piggy = PiggyBankManager::Instance;
    const platform::Vector3 at = WorldOf(piggyBankFlyPoint);
    platform::Transform* parent = piggyBankFlyPoint ? piggyBankFlyPoint->transform().parent() : nullptr;
    State* state = CurrentState();
    // Always five icons, however much was added; the amount itself appears in the gain text.
    constexpr int kIcons = 5;
    for (int i = 0; i < kIcons; ++i) {
        platform::SceneObject* copy = state && piggyBankFlyIcon ? state->Pool.CreateObject(*piggyBankFlyIcon) : nullptr;
        if (copy) {
            copy->transform().setParent(parent, false);
            copy->setActive(false);
        }
        platform::Ref<platform::SceneObject> held = copy;
        // The mirror image of the battle pass: the icons start to the left of their target.
        const float dx = -0.2f - 0.05f * static_cast<float>(App::Instance ? App::Instance->Seed.nextDouble() : 0.0);
        const float dy = -0.1f * static_cast<float>(App::Instance ? App::Instance->Seed.nextDouble() : 0.0);
        GameAudioManager::PlaySound("sound_hudshow_piggybank");
        RewardFlight::Fly("UI_PiggyBankAdd", copy, at + platform::Vector3{dx, dy, 0}, at, 0.2f * static_cast<float>(i), {},
                          [held, i] {
                              FreeCopy(held);
                              // Only the last icon moves the counter and the bar, from the
                              // held-back values that RefreshPiggyBank showed up to the current
                              // ones.
                              if (i != kIcons - 1) return;
                              if (PiggyBankManager* bank = PiggyBankManager::Instance) {
                                  GameExtensions::DONumber(textPiggyBankCount.get(), static_cast<float>(bank->CurDiamondCount()), 0.5f);
                                  if (imgPiggyBankProgress) platform::Tweens::fillAmount(*imgPiggyBankProgress, bank->CurProgress(), 0.5f);
                              }
                              GameAudioManager::PlaySound("sound_hudshow_piggybankprogress");
                              // The flow goes on at once and does not wait for the half second the
                              // number and bar take.
                              Advance();
                          });
    }
    if (piggyBankFlyText) piggyBankFlyText->gameObject().setActive(true);
    FlyText(piggyBankFlyText, "+" + std::to_string(piggy ? piggy->CurAddCount() : 0), at + platform::Vector3{-0.2f, 0, 0});
    // Cleared as soon as the flights are set off; from then on RefreshPiggyBank shows the full
    // amount.
    if (piggy) piggy->needPlayAddAnimWhenHudShow = false;
}

void HudManager::PlayPiggyBankFullAnimation() {
    if (piggyBankFlyText) piggyBankFlyText->gameObject().setActive(true);
    // The text's end is what advances the flow, and FlyText calls it even when the label is
    // missing.
    FlyText(piggyBankFlyText, "Full", WorldOf(piggyBankFlyPoint), [] { Advance(); });
    if (PiggyBankManager* piggy = PiggyBankManager::Instance) piggy->needPlayFullEffectWhenHudShow = false;
}

// ---- pop-window hooks ----

void HudManager::OnPopWindow() {
    ++PopWindowCount;
    // The remaining steps are held until OnClosePopWindow resumes them, so they do not play behind
    // the window.
    if (FlowManager* flows = FlowManager::Instance) flows->Pause(kEffectFlow);
}

void HudManager::OnClosePopWindow() {
    ++ClosePopWindowCount;
    // Nothing follows a closed window until the hud is created, or while another page than the
    // main one is in view. Without a page view the main page is assumed.
    if (!isCreate || (pageView && pageView->curIndex != kMainPage)) return;
    FlowManager* flows = FlowManager::Instance;
    // A resumed flow has its own step for pop windows, so looking for one here as well could open
    // two.
    if (flows && flows->Resume(kEffectFlow)) return;
    MapPopManager::CheckPopWindow();
    // Windows come one at a time: each closing leads back here, and the tutorial gets its turn
    // only when no further window is waiting.
    if (MapPopManager::NeedPopWindow()) {
        MapPopManager::PopWindow();
    } else if (FtueManager::Instance) {
        FtueManager::Instance->Start(TriggerType::ShowHUD);
    }
}

}  // namespace tovanest
