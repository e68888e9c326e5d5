#pragma once

#include <memory>
#include <vector>

#include "board/FlyBombSnapshot.h"
#include "board/GameElements.h"
#include "board/Position.h"

namespace tovanest {

class FlyBomb;

// The fly bombs of the running level: the planes in the air, in launch order, and the target
// snapshot they aim through. GameLogic owns one per level; the board tick drives it once per frame.
class FlyBombManager {
public:
    using FlyBombSnapshot = tovanest::FlyBombSnapshot;
    using FlyBomb = tovanest::FlyBomb;

    // Sound of a launch.
    static constexpr const char* kLaunchSound = "sound_bomb_fly";
    // Seconds between the planes of two fly bombs swapped together.
    static constexpr float kTripleInterval = 0.1f;

    FlyBombManager();
    ~FlyBombManager();
    FlyBombManager(const FlyBombManager&) = delete;
    FlyBombManager& operator=(const FlyBombManager&) = delete;

    FlyBombSnapshot SnapShot;
    std::vector<std::unique_ptr<FlyBomb>> m_flyBombs;

    // Launches planes from the start cell: with cross, first a hit on the cell and its four
    // neighbours (at once when a special is given, else after the cross delay of the settings
    // plus `delay`); three plain planes `delay`, +0.1 and +0.2 s apart for special FlyBomb (two fly
    // bombs swapped), else one plane carrying special; then the launch sound, once.
    void StartFlyBombs(const Position& start, float delay, bool cross, GameElements special);
    // Once per frame: one step of every plane; a plane that had struck before its step is
    // removed after it. Nothing to do without planes.
    void ProcessState();
    // Planes in the air.
    int GetFlyBombCount() const { return static_cast<int>(m_flyBombs.size()); }
    // Every plane ends at once; aims and obstacle targets are forgotten.
    void ClearFlyBombData();

private:
    void Launch(const Position& start, GameElements special, float delay);
};

}  // namespace tovanest
