/*
 * Gathers the small steps that the board views share: finding and showing parts, playing clips,
 * turning cells into local positions, and starting effects. Many of them accept a null part and
 * then do nothing or give null, false or 0, so views can pass on what they found without checking
 * it. The clip helpers all go through Clip, so a clip the player does not hold is not played and
 * has length 0.
 */
#include "board_view/LayerParts.h"

#include <string>
#include <utility>

#include "board/GameBlock.h"
#include "board/BoardGeometry.h"
#include "board/BoardHost.h"
#include "framework/app/AppExtensions.h"
#include "framework/services/GameAudioManager.h"
#include "platform/anim/AnimationClip.h"
#include "platform/device/Log.h"
#include "platform/scene/Transform.h"
#include "ui/effects/EffectManager.h"
#include "ui/effects/ParticleEffect.h"

namespace tovanest {

platform::SceneObject* LayerParts::Node(const platform::SceneObject* root, std::string_view name) {
    if (root == nullptr || root->isDestroyed()) return nullptr;
    platform::Transform* found = AppExtensions::FindTransform(&root->transform(), name);
    return found != nullptr ? &found->gameObject() : nullptr;
}

void LayerParts::Show(platform::SceneObject* node, bool active) {
    // setActive is called only on a real change, so repeated refreshes do not switch a node again.
    if (node != nullptr && !node->isDestroyed() && node->activeSelf() != active) node->setActive(active);
}

void LayerParts::Show(platform::Component* part, bool active) { AppExtensions::SetActive(part, active); }

bool LayerParts::Shown(const platform::Ref<platform::SceneObject>& node) {
    const platform::SceneObject* object = node.get();
    return object != nullptr && object->activeSelf();
}

void LayerParts::SetSprite(platform::SpriteRenderer* sprite, std::string_view name) {
    if (sprite != nullptr) AppExtensions::SetSprite(sprite, name);
}

platform::AnimationClip* LayerParts::Clip(platform::Animation* player, std::string_view name) {
    return player != nullptr ? GameBlock::HeldClip(*player, std::string(name)) : nullptr;
}

float LayerParts::ClipLength(platform::Animation* player, std::string_view name) {
    const platform::AnimationClip* clip = Clip(player, name);
    return clip != nullptr ? clip->length() : 0.0f;
}

bool LayerParts::Play(platform::Animation* player, std::string_view name) {
    if (Clip(player, name) == nullptr) return false;
    return player->play(name);
}

bool LayerParts::Replay(platform::Animation* player, std::string_view name) {
    if (Clip(player, name) == nullptr) return false;
    // The rewind makes a clip that is already running start over, which Play does not ask for.
    player->rewind(name);
    return player->play(name);
}

// Centre of a 2 x 2 block whose upper left cell is (x, y): half a block right and half a block
// down from that cell's centre.
platform::Vector3 LayerParts::SquareCentre(int x, int y) {
    const platform::Vector3 centre = CellCentre(x, y);
    return {centre.x + GameBlock::blockSize * 0.5f, centre.y - GameBlock::blockSize * 0.5f, 0.0f};
}

platform::Vector3 LayerParts::CellCentre(int x, int y) {
    // The row position is negated, so a larger GetYPos gives a lower local y.
    return {BoardGeometry::GetXPos(static_cast<float>(x)), -BoardGeometry::GetYPos(static_cast<float>(y)), 0.0f};
}

void LayerParts::PlayEffect(std::string_view name, platform::Transform* parent, platform::Vector3 localPosition,
                            platform::Vector3 scale) {
    // The effect is dropped silently if its parent is gone or no effect manager exists.
    if (parent == nullptr || parent->isDestroyed() || EffectManager::Instance == nullptr) return;
    auto effect = EffectManager::Instance->CreateEffect<ParticleEffect>(name);
    effect->SetTarget(*parent).SetLocalPosition(localPosition).SetScale(scale);
    effect->Play();
}

void LayerParts::ColourFeedback(platform::SpriteRenderer* slot, std::string_view sprite, bool hit, platform::Animation* anim,
                                std::string_view sound) {
    if (slot == nullptr) return;
    SetSprite(slot, sprite);
    // The slot's active state is the memory here. A hit on a shown slot plays the feedback once
    // and hides it, so a second refresh with hit still true is silent; with hit false a hidden
    // slot comes back. In the other two cases only the sprite is set.
    const bool shown = slot->gameObject().activeSelf();
    if (shown && hit) {
        Replay(anim, "Labihe_fankui");
        GameAudioManager::PlaySound(sound);
        Show(slot, false);
    } else if (!shown && !hit) {
        Show(slot, true);
    }
}

// Only logs; the caller decides whether to hide the view or leave it as it was.
void LayerParts::MissingRecord(std::string_view kind, int x, int y) {
    platform::Log::error("LayerItem: the " + std::string(kind) + " view at (" + std::to_string(x) + ", " + std::to_string(y) +
                         "): the level holds no " + std::string(kind) + " there");
}

std::function<void()> LayerParts::WhileAlive(const Life& life, std::function<void()> action) {
    // The weak pointer does not prolong the life, so once the owner drops its Life the wrapped
    // action is skipped. This lets an action that captures this be given to a timer. An empty
    // action is skipped as well.
    return [weak = std::weak_ptr<int>(life), action = std::move(action)] {
        if (!weak.expired() && action) action();
    };
}

}  // namespace tovanest
