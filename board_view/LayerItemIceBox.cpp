/*
 * Keeps the box's picture in step with the hit points in its record, using curHp to remember what
 * was last shown. A refresh that finds the same count only sets the pose; a changed count cuts any
 * running motion, then starts a burst and a new motion, whose completion sets the final pose.
 * Effect and motion names carry the count before the hit, pose names the count after it.
 */
#include "board_view/LayerItemIceBox.h"

#include <string>

#include "board/GameArea.h"
#include "board/BoardHost.h"
#include "framework/util/AnimationExtensions.h"
#include "platform/anim/Animation.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "ui/animation/AgileManager.h"
#include "ui/animation/UIAgileObject.h"

namespace tovanest {

namespace {

const stage::IceBox* BoxAt(const Position& cell) {
    const BoardHost* logic = BoardHost::Current();
    if (logic == nullptr || logic->HostedArea() == nullptr) return nullptr;
    return logic->HostedArea()->IceBoxes.GetBlock(cell.x, cell.y);
}

}  // namespace

LayerItemIceBox::LayerItemIceBox(Position position) : LayerItem(GameElements::IceBox, position) {
    // Starting from the record's count makes the first refresh set a pose instead of playing a
    // hit. It is read before the root check, so it holds even without a view.
    if (const stage::IceBox* box = BoxAt(position)) curHp = box->hp;
    const platform::SceneObject* root = item.get();
    if (root == nullptr) return;
    animation = root->getComponent<platform::Animation>();
    for (int i = 1; i <= 4; ++i) hps[static_cast<std::size_t>(i - 1)] = LayerParts::Node(root, "hp" + std::to_string(i));
    m_agile = root->getComponent<UIAgileObject>();
}

void LayerItemIceBox::SetPosition(int x, int y) {
    m_position = Position(x, y);
    if (platform::SceneObject* view = item.get()) view->transform().setLocalPosition(LayerParts::SquareCentre(x, y));
}

void LayerItemIceBox::RefreshGraphics(GameElements, TBlockColor, int) {
    const stage::IceBox* box = BoxAt(m_position);
    if (box == nullptr) {
        LayerParts::MissingRecord("ice box", m_position.x, m_position.y);
        SetActive(false);
        return;
    }
    if (box->hp == curHp) {
        SetIcon(box->hp);
        return;
    }
    // Stored before the old motion is stopped, so that any pose set from here on uses the new
    // count.
    curHp = box->hp;
    if (playingAgile) {
        if (UIAgileObject* agile = m_agile.get()) agile->Stop(false);
        playingAgile = false;
        SetIcon(curHp);
    }
    PlayEffect(curHp);
    PlayAgile(curHp);
}

void LayerItemIceBox::SetIcon(int hp) {
    platform::Animation* player = animation.get();
    const std::string clip = "AniIceBox_Open" + std::to_string(hp);
    // A count that has no opening clip leaves the current pose alone.
    if (LayerParts::Clip(player, clip) != nullptr) AnimationExtensions::ResetAnimation(player, clip);
}

void LayerItemIceBox::PlayEffect(int hp) {
    if (hp == 1) return;
    const BoardHost* logic = BoardHost::Current();
    const platform::SceneObject* view = item.get();
    if (logic == nullptr || view == nullptr) return;
    // A drop to 2 hit points plays "Effect_IceBox3", at the box's own position but under the
    // board's particle node.
    LayerParts::PlayEffect("Effect_IceBox" + std::to_string(hp + 1), logic->ParticleNode(), view->transform().localPosition(),
                           {100.0f, 100.0f, 1.0f});
}

void LayerItemIceBox::PlayAgile(int hp) {
    const char* sound = "sound_icebox_eat";
    // The sound goes by the hit points left; 0 and anything above 4 keep the default.
    if (hp == 4 || hp == 3) {
        sound = "sound_chocolateline_eat";
    } else if (hp == 2) {
        sound = "sound_icebox_hpdown";
    } else if (hp == 1) {
        sound = "sound_icebox_hpdown1";
    }
    platform::SceneObject* view = item.get();
    if (view == nullptr) return;
    playingAgile = true;
    // Each motion remembers its own number. If motion 1 is cut by a hit that starts motion 2, a
    // late completion of motion 1 compares 1 with 2 and leaves the new motion's state alone.
    const int motion = ++m_motion;
    AgileManager::Mode2Agile* play = AgileManager::Mode2("IceBox_" + std::to_string(hp + 1), view);
    // The callback uses this, so it is tied to m_life, which belongs to the item.
    play->Sound(sound)->OnAllComplete(LayerParts::WhileAlive(m_life, [this, motion] {
        if (motion != m_motion) return;  // cut by the next hit
        playingAgile = false;
        SetIcon(curHp);
    }));
    play->Play();
}

}  // namespace tovanest
