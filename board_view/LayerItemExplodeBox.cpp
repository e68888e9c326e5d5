/*
 * Shows a box whose candles are animated one by one, with the clip name doubling as a candle
 * number. PlayAnimation either plays the bomb clip on the root or reads the name as a number from
 * 1 to 8. The stored position is also the key of the box's board record.
 */
#include "board_view/LayerItemExplodeBox.h"

#include <charconv>
#include <utility>

#include "board/GameArea.h"
#include "platform/anim/Animation.h"

namespace tovanest {

LayerItemExplodeBox::LayerItemExplodeBox(Position position) : LayerItem(GameElements::ExplodeBox, position) {
    // Part names count from 1, slots from 0: "ColorAnim1" goes to slot 0.
    for (std::size_t i = 0; i < m_candles.size(); ++i) m_candles[i] = FindPartComponent<platform::Animation>("ColorAnim" + std::to_string(i + 1));
}

void LayerItemExplodeBox::SetPosition(int x, int y) {
    m_position = Position(x, y);
    PlaceTwoByTwo(x, y);
}

void LayerItemExplodeBox::RefreshGraphics(GameElements, TBlockColor, int) {
    const GameArea* area = Area();
    // Nothing is redrawn from the record; a refresh only reports when it is absent.
    if (area == nullptr || area->ExplodeBoxs.GetBlock(m_position.x, m_position.y) == nullptr) MissingRecord("explode box");
}

float LayerItemExplodeBox::PlayAnimation(const std::string& animaName, std::function<void()>) {
    if (animaName == "Ani_ExplodeBox_BombBefore") {
        PlayClip(RootPlayer(), animaName);
        return 0.0f;
    }
    int candle = 0;
    const char* end = animaName.data() + animaName.size();
    const auto [at, error] = std::from_chars(animaName.data(), end, candle);
    // An explode box has 8 candles: any other name or number has nothing to play.
    if (error != std::errc() || at != end || candle < 1 || candle > static_cast<int>(m_candles.size())) return 0.0f;
    // For "3" the box shakes and slot 2 plays; "3a" stops before the end of the name and "12" is
    // out of range, so both were turned away above.
    PlayClip(RootPlayer(), "Ani_ExplodeBox");
    PlayClip(m_candles[static_cast<std::size_t>(candle - 1)].get(), "Ani_ExplodeBox_Candle");
    return 0.0f;
}

bool LayerItemExplodeBox::IsAnimaPlaying() const {
    // Only the root player is asked, so a candle clip still running does not count.
    const platform::Animation* player = RootPlayer();
    return player != nullptr && player->isPlaying();
}

}  // namespace tovanest
