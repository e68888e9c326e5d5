/*
 * Rolls the money and coin counters, lays out the build button and plays the flight of coins being
 * spent. Change events carry their gain as the first value of an untyped list, while the balance
 * itself is read from LocalUser. The money label can lag behind that balance, so currentShowMoney
 * remembers the number it is heading for; the coin label goes straight to the balance.
 * PlayBuildProgress fills the bar first and ends in RefreshBuildBtn, which sets the final layout
 * without animation.
 */
#include <algorithm>
#include <any>
#include <string>

#include "framework/services/GameAudioManager.h"
#include "ui/effects/GameExtensions.h"
#include "framework/data/LocalizationManager.h"
#include "framework/util/Timer.h"
#include "framework/app/App.h"
#include "framework/services/GameDebug.h"
#include "framework/util/MessageCenter.h"
#include "framework/util/MessageName.h"
#include "framework/app/State.h"
#include "furnishing/UserRoomManager.h"
#include "home/HudManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/scene/Transform.h"
#include "platform/ui/RichLabel.h"
#include "platform/ui/UiImage.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "platform/tween/Tweens.h"
#include "player/LocalUser.h"
#include "player/RewardFlight.h"
#include <memory>

namespace tovanest {

namespace {

// The event's number: its first value as an int; anything else counts as a plain refresh.
int EventCount(const std::vector<std::any>& value) {
    if (value.empty()) return 0;
    // The pointer form of any_cast returns null for another type and does not throw, so even a
    // long or a float counts as 0.
    const int* count = std::any_cast<int>(&value.front());
    return count ? *count : 0;
}

void SetShown(const platform::Ref<platform::SceneObject>& obj, bool shown) {
    if (obj && obj->activeSelf() != shown) obj->setActive(shown);
}

template <class C>
void SetShown(const platform::Ref<C>& component, bool shown) {
    // Wraps the component's object in a Ref to reach the overload above, which holds the
    // comparison.
    if (component) SetShown(platform::Ref<platform::SceneObject>(&component->gameObject()), shown);
}

void SetText(const platform::Ref<platform::RichLabel>& label, const std::string& text) {
    if (label && label->text() != text) label->setText(text);
}

// The progress bar is the fill image's parent.
// The build button at its own place, or by the next area while it offers to unlock it.
void PlaceBuildBtn(bool byNextArea) {
    platform::Button* button = HudManager::buildBtn.get();
    if (button == nullptr) return;
    platform::Transform* area = HudManager::m_unlockAreaPos.get();
    // Without an unlock area the button stays at its usual place even when byNextArea is true.
    button->transform().setAnchoredPosition(byNextArea && area != nullptr ? area->anchoredPosition() : HudManager::m_buildBtnPos);
}

void SetProgressShown(bool shown) {
    if (!HudManager::m_buildProgressImg) return;
    // Switching the parent takes everything under it along, not just the fill image.
    platform::Transform* bar = HudManager::m_buildProgressImg->gameObject().transform().parent();
    if (bar && bar->gameObject().activeSelf() != shown) bar->gameObject().setActive(shown);
}

}  // namespace

// A counter whose label is gone (the home screen torn down while a reveal still ends, as at
// shutdown) has nothing to count.
void HudManager::OnMoneyChange(const std::vector<std::any>& value) {
    if (!m_moneyText) return;
    const int n = EventCount(value);
    const int balance = LocalUser::Current().Money;
    // With no positive gain the label rolls to the true balance, which also clears any lag left in
    // currentShowMoney.
    if (n < 1) {
        GameExtensions::DONumber(m_moneyText.get(), static_cast<float>(balance), 0.5f);
        currentShowMoney = balance;
        return;
    }
    if (n >= 5) {
        // One sound for every five diamonds, ten at most, 0.03 seconds apart: a gain of 12 plays
        // 2, and 330 plays 10, the last after 0.27 seconds.
        const int ticks = std::min(n / 5, 10);
        for (int i = 0; i < ticks; ++i) Timer::AddDelayFunc(0.03f * static_cast<float>(i), [] { GameAudioManager::PlaySound("sound_diamond"); });
    }
    // Counts up from the shown number but stops at the balance. With 100 shown, a gain of 50 and a
    // balance of 130, the label ends at 130. If the balance is higher than the sum, the rest stays
    // unshown until another event.
    const int target = std::min(currentShowMoney + n, balance);
    GameExtensions::DONumber(m_moneyText.get(), static_cast<float>(target), 0.5f);
    currentShowMoney = target;
}

void HudManager::OnCoinChange(const std::vector<std::any>& value) {
    if (!m_coinText) return;
    const int n = EventCount(value);
    if (n >= 1) {
        // Fewer than 10 coins make no sound, 45 make 4, and from 200 on the number stays at 20.
        const int sounds = std::min(n / 10, 20);
        if (sounds > 0) GameAudioManager::PlayMultipleSound("sound_coin", sounds, 0.03f, 0.0f);
    }
    GameExtensions::DONumber(m_coinText.get(), static_cast<float>(LocalUser::Current().Coins), 0.1f);
}

// Chooses between two layouts: a finished room offers the next area or the area list, and an
// unfinished one shows its progress. The objects keep their state between calls, so each branch
// also has to switch off what the other one shows.
void HudManager::RefreshBuildBtn() {
    UserRoomManager* rooms = UserRoomManager::Instance;
    if (!rooms) return;
    const int r = LocalUser::Current().AvailableRoomIndex;
    if (rooms->IsFinishedRoom(r)) {
        const bool next = rooms->CheckNewRoomUnlock();
        SetShown(newRoomEffect, next);
        SetShown(m_FinishText, true);
        SetText(m_FinishText, LocalizationManager::GetLocalizationStr(next ? "UI_BtnUnlockNewRoom" : "UI_BtnViewAreaList"));
        SetShown(m_finishAllRoomFlag, !next);
        SetShown(m_buildText, false);
        SetProgressShown(false);
        SetShown(m_canBuildRedDot, next);
        // The dot carries an exclamation mark here, and a number in the unfinished layout.
        if (next) SetText(m_canBuildCount, "!");
        PlaceBuildBtn(next);
        return;
    }
    PlaceBuildBtn(false);
    SetShown(newRoomEffect, false);
    SetShown(m_FinishText, false);
    SetShown(m_finishAllRoomFlag, false);
    SetShown(m_buildText, true);
    SetProgressShown(true);
    SetText(m_buildProgressText, rooms->GetCurrentBuildProgressStr(r));
    if (m_buildProgressImg) m_buildProgressImg->setFillAmount(rooms->GetCurrentBuildCountProgress(r));
    const int c = rooms->GetCanBuildCount(r);
    SetShown(m_canBuildRedDot, c > 0);
    if (c > 0) SetText(m_canBuildCount, std::to_string(c));
}

void HudManager::PlayBuildProgress(bool finishRoom, std::function<void()> onComplete) {
    UserRoomManager* rooms = UserRoomManager::Instance;
    // Shared by the animated path and the failing one, so onComplete runs even if the bar cannot
    // fill.
    auto done = [finishRoom, onComplete = std::move(onComplete)] {
        if (UserRoomManager* r = UserRoomManager::Instance)
            SetText(m_buildProgressText, r->GetCurrentBuildProgressStr(LocalUser::Current().AvailableRoomIndex));
        RefreshBuildBtn();
        if (!onComplete) return;
        if (finishRoom) {
            // A finished room waits another half second before the caller goes on, which leaves
            // the new layout visible for a moment.
            Timer::AddDelayFunc(0.5f, onComplete);
        } else {
            onComplete();
        }
    };
    if (!rooms || !m_buildProgressImg) {
        GameDebug::LogError(kTag, "the build bar cannot fill");
        done();
        return;
    }
    const float target = rooms->GetCurrentBuildCountProgress(LocalUser::Current().AvailableRoomIndex);
    // The fill starts from the amount now on screen. Calling RefreshBuildBtn beforehand would set
    // the new amount at once and leave nothing to animate.
    platform::Tweens::fillAmount(*m_buildProgressImg, target, 0.334f).setEase(platform::Ease::OutExpo).onComplete(done);
}

// Sends one coin every 0.2 seconds from the counter to the target. Both callbacks are run by the
// coins themselves, so count has to be at least 1 for either to be called.
void HudManager::PlayUseCoin(platform::Vector3 to, int count, std::function<void()> onLastStart,
                             std::function<void()> onAllComplete) {
    State* state = App::Instance ? App::Instance->CurentState() : nullptr;
    platform::Transform* parent = coinIcon ? coinIcon->transform().parent() : nullptr;
    // Held by shared pointers so that the callbacks of all the coins refer to one function and do
    // not each carry a copy.
    auto allComplete = std::make_shared<std::function<void()>>(std::move(onAllComplete));
    auto lastStart = std::make_shared<std::function<void()>>(std::move(onLastStart));
    // Not there yet: the start trigger on the coin icon and the landing burst in the room.
    for (int i = 0; i < count; ++i) {
        platform::SceneObject* copy = state ? state->Pool.CreatePrefab("Effect_CoinFly", parent) : nullptr;
        if (copy) copy->setActive(false);
        platform::Ref<platform::SceneObject> held = copy;
        GameAudioManager::PlaySound("sound_coin_use");
        RewardFlight::Fly(
            "UIEffect_UseCoinFly", copy, coinPos, to, 0.2f * static_cast<float>(i),
            [i, count, lastStart] {
                // The balance is taken as already reduced, so the coins still to leave are added
                // back. With 7 left after paying 3, the label steps through 9, 8 and 7.
                GameExtensions::DONumber(m_coinText.get(), static_cast<float>(LocalUser::Current().Coins + count - i - 1), 0.2f);
                if (i == count - 1 && *lastStart) (*lastStart)();
            },
            [i, held, allComplete] {
                State* current = App::Instance ? App::Instance->CurentState() : nullptr;
                if (current && held) current->Pool.FreeToPool(*held);
                // The first coin to leave reports the arrival: the message and onAllComplete go
                // out with its landing, while later coins may still be in the air.
                if (i != 0) return;
                MessageCenter::Instance().SendMessage(MessageName::ON_COIN_USE, {std::any(0)});
                if (*allComplete) (*allComplete)();
            });
    }
}

}  // namespace tovanest
