/*
 * Lays out a strip of leaves for a tape and slides it back as the tape gets shorter. The
 * constructor reads the tape record at the cell, places the leaves for its length and turns them
 * to its direction. After that the leaves keep their places inside the group: a refresh switches
 * them on or off by the record's length, and a hit slides the whole group by one cell. The record
 * is looked up anew in each of these steps, so no pointer to it is kept.
 */
#include "board_view/LayerItemBandTape.h"

#include <string>

#include "board/BoardHost.h"
#include "board/TDirection.h"
#include "board_view/LayerParts.h"
#include "board_view/StripLeaves.h"
#include "board/stage/BandTape.h"
#include "platform/anim/Animation.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "ui/animation/AgileManager.h"

namespace tovanest {

namespace {

// The step from leaf to leaf and also the unit of the group's offset; the two must agree for the
// leaves to land on whole cells.
constexpr float kCell = 1.1f;

// The settings for one growth direction: the leaf fields go to LeafUnder, the under fields to the
// Under sprite's node.
struct Turning {
    float leafRotation;
    platform::Vector3 leafScale;
    const char* roll;  // the stem of the "Under", "Turn" and "Off" sprites
    float underRotation;
    platform::Vector3 underScale;
    platform::Vector3 underPosition;
};

// Left is a mirror image, not a half turn: with y scale -1 and rotation 180 the point (1, 1)
// becomes (1, -1) and then (-1, 1), so the top stays at the top. A direction other than Down, Left
// or Right gets the Up settings.
Turning TurningFor(TDirection direction) {
    switch (direction) {
        case TDirection::EDir_Down: return {-90.0f, {1, 1, 1}, "tapeline_1_down_", 0.0f, {1, 1, 1}, {0, 0, 0}};
        case TDirection::EDir_Left: return {180.0f, {1, -1, 1}, "tapeline_1_", 180.0f, {1, -1, 1}, {0.11f, 0, 0}};
        case TDirection::EDir_Right: return {0.0f, {1, 1, 1}, "tapeline_1_", 0.0f, {1, 1, 1}, {-0.11f, 0, 0}};
        default: return {90.0f, {1, -1, 1}, "tapeline_1_up_", 0.0f, {1, 1, 1}, {0, 0, 0}};
    }
}

void TurnNode(platform::Transform& node, float degrees, platform::Vector3 scale) {
    node.setLocalEulerAngles({0.0f, 0.0f, degrees});
    node.setLocalScale(scale);
}

}  // namespace

LayerItemBandTape::LayerItemBandTape(Position position) : LayerItem(GameElements::BandTape, position) {
    const platform::SceneObject* root = item.get();
    if (root == nullptr) return;
    const stage::BandTape* tape = StripLeaves::BandTapeAt(position);
    animation = root->getComponent<platform::Animation>();
    m_hp1 = LayerParts::Part<platform::SpriteRenderer>(root, "Hp0");
    m_leaf = LayerParts::Node(root, "LengthIcon");
    leafGroup = LayerParts::Node(root, "LengthGroup");
    Under = LayerParts::Part<platform::SpriteRenderer>(root, "Under");
    Turn = LayerParts::Part<platform::SpriteRenderer>(root, "Turn");
    Off = LayerParts::Part<platform::SpriteRenderer>(root, "Off");
    LeafUnder = LayerParts::Node(root, "LeafUnder");
    LayerParts::Show(m_leaf, false);
    if (platform::SpriteRenderer* head = m_hp1.get()) head->gameObject().transform().setLocalPosition({});
    if (tape == nullptr) return;
    const int n = tape->coverLength;
    // A tape of length n gets n - 1 leaves, at most LeafSlots. They are placed back from the
    // group's origin, and the group is then moved n cells forward: for n = 4, Leaf2, Leaf3 and
    // Leaf4 come to 3.3, 2.2 and 1.1 with the group at 4.4.
    for (int i = 0; i <= n - 2 && i < LeafSlots; ++i) {
        platform::SceneObject* leaf = StripLeaves::TakeOrMake(root, leafGroup.get(), m_leaf.get(), "Leaf" + std::to_string(i + 2));
        leafImg[static_cast<std::size_t>(i)] = leaf;
        if (leaf == nullptr) continue;
        leaf->transform().setLocalPosition({-(i + 1) * kCell, 0.0f, 0.0f});
        LayerParts::Show(leaf, true);
    }
    if (platform::SceneObject* group = leafGroup.get()) group->transform().setLocalPosition({n * kCell, 0.0f, 0.0f});
    const Turning turning = TurningFor(tape->growDir);
    if (platform::SceneObject* under = LeafUnder.get()) TurnNode(under->transform(), turning.leafRotation, turning.leafScale);
    const std::string roll = turning.roll;
    LayerParts::SetSprite(Under.get(), roll + "1");
    LayerParts::SetSprite(Turn.get(), roll + "2");
    LayerParts::SetSprite(Off.get(), roll + "3");
    if (platform::SpriteRenderer* under = Under.get()) {
        platform::Transform& node = under->gameObject().transform();
        TurnNode(node, turning.underRotation, turning.underScale);
        node.setLocalPosition(turning.underPosition);
    }
}

void LayerItemBandTape::RefreshLeaf() {
    const stage::BandTape* tape = StripLeaves::BandTapeAt(m_position);
    if (tape == nullptr) {
        LayerParts::MissingRecord("band tape", m_position.x, m_position.y);
        SetActive(false);
        return;
    }
    // The highest index goes first, which is the leaf nearest the head. When the length falls from
    // 4 to 3, the leaf at index 2 is hidden, and the group's slide by one cell brings the other
    // two to 2.2 and 1.1.
    for (int k = 0; k < LeafSlots; ++k) LayerParts::Show(leafImg[static_cast<std::size_t>(k)], k < tape->coverLength - 1);
}

float LayerItemBandTape::PlayAnimation(const std::string& animaName, std::function<void()>) {
    const stage::BandTape* tape = StripLeaves::BandTapeAt(m_position);
    platform::SceneObject* view = item.get();
    if (tape == nullptr || view == nullptr) return 0.0f;
    // The old length comes in the name, so the ends of the slide do not depend on whether the
    // record is already shortened: "4" slides the group from 4 cells to 3.
    const int n = StripLeaves::LengthOf(animaName);
    const bool vertical = tape->growDir == TDirection::EDir_Down || tape->growDir == TDirection::EDir_Up;
    LayerParts::Play(animation.get(), vertical ? "AniBandTape_Down" : "AniBandTape_Left");
    const BoardHost* logic = BoardHost::Current();
    if (logic != nullptr && logic->ParticleNode()) {
        platform::Transform* particles = logic->ParticleNode();
        // The effect is placed under the particle node, so the view's world position is first
        // turned into that node's local space.
        LayerParts::PlayEffect("Effect_BandTape", particles, particles->inverseTransformPoint(view->transform().position()), {100.0f, 100.0f, 1.0f});
    }
    platform::SceneObject* group = leafGroup.get();
    // Without the group nothing slides, and the answer is 0 although the clip and the effect have
    // been started.
    if (group == nullptr) return 0.0f;
    const platform::Vector3 from = StripLeaves::CellAlong(tape->point, tape->growDir, n);
    const platform::Vector3 to = StripLeaves::CellAlong(tape->point, tape->growDir, n - 1);
    AgileManager::Mode2Agile* slide = AgileManager::Mode2("BandTape_Move", group);
    slide->MoveFromTo(from, to);
    const float duration = slide->GetDuration();
    slide->Play();
    return duration;
}

}  // namespace tovanest
