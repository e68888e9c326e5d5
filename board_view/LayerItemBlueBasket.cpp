/*
 * Shows a basket's state by switching parts on and off, and leaves its clips to the base class's
 * play helper. The closed flag is static and comes before the hit points; the cell's own record is
 * read only while it is unset.
 */
#include "board_view/LayerItemBlueBasket.h"

#include <utility>

#include "board/GameArea.h"
#include "platform/anim/Animation.h"

namespace tovanest {

LayerItemBlueBasket::LayerItemBlueBasket(Position position) : LayerItem(GameElements::BlueBasket, position) {
    ShowPart(FindPart("SpriteHp1"), false);
    m_hp0 = FindPart("SpriteHp0");
    m_hp2 = FindPart("SpriteHp2");
    m_hp3 = FindPart("SpriteHp3");
}

void LayerItemBlueBasket::RefreshGraphics(GameElements, TBlockColor, int) {
    if (stage::BlueBasket::IsClose) {
        ShowPart(m_hp3, true);
        ShowPart(m_hp0, false);
        ShowPart(m_hp2, false);
        return;
    }
    const GameArea* area = Area();
    // Records are keyed by x + Width * y. Without an area the iterator is a mere placeholder, and
    // the null test below comes first so that it is never compared.
    const auto found = area != nullptr ? area->BlueBaskets.find(m_position.x + GameArea::Width * m_position.y)
                                       : decltype(area->BlueBaskets.end()){};
    if (area == nullptr || found == area->BlueBaskets.end()) {
        MissingRecord("blue basket");
        return;
    }
    ShowPart(m_hp3, false);
    // Hit points 3 show m_hp2, 2 show m_hp0, and any other value shows neither.
    ShowPart(m_hp2, found->second.hp == 3);
    ShowPart(m_hp0, found->second.hp == 2);
}

float LayerItemBlueBasket::PlayAnimation(const std::string& animaName, std::function<void()> onFinish) {
    return PlayAndReportBack(RootPlayer(), animaName, std::move(onFinish));
}

bool LayerItemBlueBasket::IsAnimaPlaying() const {
    const platform::Animation* player = RootPlayer();
    return player != nullptr && player->isPlaying();
}

}  // namespace tovanest
