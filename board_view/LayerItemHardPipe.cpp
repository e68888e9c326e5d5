/*
 * Builds a pipe from its record once, in the constructor, then shortens it hit by hit. The
 * segments hang in one group node: a hit slides that group one cell towards the anchor, hides one
 * segment on the way and refits the mask at the end. RefreshLeaf sets the segments' visibility
 * straight from the record, without a slide. Both look the record up by m_position, and neither
 * adds segments later.
 */
#include "board_view/LayerItemHardPipe.h"

#include <string>

#include "board/TDirection.h"
#include "board_view/LayerParts.h"
#include "board_view/StripLeaves.h"
#include "board/stage/HardPipe.h"
#include "platform/anim/Animation.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "framework/util/Timer.h"
#include "ui/animation/AgileManager.h"

namespace tovanest {

namespace {

constexpr float kCell = 1.1f;
constexpr float kHideSegmentAt = 0.4f;  // seconds into the slide

bool Horizontal(TDirection direction) { return direction == TDirection::EDir_Left || direction == TDirection::EDir_Right; }

}  // namespace

LayerItemHardPipe::HardPipeLeaf::HardPipeLeaf(platform::SceneObject* node) : m_trans(node) {
    m_starA = {LayerParts::Node(node, "Star1"), LayerParts::Node(node, "Star3")};
    m_starB = {LayerParts::Node(node, "Star2"), LayerParts::Node(node, "Star4")};
    if (node != nullptr) m_anim = node->getComponent<platform::Animation>();
    m_shadow = LayerParts::Node(node, "Shadow");
}

void LayerItemHardPipe::HardPipeLeaf::SetPosition(float x, float y, float z) {
    if (platform::SceneObject* node = m_trans.get()) node->transform().setLocalPosition({x, y, z});
}

void LayerItemHardPipe::HardPipeLeaf::SetShadowActive(bool active) { LayerParts::Show(m_shadow, active); }

// The two patterns exclude each other: one pair of stars is shown and the other hidden in the same
// call.
void LayerItemHardPipe::HardPipeLeaf::SetStar(bool aType) {
    for (const auto& star : m_starA) LayerParts::Show(star, aType);
    for (const auto& star : m_starB) LayerParts::Show(star, !aType);
}

void LayerItemHardPipe::HardPipeLeaf::SetActive(bool active) { LayerParts::Show(m_trans, active); }

void LayerItemHardPipe::HardPipeLeaf::PlayAnimation() {
    // Segments hidden by earlier hits are skipped, so only the part of the pipe still in view
    // twinkles.
    if (LayerParts::Shown(m_trans)) LayerParts::Play(m_anim.get(), "Ani_HardPipeStar");
}

LayerItemHardPipe::LayerItemHardPipe(Position position)
    : LayerItem(GameElements::HardPipe, position) {
    const platform::SceneObject* root = item.get();
    if (root == nullptr) return;
    const stage::HardPipe* pipe = StripLeaves::HardPipeAt(position);
    animation = root->getComponent<platform::Animation>();
    m_hp1 = LayerParts::Part<platform::SpriteRenderer>(root, "Hp0");
    m_leaf = LayerParts::Node(root, "LengthIcon");
    leafGroup = LayerParts::Node(root, "LengthGroup");
    LeafUnder = LayerParts::Node(root, "LeafUnder");
    maskScale = LayerParts::Node(root, "MaskScale");
    LayerParts::Show(m_leaf, false);
    // Without a record the segment slots stay empty, which is why RefreshLeaf and Segment test
    // m_trans before using one.
    if (pipe == nullptr) return;
    const bool horizontal = Horizontal(pipe->growDir);
    if (platform::SpriteRenderer* head = m_hp1.get()) head->gameObject().transform().setLocalPosition({-0.26f, 0.0f, 0.0f});
    LayerParts::Show(HeadShadow(), horizontal);
    const int n = pipe->coverLength;
    // A pipe of length n has n - 1 segments, named from Leaf2 on: length 4 fills slots 0 to 2 with
    // Leaf2, Leaf3 and Leaf4. The slot limit caps a longer pipe at 14 segments.
    for (int i = 0; i <= n - 2 && i < LeafSlots; ++i) {
        platform::SceneObject* node = StripLeaves::TakeOrMake(root, leafGroup.get(), m_leaf.get(), "Leaf" + std::to_string(i + 2));
        HardPipeLeaf& leaf = leafImg[static_cast<std::size_t>(i)];
        leaf = HardPipeLeaf(node);
        // Segments run back from the group's origin at the loose end: slots 0, 1 and 2 lie at
        // -1.2, -2.3 and -3.4. The highest filled slot is therefore the one nearest the anchor.
        leaf.SetPosition(-(i + 1) * kCell - 0.1f, 0.0f, 0.0f);
        leaf.SetShadowActive(horizontal);
        leaf.SetStar(i % 2 == 0);
    }
    // The group starts n cells out, at 4.4 for length 4, so slot 2 ends up at 4.4 - 3.4 = 1.0,
    // about one cell from the head.
    if (platform::SceneObject* group = leafGroup.get()) group->transform().setLocalPosition({n * kCell, 0.0f, 0.0f});
    FitMask(n);
    if (platform::SceneObject* under = LeafUnder.get()) {
        // Growing up keeps this starting value; the other three directions replace it below.
        float degrees = 90.0f;
        platform::Vector3 scale{1, 1, 1};
        if (pipe->growDir == TDirection::EDir_Down) degrees = -90.0f;
        if (pipe->growDir == TDirection::EDir_Right) degrees = 0.0f;
        if (pipe->growDir == TDirection::EDir_Left) {
            degrees = 180.0f;
            // A half turn alone would also put the picture upside down. Mirroring y cancels that
            // and leaves a plain left-right mirror.
            scale = {1, -1, 1};
        }
        under->transform().setLocalEulerAngles({0.0f, 0.0f, degrees});
        under->transform().setLocalScale(scale);
    }
}

platform::SceneObject* LayerItemHardPipe::HeadShadow() const {
    const platform::SpriteRenderer* head = m_hp1.get();
    // The search starts at the head's own node because the segments have a child called "Shadow"
    // too.
    return head != nullptr ? LayerParts::Node(&head->gameObject(), "Shadow") : nullptr;
}

void LayerItemHardPipe::FitMask(int length) {
    if (platform::SceneObject* mask = maskScale.get()) {
        // For length 4 the mask sits at 0.55 - 4.4 = -3.85 with an x scale of 3, one unit per
        // segment. Length 1 gives a scale of zero.
        mask->transform().setLocalPosition({0.55f - length * kCell, 0.0f, 0.0f});
        mask->transform().setLocalScale({static_cast<float>(length - 1), 1.0f, 1.0f});
    }
}

void LayerItemHardPipe::RefreshLeaf() {
    const stage::HardPipe* pipe = StripLeaves::HardPipeAt(m_position);
    if (pipe == nullptr) {
        LayerParts::MissingRecord("hard pipe", m_position.x, m_position.y);
        SetActive(false);
        return;
    }
    for (int k = 0; k < LeafSlots; ++k) {
        HardPipeLeaf& leaf = leafImg[static_cast<std::size_t>(k)];
        // At length 3, slots 0 and 1 stay and slot 2 goes, the same slot that PlayAnimation hides
        // for a hit on length 4.
        if (leaf.m_trans) leaf.SetActive(k < pipe->coverLength - 1);
    }
}

// The callback parameter is unnamed and never called, so the returned duration is the caller's
// only sign of when the slide ends.
float LayerItemHardPipe::PlayAnimation(const std::string& animaName, std::function<void()>) {
    const stage::HardPipe* pipe = StripLeaves::HardPipeAt(m_position);
    platform::SceneObject* group = leafGroup.get();
    if (pipe == nullptr || group == nullptr) return 0.0f;
    // The starting length is taken from the name, not from the record, because the record may
    // already hold the shortened length.
    const int n = StripLeaves::LengthOf(animaName);
    LayerParts::Play(animation.get(), "Ani_HardPipe");
    const Position anchor = pipe->point;
    // A hit on length 4 moves the group from 4 cells along the direction to 3, which brings the
    // next segment to where the hidden one was.
    const platform::Vector3 from = StripLeaves::CellAlong(anchor, pipe->growDir, n);
    const platform::Vector3 to = StripLeaves::CellAlong(anchor, pipe->growDir, n - 1);
    for (HardPipeLeaf& leaf : leafImg) leaf.PlayAnimation();
    AgileManager::Mode2Agile* slide = AgileManager::Mode2("HardPipe_Move", group);
    slide->MoveFromTo(from, to);
    platform::Ref<platform::SceneObject> hidden;
    // The segment nearest the anchor goes: slot 2 for length 4. Length 1 has no segment, so the
    // reference stays empty.
    if (n >= 2 && n - 2 < LeafSlots) hidden = leafImg[static_cast<std::size_t>(n - 2)].m_trans;
    // At 0.4 s of the slide the segment it leaves goes. Kept on the game clock rather than as a
    // timed action of the preset, so that it also happens while the preset runs as a timed stand-in.
    Timer::AddDelayFunc(kHideSegmentAt, [hidden] { LayerParts::Show(hidden, false); });
    // The pipe is shorter by then: the mask fits what is left.
    slide->OnAllComplete([player = animation, mask = maskScale, cell = m_position] {
        if (platform::Animation* root = player.get()) root->stop();
        const stage::HardPipe* left = StripLeaves::HardPipeAt(cell);
        platform::SceneObject* node = mask.get();
        // If the hit used up the pipe, its record can be gone by now, and the mask is left as it
        // is.
        if (left == nullptr || node == nullptr) return;
        node->transform().setLocalPosition({0.55f - left->coverLength * kCell, 0.0f, 0.0f});
        node->transform().setLocalScale({static_cast<float>(left->coverLength - 1), 1.0f, 1.0f});
    });
    const float duration = slide->GetDuration();
    slide->Play();
    return duration;
}

}  // namespace tovanest
