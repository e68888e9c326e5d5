/*
 * Keeps the list of cells a tutorial lights and finds the view that stands for a cell. Lighting
 * and hiding both first require a cell the level defines, and log an error and change nothing
 * otherwise.
 */
#include <algorithm>
#include <string>

#include "board/GameArea.h"
#include "board/GameLogic.h"
#include "framework/GameDebug.h"
#include "platform/scene/SceneObject.h"
#include "player/GlobalVars.h"

// The board's side of the guided tutorials.

namespace tovanest {

int GameLogic::BlockAreaWidth = GameLogic::BlockCountX;
int GameLogic::BlockAreaHeight = GameLogic::BlockCountY;

namespace {

// A cell the level defines; otherwise the designers' error is logged.
bool DefinedCell(const GameArea& area, int x, int y) {
    // The range check must come first, as it guards the index into GridDatas.
    if (GameArea::CheckPosAvailable(x, y) && area.GridDatas[x][y] != nullptr) return true;
    GameDebug::LogError("GameLogic", "Stage" + std::to_string(GlobalVars::CurStageNum) + "_" +
                                         std::to_string(GlobalVars::CurStageDimension) + ":" + std::to_string(x) +
                                         "," + std::to_string(y) + " 配置了FTUE,但是没有设置格子信息!请策划仔细检查!");
    return false;
}

}  // namespace

platform::SceneObject* GameLogic::GetFtueObj(int x, int y) const {
    if (!GameArea::CheckPosAvailable(x, y)) return nullptr;
    const auto& layers = m_gridImgs[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)].layers;
    // Searches from the last layer slot down, so a cell with views in slots 2 and 5 answers the
    // one in slot 5.
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        if (platform::SceneObject* view = it->item.get()) return view;
    }
    return nullptr;
}

platform::SceneObject* GameLogic::ShowFtueLight(int x, int y) {
    if (!DefinedCell(*gameArea, x, y)) return nullptr;
    const Position cell{x, y};
    // Lighting a cell twice stores it once, yet its view is answered both times.
    if (std::find(m_ftueLights.begin(), m_ftueLights.end(), cell) == m_ftueLights.end()) m_ftueLights.push_back(cell);
    return GetFtueObj(x, y);
}

void GameLogic::HideHightLight(int x, int y) {
    if (!DefinedCell(*gameArea, x, y)) return;
    m_ftueLights.erase(std::remove(m_ftueLights.begin(), m_ftueLights.end(), Position{x, y}), m_ftueLights.end());
}

}  // namespace tovanest
