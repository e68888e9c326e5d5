// The collector obstacles that hits never remove: dog food and emitters (magician's hats) earn one
// unit of their goal per hit and leave the board together once that goal is complete; the hats'
// closing query.

#include <string>

#include "board/BoardGeometry.h"
#include "board/GameArea.h"
#include "board/BoardHost.h"
#include "board/GameTopBar.h"
#include "board/MatchConfig.h"
#include "board/hits/GameUitil.h"
#include "framework/util/Timer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace tovanest {

namespace {

// The running level's logic when it runs this board, else none (a bare board has no views,
// flights or goals beyond its own slots).
BoardHost* LogicOf(const GameArea& area) {
    BoardHost* logic = BoardHost::Current();
    return logic != nullptr && logic->HostedArea() == &area ? logic : nullptr;
}

// The goal icon's position in the top bar, or the origin without one.
platform::Vector3 GoalIcon(BoardHost& logic, int slot) {
    GameTopBar* top = logic.TopBar();
    return top != nullptr ? top->GetCollectPosition(slot) : platform::Vector3{};
}

// Finishes a self-made credit of the goal slot once its flight has landed.
void LandCredit(int slot) {
    BoardHost& logic = *BoardHost::Current();
    logic.OnAddCollectEnd(slot);
    if (GameTopBar* top = logic.TopBar()) top->RefreshCollectTarget(slot, true);
}

}  // namespace

bool GameArea::IsGoalFinished(GameElements element) const {
    const int slot = GetCollectTargetIndex(element, TBlockColor::None);
    return slot >= 0 && CollectTargets[static_cast<std::size_t>(slot)]->IsFinished();
}

void GameArea::ClearCollectors(GameElements element, const std::string& effect, const std::string& sound) {
    BoardHost* logic = LogicOf(*this);
    for (int x = std::max(BoardGeometry::BlockXStart, 0); x <= std::min(BoardGeometry::BlockXEnd, Width - 1); ++x) {
        for (int y = std::max(BoardGeometry::BlockYStart, 0); y <= std::min(BoardGeometry::BlockYEnd, Height - 1); ++y) {
            if (!HasGridElement(x, y, element)) continue;
            ClearLayer(x, y, element);
            if (logic == nullptr) continue;
            logic->ProcessGridSprites(x, y);
            BoardEffect played;
            played.name = effect;
            played.position = logic->GetTransPos(x, y);
            played.local = false;
            played.sound = sound;
            logic->PlayBoardEffect(played);
        }
    }
}

void GameArea::EatDogFoodStart(int x, int y) {
    BoardHost* logic = LogicOf(*this);
    if (logic == nullptr) return;
    logic->PlayLayerAnimation(x, y, GameElements::DogFood, "Ani_DogFoodHit");
    if (logic->AddCollect(x, y, GameElements::DogFood, TBlockColor::None, -1.0f, nullptr)) PlayDogFoodCollectEffect(x, y);
}

void GameArea::EatDogFoodEnd() {
    if (GetCollectTargetIndex(GameElements::DogFood, TBlockColor::None) < 0 || !IsGoalFinished(GameElements::DogFood)) return;
    ClearCollectors(GameElements::DogFood, "Effect_DogFoodExploer", "sound_dogfoodeatend");
}

bool GameArea::PlayDogFoodCollectEffect(int x, int y) {
    BoardHost* logic = LogicOf(*this);
    const int slot = GetCollectTargetIndex(GameElements::DogFood, TBlockColor::None);
    if (logic == nullptr || slot < 0) return true;
    platform::Vector3 from = logic->GetTransPos(x, y);
    if (platform::SceneObject* view = logic->GetLayerView(x, y, GameElements::DogFood)) {
        if (const platform::Transform* pos = view->transform().find("EffectPos")) from = pos->position();
    }
    logic->FlyCollect("CollectElement", "Effect_CollectFly", "dogfoodcomplete", GameUitil::GetEatAudioStr(GameElements::DogFood, 1),
                      from, GoalIcon(*logic, slot), 0.0f, MatchConfig::Instance().CollectAnimationTimeScale, nullptr,
                      [slot] { LandCredit(slot); });
    return true;
}

void GameArea::EatEmitterStart(int x, int y) {
    BoardHost* logic = LogicOf(*this);
    if (logic == nullptr || GetCollectTargetIndex(GameElements::Emitter, TBlockColor::None) < 0) return;
    hasEmitterDelet = IsGoalFinished(GameElements::Emitter);
    if (hasEmitterDelet) return;
    if (!logic->AddCollect(x, y, GameElements::Emitter, TBlockColor::None, -1.0f, nullptr)) return;
    const float clip = logic->PlayLayerAnimation(x, y, GameElements::Emitter, "Ani_Magichat");
    // The rabbit leaves the hat when its clip ends (at once without a view to play it).
    Timer::AddDelayFunc(clip, logic->WhileOpen([x, y] { BoardHost::Current()->HostedArea()->PlayEmitterCollectEffect(x, y); }));
}

void GameArea::EatEmitterEnd() {
    if (GetCollectTargetIndex(GameElements::Emitter, TBlockColor::None) < 0) return;
    hasEmitterDelet = IsGoalFinished(GameElements::Emitter);
    if (!hasEmitterDelet) return;
    ClearCollectors(GameElements::Emitter, "Effect_Magichat_Broken", "sound_Emittereatend");
}

void GameArea::PlayEmitterCollectEffect(int x, int y) {
    BoardHost* logic = LogicOf(*this);
    const int slot = GetCollectTargetIndex(GameElements::Emitter, TBlockColor::None);
    if (logic == nullptr || slot < 0) return;
    platform::Vector3 from = logic->GetTransPos(x, y);
    from.y += 80.0f;
    from.z = 0.0f;
    logic->FlyCollect("CollectElement", "Effect_CollectFly", "rabbit", GameUitil::GetEatAudioStr(GameElements::Emitter, 1), from,
                      GoalIcon(*logic, slot), 0.0f, MatchConfig::Instance().CollectAnimationTimeScale, nullptr,
                      [slot] { LandCredit(slot); });
}

bool GameArea::IsHatClose() const {
    const int slot = GetCollectTargetIndex(GameElements::Hat, TBlockColor::None);
    return slot < 0 || IsGoalFinished(GameElements::Hat);
}

}  // namespace tovanest
