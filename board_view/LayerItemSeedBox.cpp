/*
 * Draws the seed box by showing the one part that matches the hit points in its board record.
 * RefreshGraphics reads that record from a map keyed by cell.
 */
#include "board_view/LayerItemSeedBox.h"

#include <utility>

#include "board/GameArea.h"
#include "platform/anim/Animation.h"

namespace tovanest {

LayerItemSeedBox::LayerItemSeedBox(Position position) : LayerItem(GameElements::SeedBox, position) {
    m_hp3 = FindPart("maoxian");
    m_hp2 = FindPart("xianzhou");
    m_hp1 = FindPart("ditan");
    m_ani = FindPartComponent<platform::Animation>("Ani");
}

void LayerItemSeedBox::RefreshGraphics(GameElements, TBlockColor, int) {
    const GameArea* area = Area();
    // The key numbers cells row by row, so cell (2, 3) has the key 2 + 3 * Width. The empty
    // iterator only gives both branches one type; the area test below comes first, so it is never
    // compared.
    const auto found = area != nullptr ? area->SeedBoxData.find(m_position.x + GameArea::Width * m_position.y)
                                       : decltype(area->SeedBoxData.end()){};
    if (area == nullptr || found == area->SeedBoxData.end()) {
        MissingRecord("seed box");
        return;
    }
    const int hp = found->second.hp;
    ShowPart(m_hp3, hp == 3);
    ShowPart(m_hp2, hp == 2);
    ShowPart(m_hp1, hp == 1);
}

float LayerItemSeedBox::PlayAnimation(const std::string& animaName, std::function<void()> onFinish) {
    return PlayAndReportBack(m_ani.get(), animaName, std::move(onFinish));
}

}  // namespace tovanest
