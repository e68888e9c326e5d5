#include "events/CollectElementManager.h"

#include <optional>
#include <stdexcept>

#include "events/BoardHooksEvents.h"
#include "play/GameLogic.h"
#include "board/hits/GameUitil.h"
#include "framework/app/App.h"
#include "framework/app/AppExtensions.h"
#include "framework/app/State.h"
#include "play/LevelEvents.h"
#include "play/LevelListeners.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"
#include "player/EventRewardIcons.h"
#include "platform/ui/Text.h"
#include "ui/animation/AgileManager.h"

namespace tovanest {

CollectElementManager::CollectElementManager() {
    LevelEvents::collectAtStake = [] { return instance != nullptr && instance->m_isActive && instance->m_cacheCount > 0; };
    LevelEvents::collectGathered = [] { return instance != nullptr ? instance->m_cacheCount : 0; };
    LevelEvents::collectElement = [] { return instance != nullptr ? std::optional(instance->GetElement()) : std::nullopt; };
    LevelEvents::collectElementSprite = [] { return instance != nullptr ? std::optional(instance->GetElementStr()) : std::nullopt; };
    LevelListeners::collectTaskTarget = [] {
        if (instance != nullptr) instance->CollectTaskTarget();
    };
    EventRewardIcons::moneyIcon = &CollectElementManager::GetMoneyIcon;
    EventRewardIcons::rewardIcon = &CollectElementManager::GetRewardIcon;
    BoardHooksEvents::Fill();
}

CollectElementManager::~CollectElementManager() = default;

std::string CollectElementManager::GetElementStr() const { return "element_" + GameUitil::GetElementStr(m_element); }

void CollectElementManager::ResetTaskTempTarget() {
    if (!m_isActive) return;
    m_cacheCount = 0;
    m_displayCollectMap.clear();
}

void CollectElementManager::CollectTaskTarget() {
    if (!m_isActive) return;
    m_bankedCount += m_cacheCount;
    m_cacheCount = 0;
}

bool CollectElementManager::Counts(GameElements element, TBlockColor color) const {
    if (!m_isActive || m_isFinished) return false;
    const GameLogic* logic = GameLogic::Instance;
    if (logic == nullptr) return false;
    if (logic->m_gameFlow != TGameFlow::EGameState_Playing && logic->m_gameFlow != TGameFlow::EGameState_EffectTime) {
        return false;
    }
    return element == m_element && (m_color == TBlockColor::None || color == m_color);
}

void CollectElementManager::ListenActionPos(const Position& pos, GameElements element, TBlockColor color) {
    if (!Counts(element, color)) return;
    CountItem& item = m_displayCollectMap[pos.ToInt()];
    ++item.Num1;
    ++item.Num2;
    ++m_cacheCount;
}

void CollectElementManager::PlayCollectElementEffect(const Position& actionPos) {
    auto found = m_displayCollectMap.find(actionPos.ToInt());
    if (found == m_displayCollectMap.end() || found->second.Num2 <= 0) return;
    CountItem& item = found->second;
    --item.Num2;
    if (item.Num2 == 0 && item.Num1 >= 1) {
        const int shown = item.Num1;
        item.Num1 = 0;
        item.Num2 = 0;
        PlayFlyUp(actionPos, shown, 0.0f);
    }
}

void CollectElementManager::CollectImmediate(int x, int y, int count, GameElements element, TBlockColor color,
                                             float delay) {
    if (!Counts(element, color)) return;
    ++m_cacheCount;
    PlayFlyUp(Position(x, y), count, delay);
}

void CollectElementManager::PlayFlyUp(const Position& cell, int number, float delay) {
    platform::SceneObject* carrier = nullptr;
    if (App::Instance != nullptr && App::Instance->CurentState() != nullptr) {
        carrier = App::Instance->CurentState()->Pool.CreatePrefab("Effect_CollectElementAdd",
                                                                  GameObjectPool::CacheLevel::NoRelease);
    }
    if (carrier != nullptr) {
        if (auto* icon = AppExtensions::FindComponent<platform::SpriteRenderer>(&carrier->transform(), "Icon")) {
            AppExtensions::SetSprite(icon, GetElementStr());
        }
        if (auto* text = AppExtensions::FindComponent<platform::Text>(&carrier->transform(), "Num")) {
            text->setText("+" + std::to_string(number));
        }
    }
    const platform::Vector3 from = GameLogic::Instance != nullptr ? GameLogic::Instance->GetTransPos(cell.x, cell.y)
                                                                  : platform::Vector3{};
    AgileManager::Mode1Agile* flyUp = AgileManager::Mode1("QuickCollectItem");
    if (carrier != nullptr) flyUp->Object(carrier);
    flyUp->Order(AgileManager::Top)->SetStartPos(from)->Delay(delay)->Play();
}

}  // namespace tovanest
