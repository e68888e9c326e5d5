// The board's effects: an obstacle's hit, a bomb's explosion with the push it gives the pieces
// around it and the board's shake, the beams of a line piece, the rainbow's beam to a target and
// the wind puffs along designer drop paths.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "play/GameLogic.h"
#include "board/MatchConfig.h"
#include "board/hits/GameUitil.h"
#include "framework/util/Timer.h"
#include "platform/render/SortingGroup.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/Vector2.h"
#include "platform/tween/Tweens.h"
#include "ui/animation/AgileManager.h"
#include "ui/effects/EffectBase.h"
#include "ui/animation/Mode2Agile.h"

namespace tovanest {

namespace {

// Where an effect at a cell stands on the particle node: the cell's centre in whole board units.
platform::Vector3 EffectPosition(const Position& cell) {
    return {std::trunc(GameLogic::GetXPos(cell)), -std::trunc(GameLogic::GetYPos(cell)), 0.0f};
}

// A name of nothing but blanks names no effect.
bool IsBlank(const std::string& name) {
    return std::all_of(name.begin(), name.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
}

}  // namespace

void GameLogic::PlayEatEffect(GameElements element, int x, int y, int hp, TBlockColor color) {
    const std::string name = GameUitil::GetEatEffectStr(element, color, hp);
    if (IsBlank(name)) return;
    // Foam bursts as a clip drawn over its own layer; every other hit is a burst of particles.
    const bool foam = element == GameElements::Foam;
    BoardEffect hit{name, EffectPosition(Position(x, y)), true, {}, GameUitil::GetEatAudioStr(element, hp), foam};
    const std::shared_ptr<EffectBase> played = PlayBoardEffect(hit);
    if (!foam || played == nullptr || gameArea == nullptr) return;
    platform::SceneObject* object = played->EffectObj();
    platform::SortingGroup* group = object != nullptr ? object->getComponent<platform::SortingGroup>() : nullptr;
    if (group != nullptr) group->setSortingOrder(y + GetLayerDepth(gameArea->GetElementLayerIndex(GameElements::Foam)));
}

void GameLogic::BombExplodeEffect(const std::string& effect, const std::string& audio, const Position& position,
                                  int eatRange, int impactRange, float delay) {
    if (!effect.empty()) {
        BoardEffect played{effect, EffectPosition(position), true, {}, audio, false};
        played.delay = delay;
        PlayBoardEffect(played);
    }
    const GameArea& area = *gameArea;
    const int reach = eatRange + impactRange;
    const float interval = MatchConfig::Instance().BombEffectInterval;
    for (int i = position.x - reach; i <= position.x + reach; ++i) {
        for (int j = position.y - reach; j <= position.y + reach; ++j) {
            const int d = std::max(std::abs(i - position.x), std::abs(j - position.y));
            if (d <= eatRange || !GameArea::CheckPosAvailable(i, j)) continue;
            GameBlock* block = area.m_blocks[i][j];
            if (block == nullptr || !block->DropDownAble(i, j)) continue;
            // The outer ring is pushed least.
            const float k = d == reach ? 25.0f : d == reach - 1 ? 50.0f : 100.0f;
            block->AddImpact({k * static_cast<float>(i - position.x), k * static_cast<float>(j - position.y)},
                             delay + interval * static_cast<float>(d), 1.0f);
        }
    }
    if (effect == "Effect_DoubleBomb") {
        PlayGameAreaShakeAgile("BombShake", delay + 0.1f);
    } else if (effect == "EatEffect_Bomb") {
        PlayGameAreaShakeAgile("BombShake1", delay + 0.1f);
    }
}

void GameLogic::PlayGameAreaShakeAgile(const std::string& aigle, float delay) {
    platform::SceneObject* board = gameAreaPrefab.get();
    if (board == nullptr) return;
    AgileManager::Mode2(aigle, board)->Delay(delay)->Play();
}

void GameLogic::LineBombEffect(GameElements element, const std::string& audio, const Position& position, float delay) {
    const float r = element == GameElements::LineVertical ? 90.0f : 180.0f;
    BoardEffect line{"EatEffect_LineBomb", EffectPosition(position), true, {0.0f, 0.0f, r}, audio, false};
    line.delay = delay;
    PlayBoardEffect(line);
    BoardEffect whole{"EatEffect_LineWhole", EffectPosition(position), true, {0.0f, 0.0f, r}, {}, true};
    whole.delay = delay;
    PlayBoardEffect(whole);
}

float GameLogic::PlayRainbowLineEffect(const Position& startPos, const Position& endPos, bool genSpecial, float startDelay,
                                       float rainbowDelay) {
    const MatchConfig& config = MatchConfig::Instance();
    // The beam's local y runs from the start cell to the target, one cell long per 100 of scale.
    const float angle = AgileManager::angle_360(GetTransPos(startPos.x, startPos.y), GetTransPos(endPos.x, endPos.y));
    BoardEffect line{"Effect_Rainbow_Line", EffectPosition(startPos), true, {0.0f, 0.0f, angle}, {}, false};
    line.scale = {100.0f, 100.0f * Position::GetDistance(startPos, endPos), 1.0f};
    line.delay = startDelay;
    PlayBoardEffect(line);
    BoardEffect glow{"Effect_Rainbow_Blocks", EffectPosition(endPos), true, {}, {}, false};
    glow.delay = startDelay;
    glow.duration = config.RainbowEatDelayTime + rainbowDelay - startDelay;
    PlayBoardEffect(glow);
    if (!genSpecial || !GameArea::CheckPosAvailable(endPos)) return 0.0f;

    GameBlock* piece = gameArea->m_blocks[endPos.x][endPos.y];
    const int id = piece != nullptr ? piece->id : -1;
    // The piece that was there when the beam was aimed, while it still is.
    auto still = [this, endPos, piece, id]() -> GameBlock* {
        GameBlock* now = gameArea->m_blocks[endPos.x][endPos.y];
        return now != nullptr && now == piece && now->id == id ? now : nullptr;
    };
    const float fireDelay = config.RainbowLineFireDelay + startDelay;
    AgileManager::Mode2Agile* turn = AgileManager::Mode2("RainbowGenSpecial", piece != nullptr ? piece->Picture() : nullptr);
    turn->Delay(fireDelay);
    std::function<void()> start = Guarded([still, endPos, turn] {
        GameBlock* block = still();
        if (block == nullptr) return;
        // The special's own view, at its cell; the preset plays on its picture.
        block->RefreshPrefab();
        block->RefreshPosition(endPos.x, endPos.y);
        turn->ChangeTarget(block->Picture());
    });
    std::function<void()> refresh = Guarded([still] {
        if (GameBlock* block = still()) block->RefreshBlockSprite();
    });
    turn->OnStart([start](platform::SceneObject*) { start(); });
    turn->OnSubItemComplete([refresh](int) { refresh(); });
    turn->OnAllComplete(refresh);
    const float duration = turn->GetDuration();
    turn->Play();
    return std::max(0.0f, duration - fireDelay);
}

void GameLogic::PlayPathEffect() {
    const GameArea& area = *gameArea;
    if (!area.UsePathDrop || m_gameFlow != TGameFlow::EGameState_Playing) return;
    const float now = Timer::s_currentGameTime;
    if (now - m_lastPathEffectTime < m_pathEffectInterval + static_cast<float>(area.maxPathLength) * 0.08f) return;
    m_lastPathEffectTime = now;
    for (const auto& [start, points] : area.m_pathEffectData) {
        if (points.empty()) continue;
        BoardEffect puff{"Effect_Windsmoke", points.front(), false, {}, {}, false};
        const std::shared_ptr<EffectBase> played = PlayBoardEffect(puff);
        platform::SceneObject* object = played != nullptr ? played->EffectObj() : nullptr;
        if (object == nullptr) continue;
        const float duration = static_cast<float>(points.size()) * 0.08f;
        platform::Tweens::path(object->transform(), points, duration, platform::PathType::Linear, 10)
            .onComplete([played] { played->Stop(); });
    }
}

void GameLogic::AddGridFlash(const Position& /*pos*/, float /*delay*/) {}

}  // namespace tovanest
