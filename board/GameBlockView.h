#pragma once

#include <functional>
#include <string>

#include "board/GameElements.h"
#include "platform/scene/Vector3.h"

namespace tovanest {

class GameBlock;

// The drawn half of a piece: what builds, shows, moves and frees a piece's view on the running
// level's board. The board declares it and the board's views fill it in at start-up (Install).
// The piece itself keeps what its view was last told (shown, scale, cell, clip, mask, mirrors),
// so with no view installed (a board played alone) GameBlock skips these calls and the board
// plays the same.
class GameBlockView {
public:
    GameBlockView() = default;
    GameBlockView(const GameBlockView&) = delete;
    GameBlockView& operator=(const GameBlockView&) = delete;
    virtual ~GameBlockView() = default;

    // The installed view, or none.
    static GameBlockView* Current() { return s_current; }
    // Fills in the view (not owned; it must outlive its installation); null takes it out.
    static void Install(GameBlockView* view) { s_current = view; }

    // Builds the view of the piece's element, or keeps the one built for it; false when no board
    // is drawn (the piece keeps no view).
    virtual bool Build(GameBlock& block) = 0;
    // Stops what the view plays and hands its views back to the pool: the piece is being freed.
    virtual void Free(GameBlock& block) = 0;
    // Plays a clip on the view's "Ani" player from its start (see GameBlock::PlayAnimation).
    virtual void PlayAnimation(GameBlock& block, const std::string& clip) = 0;
    virtual void StopAnim(GameBlock& block) = 0;
    virtual void ResetAnimation(GameBlock& block) = 0;
    // The clip player's half of GameBlock::ResetScale.
    virtual void ResetClipScale(GameBlock& block) = 0;
    virtual void PlayOutLine(GameBlock& block) = 0;
    virtual void StopOutLine(GameBlock& block) = 0;
    // The sprites of the piece's element, colour and hit points.
    virtual void RefreshSprite(GameBlock& block) = 0;
    virtual void SetIcon(GameBlock& block, const std::string& icon) = 0;
    virtual void RefreshOrder(GameBlock& block, int y, int plus) = 0;
    virtual void SetSortOrder(GameBlock& block, int order) = 0;
    // What a hit on the piece on (x, y) shows; the piece has a view.
    virtual void PlayEat(GameBlock& block, int x, int y) = 0;
    // A special's creation effect: the picture hides while it plays and shows again after `wait`,
    // then callBack runs once.
    virtual void PlayGenerateEffect(GameBlock& block, const std::string& effect, float wait,
                                    std::function<void()> callBack) = 0;
    virtual void Print(const GameBlock& block, const std::string& tag) = 0;
    virtual void SetVisible(GameBlock& block, bool shown) = 0;
    // Moves the view; true when it moved.
    virtual bool SetPosition(GameBlock& block, const platform::Vector3& pos) = 0;
    virtual void SetScale(GameBlock& block, const platform::Vector3& scale) = 0;
    virtual void SetRotation(GameBlock& block, const platform::Vector3& rotation) = 0;
    // Places the view on the board's cell (x, y), shifted by the piece's x_move and y_move.
    virtual void PlaceOnCell(GameBlock& block, int x, int y) = 0;
    virtual void CreateMirror(GameBlock& block) = 0;
    virtual void DestroyMirror(GameBlock& block) = 0;
    // Draws the picture only inside the board's mask, or everywhere again.
    virtual void SetMask(GameBlock& block, bool enable) = 0;
    // Shifts the picture inside the view (an explosion's shove).
    virtual void SetPictureOffset(GameBlock& block, const platform::Vector3& offset) = 0;

private:
    static inline GameBlockView* s_current = nullptr;
};

}  // namespace tovanest
