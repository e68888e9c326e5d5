/*
 * Answers the board's collect-goal queries with fixed neutral results and gives its refresh and
 * event hooks empty bodies, so no call here reads or changes board state.
 */
#include "board/GameArea.h"

namespace tovanest {

// -1 is no valid index, so callers must test the result before indexing with it.
int GameArea::GetCollectTargetIndex(GameElements, TBlockColor) const { return -1; }
void GameArea::RefreshCollectBlockColors() {}
bool GameArea::IsCollectBlockColor(TBlockColor) const { return false; }
int GameArea::GetElementCount(GameElements, TBlockColor) const { return 0; }
int GameArea::GetElementDropCount(GameElements) const { return 0; }
int GameArea::GetElementCountInArea(GameElements, TBlockColor) const { return 0; }
int GameArea::GetCollMinusCountInArea(GameElements, TBlockColor) const { return 0; }
// Unlike the other yes/no queries here, this one accepts: every colour pair passes, whatever the
// element.
bool GameArea::CorrectColorCollect(TBlockColor, TBlockColor, GameElements) const { return true; }
void GameArea::RefreshSpecialCollect() {}
bool GameArea::HasUnEliminateElement(int, int) const { return false; }
bool GameArea::IsUnderFruit(int, int) { return false; }
void GameArea::CheckHatClose() {}
void GameArea::OnExchangeSuccess() {}

}  // namespace tovanest
