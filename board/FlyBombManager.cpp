/*
 * Launches planes into one list, steps them each frame and drops them after they have struck. The
 * planes share the manager's snapshot by reference, so the aims recorded there count for all of
 * them, and the snapshot has to outlive the list.
 */
#include "board/FlyBombManager.h"

#include <utility>

#include "board/FlyBomb.h"
#include "board/GameArea.h"
#include "board/MatchConfig.h"
#include "framework/services/GameAudioManager.h"

namespace tovanest {

FlyBombManager::FlyBombManager() = default;
FlyBombManager::~FlyBombManager() = default;

void FlyBombManager::StartFlyBombs(const Position& start, float delay, bool cross, GameElements special) {
    if (cross) {
        if (GameArea* area = FlyBombSnapshot::Board()) {
            const float startDelay = special != GameElements::None ? 0.0f : MatchConfig::Instance().FlyBombCrossEatDelay + delay;
            area->BombSquare("Effect_FlyBomb_Start", start, start, 1, 1, startDelay, 0.3f, true, false);
        }
    }
    if (special == GameElements::FlyBomb) {
        for (int i = 0; i < 3; ++i) Launch(start, GameElements::None, delay + kTripleInterval * static_cast<float>(i));
    } else {
        Launch(start, special, delay);
    }
    GameAudioManager::PlaySound(kLaunchSound);
}

void FlyBombManager::Launch(const Position& start, GameElements special, float delay) {
    auto plane = std::make_unique<FlyBomb>(SnapShot, start, special, delay);
    plane->Start();
    m_flyBombs.push_back(std::move(plane));
}

void FlyBombManager::ProcessState() {
    if (m_flyBombs.empty()) return;
    bool removed = false;
    // The planes in the air when the frame began; one launched meanwhile waits for the next.
    const std::size_t count = m_flyBombs.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A step may launch more planes: push_back can then move the pointers, but not the planes
        // they own, so this reference stays valid.
        FlyBomb& plane = *m_flyBombs[i];
        // Read before the step, so a plane that finishes during this step stays in the list and is
        // stepped once more next frame.
        const bool struck = plane.IsFinish();
        plane.ProcessState();
        if (struck) {
            // Only emptied here, which keeps the later indices right; the gaps are erased after
            // the loop.
            m_flyBombs[i].reset();
            removed = true;
        }
    }
    if (removed) std::erase(m_flyBombs, nullptr);
}

void FlyBombManager::ClearFlyBombData() {
    SnapShot.ClearAimingPos();
    SnapShot.ClearGridArray();
    for (const auto& plane : m_flyBombs) plane->ForceStop();
    m_flyBombs.clear();
}

}  // namespace tovanest
