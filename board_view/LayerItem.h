#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "board/GameElements.h"
#include "board/Position.h"
#include "board/TBlockColor.h"
#include "board/UseLayerType.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace platform {
class Animation;
class ParticleSystem;
class SortingGroup;
class SpriteRenderer;
}  // namespace platform

namespace tovanest {

class GameArea;

// The view of one obstacle on a cell layer (for a multi-cell obstacle, at its anchor cell). It
// owns one pooled copy of the element's view template under the board's "GridPanel"; the cell
// view refresh creates it through CreateLayer, keeps it while the layer holds the same kind of
// obstacle and destroys it when the kind changes or the obstacle is gone.
class LayerItem {
public:
    // Takes the element's view template from the state's pool and puts it under the board's grid
    // node at the piece scale. Without a running board, a state or the template (which the pool
    // logs) the view has no instance and draws nothing.
    LayerItem(GameElements element, Position position);
    virtual ~LayerItem() = default;
    LayerItem(const LayerItem&) = delete;
    LayerItem& operator=(const LayerItem&) = delete;

    // The view instance.
    platform::Ref<platform::SceneObject> item;

    GameElements Element() const { return m_element; }
    const Position& CellPosition() const { return m_position; }

    virtual UseLayerType GetLayerType() const = 0;
    // Writes the order (on the root's sprite, else its sort group) only when it differs.
    virtual void SetSortOrder(int sort);
    // The order of the element's layer; the row plays no part.
    virtual void RefreshOrder(int y);
    // Stands the view on the cell.
    virtual void SetPosition(int x, int y);
    // The root sprite shows the element's sprite for that colour and hit points.
    virtual void RefreshGraphics(GameElements element, TBlockColor color, int hp);
    virtual void SetActive(bool active);
    // The seconds after which what was played is done (0: nothing played; onFinish is then never
    // run).
    virtual float PlayAnimation(const std::string& animaName, std::function<void()> onFinish);
    virtual float PlayAnimation(float delay, const std::string& animName);
    virtual bool IsAnimaPlaying() const { return false; }
    // Hands the instance back to the pool for good: it is destroyed and forgotten.
    virtual void DestroyLayer();

    // The view of the element's kind at that cell.
    static std::unique_ptr<LayerItem> CreateLayer(GameElements element, Position position);
    // The kind of view CreateLayer makes for the element.
    static UseLayerType GetLayerType(GameElements element);

protected:
    // ---- What the obstacle views share ----
    // A named part of the template (depth-first, direct children first), or none: a part the
    // template lacks stays unset and everything done to it below does nothing.
    platform::Transform* FindPart(std::string_view name) const;
    template <class T>
    T* FindPartComponent(std::string_view name) const;
    // Shows or hides a part (none: nothing); a part already so is left alone.
    static void ShowPart(platform::Transform* part, bool show);
    static void ShowPart(const platform::Ref<platform::Transform>& part, bool show) { ShowPart(part.get(), show); }
    // The clip player on the template's root, or none.
    platform::Animation* RootPlayer() const;
    // The length of a clip the player holds (the default clip for an empty name); 0 for none.
    static float ClipLength(platform::Animation* player, const std::string& name);
    // Plays the clip (the default one for an empty name); false when there is nothing to play.
    static bool PlayClip(platform::Animation* player, const std::string& name);
    // Play and report back: plays the clip, runs onFinish (when given) on the game clock after the
    // clip's length and answers that length. A clip the player lacks plays nothing, answers 0 and
    // never runs onFinish.
    static float PlayAndReportBack(platform::Animation* player, const std::string& name, std::function<void()> onFinish);
    // Plays and restarts the particles of a part (none: nothing).
    static void PlayParticles(platform::ParticleSystem* particles);
    // Stands the view on the middle of the 2x2 block whose top-left cell is (x, y).
    void PlaceTwoByTwo(int x, int y);
    // Stands the view at board-local (x, y).
    void PlaceAt(float x, float y);
    // The running level's board, or none.
    static GameArea* Area();
    // A record the running level does not hold: logged as an error, and the view hides.
    void MissingRecord(std::string_view kind);

    platform::Ref<platform::SortingGroup> m_sortGroup;
    platform::Ref<platform::SpriteRenderer> m_sprite;
    GameElements m_element;
    Position m_position;
};

template <class T>
T* LayerItem::FindPartComponent(std::string_view name) const {
    platform::Transform* part = FindPart(name);
    return part != nullptr ? part->gameObject().getComponent<T>() : nullptr;
}

}  // namespace tovanest
