#pragma once

#include <functional>
#include <string>

#include "board/GameElements.h"
#include "board/TBlockColor.h"
#include "platform/scene/Vector3.h"

namespace tovanest {
class GameArea;
}

namespace tovanest::stage {

// What an obstacle record asks of the running game while it takes a hit: the goal credit, the
// refresh of a cell's views, and its effects and sounds. The game logic and the board view answer
// these; this base answers as a board with no goals and no views does (no goal slot, every
// notice ignored), so the records can run on a bare logic board.
class ObstacleHitServices {
public:
    virtual ~ObstacleHitServices() = default;

    // Counts one unit of (element, colour) toward the level's goals; delay -1 asks for the default.
    virtual bool AddCollect(int x, int y, GameElements element, TBlockColor color, float delay);
    // The goal slot collecting (element, colour), or -1 when no goal does.
    virtual int GetCollectTargetIndex(GameElements element, TBlockColor color);
    // Finishes a goal credit for a kind that credits itself, and redraws that goal.
    virtual void OnAddCollectEnd(int slot);
    virtual void RefreshCollectTarget(int slot, bool animate);
    // Redraws the views of one cell.
    virtual void ProcessGridSprites(int x, int y);
    // A particle or animation effect at the centre of the w x h footprint anchored at (x, y),
    // under the board's particle node at scale (100, 100, 1).
    virtual void PlayBoardEffect(const std::string& name, int x, int y, int w, int h);
    // The effect at the world position of the view of the cell's `layer` element shifted by
    // `offset`, at `scale`, under the board's particle node (here: as the effect over the w x h
    // footprint, there is no view).
    virtual void PlayViewEffect(const std::string& name, int x, int y, GameElements layer, int w, int h,
                                platform::Vector3 offset, platform::Vector3 scale);
    // The same effect turned by `angle` degrees about the screen axis, its child `iconChild`
    // showing the sprite `icon` (here: as the unturned effect, there is no view).
    virtual void PlayTurnedBoardEffect(const std::string& name, int x, int y, int w, int h, float angle,
                                       const std::string& iconChild, const std::string& icon);
    // For every active node of the view of the cell's `layer` element (the view itself included)
    // whose name holds `marker`: the particle effect `prefix` + the rest of the name read as a
    // number, at that node, at the pieces' scale (here: none, there is no view).
    virtual void PlayEffectsOnMarkedNodes(int x, int y, GameElements layer, const std::string& marker,
                                          const std::string& prefix);
    // The same for a one-cell effect that starts after the delay (here: at once, there is no view).
    virtual void PlayBoardEffectAfter(float delay, const std::string& name, int x, int y);
    // The view of the cell plays one of its animations.
    virtual void PlayCellAnimation(int x, int y, const std::string& name);
    // The same, and `finished` runs once the clip has played (here: at once, there is no view).
    virtual void PlayCellAnimationThen(int x, int y, const std::string& name, std::function<void()> finished);
    // The view of the element's layer on the cell plays one of its animations after the delay (at
    // once for a delay of 0 or less).
    virtual void PlayLayerAnimation(int x, int y, GameElements element, float delay, const std::string& name);
    virtual void PlaySound(const std::string& name);
    // The ice glow on one cell.
    virtual void ShowIceEffect(int x, int y);
    // A soft-sweets fragment of the kind (1 small, 2 flat, 3 upright) flies from its parent's anchor
    // to its own; `landed` runs when it arrives (here: at once, there is no view).
    virtual void FlySoftSweets(int kind, int fromX, int fromY, int x, int y, std::function<void()> landed);
    // The piece on (x, y) becomes `element` of `color` by a flight of the icon with the preset from
    // the centre of (fromX, fromY): emptied at launch, credited as a plain piece of its own colour
    // and changed on landing, then `landed` runs. Nothing flies, and `landed` never runs, when the
    // cell has no piece. Here the flight lands at once.
    virtual void FlyCreation(GameArea& area, int fromX, int fromY, int x, int y, GameElements element, TBlockColor color,
                             const std::string& icon, const std::string& preset, std::function<void()> landed);
    // A seed flies from the centre of (fromX, fromY) to the centre of (x, y) (the seed is already
    // on its cell: the flight only shows it); `landed` runs when it arrives. Here it lands at once.
    virtual void FlySeed(int fromX, int fromY, int x, int y, std::function<void()> landed);
    // A goal icon flies with the flying-icon preset from the cell's view to goal slot `slot`; its
    // landing finishes the credit (OnAddCollectEnd, then RefreshCollectTarget). Here it lands at once.
    virtual void FlyToGoal(int slot, const std::string& preset, const std::string& icon, int x, int y);
    // The view of the cell's `layer` element (or its child named `child`, when given and there)
    // plays the in-place preset `agile`; `onComplete` runs once it has played. Here it has played
    // at once.
    virtual void PlayViewAgile(int x, int y, GameElements layer, const std::string& child, const std::string& agile,
                               std::function<void()> onComplete);
    // The board's root object plays the in-place preset `agile` (a shake of the whole board).
    virtual void PlayBoardAgile(const std::string& agile);
    // Hides the child named `child` of the view of the cell's `layer` element.
    virtual void HideViewChild(int x, int y, GameElements layer, const std::string& child);
};

}  // namespace tovanest::stage
