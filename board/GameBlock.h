#pragma once

#include <functional>
#include <string>
#include <vector>

#include "board/GameBlockParts.h"
#include "board/GameElements.h"
#include "board/LogicBlock.h"
#include "board/Position.h"
#include "board/TBlockColor.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Vector2.h"
#include "platform/scene/Vector3.h"

namespace platform {
class Animation;
class AnimationClip;
class SceneObject;
class SortingGroup;
class SpriteRenderer;
class Transform;
}  // namespace platform

namespace tovanest {

class UIAgileObject;
namespace stage {
class IceCageData;
}  // namespace stage

// A movable piece as the player sees it: the logic piece plus its view, a pooled copy of the
// element's view template under the board's "CapsPool". A piece keeps one plain view and one view
// of any other template, so a change between plain pieces reuses the view and a repeated element
// never rebuilds it. Without a running board (no board template) a piece has no view; it still
// remembers what the view was last told (shown, scale, cell, clip), which is what the board logic
// reads back. The board's model holds and moves the pieces. What the view itself does is the
// installed GameBlockView's (filled in by the board's views); without one the piece has no view.
class GameBlock final : public LogicBlock {
public:
    // The size of one board cell in world units.
    static constexpr float blockSize = 110.0f;
    // The resting scale of a piece's view and of every board view.
    static constexpr platform::Vector3 BLOCK_SCALE{100.0f, 100.0f, 1.0f};
    // Where a new view waits until it is placed, and where a freed one is put away.
    static constexpr platform::Vector3 NewViewPosition{1000.0f, 1000.0f, 0.0f};
    static constexpr platform::Vector3 FreeViewPosition{10000.0f, 10000.0f, 0.0f};

    // A new piece starts in use (the board frees it at once, which gives it its first id).
    GameBlock() = default;

    // The piece's identity: a new, higher one every time the piece is freed, never 0.
    int id = 0;
    // Set by the damage resolution when a lantern piece is hit.
    bool hasinStep = false;
    // Cleared whenever the piece is freed.
    bool hasCollectItem = false;
    std::vector<TBlockColor> usedColorList;
    // What a lucky bag or an ice cage hides.
    GameElements subElement = GameElements::None;
    int subElementHp = 0;
    TBlockColor subElementColor = TBlockColor::None;
    // The element the piece was before it revealed what it hid.
    GameElements changedElement = GameElements::None;
    GameElements GetChangedElement() const { return changedElement; }

    bool IsInUse() const { return m_inUse; }

    // False, with a logged error, for a piece that is already free; otherwise frees it (its views
    // back to the pool), takes a new id and answers true.
    bool MakeFree() override;
    // Takes a free piece into use (shown, state Normal, element None); a piece in use is logged and
    // left alone.
    void MakeActive() override;

    // Copies element, colour, hp and state from another piece (nothing of the view).
    void Copy(const GameBlock& other);
    // Takes what an ice cage holds as the hidden element.
    void SetIceCageElement(const stage::IceCageData& data);
    // A piece without hits left that hides an element becomes that element; true when it did.
    bool TryChangeElement();

    // --- The view ---
    // Builds the view of the current element, or only shows it when it was built for that element.
    void RefreshPrefab() override;
    // Plays a clip on the view's "Ani" player from its start, unless clips are stopped, the view
    // has no such clip, it plays already, or it is the landing bounce while another clip plays.
    // The name of the last clip asked for is kept (empty once the piece is freed).
    void PlayAnimation(const std::string& animName) override;
    const std::string& LastAnimation() const { return m_lastAnimation; }
    void PlayIdleAnimation();
    // Freezes the clip player (while a special is being made) / lets clips play again.
    void StopAnim() override;
    void RestartAnim() { m_stopAnim = false; }
    // The animated part back to position and rotation zero, scale one.
    void ResetAnimation();
    // The move hint's outline glow.
    void PlayOutLineAnimation();
    void StopOutLineAnimation();

    void RefreshBlockSprite() override;
    void SetIcon(const std::string& icon) override;
    // Specials draw above every plain piece of their layer; other pieces at the layer's depth plus
    // `plus`. The row plays no part.
    void RefreshOrder(int y, int plus) override;
    void SetSortOrder(int order) override;
    int SortOrder() const;
    // What a hit on the piece on (x, y) shows: its clip (or, at its last hit without one, the piece
    // hides), its effect and sound.
    void PlayEatAnimation(int x, int y) override;

    void SetVisible(bool val) override;
    bool Visible() const { return m_visible; }
    void SetTransPosition(const platform::Vector3& pos) override;
    void SetTransScale(const platform::Vector3& scale) override;
    const platform::Vector3& Scale() const { return m_scale; }
    void SetTransRotation(const platform::Vector3& rotation) override;
    // Back to the resting scale.
    void ResetScale();
    // Places the view on the cell, shifted by x_move and y_move.
    void RefreshPosition(int x, int y);
    const Position& ViewCell() const { return m_viewCell; }

    // The copy of the piece drawn at a portal's exit while the piece leaves its entrance, drawn
    // only inside the board's mask; counted (none once the piece is freed).
    void CreateMirror();
    void DestroyMirror();
    int MirrorCount() const { return m_mirrors; }
    platform::SceneObject* Mirror() const { return m_parts.mirrorTrans.get(); }
    // The per-frame drawing visits a piece only while it moves, or once after something outside
    // the drawing changed it: a new view, a placement, a scale, a mask, a mirror or a shove wakes
    // it (every change of a piece's life state wakes the drawing as well, through the state
    // count). The drawing's own placements, made while Drawing is set, wake nothing.
    void WakeDrawing();
    bool NeedsDrawing() const { return m_needsDraw; }
    void Drawn() { m_needsDraw = false; }
    // Nothing left to draw: resting, on its cell, unsqueezed, unmasked, without a mirror or a shove.
    bool AtRest() const {
        return m_state == BlockState::Normal && x_move == 0 && y_move == 0 && m_impactStartTime <= 0.0f && !m_masked &&
               !m_parts.mirrorTrans && m_restScale;
    }
    // The scale is the resting one (kept as the scale is set).
    bool HasRestScale() const { return m_restScale; }
    static unsigned DrawWakes() { return s_drawWakes; }
    // The clip the player holds under that name. Packed clips are named in lower case, so a clip
    // held under the lower-case form of the name is taken too, and held under the name from then on.
    static platform::AnimationClip* HeldClip(platform::Animation& player, const std::string& name);
    static inline bool Drawing = false;
    // The picture node of the view ("Ani/G-PIC"), or none without a view.
    platform::SceneObject* Picture() const;
    // Draws the picture only inside the board's mask (one order lower) or everywhere again.
    void SetMaskAble(bool enable);
    bool IsMasked() const { return m_masked; }
    // The view has its main sprite.
    bool HasMainIcon() const { return m_parts.mainIcon.get() != nullptr; }

    // The creation effect of a special on the piece (Bomb and FlyBomb have one): the picture hides
    // while it plays, shows again after the wait, then callBack runs once. Answers the wait.
    float PlayGenerateEffect(GameElements special, std::function<void()> callBack);
    // Logs the tag with the view's instance id (nothing without a view).
    void Print(const std::string& tag) const;

    // A nearby explosion shoves the picture away with `bombSpeed` (board units per second) from
    // `delay` seconds on; it springs back in 0.8 / power seconds of board time. Ignored while a
    // shove runs.
    void AddImpact(platform::Vector2 bombSpeed, float delay, float power);
    bool IsImpacting() const { return m_impactStartTime > 0.0f; }
    // The speed of the running shove, and the board time it starts at.
    platform::Vector2 ImpactSpeed() const { return m_impactMoveSpeed; }
    float ImpactStartTime() const { return m_impactStartTime; }
    // True only in the frame in which the shove ended.
    bool ImpactEnded() const { return bImpactEnd; }
    // Advances the shove on the board clock.
    void Update() {
        bImpactEnd = false;
        if (m_impactStartTime > 0.0f) UpdateImpact();
    }

    // The view in use, none without one.
    platform::SceneObject* View() const;
    // The parts of the view, which the installed GameBlockView builds and hands back.
    GameBlockParts& Parts() { return m_parts; }
    const GameBlockParts& Parts() const { return m_parts; }
    // The element the current view was built for.
    GameElements LastPrefabElement() const { return lastPrefabElement; }

    // The id the next freed piece gets.
    static int NextId() { return s_nextId; }

private:
    void UpdateImpact();

    static int s_nextId;
    static unsigned s_drawWakes;
    bool m_needsDraw = true;
    bool m_inUse = true;
    std::string m_lastAnimation;
    bool m_visible = true;
    platform::Vector3 m_scale = BLOCK_SCALE;
    bool m_restScale = true;
    Position m_viewCell = Position::UnAvailablePos;
    int m_mirrors = 0;
    bool m_masked = false;

    GameBlockParts m_parts;
    GameElements lastPrefabElement = GameElements::None;
    bool m_stopAnim = false;

    bool bImpactEnd = false;
    float passTime = 0.0f;
    platform::Vector2 m_impactMove;
    platform::Vector2 m_impactMoveSpeed;
    platform::Vector2 m_impactMoveAcc;
    float m_impactStartTime = 0.0f;
    float m_impactEndTime = 0.0f;
    platform::Vector2 m_impactStartPos;
};

}  // namespace tovanest
