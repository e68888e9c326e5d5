/*
 * Draws a vine as a column of leaf nodes that is built once and then turned as a whole to the
 * growing direction. The constructor fills the leaf slots, and a refresh looks up the vine's
 * current record by the item's cell, so the arguments passed to it are ignored. Leaves behind the
 * tip are switched at once, while the tip waits for a particle effect whose callback reads the
 * record again.
 */
#include "board_view/LayerItemGrowGrass.h"

#include <string>

#include "board/TDirection.h"
#include "board_view/StripLeaves.h"
#include "board/stage/GrowGrass.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "ui/effects/EffectManager.h"
#include "ui/effects/ParticleEffect.h"

namespace tovanest {

namespace {

constexpr float kCell = 1.1f;

// The leaves are laid out along local +y, so growing up needs no turn and falls under the default.
// Positive angles turn counter-clockwise, which is why right is -90.
float TurnFor(TDirection direction) {
    switch (direction) {
        case TDirection::EDir_Right: return -90.0f;
        case TDirection::EDir_Down: return 180.0f;
        case TDirection::EDir_Left: return 90.0f;
        default: return 0.0f;
    }
}

}  // namespace

LayerItemGrowGrass::LayerItemGrowGrass(Position position) : LayerItem(GameElements::GrowGrass, position) {
    const platform::SceneObject* root = item.get();
    if (root == nullptr) return;
    m_hp0 = LayerParts::Part<platform::SpriteRenderer>(root, "Hp0");
    m_leaf = LayerParts::Node(root, "LengthIcon");
    LayerParts::Show(m_leaf, false);
    leafGroup = LayerParts::Node(root, "LengthGroup");
    for (int k = 0; k < LeafSlots; ++k) {
        const std::string name = "Leaf" + std::to_string(k);
        platform::SceneObject* leaf = LayerParts::Node(root, name);
        if (leaf == nullptr) {
            leaf = StripLeaves::TakeOrMake(root, leafGroup.get(), m_leaf.get(), name);
            // Slot 0 lies one cell out from the root, so slot 2 stands at 3 * 1.1 = 3.3. A leaf
            // already present under the root keeps the position it has there.
            if (leaf != nullptr) leaf->transform().setLocalPosition({0.0f, (k + 1) * kCell, 0.0f});
        }
        leafImg[static_cast<std::size_t>(k)] = leaf;
        // Nearer leaves draw over farther ones.
        if (leaf != nullptr) {
            if (auto* sprite = leaf->getComponent<platform::SpriteRenderer>()) sprite->setSortingOrder(LeafSlots - k);
        }
    }
}

void LayerItemGrowGrass::RefreshGraphics(GameElements, TBlockColor, int) {
    const stage::GrowGrass* vine = StripLeaves::GrowGrassAt(m_position);
    if (vine == nullptr) {
        // A vine slot that no vine reaches any more (the rules leave the slots of a cut vine's
        // far cells behind): nothing grows there, so nothing is drawn.
        SetActive(false);
        return;
    }
    const int n = vine->coverLength;
    for (int k = 0; k < LeafSlots; ++k) {
        platform::SceneObject* leaf = leafImg[static_cast<std::size_t>(k)].get();
        // With coverLength 3, slots 0 and 1 show at once, slot 2 is the tip and slots 3 to 13 are
        // hidden. Length 0 has no tip and hides every slot.
        if (k < n - 1) {
            LayerParts::Show(leaf, true);
        } else if (k >= n) {
            LayerParts::Show(leaf, false);
        } else if (leaf != nullptr && leafGroup && EffectManager::Instance != nullptr) {
            // The tip: it pops in once its effect has grown it, unless the vine was cut since.
            auto grow = EffectManager::Instance->CreateEffect<ParticleEffect>("Effect_VineGrow");
            grow->SetTarget(leafGroup->transform()).SetScale({1.0f, 1.0f, 1.0f}).SetLocalPosition(leaf->transform().localPosition());
            grow->SetCallBack(
                [tip = leafImg[static_cast<std::size_t>(k)], cell = m_position, k] {
                    // The record is looked up afresh because the vine may have changed or gone
                    // during the delay: slot 2 appears only if at least 3 cells are still covered.
                    const stage::GrowGrass* now = StripLeaves::GrowGrassAt(cell);
                    if (now != nullptr && now->coverLength >= k + 1) LayerParts::Show(tip, true);
                },
                kTipDelay);
            grow->Play();
        }
    }
    if (platform::SceneObject* group = leafGroup.get()) group->transform().setLocalEulerAngles({0.0f, 0.0f, TurnFor(vine->growDir)});
    LayerParts::Show(m_hp0.get(), n == 0);
}

}  // namespace tovanest
