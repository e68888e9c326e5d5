/*
 * Gives the obstacle hit services a plain behaviour without a view: effects and sounds do nothing,
 * animations and flights finish at once, and goals are not counted. Richer calls drop their
 * details and forward to simpler ones such as PlayBoardEffect and PlayCellAnimation. Callbacks run
 * before the call returns, so a caller must have its own state ready before passing one.
 * FlyCreation differs in that it changes a piece on the board.
 */
#include "board/stage/ObstacleHitServices.h"

#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "board/GameRule.h"

namespace tovanest::stage {

// With false, a breaking Machine skips the flight of its icon.
bool ObstacleHitServices::AddCollect(int, int, GameElements, TBlockColor, float) { return false; }
// A NeonBox reads a negative slot as no goal and starts no flight.
int ObstacleHitServices::GetCollectTargetIndex(GameElements, TBlockColor) { return -1; }
void ObstacleHitServices::OnAddCollectEnd(int) {}
void ObstacleHitServices::RefreshCollectTarget(int, bool) {}
void ObstacleHitServices::ProcessGridSprites(int, int) {}
void ObstacleHitServices::PlayBoardEffect(const std::string&, int, int, int, int) {}
void ObstacleHitServices::PlayBoardEffectAfter(float, const std::string& name, int x, int y) {
    PlayBoardEffect(name, x, y, 1, 1);
}
void ObstacleHitServices::PlayViewEffect(const std::string& name, int x, int y, GameElements, int w, int h,
                                         platform::Vector3, platform::Vector3) {
    PlayBoardEffect(name, x, y, w, h);
}
void ObstacleHitServices::PlayTurnedBoardEffect(const std::string& name, int x, int y, int w, int h, float,
                                                const std::string&, const std::string&) {
    PlayBoardEffect(name, x, y, w, h);
}
void ObstacleHitServices::PlayEffectsOnMarkedNodes(int, int, GameElements, const std::string&, const std::string&) {}
void ObstacleHitServices::PlayCellAnimation(int, int, const std::string&) {}
void ObstacleHitServices::PlayCellAnimationThen(int x, int y, const std::string& name, std::function<void()> finished) {
    PlayCellAnimation(x, y, name);
    // Calling an empty std::function throws, so a missing callback is tested first.
    if (finished) finished();
}
void ObstacleHitServices::PlayLayerAnimation(int, int, GameElements, float, const std::string&) {}
void ObstacleHitServices::PlaySound(const std::string&) {}
void ObstacleHitServices::ShowIceEffect(int, int) {}
void ObstacleHitServices::FlySoftSweets(int, int, int, int, int, std::function<void()> landed) {
    if (landed) landed();
}
void ObstacleHitServices::FlyCreation(GameArea& area, int, int, int x, int y, GameElements element, TBlockColor color,
                                      const std::string&, const std::string&, std::function<void()> landed) {
    GameBlock* piece = area.GetBlock(Position(x, y));
    if (piece == nullptr) return;
    // The old colour is credited first because the next line overwrites it.
    AddCollect(x, y, GameElements::Block, piece->color, -1.0f);
    piece->color = color;
    piece->SetElement(element, false);
    piece->hp = GameRule::GetElementMaxHp(element);
    // Runs last, so the callback finds the piece with its new colour, element and hp.
    if (landed) landed();
}
void ObstacleHitServices::FlySeed(int, int, int, int, std::function<void()> landed) {
    if (landed) landed();
}
void ObstacleHitServices::FlyToGoal(int slot, const std::string&, const std::string&, int, int) {
    // Machine passes its slot on unchecked, so a level without that goal is stopped here.
    if (slot < 0) return;
    OnAddCollectEnd(slot);
    RefreshCollectTarget(slot, true);
}

void ObstacleHitServices::PlayViewAgile(int, int, GameElements, const std::string&, const std::string&,
                                        std::function<void()> onComplete) {
    if (onComplete) onComplete();
}
void ObstacleHitServices::PlayBoardAgile(const std::string&) {}
void ObstacleHitServices::HideViewChild(int, int, GameElements, const std::string&) {}

}  // namespace tovanest::stage
