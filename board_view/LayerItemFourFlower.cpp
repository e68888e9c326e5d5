/*
 * Draws the four petals from the flower's board record. Each refresh walks the record's colours,
 * hands every petal its sprite name and hit state for feedback, and then plays the finish if all
 * colours are collected. Petals and finish share one animation player.
 */
#include "board_view/LayerItemFourFlower.h"

#include <string>

#include "board/GameArea.h"
#include "board/BoardHost.h"
#include "board_view/LayerParts.h"
#include "platform/anim/Animation.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"

namespace tovanest {

LayerItemFourFlower::LayerItemFourFlower(Position position) : LayerItem(GameElements::FourFlower, position) {
    const platform::SceneObject* root = item.get();
    if (root == nullptr) return;
    for (int i = 1; i <= 4; ++i) {
        // "Flower1" goes to slot 0 and "Flower4" to slot 3.
        flowersColors[static_cast<std::size_t>(i - 1)] = LayerParts::Part<platform::SpriteRenderer>(root, "Flower" + std::to_string(i));
    }
    anim = LayerParts::Part<platform::Animation>(root, "Ani");
}

void LayerItemFourFlower::RefreshGraphics(GameElements, TBlockColor, int) {
    const BoardHost* logic = BoardHost::Current();
    const stage::FourFlower* flower =
        logic != nullptr && logic->HostedArea() != nullptr ? logic->HostedArea()->FourFlowers.GetBlock(m_position.x, m_position.y) : nullptr;
    // A view without a record is reported and hidden, not drawn from old data.
    if (flower == nullptr) {
        LayerParts::MissingRecord("four flower", m_position.x, m_position.y);
        SetActive(false);
        return;
    }
    std::size_t k = 0;
    for (const auto& [colour, hit] : flower->hitColors) {
        // Petals are matched to colours by their order in hitColors, so that order has to hold
        // between refreshes; entries past the fourth are left out.
        if (k >= flowersColors.size()) break;
        // The sprite name takes the colour's number: value 3 gives "flower3".
        LayerParts::ColourFeedback(flowersColors[k].get(), "flower" + std::to_string(static_cast<int>(colour)), hit, anim.get(),
                                   "sound_palette");
        ++k;
    }
    if (flower->CollectAllColor()) LayerParts::Replay(anim.get(), "Labihe_xiaoshi");
}

}  // namespace tovanest
