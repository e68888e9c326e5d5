#pragma once

#include "platform/scene/Vector3.h"

namespace platform {
class Transform;
}  // namespace platform

namespace tovanest {

// What the board tells the in-level top bar and asks of it: goal counts, the timed level's reward,
// the points the credit flights aim at, the move counter and the booster aimed at a cell. The bar
// of the level flow implements it; the board reaches the open bar through GameLogic::TopBar().
class GameTopBar {
public:
    GameTopBar(const GameTopBar&) = delete;
    GameTopBar& operator=(const GameTopBar&) = delete;

    // With isAddCollect a unit of goal `index` has arrived, else the goal's target rose.
    virtual void RefreshCollectTarget(int index, bool isAddCollect) = 0;
    // The coins credited so far in a timed level.
    virtual void RefreshRewardCount() = 0;
    // World position of goal slot index's icon; zero for a slot the bar does not have.
    virtual platform::Vector3 GetCollectPosition(int index) const = 0;
    // The goal icon's transform, or none.
    virtual platform::Transform* GetCollectTrans(int index) const = 0;
    // World position of the reward icon of a timed level.
    virtual platform::Vector3 GetRewardPosition() const = 0;
    // The move counter follows the moves left again.
    virtual void UnlockStepNum() = 0;
    // The move counter's effect after a swap.
    virtual void PlayStepEffect() = 0;
    // The selected booster is aimed at the cell (x, y).
    virtual void SelectTarget(int x, int y) = 0;

protected:
    GameTopBar() = default;
    ~GameTopBar() = default;
};

}  // namespace tovanest
