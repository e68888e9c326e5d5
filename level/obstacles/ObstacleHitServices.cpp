/*
 * Gives the hit services bodies without sound or display: queries answer false or -1, and the
 * others do nothing or go straight to their follow-up, so hit code can run to its end without
 * waiting for an animation.
 */
#include "level/obstacles/ObstacleHitServices.h"

namespace tovanest::stage {

bool ObstacleHitServices::AddCollect(int, int, GameElements, TBlockColor, float) { return false; }
int ObstacleHitServices::GetCollectTargetIndex(GameElements, TBlockColor) { return -1; }
void ObstacleHitServices::OnAddCollectEnd(int) {}
void ObstacleHitServices::RefreshCollectTarget(int, bool) {}
void ObstacleHitServices::ProcessGridSprites(int, int) {}
void ObstacleHitServices::PlayBoardEffect(const std::string&, int, int, int, int) {}
void ObstacleHitServices::PlayCellAnimation(int, int, const std::string&) {}
void ObstacleHitServices::PlaySound(const std::string&) {}
void ObstacleHitServices::ShowIceEffect(int, int) {}
// A negative slot, such as the -1 from GetCollectTargetIndex, means no goal and is ignored.
// Otherwise the flight counts as landed at once.
void ObstacleHitServices::FlyToGoal(int slot, const std::string&, const std::string&, int, int) {
    if (slot < 0) return;
    OnAddCollectEnd(slot);
    RefreshCollectTarget(slot, true);
}

// Completion runs before this call returns, so callers must be ready for it.
void ObstacleHitServices::PlayViewAgile(int, int, GameElements, const std::string&, const std::string&,
                                        std::function<void()> onComplete) {
    if (onComplete) onComplete();
}
void ObstacleHitServices::PlayBoardAgile(const std::string&) {}
void ObstacleHitServices::HideViewChild(int, int, GameElements, const std::string&) {}

}  // namespace tovanest::stage
