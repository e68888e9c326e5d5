/*
 * Runs a shared currency panel that other screens borrow: it is moved under the caller's object,
 * shown, and put back on the window manager's normal layer when hidden. Between OnPreShow and
 * OnHideOver it listens to the player's currency events, which run its diamond and coin labels to
 * the current balance, while the heart labels are polled from OnUpdate. Diamond flights come in
 * through PlayDiamondToPanel, and showCount, shared by overlapping flights, decides when the panel
 * opens and closes. Flying objects come from GameObjectPool and go back there on landing, and
 * callbacks that touch the panel are wrapped in IfWindowAlive because it may be gone by then.
 */
#include "player/UIResPanel.h"

#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "framework/services/GameDebug.h"
#include "ui/effects/GameExtensions.h"
#include "framework/util/GameObjectPool.h"
#include "ui/animation/PresetPlayer.h"
#include "framework/util/MessageName.h"
#include "framework/util/Timer.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RichLabel.h"
#include "platform/ui/UiImage.h"
#include "player/GameItem.h"
#include "player/GameRewardManager.h"
#include "player/HeartManager.h"
#include "player/InfiniteItemManager.h"
#include "player/IfWindowAlive.h"
#include "player/LocalUser.h"
#include "player/RewardFlight.h"
#include "ui/windows/UIWindowManager.h"

namespace tovanest {

namespace {

// Accepts null, so callers can pass the result of a lookup that found nothing without checking it
// first.
template <class C>
void SetShown(C* part, bool shown) {
    if (part != nullptr) part->gameObject().setActive(shown);
}

// A missing transform yields a default Vector3, so a flight still gets a start or target point
// when its icon or source is absent.
platform::Vector3 WorldOf(platform::Transform* trans) { return trans != nullptr ? trans->position() : platform::Vector3{}; }

}  // namespace

// A lookup that throws is logged and treated like a missing panel. onComplete then runs before
// this call returns, so a caller waiting on it is not left hanging but must be ready for it to
// fire immediately.
void UIResPanel::PlayDiamondToPanel(platform::Transform* panelParent, platform::Transform* from, std::function<void()> onComplete) {
    ++DiamondFlights;
    UIResPanel* panel = nullptr;
    if (UIWindowManager* windows = UIWindowManager::Instance) {
        try {
            panel = windows->Get<UIResPanel>();
        } catch (const std::exception& e) {
            GameDebug::LogError("UIResPanel", e.what());
        }
    }
    if (panel == nullptr) {
        if (onComplete) onComplete();
        return;
    }
    panel->FlyDiamond(panelParent, from, std::move(onComplete));
}

void UIResPanel::OnCreate() {
    imageBG = GetChildComponent<platform::UiImage>("ImageBG");
    buttonMoney = GetChildComponent<platform::Button>("ButtonMoney");
    buttonHeart = GetChildComponent<platform::Button>("ButtonHeart");
    buttonCoin = GetChildComponent<platform::Button>("ButtonCoin");
    imageMoneyIcon = GetChildComponent<platform::UiImage>("ImageMoneyIcon");
    textMoneyCount = GetChildComponent<platform::RichLabel>("TextMoneyCount");
    imageHeartIcon = GetChildComponent<platform::UiImage>("ImageHeartIcon");
    textHeartCount = GetChildComponent<platform::RichLabel>("TextHeartCount");
    infiniteImg = GetChildComponent<platform::UiImage>("InfiniteImg");
    textHeartTime = GetChildComponent<platform::RichLabel>("TextHeartTime");
    textHeartFull = GetChildComponent<platform::RichLabel>("TextHeartFull");
    imageCoinIcon = GetChildComponent<platform::UiImage>("ImageCoinIcon");
    textCoinCount = GetChildComponent<platform::RichLabel>("TextCoinCount");
    countFly = Find("CountFly", transform.get());
    diamondFly = Find("DiamondFly", transform.get());
    coinFly = Find("CoinFly", transform.get());
    // These three objects stay hidden because they serve as templates: FlyDiamond makes pooled
    // copies of countFly and diamondFly and moves the copies.
    for (platform::Transform* fly : {countFly.get(), diamondFly.get(), coinFly.get()}) SetShown(fly, false);
    // The handlers are built once and kept as members, so that OnHideOver removes the same ones
    // OnPreShow added.
    m_onMoney = MessageCenter::Message::Keyed(this, "OnMoneyChange", [this](const MessageCenter::Args&) { OnMoneyChange(); });
    m_onCoin = MessageCenter::MessageNoParam::Keyed(this, "OnCoinChange", [this] { OnCoinChange(); });
}

void UIResPanel::OnPreShow() {
    // ShowPanel may be called again while the panel is already up; the flag keeps the handlers
    // from being added twice.
    if (!m_subscribed) {
        MessageCenter& bus = MessageCenter::Instance();
        bus.AddListener(MessageName::ON_MONEY_ADD, m_onMoney);
        bus.AddListener(MessageName::ON_MONEY_USE, m_onMoney);
        bus.AddListener(MessageName::ON_COIN_ADD, m_onCoin);
        bus.AddListener(MessageName::ON_COIN_USE, m_onCoin);
        m_subscribed = true;
    }
    // The diamonds about to fly in are not counted yet.
    const int waiting = GameRewardManager::Instance != nullptr ? GameRewardManager::Instance->GetMoneys() : 0;
    // With a balance of 120 and 20 diamonds still waiting in the reward manager, the label opens
    // at 100.
    if (textMoneyCount) textMoneyCount->setText(std::to_string(LocalUser::Current().Money - waiting));
    if (textCoinCount) textCoinCount->setText(std::to_string(LocalUser::Current().Coins));
    RefreshHeartTime();
}

void UIResPanel::OnDestroy() { OnHideOver(); }

void UIResPanel::OnHideOver() {
    // Makes the clean-up harmless to repeat: OnDestroy after a normal hide finds the flag cleared
    // and does nothing.
    if (!m_subscribed) return;
    MessageCenter& bus = MessageCenter::Instance();
    bus.RemoveListener(MessageName::ON_MONEY_ADD, m_onMoney);
    bus.RemoveListener(MessageName::ON_MONEY_USE, m_onMoney);
    bus.RemoveListener(MessageName::ON_COIN_ADD, m_onCoin);
    bus.RemoveListener(MessageName::ON_COIN_USE, m_onCoin);
    m_subscribed = false;
}

void UIResPanel::OnUpdate() { RefreshHeartTime(); }

// Unlike OnPreShow, this takes nothing off for waiting diamonds: a label opened at 100 with 20
// waiting runs to the full 120 when a money event arrives.
void UIResPanel::OnMoneyChange() { GameExtensions::DONumber(textMoneyCount.get(), static_cast<float>(LocalUser::Current().Money), 0.5f); }

void UIResPanel::OnCoinChange() { GameExtensions::DONumber(textCoinCount.get(), static_cast<float>(LocalUser::Current().Coins), 0.5f); }

void UIResPanel::RefreshHeartTime() {
    // Every frame: labels change only when their text does (the short texts stay off the heap).
    auto set = [](platform::RichLabel* label, std::string text) {
        if (label != nullptr && label->text() != text) label->setText(std::move(text));
    };
    // textHeartTime serves two modes, the time left of unlimited hearts here and the refill clock
    // below, so this branch must return before the ordinary heart state overwrites it.
    if (InfiniteItemManager::HasInfiniteItem(GameItem::Item_InfiniteHeart)) {
        set(textHeartTime.get(), InfiniteItemManager::GetInfiniteItemTimeString(GameItem::Item_InfiniteHeart));
        SetShown(textHeartTime.get(), true);
        SetShown(infiniteImg.get(), true);
        SetShown(textHeartCount.get(), false);
        SetShown(textHeartFull.get(), false);
        return;
    }
    SetShown(infiniteImg.get(), false);
    SetShown(textHeartCount.get(), true);
    set(textHeartCount.get(), std::to_string(HeartManager::GetHeartCount()));
    // Read once so that the "full" label and the refill clock are always opposites within a frame.
    const bool full = HeartManager::IsFullHeart();
    SetShown(textHeartFull.get(), full);
    SetShown(textHeartTime.get(), !full);
    if (!full) set(textHeartTime.get(), HeartManager::GetHeartTimeStr());
}

void UIResPanel::ShowPanel(bool showMoney, bool showHeart, bool showCoin, bool showBG, platform::Transform* parent) {
    SetShown(buttonMoney.get(), showMoney);
    SetShown(buttonHeart.get(), showHeart);
    SetShown(buttonCoin.get(), showCoin);
    SetShown(imageBG.get(), showBG);
    platform::Transform* root = transform.get();
    // A null parent leaves the panel where it is, and one already under the requested parent is
    // not attached again.
    if (root != nullptr && parent != nullptr && root->parent() != parent) root->setParent(parent, false);
    if (UIWindowManager* windows = UIWindowManager::Instance) windows->Show(this);
}

void UIResPanel::HidePanel() {
    UIWindowManager* windows = UIWindowManager::Instance;
    if (windows == nullptr) return;
    // Moved off the borrower's object before hiding, so the panel does not stay tied to a screen
    // that may close.
    if (platform::Transform* root = transform.get(); root != nullptr && windows->layerNormal() != nullptr) {
        root->setParent(windows->layerNormal(), false);
    }
    windows->Hide(this);
}

void UIResPanel::FlyDiamond(platform::Transform* parent, platform::Transform* from, std::function<void()> onComplete) {
    // The first of several overlapping flights places the panel; while showCount is above zero, a
    // later flight's parent is ignored.
    if (showCount == 0) ShowPanel(true, true, true, true, parent);
    ++showCount;
    GameObjectPool& pool = GameObjectPool::Instance();
    const platform::Vector3 start = WorldOf(from);
    if (platform::Transform* label = countFly.get()) {
        if (platform::SceneObject* count = pool.CreateObject(label->gameObject())) {
            if (auto* text = count->getComponent<platform::RichLabel>()) {
                const int waiting = GameRewardManager::Instance != nullptr ? GameRewardManager::Instance->GetMoneys() : 0;
                // The label shows the reward manager's whole waiting amount, read now, whatever
                // number of diamond objects fly.
                text->setText("+" + std::to_string(waiting));
            }
            count->transform().setPosition(start);
            PresetPlayer::Play("RewardIdleAnim", count, [count = platform::Ref<platform::SceneObject>(count)] {
                if (platform::SceneObject* c = count.get()) GameObjectPool::Instance().FreeToPool(*c);
            });
        }
    }
    platform::SceneObject* diamond = diamondFly ? pool.CreateObject(diamondFly->gameObject()) : nullptr;
    platform::Ref<platform::SceneObject> flying(diamond);
    RewardFlight::Fly("UIEffect_DiamondFlyToPanel", diamond, start, WorldOf(imageMoneyIcon ? &imageMoneyIcon->gameObject().transform() : nullptr), 0.0f, {},
        [panel = IfWindowAlive(*this, [this] {
             // The count drops after the 0.65 s hold, not at landing, so a flight started during
             // the hold keeps the panel open. With two flights, showCount goes 2, 1, 0 and the
             // second hold to end hides it. The window is checked again here because it can go
             // during the hold.
             Timer::AddDelayFunc(0.65f, IfWindowAlive(*this, [this] {
                 if (--showCount == 0) HidePanel();
             }));
         }),
         flying, done = std::move(onComplete)]() mutable {
            if (platform::SceneObject* d = flying.get()) GameObjectPool::Instance().FreeToPool(*d);
            // The reveal that flew the diamonds ends even when the panel has gone.
            if (done) done();
            panel();
        });
}

void UIResPanel::PlayUseCoin(platform::Vector3 to, int count, std::function<void()> onAllComplete) {
    // onAllComplete is not called in this case.
    if (count <= 0) return;
    const platform::Vector3 from = WorldOf(imageCoinIcon ? &imageCoinIcon->gameObject().transform() : nullptr);
    // Shared because every coin's landing callback holds it, though just the first coin's calls
    // it.
    auto done = std::make_shared<std::function<void()>>(std::move(onAllComplete));
    for (int i = 0; i < count; ++i) {
        platform::SceneObject* coin = GameObjectPool::Instance().CreatePrefab("Effect_CoinFly", transform.get());
        if (coin != nullptr) coin->setActive(false);
        platform::Ref<platform::SceneObject> flying(coin);
        // Expects the coins to have been taken off the balance already. With 7 left after spending
        // 3, the departures show 9, 8 and 7, at 0, 0.2 and 0.4 s, ending on the true balance.
        const int balance = LocalUser::Current().Coins + count - 1 - i;
        RewardFlight::Fly("UIEffect_UseCoinFly", coin, from, to, 0.2f * static_cast<float>(i),
            IfWindowAlive(*this, [this, balance] { GameExtensions::DONumber(textCoinCount.get(), static_cast<float>(balance), 0.2f); }),
            [flying, first = i == 0, done] {
                if (platform::SceneObject* c = flying.get()) GameObjectPool::Instance().FreeToPool(*c);
                // Not there yet: the landing effect "UIEffect_CollectTarget" on the build screen.
                if (!first) return;
                // Reached by the first coin alone, so the refresh and the completion run once per
                // call, in that order, possibly while later coins are still in the air.
                LocalUser::RefreshUseCoin(0);
                if (*done) (*done)();
            });
    }
}

}  // namespace tovanest
