/*
 * Draws the drill from its board record: its place over two cells, its direction and colour, and
 * the number of pieces still needed. The first refresh that finds a record turns the icon and
 * picks its sprite; later ones touch only the count, and only when it has changed. A change after
 * that first drawing also plays the shake, unless it completes the count. SetPosition needs the
 * record too, because the record decides which way the two cells lie.
 */
#include "board_view/LayerItemRocket.h"

#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "board/BoardGeometry.h"
#include "board/BoardHost.h"
#include "framework/app/AppExtensions.h"
#include "platform/anim/Animation.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/WorldRichLabel.h"

namespace tovanest {

namespace {

// The turn of the drill's icon about z for its direction; the count turns back by as much.
float IconAngle(TDirection dir) {
    switch (dir) {
        case TDirection::EDir_Down: return 180.0f;
        case TDirection::EDir_Left: return 90.0f;
        case TDirection::EDir_Right: return -90.0f;
        default: return 0.0f;
    }
}

}  // namespace

LayerItemRocket::LayerItemRocket(Position position) : LayerItem(GameElements::Rocket, position) {
    platform::Transform* icon = FindPart("Icon");
    ShowPart(icon, true);
    if (icon != nullptr) m_icon = icon->gameObject().getComponent<platform::SpriteRenderer>();
    m_count = FindPart("Count");
    m_fire = FindPartComponent<platform::ParticleSystem>("Effect_NewRocketShakeFire");
    if (platform::ParticleSystem* fire = m_fire.get()) ShowPart(&fire->gameObject().transform(), false);
    // The root stays unturned; the direction is shown by the icon's own angle.
    if (platform::SceneObject* view = item.get()) view->transform().setLocalEulerAngles({});
}

void LayerItemRocket::SetPosition(int x, int y) {
    m_position = Position(x, y);
    const GameArea* area = Area();
    const stage::Rocket* rocket = area != nullptr ? area->Rockets.GetBlock(x, y) : nullptr;
    // Without a record the view is not moved, though m_position already holds the new cell.
    if (rocket == nullptr) return;
    const float half = GameBlock::blockSize * 0.5f;
    const float cx = BoardGeometry::GetXPos(static_cast<float>(x));
    const float cy = -BoardGeometry::GetYPos(static_cast<float>(y));
    // The view stands midway between its two cells: half a block below the recorded cell if
    // vertical, half a block to its right if not.
    if (rocket->IsVertical()) {
        PlaceAt(cx, cy - half);
    } else {
        PlaceAt(cx + half, cy);
    }
}

void LayerItemRocket::RefreshGraphics(GameElements, TBlockColor, int) {
    const GameArea* area = Area();
    const stage::Rocket* rocket = area != nullptr ? area->Rockets.GetBlock(m_position.x, m_position.y) : nullptr;
    if (rocket == nullptr) {
        MissingRecord("rocket");
        return;
    }
    // inited is set only at the end of a refresh that found a record, so a missing record leaves
    // this setup for a later refresh.
    if (!inited) {
        const float angle = IconAngle(rocket->dir);
        if (platform::SpriteRenderer* icon = m_icon.get()) {
            icon->gameObject().transform().setLocalEulerAngles({0.0f, 0.0f, angle});
            AppExtensions::SetSprite(icon, "rocket" + std::to_string(static_cast<int>(rocket->color)));
        }
        // The two angles cancel out: a drill to the right has its icon at -90 and its count at 90.
        if (platform::Transform* count = m_count.get()) count->setLocalEulerAngles({0.0f, 0.0f, -angle});
    }
    // lastCount starts at -1, so a first count of 0 is also written to the label.
    if (rocket->temp_collectCount != lastCount) {
        lastCount = rocket->temp_collectCount;
        if (rocket->temp_collectCount >= rocket->count) {
            ShowPart(m_count, false);
        } else {
            if (platform::Transform* count = m_count.get()) {
                if (auto* label = count->gameObject().getComponent<platform::WorldRichLabel>()) {
                    // With count 10 and 3 collected the label reads 7; at 10 collected the branch
                    // above hides it.
                    label->setText(std::to_string(rocket->count - rocket->temp_collectCount));
                }
            }
            if (inited) PlayCollectEffect();
        }
    }
    inited = true;
}

void LayerItemRocket::PlayCollectEffect() {
    platform::Animation* player = RootPlayer();
    // Pieces that arrive during a running clip restart neither the shake nor the particles.
    if (player == nullptr || player->isPlaying()) return;
    PlayClip(player, "Ani_NewRocketShake");
    PlayParticles(m_fire.get());
}

}  // namespace tovanest
