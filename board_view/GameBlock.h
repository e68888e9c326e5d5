#pragma once

#include <string>

#include "board/GameElements.h"
#include "board/LogicBlock.h"
#include "board/Position.h"
#include "board/TBlockColor.h"
#include "level/StageData.h"
#include "platform/scene/Vector3.h"

namespace tovanest {

// A movable piece as the board presentation knows it. It keeps the piece's identity and the
// element hidden inside a lucky bag or an ice cage; the drawing behind the view hooks is not part
// of it, so its hooks keep the logic piece's (empty) behaviour.
class GameBlock : public LogicBlock {
public:
    // The size of one board cell in world units.
    static constexpr float blockSize = 110.0f;
    // The resting scale of a piece's view.
    static constexpr platform::Vector3 BLOCK_SCALE{100.0f, 100.0f, 1.0f};

    // A new piece starts in use (the board frees it at once, which gives it its first id).
    GameBlock() = default;

    // The piece's identity: a new, higher one every time the piece is freed, never 0.
    int id = 0;
    // Set by the damage resolution when a lantern piece is hit.
    bool hasinStep = false;
    // What a lucky bag or an ice cage hides.
    GameElements subElement = GameElements::None;
    int subElementHp = 0;
    TBlockColor subElementColor = TBlockColor::None;
    // The element the piece was before it revealed what it hid.
    GameElements changedElement = GameElements::None;

    bool IsInUse() const { return m_inUse; }

    // False, with a logged error, for a piece that is already free; otherwise frees it, takes a new
    // id and answers true.
    bool MakeFree() override;
    // Takes a free piece into use (state Normal, element None); a piece in use is logged and left
    // alone.
    void MakeActive() override;

    // Copies element, colour, hp and state from another piece.
    void Copy(const GameBlock& other);
    // Takes what an ice cage holds as the hidden element.
    void SetIceCageElement(const StageData::IceCageData& data);
    // A piece without hits left that hides an element becomes that element; true when it did.
    bool TryChangeElement();

    // The hint's animations of the piece view: its outline glow, its idle loop, and the reset of
    // its animated part. Not there yet: the piece view draws nothing, so they do nothing.
    void PlayOutLineAnimation() {}
    void PlayIdleAnimation() {}
    void ResetAnimation() {}
    // Not there yet: the piece view's animator; the view keeps the name of the last clip it was
    // asked to play (empty once the piece is freed).
    void PlayAnimation(const std::string& animName) override { m_lastAnimation = animName; }
    const std::string& LastAnimation() const { return m_lastAnimation; }
    // Not there yet: the drawn piece view. Until it comes, the view keeps what it was last told:
    // whether it is shown, its scale, and the cell it was placed on (RefreshPosition places it
    // there, shifted by x_move and y_move when it draws).
    void SetVisible(bool val) override { m_visible = val; }
    bool Visible() const { return m_visible; }
    void SetTransScale(const platform::Vector3& scale) override { m_scale = scale; }
    const platform::Vector3& Scale() const { return m_scale; }
    // Back to the resting scale.
    void ResetScale() { SetTransScale(BLOCK_SCALE); }
    void RefreshPosition(int x, int y) { m_viewCell = Position(x, y); }
    const Position& ViewCell() const { return m_viewCell; }
    // The copy of the piece drawn at a portal's exit while the piece leaves its entrance; counted
    // (none once the piece is freed).
    void CreateMirror() { ++m_mirrors; }
    int MirrorCount() const { return m_mirrors; }

    // The id the next freed piece gets.
    static int NextId() { return s_nextId; }

private:
    static int s_nextId;
    bool m_inUse = true;
    std::string m_lastAnimation;
    bool m_visible = true;
    platform::Vector3 m_scale = BLOCK_SCALE;
    Position m_viewCell = Position::UnAvailablePos;
    int m_mirrors = 0;
};

}  // namespace tovanest
