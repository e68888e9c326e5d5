#include <algorithm>
#include <any>
#include <string>

#include "framework/GameAudioManager.h"
#include "framework/GameExtensions.h"
#include "framework/LocalizationManager.h"
#include "framework/Timer.h"
#include "furnishing/UserRoomManager.h"
#include "home/HudManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/RichLabel.h"
#include "platform/ui/UiImage.h"
#include "player/LocalUser.h"

namespace tovanest {

namespace {

// The event's number: its first value as an int; anything else counts as a plain refresh.
int EventCount(const std::vector<std::any>& value) {
    if (value.empty()) return 0;
    const int* count = std::any_cast<int>(&value.front());
    return count ? *count : 0;
}

void SetShown(const platform::Ref<platform::SceneObject>& obj, bool shown) {
    if (obj && obj->activeSelf() != shown) obj->setActive(shown);
}

template <class C>
void SetShown(const platform::Ref<C>& component, bool shown) {
    if (component) SetShown(platform::Ref<platform::SceneObject>(&component->gameObject()), shown);
}

void SetText(const platform::Ref<platform::RichLabel>& label, const std::string& text) {
    if (label && label->text() != text) label->setText(text);
}

// The progress bar is the fill image's parent.
void SetProgressShown(bool shown) {
    if (!HudManager::m_buildProgressImg) return;
    platform::Transform* bar = HudManager::m_buildProgressImg->gameObject().transform().parent();
    if (bar && bar->gameObject().activeSelf() != shown) bar->gameObject().setActive(shown);
}

}  // namespace

void HudManager::OnMoneyChange(const std::vector<std::any>& value) {
    const int n = EventCount(value);
    const int balance = LocalUser::Current().Money;
    if (n < 1) {
        GameExtensions::DONumber(m_moneyText.get(), static_cast<float>(balance), 0.5f);
        currentShowMoney = balance;
        return;
    }
    if (n >= 5) {
        const int ticks = std::min(n / 5, 10);
        for (int i = 0; i < ticks; ++i) Timer::AddDelayFunc(0.03f * static_cast<float>(i), [] { GameAudioManager::PlaySound("sound_diamond"); });
    }
    const int target = std::min(currentShowMoney + n, balance);
    GameExtensions::DONumber(m_moneyText.get(), static_cast<float>(target), 0.5f);
    currentShowMoney = target;
}

void HudManager::OnCoinChange(const std::vector<std::any>& value) {
    const int n = EventCount(value);
    if (n >= 1) {
        const int sounds = std::min(n / 10, 20);
        if (sounds > 0) GameAudioManager::PlayMultipleSound("sound_coin", sounds, 0.03f, 0.0f);
    }
    GameExtensions::DONumber(m_coinText.get(), static_cast<float>(LocalUser::Current().Coins), 0.1f);
}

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
        if (next) SetText(m_canBuildCount, "!");
        return;
    }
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

}  // namespace tovanest
