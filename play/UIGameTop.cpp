#include "play/UIGameTop.h"

#include <string>

#include "board/GameArea.h"
#include "board/GameLogic.h"
#include "framework/GameAudioManager.h"
#include "framework/GameDebug.h"

namespace tovanest {

platform::Vector3 UIGameTop::GetCollectPosition(int index) const {
    if (!ValidSlot(index)) return {};
    const auto slot = static_cast<std::size_t>(index);
    if (platform::Transform* trans = m_collectTrans[slot].get()) return trans->position();
    return m_collectPositions[slot];
}

platform::Transform* UIGameTop::GetCollectTrans(int index) const {
    return ValidSlot(index) ? m_collectTrans[static_cast<std::size_t>(index)].get() : nullptr;
}

platform::Vector3 UIGameTop::GetRewardPosition() const { return m_rewardPosition; }

void UIGameTop::SetCollectPosition(int index, platform::Vector3 position) {
    if (ValidSlot(index)) m_collectPositions[static_cast<std::size_t>(index)] = position;
}

void UIGameTop::SetCollectTrans(int index, platform::Transform* trans) {
    if (ValidSlot(index)) m_collectTrans[static_cast<std::size_t>(index)] = platform::Ref<platform::Transform>(trans);
}

void UIGameTop::RefreshRewardCount() {
    if (GameLogic::Instance != nullptr) m_shownRewardCoin = GameLogic::Instance->m_stageRewardCoin;
}

void UIGameTop::RefreshCollectTarget(int index, bool isAddCollect) {
    GameLogic* logic = GameLogic::Instance;
    if (!ValidSlot(index) || logic == nullptr || !logic->gameArea) {
        GameDebug::LogError("UIGameTop", "RefreshCollectTarget: no goal slot " + std::to_string(index));
        return;
    }
    auto& goal = logic->gameArea->CollectTargets[static_cast<std::size_t>(index)];
    if (!goal) {
        GameDebug::LogError("UIGameTop", "RefreshCollectTarget: empty goal slot " + std::to_string(index));
        return;
    }
    if (isAddCollect) {
        GameAudioManager::PlaySound("sound_collect");
        ++goal->temp_currentNum;
    } else {
        ++goal->temp_targetNum;
    }
    CollectSlotView& view = m_slots[static_cast<std::size_t>(index)];
    if (logic->CollectItemIsFinished(index)) {
        view.numberShown = false;
        view.finishShown = true;
        GameAudioManager::PlaySound("sound_collect_finished");
    } else {
        view.numberShown = true;
        view.finishShown = false;
        view.number = goal->temp_targetNum - goal->temp_currentNum;
    }
    if (!view.animationPlaying) {
        view.animationPlaying = true;
        ++view.animationPlays;
    }
}

void UIGameTop::EndSlotAnimation(int index) {
    if (ValidSlot(index)) m_slots[static_cast<std::size_t>(index)].animationPlaying = false;
}

}  // namespace tovanest
