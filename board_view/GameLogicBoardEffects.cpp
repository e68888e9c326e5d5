// The board's effects: a bomb's explosion with the push it gives the pieces around it and the
// board's shake, and the beams of a line piece.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "board/GameArea.h"
#include "board/GameLogic.h"
#include "board/MatchConfig.h"
#include "board_view/GameBlock.h"
#include "platform/scene/Vector2.h"
#include "ui/AgileManager.h"
#include "ui/Mode2Agile.h"

namespace tovanest {

namespace {

// Where an effect at a cell stands on the particle node: the cell's centre in whole board units.
platform::Vector3 EffectPosition(const Position& cell) {
    return {std::trunc(GameLogic::GetXPos(cell)), -std::trunc(GameLogic::GetYPos(cell)), 0.0f};
}

}  // namespace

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

}  // namespace tovanest
