/*
 * Turns what a hit shows or counts into calls on one GameLogic, its goal bar, the effects, the
 * sounds and the animation presets. Delayed animations and effects go through Timer and check on
 * firing that the same logic is still Instance. A missing view, node or bar is tolerated, and
 * PlayViewAgile still reports completion without a view, so a caller waiting on it can go on.
 */
#include "board/GameLogicHitServices.h"

#include <utility>

#include "board/GameArea.h"
#include "board/GameLogic.h"
#include "framework/AppExtensions.h"
#include "framework/Timer.h"
#include "framework/GameAudioManager.h"
#include "framework/Timer.h"
#include "platform/scene/Transform.h"
#include "play/UIGameTop.h"
#include "ui/AgileManager.h"
#include "ui/EffectManager.h"
#include "ui/ParticleEffect.h"

namespace tovanest {

bool GameLogicHitServices::AddCollect(int x, int y, GameElements element, TBlockColor color, float delay) {
    return m_logic.AddCollect(x, y, element, color, delay, nullptr);
}

int GameLogicHitServices::GetCollectTargetIndex(GameElements element, TBlockColor color) {
    return m_logic.gameArea->GetCollectTargetIndex(element, color);
}

void GameLogicHitServices::OnAddCollectEnd(int slot) { m_logic.OnAddCollectEnd(slot); }

void GameLogicHitServices::RefreshCollectTarget(int slot, bool animate) {
    // A negative slot is ignored here and in FlyToGoal, so the result of a target lookup can be
    // passed on unchecked.
    if (slot < 0) return;
    if (UIGameTop* top = m_logic.GameTop()) top->RefreshCollectTarget(slot, animate);
}

void GameLogicHitServices::ProcessGridSprites(int x, int y) { m_logic.ProcessGridSprites(x, y); }

void GameLogicHitServices::PlayCellAnimation(int x, int y, const std::string& name) { m_logic.PlayCellAnimation(x, y, name); }

void GameLogicHitServices::PlayLayerAnimation(int x, int y, GameElements element, float delay, const std::string& name) {
    if (delay <= 0.0f) {
        m_logic.PlayLayerAnimation(x, y, element, name);
        return;
    }
    // Played only while this level's logic still runs.
    GameLogic* logic = &m_logic;
    // The name is captured by value, because the caller's string may be gone when the timer fires.
    // The logic pointer is only compared until it is known to be the running one.
    Timer::AddDelayFunc(delay, [logic, x, y, element, name] {
        if (GameLogic::Instance == logic) logic->PlayLayerAnimation(x, y, element, name);
    });
}

void GameLogicHitServices::PlayBoardEffect(const std::string& name, int x, int y, int w, int h) {
    platform::Transform* node = m_logic.m_particleNode.get();
    // Without an effect manager, a particle node or a name nothing is created, so the effect below
    // can be used without further checks.
    if (EffectManager::Instance == nullptr || node == nullptr || name.empty()) return;
    auto effect = EffectManager::Instance->CreateEffect<ParticleEffect>(name);
    effect->SetTarget(*node).SetPosition(m_logic.GetBigTransPos(x, y, w, h)).SetScale({100.0f, 100.0f, 1.0f});
    effect->Play();
}

void GameLogicHitServices::PlayBoardEffectAfter(float delay, const std::string& name, int x, int y) {
    if (delay <= 0.0f) {
        PlayBoardEffect(name, x, y, 1, 1);
        return;
    }
    GameLogic* logic = &m_logic;
    // This object is captured too and touched only after the check, so it must live at least as
    // long as its logic.
    Timer::AddDelayFunc(delay, [this, logic, name, x, y] {
        if (GameLogic::Instance == logic) PlayBoardEffect(name, x, y, 1, 1);
    });
}

void GameLogicHitServices::PlaySound(const std::string& name) { GameAudioManager::PlaySound(name); }

void GameLogicHitServices::ShowIceEffect(int x, int y) { m_logic.ShowIceEffect(x, y); }

void GameLogicHitServices::FlyCreation(GameArea&, int fromX, int fromY, int x, int y, GameElements element,
                                       TBlockColor color, const std::string& icon, const std::string& preset,
                                       std::function<void()> landed) {
    // Both ends of the flight are cell positions read from the logic now, at launch; the area
    // passed in plays no part.
    m_logic.EatBlockFlyCreationElement(m_logic.GetTransPos(fromX, fromY), m_logic.GetTransPos(x, y), x, y, element, color,
                                       icon, preset, std::move(landed));
}

void GameLogicHitServices::FlyToGoal(int slot, const std::string& preset, const std::string& icon, int x, int y) {
    if (slot < 0) return;
    UIGameTop* top = m_logic.GameTop();
    // Without a top bar the flight heads for the default position instead of being dropped, so its
    // callback is still handed over.
    const platform::Vector3 to = top != nullptr ? top->GetCollectPosition(slot) : platform::Vector3{};
    GameLogic* logic = &m_logic;
    m_logic.FlyCollect(preset, "Effect_CollectFly", icon, "", m_logic.GetTransPos(x, y), to, 0.0f, 0.9f, nullptr,
                       [logic, slot] {
                           // The collect is ended before the slot is redrawn, so the bar refreshes
                           // after the logic has handled it. The bar is asked for again here,
                           // since the one seen at launch may have changed.
                           logic->OnAddCollectEnd(slot);
                           if (UIGameTop* bar = logic->GameTop()) bar->RefreshCollectTarget(slot, true);
                       });
}

void GameLogicHitServices::PlayViewAgile(int x, int y, GameElements layer, const std::string& child, const std::string& agile,
                                         std::function<void()> onComplete) {
    platform::SceneObject* view = m_logic.GetLayerView(x, y, layer);
    // A view without the named child plays the preset itself.
    if (view != nullptr && !child.empty()) {
        if (platform::Transform* found = AppExtensions::FindTransform(&view->transform(), child)) view = &found->gameObject();
    }
    if (view == nullptr) {
        // A board without that view (no presentation) still finishes what waits on the preset,
        // at the next frame as a played preset would.
        if (onComplete) Timer::AddDelayFunc(0.0f, [done = std::move(onComplete)] { done(); });
        return;
    }
    AgileManager::Mode2Agile* play = AgileManager::Mode2(agile, view);
    // Attached before Play, so the handler is in place however soon the preset ends.
    if (onComplete) play->OnAllComplete(std::move(onComplete));
    play->Play();
}

void GameLogicHitServices::PlayBoardAgile(const std::string& agile) { m_logic.PlayGameAreaShakeAgile(agile, 0.0f); }

void GameLogicHitServices::HideViewChild(int x, int y, GameElements layer, const std::string& child) {
    platform::SceneObject* view = m_logic.GetLayerView(x, y, layer);
    if (view == nullptr) return;
    // Only the named child is switched off. When it is not found the view stays as it is, unlike
    // PlayViewAgile, which falls back to the whole view.
    if (platform::Transform* found = AppExtensions::FindTransform(&view->transform(), child)) found->gameObject().setActive(false);
}

}  // namespace tovanest
