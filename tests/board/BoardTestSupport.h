#pragma once

// Shared set-up of board and level tests.

#include <cstddef>
#include <memory>

#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "board/GameElements.h"
#include "board/GameRule.h"
#include "board/Position.h"
#include "board/TBlockColor.h"
#include "board/stage/CollectItem.h"
#include "platform/device/DeviceProfile.h"
#include "platform/device/Log.h"

namespace tovanest::testing {

// For its lifetime: an editor device (so game errors reach the engine log) and a captured log.
class EditorLogCapture {
public:
    EditorLogCapture() {
        m_profile.isEditor = true;
        platform::DeviceProfile::install(&m_profile);
        platform::Log::setCapture(true);
        platform::Log::clear();
    }
    ~EditorLogCapture() {
        platform::Log::setCapture(false);
        platform::DeviceProfile::install(nullptr);
    }
    EditorLogCapture(const EditorLogCapture&) = delete;
    EditorLogCapture& operator=(const EditorLogCapture&) = delete;

private:
    platform::DeviceProfile m_profile;
};

// An empty board whose element layers are the rule book's defaults.
inline void InitWithDefaultLayers(GameArea& area) {
    area.Init();
    for (int e = 0; e < GameArea::ElementCount; ++e) {
        area.ElementLayerIndex[static_cast<std::size_t>(e)] = GameRule::GetElementLayer(static_cast<GameElements>(e));
    }
}

// A board whose 9 x 11 cells are all defined, with the rule book's default layers.
inline void InitFullBoard(GameArea& area) {
    InitWithDefaultLayers(area);
    for (int x = 0; x < GameArea::Width; ++x)
        for (int y = 0; y < GameArea::Height; ++y)
            area.GridDatas[x][y] = std::make_unique<StageData::DataItem>(StageData::DataItem::CreateOne());
}

// A piece from the board's pool standing on a defined cell, written into the piece layer as a
// level does.
inline GameBlock* PlacePiece(GameArea& area, Position cell, GameElements element = GameElements::Block, int hp = 1,
                             TBlockColor color = TBlockColor::Color1) {
    GameBlock* piece = area.GetFreeCapBlock();
    piece->area = &area;
    piece->SetElement(element, false);
    piece->color = color;
    piece->hp = hp;
    area.m_blocks[cell.x][cell.y] = piece;
    area.SetLayer(cell.x, cell.y, GameElements::Block, 1, color);
    return piece;
}

// A goal as a board holds it: collect targetNum of (target, colour), currentNum already counted.
inline stage::CollectItem Goal(GameElements target, TBlockColor color, int targetNum, int currentNum = 0) {
    stage::CollectItem goal;
    goal.target = target;
    goal.color = color;
    goal.targetNum = targetNum;
    goal.currentNum = currentNum;
    return stage::CollectItem(goal);
}

}  // namespace tovanest::testing
