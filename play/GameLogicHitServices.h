/*
 * Lets obstacle code act on a running level through an abstract interface, so that code needs no
 * knowledge of GameLogic. Every service is an override that works through the one reference kept
 * here, and the object has no state of its own. Requests name cells by x and y, and the
 * implementation turns them into view positions.
 */
#pragma once

#include <string>

#include "board/stage/ObstacleHitServices.h"

namespace tovanest {

// A forward declaration is enough because only a reference is held; the full type is needed in the
// source file alone.
class GameLogic;

// The obstacle records' services answered by the running level: goal credit and goal slots through
// the logic, the top bar's counters when it is open, the cell views, board effects and sounds.
class GameLogicHitServices : public stage::ObstacleHitServices {
public:
    // The logic is stored by reference, so it cannot be exchanged later and has to outlive this
    // object.
    explicit GameLogicHitServices(GameLogic& logic) : m_logic(logic) {}

    bool AddCollect(int x, int y, GameElements element, TBlockColor color, float delay) override;
    int GetCollectTargetIndex(GameElements element, TBlockColor color) override;
    void OnAddCollectEnd(int slot) override;
    void RefreshCollectTarget(int slot, bool animate) override;
    void ProcessGridSprites(int x, int y) override;
    void PlayCellAnimation(int x, int y, const std::string& name) override;
    // The callback waits for the length of the animation, unlike PlayCellAnimation, which reports
    // nothing back.
    void PlayCellAnimationThen(int x, int y, const std::string& name, std::function<void()> finished) override;
    void PlayLayerAnimation(int x, int y, GameElements element, float delay, const std::string& name) override;
    void PlayBoardEffect(const std::string& name, int x, int y, int w, int h) override;
    // The width and height are part of the interface, but this implementation does not use them.
    void PlayViewEffect(const std::string& name, int x, int y, GameElements layer, int w, int h, platform::Vector3 offset,
                        platform::Vector3 scale) override;
    void PlayTurnedBoardEffect(const std::string& name, int x, int y, int w, int h, float angle,
                               const std::string& iconChild, const std::string& icon) override;
    void PlayEffectsOnMarkedNodes(int x, int y, GameElements layer, const std::string& marker,
                                  const std::string& prefix) override;
    void FlySoftSweets(int kind, int fromX, int fromY, int x, int y, std::function<void()> landed) override;
    void PlayBoardEffectAfter(float delay, const std::string& name, int x, int y) override;
    void PlaySound(const std::string& name) override;
    void ShowIceEffect(int x, int y) override;
    void FlyCreation(GameArea& area, int fromX, int fromY, int x, int y, GameElements element, TBlockColor color,
                     const std::string& icon, const std::string& preset, std::function<void()> landed) override;
    void FlySeed(int fromX, int fromY, int x, int y, std::function<void()> landed) override;
    void FlyToGoal(int slot, const std::string& preset, const std::string& icon, int x, int y) override;
    // An empty callback is allowed; a given one also runs when the view does not exist.
    void PlayViewAgile(int x, int y, GameElements layer, const std::string& child, const std::string& agile,
                       std::function<void()> onComplete) override;
    void PlayBoardAgile(const std::string& agile) override;
    void HideViewChild(int x, int y, GameElements layer, const std::string& child) override;

private:
    GameLogic& m_logic;  // the logic that owns this object
};

}  // namespace tovanest
