// The battle pass's help and end windows.

#include "events/UIBattlePassEnd.h"
#include "events/UIBattlePassInfo.h"
#include "player/GameRewardManager.h"
#include "ui/animation/PresetPlayer.h"
#include "ui/windows/UIWindowManager.h"

namespace tovanest {

// ---- UIBattlePassInfo ----

void UIBattlePassInfo::OnCreate() { AddClickEvent("UnderBtn", [this] { OnBackKey(); }); }

void UIBattlePassInfo::OnPreShow() {
    // The tap-to-continue hint pulses from the first opening on; later openings keep it going.
    if (m_hintPlaying) return;
    platform::Transform* hint = Find("Continue", transform.get());
    if (!hint) return;
    m_hintPlaying = true;
    PresetPlayer::Play("UIGameWin_TextAlpha", &hint->gameObject());
}

void UIBattlePassInfo::OnBackKey() {
    if (UIWindowManager* windows = UIWindowManager::Instance) windows->ClosePop();
}

// ---- UIBattlePassEnd ----

void UIBattlePassEnd::OnCreate() { AddClickEvent("CollectBtn", [this] { OnBackKey(); }); }

void UIBattlePassEnd::OnBackKey() {
    GameRewardManager* rewards = GameRewardManager::Instance;
    if (!rewards) {
        if (UIWindowManager* windows = UIWindowManager::Instance) windows->ClosePop();
        return;
    }
    rewards->DisableFly();
    rewards->Show(UIWindowManager::WindowMode::Pop);
}

}  // namespace tovanest
