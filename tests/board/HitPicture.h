#pragma once

// Queued hits as pictures: the board with each cell's hit of one type written as its start delay.

#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>

#include "board/GameArea.h"
#include "board/HitType.h"
#include "board/Position.h"
#include "board/hits/GridCommandContainer.h"
#include "board/hits/GridEatingCommand.h"

namespace tovanest::testing {

// The queued hit of that type on the cell (piece queue first), or null.
inline const GridEatingCommand* HitOn(Position cell, HitType type) {
    const GridCommandContainer& queue = GameArea::m_gridCommand[cell.x][cell.y];
    for (const auto* list : {&queue.m_blockCmds, &queue.m_gridCmds}) {
        for (const GridEatingCommand* c : *list) {
            if (c != nullptr && c->GetHitBy() == type) return c;
        }
    }
    return nullptr;
}

// The queued hit of that type on the cell that starts last, or null.
inline const GridEatingCommand* LatestHitOn(Position cell, HitType type) {
    const GridCommandContainer& queue = GameArea::m_gridCommand[cell.x][cell.y];
    const GridEatingCommand* latest = nullptr;
    for (const auto* list : {&queue.m_blockCmds, &queue.m_gridCmds}) {
        for (const GridEatingCommand* c : *list) {
            if (c != nullptr && c->GetHitBy() == type && (latest == nullptr || c->m_startDelay > latest->m_startDelay)) {
                latest = c;
            }
        }
    }
    return latest;
}

// The first `rows` rows, each cell's queued hit of that type as its start delay in steps of
// `interval` after `base` ('0'..'9'), '.' for none, '#' for a hole. With latest, the cell's hit of
// that type that starts last, else its first.
inline std::string HitSteps(const GameArea& area, HitType type, float base, float interval, int rows,
                            bool latest = false) {
    std::string out;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < GameArea::Width; ++x) {
            char c = '.';
            if (!area.GridDatas[x][y]) {
                c = '#';
            } else if (const GridEatingCommand* hit = latest ? LatestHitOn({x, y}, type) : HitOn({x, y}, type)) {
                c = static_cast<char>('0' + std::lround((hit->m_startDelay - base) / interval));
            }
            out += c;
            if (x + 1 < GameArea::Width) out += ' ';
        }
        out += '\n';
    }
    return out;
}

// The first `rows` rows, each cell's queued hits: '.' none, one letter for a single hit by its type
// (n None, m Match, L LineBomb, B Bomb, R Rainbow, I Item, F FlyBomb, s SideMatch, D DoubleRainbow,
// M MergeBomb, b Basket, f FruitBox, p CreationPumpkin), '+' for two or more, '#' a hole.
inline std::string HitKinds(const GameArea& area, int rows) {
    static constexpr std::string_view kLetters = "nmLBRIFsDMbfp";
    std::string out;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < GameArea::Width; ++x) {
            char c = '#';
            if (area.GridDatas[x][y]) {
                const GridCommandContainer& queue = GameArea::m_gridCommand[x][y];
                int count = 0;
                HitType type = HitType::None;
                for (const auto* list : {&queue.m_blockCmds, &queue.m_gridCmds}) {
                    for (const GridEatingCommand* hit : *list) {
                        if (hit == nullptr) continue;
                        ++count;
                        type = hit->GetHitBy();
                    }
                }
                c = count == 0 ? '.' : count > 1 ? '+' : kLetters[static_cast<std::size_t>(type)];
            }
            out += c;
            if (x + 1 < GameArea::Width) out += ' ';
        }
        out += '\n';
    }
    return out;
}

}  // namespace tovanest::testing
