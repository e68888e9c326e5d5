/*
 * Turns the requests of obstacle rules into work on the running level: goal credit, cell
 * animations, particle effects, sounds and flights. Simple requests go straight to the logic held
 * in m_logic, while effects are created here and hung under its particle node. Where the
 * presentation is absent, pure decoration is dropped, but flights and animations that carry a
 * callback still run to their end, because game rules wait on those callbacks. Some delayed work
 * compares GameLogic::Instance with the logic it started from, and other callbacks are wrapped by
 * the logic's WhileOpen.
 */
#include "play/GameLogicHitServices.h"

#include <charconv>
#include <utility>
#include <vector>

#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "play/GameLogic.h"
#include "board/GameTopBar.h"
#include "framework/app/AppExtensions.h"
#include "framework/app/App.h"
#include "framework/services/GameAudioManager.h"
#include "framework/util/GameObjectPool.h"
#include "framework/app/State.h"
#include "framework/util/Timer.h"
#include "board/stage/SeedBoxData.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Transform.h"
#include "platform/device/Log.h"
#include "ui/animation/AgileManager.h"
#include "ui/effects/EffectManager.h"
#include "ui/effects/ParticleEffect.h"

namespace tovanest {

bool GameLogicHitServices::AddCollect(int x, int y, GameElements element, TBlockColor color, float delay) {
    return m_logic.AddCollect(x, y, element, color, delay, nullptr);
}

int GameLogicHitServices::GetCollectTargetIndex(GameElements element, TBlockColor color) {
    return m_logic.gameArea->GetCollectTargetIndex(element, color);
}

void GameLogicHitServices::OnAddCollectEnd(int slot) { m_logic.OnAddCollectEnd(slot); }

void GameLogicHitServices::RefreshCollectTarget(int slot, bool animate) {
    // A negative slot stands for no goal, so callers may pass on a failed lookup without testing
    // it.
    if (slot < 0) return;
    if (GameTopBar* top = m_logic.TopBar()) top->RefreshCollectTarget(slot, animate);
}

void GameLogicHitServices::ProcessGridSprites(int x, int y) { m_logic.ProcessGridSprites(x, y); }

void GameLogicHitServices::PlayCellAnimation(int x, int y, const std::string& name) { m_logic.PlayCellAnimation(x, y, name); }

void GameLogicHitServices::PlayCellAnimationThen(int x, int y, const std::string& name, std::function<void()> finished) {
    // The animation call returns the length that times the callback, so it has to come first. An
    // empty callback plays the animation and sets no timer.
    const float length = m_logic.PlayCellAnimation(x, y, name);
    // A view without the clip has played it at the next timer update.
    if (finished) Timer::AddDelayFunc(length, m_logic.WhileOpen(std::move(finished)));
}

void GameLogicHitServices::PlayLayerAnimation(int x, int y, GameElements element, float delay, const std::string& name) {
    // A delay of zero or less plays within this call instead of waiting for a timer update.
    if (delay <= 0.0f) {
        m_logic.PlayLayerAnimation(x, y, element, name);
        return;
    }
    // Played only while this level's logic still runs.
    GameLogic* logic = &m_logic;
    // The pointer is compared with Instance before it is used, and the name is captured by value
    // because the caller's string may be gone when the timer fires.
    Timer::AddDelayFunc(delay, [logic, x, y, element, name] {
        if (GameLogic::Instance == logic) logic->PlayLayerAnimation(x, y, element, name);
    });
}

void GameLogicHitServices::PlayBoardEffect(const std::string& name, int x, int y, int w, int h) {
    platform::Transform* node = m_logic.m_particleNode.get();
    // An empty name is an accepted way to ask for no effect, and the call then ends quietly.
    if (EffectManager::Instance == nullptr || node == nullptr || name.empty()) return;
    auto effect = EffectManager::Instance->CreateEffect<ParticleEffect>(name);
    effect->SetTarget(*node).SetPosition(m_logic.GetBigTransPos(x, y, w, h)).SetScale({100.0f, 100.0f, 1.0f});
    effect->Play();
}

// Places the effect on the layer's view instead of the cell area, which is why the width and
// height are unnamed and ignored. The offset is added on each axis: a view at (10, 20, 0) with
// offset (0, 5, -1) gives (10, 25, -1).
void GameLogicHitServices::PlayViewEffect(const std::string& name, int x, int y, GameElements layer, int, int,
                                          platform::Vector3 offset, platform::Vector3 scale) {
    platform::Transform* node = m_logic.m_particleNode.get();
    if (EffectManager::Instance == nullptr || node == nullptr || name.empty()) return;
    const platform::Vector3 at = m_logic.GetLayerViewPos(x, y, layer);
    auto effect = EffectManager::Instance->CreateEffect<ParticleEffect>(name);
    effect->SetTarget(*node).SetPosition({at.x + offset.x, at.y + offset.y, at.z + offset.z}).SetScale(scale);
    effect->Play();
}

void GameLogicHitServices::PlayTurnedBoardEffect(const std::string& name, int x, int y, int w, int h, float angle,
                                                 const std::string& iconChild, const std::string& icon) {
    platform::Transform* node = m_logic.m_particleNode.get();
    if (EffectManager::Instance == nullptr || node == nullptr || name.empty()) return;
    auto effect = EffectManager::Instance->CreateEffect<ParticleEffect>(name);
    // The picture is swapped before Play, so the effect starts with the right icon. If the effect
    // has no object, no child name was given or the child has no sprite, it still plays, with the
    // picture it came with.
    if (platform::SceneObject* object = effect->EffectObj(); object != nullptr && !iconChild.empty()) {
        auto* sprite = AppExtensions::FindComponent<platform::SpriteRenderer>(&object->transform(), iconChild);
        if (sprite != nullptr) AppExtensions::SetSprite(sprite, icon);
    }
    effect->SetTarget(*node)
        .SetPosition(m_logic.GetBigTransPos(x, y, w, h))
        .SetRotation({0.0f, 0.0f, angle})
        .SetScale({100.0f, 100.0f, 1.0f});
    effect->Play();
}

namespace {

// The active nodes of the hierarchy (the root included) whose name holds the marker.
void CollectMarked(platform::SceneObject& object, const std::string& marker, std::vector<platform::SceneObject*>& found) {
    // Returning here skips the whole branch below an inactive node, so parts of the view that are
    // switched off get no effects even if their own children are marked active.
    if (!object.activeSelf()) return;
    if (object.name().find(marker) != std::string::npos) found.push_back(&object);
    for (std::size_t i = 0; i < object.childCount(); ++i) CollectMarked(object.child(i), marker, found);
}

}  // namespace

void GameLogicHitServices::PlayEffectsOnMarkedNodes(int x, int y, GameElements layer, const std::string& marker,
                                                    const std::string& prefix) {
    platform::SceneObject* view = m_logic.GetLayerView(x, y, layer);
    platform::Transform* node = m_logic.m_particleNode.get();
    // An empty marker must be refused because it would be found in every name, and all active
    // nodes would then count as marked.
    if (view == nullptr || node == nullptr || EffectManager::Instance == nullptr || marker.empty()) return;
    std::vector<platform::SceneObject*> marked;
    CollectMarked(*view, marker, marked);
    for (platform::SceneObject* found : marked) {
        // "Ring3" plays prefix + "3"; a name whose rest is no number plays nothing.
        std::string rest = found->name();
        // The first occurrence is cut out, and it always exists because CollectMarked picked the
        // node by the same search.
        rest.erase(rest.find(marker), marker.size());
        int number = 0;
        const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), number);
        // The number has to fill the whole rest. With the marker "Ring", "Ring3b" stops at the b
        // and "Ring" alone leaves nothing to read, so both are logged and skipped. "Ring03" reads
        // as 3 and plays prefix + "3".
        if (error != std::errc{} || end != rest.data() + rest.size()) {
            platform::Log::error("Effect node " + found->name() + " names no effect number");
            continue;
        }
        auto effect = EffectManager::Instance->CreateEffect<ParticleEffect>(prefix + std::to_string(number));
        // The effect sits at the node's own position, not the cell's, so several marked nodes in
        // one view each get theirs in place.
        effect->SetTarget(*node).SetPosition(found->transform().position()).SetScale(GameBlock::BLOCK_SCALE);
        effect->Play();
    }
}

void GameLogicHitServices::FlySoftSweets(int kind, int fromX, int fromY, int x, int y, std::function<void()> landed) {
    platform::SceneObject* carrier = nullptr;
    if (App::Instance != nullptr && App::Instance->CurentState() != nullptr) {
        // The carrier is asked for without caching, and it stays null when there is no app or no
        // current state to take it from.
        carrier = App::Instance->CurentState()->Pool.CreatePrefab("SoftSweetsPrefab", nullptr, GameObjectPool::CacheLevel::NoCache);
    }
    if (carrier != nullptr) {
        // The fragment's look by its kind: 1 small, 2 flat, 3 upright.
        const auto show = [carrier](const char* child, bool active) {
            // A prefab without the named child is tolerated; that part of the look is then left as
            // it was.
            if (platform::Transform* found = AppExtensions::FindTransform(&carrier->transform(), child)) {
                found->gameObject().setActive(active);
            }
        };
        show("MaxHp4", false);
        if (kind == 1) {
            show("Hp1Ani", true);
        } else {
            show("MaxHP2", true);
            // Exactly one of the two sides is switched on: kind 2 gives RightAni, and every other
            // kind that reaches this branch gives LeftAni.
            show("RightAni", kind == 2);
            show("LeftAni", kind != 2);
        }
        carrier->setActive(false);
    }
    // Without a carrier the flight keeps its schedule, so the fragment lands when it would.
    AgileManager::Mode1Agile* flight = AgileManager::Mode1("BlueBasket_Fly");
    if (carrier != nullptr) flight->Object(carrier);
    // The landing callback hangs on the flight and not on the carrier, so it does not depend on
    // whether a carrier could be made.
    flight->MoveFromTo(m_logic.GetTransPos(fromX, fromY), m_logic.GetTransPos(x, y))
        ->OnAllComplete(m_logic.WhileOpen(std::move(landed)));
    flight->Play();
}

void GameLogicHitServices::PlayBoardEffectAfter(float delay, const std::string& name, int x, int y) {
    if (delay <= 0.0f) {
        PlayBoardEffect(name, x, y, 1, 1);
        return;
    }
    GameLogic* logic = &m_logic;
    // The captured this is touched only after the logic has been found to be still the current
    // one. That check covers this object as well, since the logic owns it.
    Timer::AddDelayFunc(delay, [this, logic, name, x, y] {
        if (GameLogic::Instance == logic) PlayBoardEffect(name, x, y, 1, 1);
    });
}

void GameLogicHitServices::PlaySound(const std::string& name) { GameAudioManager::PlaySound(name); }

void GameLogicHitServices::ShowIceEffect(int x, int y) { m_logic.ShowIceEffect(x, y); }

void GameLogicHitServices::FlyCreation(GameArea&, int fromX, int fromY, int x, int y, GameElements element,
                                       TBlockColor color, const std::string& icon, const std::string& preset,
                                       std::function<void()> landed) {
    // The target goes along twice: as a position for the flight and as the cell x, y together with
    // the element and colour to be created.
    m_logic.EatBlockFlyCreationElement(m_logic.GetTransPos(fromX, fromY), m_logic.GetTransPos(x, y), x, y, element, color,
                                       icon, preset, std::move(landed));
}

void GameLogicHitServices::FlySeed(int fromX, int fromY, int x, int y, std::function<void()> landed) {
    platform::SceneObject* carrier = nullptr;
    if (App::Instance != nullptr && App::Instance->CurentState() != nullptr) {
        carrier = App::Instance->CurentState()->Pool.CreatePrefab("Effect_CollectFly", nullptr, GameObjectPool::CacheLevel::NoCache);
    }
    // Stays empty when there is no carrier or it has no such sprite; the landing tests it before
    // turning anything back.
    platform::Ref<platform::Transform> seed;
    if (carrier != nullptr) {
        auto* sprite = AppExtensions::FindComponent<platform::SpriteRenderer>(&carrier->transform(), "Ani/GameElem");
        if (sprite != nullptr) {
            AppExtensions::SetSprite(sprite, "juan");
            // The seed flies tilted by SeedFlyAngle, and the landing sets the angle back to zero
            // before it runs the caller's callback.
            sprite->transform().setLocalEulerAngles({0.0f, 0.0f, stage::SeedBoxData::SeedFlyAngle});
            seed = platform::Ref<platform::Transform>(&sprite->transform());
        }
        carrier->setActive(false);
    }
    // Without a carrier the flight keeps its schedule, so the seed's landing runs when it would.
    AgileManager::Mode1Agile* flight = AgileManager::Mode1("BlueBasket_Fly");
    if (carrier != nullptr) flight->Object(carrier);
    flight->MoveFromTo(m_logic.GetTransPos(fromX, fromY), m_logic.GetTransPos(x, y))
        ->Delay(stage::SeedBoxData::SeedFlyDelay)
        ->OnAllComplete(m_logic.WhileOpen([seed, landed = std::move(landed)] {
            if (platform::Transform* turned = seed.get()) turned->setLocalEulerAngles({0.0f, 0.0f, 0.0f});
            if (landed) landed();
        }));
    flight->Play();
}

void GameLogicHitServices::FlyToGoal(int slot, const std::string& preset, const std::string& icon, int x, int y) {
    // Without a goal slot there is neither a flight nor credit.
    if (slot < 0) return;
    GameTopBar* top = m_logic.TopBar();
    // With the top bar closed the flight heads for the origin, but it is still started because its
    // landing is what reports the credit.
    const platform::Vector3 to = top != nullptr ? top->GetCollectPosition(slot) : platform::Vector3{};
    GameLogic* logic = &m_logic;
    m_logic.FlyCollect(preset, "Effect_CollectFly", icon, "", m_logic.GetTransPos(x, y), to, 0.0f, 0.9f, nullptr,
                       [logic, slot] {
                           // The credit is settled first so that the counter is refreshed from the
                           // updated state. The bar is fetched again because it may have opened or
                           // closed during the flight.
                           logic->OnAddCollectEnd(slot);
                           if (GameTopBar* bar = logic->TopBar()) bar->RefreshCollectTarget(slot, true);
                       });
}

void GameLogicHitServices::PlayViewAgile(int x, int y, GameElements layer, const std::string& child, const std::string& agile,
                                         std::function<void()> onComplete) {
    platform::SceneObject* view = m_logic.GetLayerView(x, y, layer);
    // A view without the named child plays the preset itself.
    if (view != nullptr && !child.empty()) {
        // Only the target of the preset changes here; a child that is not found leaves the view
        // itself as the target.
        if (platform::Transform* found = AppExtensions::FindTransform(&view->transform(), child)) view = &found->gameObject();
    }
    if (view == nullptr) {
        // A board without that view (no presentation) still finishes what waits on the preset,
        // at the next frame as a played preset would.
        if (onComplete) Timer::AddDelayFunc(0.0f, [done = std::move(onComplete)] { done(); });
        return;
    }
    AgileManager::Mode2Agile* play = AgileManager::Mode2(agile, view);
    if (onComplete) play->OnAllComplete(std::move(onComplete));
    play->Play();
}

// The zero is passed as the shake's second argument, so this service offers no way to set it.
void GameLogicHitServices::PlayBoardAgile(const std::string& agile) { m_logic.PlayGameAreaShakeAgile(agile, 0.0f); }

// Only switches the child off. A missing view or child is accepted quietly, so a repeated call
// does no harm.
void GameLogicHitServices::HideViewChild(int x, int y, GameElements layer, const std::string& child) {
    platform::SceneObject* view = m_logic.GetLayerView(x, y, layer);
    if (view == nullptr) return;
    if (platform::Transform* found = AppExtensions::FindTransform(&view->transform(), child)) found->gameObject().setActive(false);
}

}  // namespace tovanest
