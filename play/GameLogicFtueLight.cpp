#include <algorithm>
#include <cstddef>
#include <string>

#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "play/GameLogic.h"
#include "board/GridSprites.h"
#include "board_view/LayerItem.h"
#include "framework/services/GameDebug.h"
#include "platform/device/Log.h"
#include "platform/scene/SceneObject.h"
#include "player/GlobalVars.h"
#include "ui/tutorial/FtueManager.h"
#include "ui/tutorial/TriggerType.h"

// The tutorial's lift of board cells above its dimming overlay.

namespace tovanest {

namespace {

std::string UndefinedCellText(int x, int y) {
    return "Stage" + std::to_string(GlobalVars::CurStageNum) + "_" + std::to_string(GlobalVars::CurStageDimension) + ":" +
           std::to_string(x) + "," + std::to_string(y) + " 配置了FTUE,但是没有设置格子信息!请策划仔细检查!";
}

// The lifted order of something on row y of that layer.
int LiftedOrder(int y, int layer) { return y * 100 + GameLogic::GetLayerDepth(layer) + GameLogic::FTUE_DEPTH; }

// Calls visit(view, layer) for every obstacle view that stands for the cell: for each layer slot
// that is in use and whose cell layer holds an element, the view in the slot of that element's
// layer. Answers the scene object of the last one.
template <class Visit>
platform::SceneObject* VisitCellViews(const GameArea& area, const GridSprites& holder, int x, int y, const Visit& visit) {
    platform::SceneObject* candidate = nullptr;
    const auto& grids = area.GridDatas[x][y]->Grids;
    for (std::size_t i = 0; i < holder.layers.size() && i < grids.size(); ++i) {
        const GameElements e = grids[i].element;
        if (!holder.layers[i].item || e == GameElements::None) continue;
        const int layer = area.GetElementLayerIndex(e);
        if (layer < 0 || static_cast<std::size_t>(layer) >= holder.layers.size()) continue;
        const GridSprites::Layer& slot = holder.layers[static_cast<std::size_t>(layer)];
        if (LayerItem* view = slot.view.get()) visit(*view, layer);
        if (platform::SceneObject* object = slot.item.get()) candidate = object;
    }
    return candidate;
}

// The topmost object of the cell's layers, for a cell whose layers stand for no element.
platform::SceneObject* TopmostObject(const GridSprites& holder) {
    for (auto it = holder.layers.rbegin(); it != holder.layers.rend(); ++it) {
        if (platform::SceneObject* object = it->item.get()) return object;
    }
    return nullptr;
}

}  // namespace

platform::SceneObject* GameLogic::GetFtueObj(int x, int y) const {
    if (!GameArea::CheckPosAvailable(x, y)) return nullptr;
    const GridSprites& holder = m_gridImgs[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
    if (GameBlock* piece = gameArea->GetBlock(Position(x, y))) {
        if (platform::SceneObject* view = piece->View()) return view;
    }
    if (!gameArea->HasGridDatas(x, y, false)) return TopmostObject(holder);
    platform::SceneObject* candidate = VisitCellViews(*gameArea, holder, x, y, [](LayerItem&, int) {});
    return candidate != nullptr ? candidate : TopmostObject(holder);
}

platform::SceneObject* GameLogic::ShowFtueLight(int x, int y) {
    if (!gameArea->HasGridDatas(x, y, false)) {
        GameDebug::LogError("GameLogic", UndefinedCellText(x, y));
        return nullptr;
    }
    const Position cell{x, y};
    if (std::find(m_ftueLights.begin(), m_ftueLights.end(), cell) == m_ftueLights.end()) m_ftueLights.push_back(cell);
    const GridSprites& holder = m_gridImgs[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
    VisitCellViews(*gameArea, holder, x, y, [y](LayerItem& view, int layer) { view.SetSortOrder(LiftedOrder(y, layer)); });
    if (GameBlock* piece = gameArea->GetBlock(cell)) piece->SetSortOrder(LiftedOrder(y, gameArea->GetElementLayerIndex(piece->Element())));
    return GetFtueObj(x, y);
}

void GameLogic::HideHightLight(int x, int y) {
    if (!gameArea->HasGridDatas(x, y, false)) {
        platform::Log::error(UndefinedCellText(x, y));
        return;
    }
    m_ftueLights.erase(std::remove(m_ftueLights.begin(), m_ftueLights.end(), Position{x, y}), m_ftueLights.end());
    const GridSprites& holder = m_gridImgs[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
    VisitCellViews(*gameArea, holder, x, y, [y](LayerItem& view, int) { view.RefreshOrder(y); });
    if (GameBlock* piece = gameArea->GetBlock(Position(x, y))) piece->RefreshOrder(y, 0);
}

void GameLogic::PlayShowGameZone() {
    if (FtueManager* tutorials = FtueManager::Instance) tutorials->Start(TriggerType::GameStart);
}

}  // namespace tovanest
