#include "board/GameArea.h"
#include "board/hits/GridEatingCommand.h"

namespace tovanest {

GridEatingCommand* GameArea::CreateEatCommand(int, int, int, int, GameElements) {
    return GridEatingCommand::UnAvailableCommand();
}
GridEatingCommand* GameArea::CreateEatCommand(const Position& e, const Position& a, GameElements element) {
    return CreateEatCommand(e.x, e.y, a.x, a.y, element);
}
bool GameArea::ProcessBlockEatChanges(int, int) { return false; }
bool GameArea::ProcessPowerDownEatChanges(int, int) { return false; }
GameElements GameArea::GetElementPriority(int, int, GameLayer, GameLayer, bool) { return GameElements::None; }
int GameArea::GetGridElementHp(int, int, GameElements, bool) const { return 0; }
Position GameArea::GetVaildPosition(int x, int y, GameElements, bool) const { return Position(x, y); }
bool GameArea::HasEatCommand() const { return false; }
bool GameArea::HasEatCommand(int, int) const { return false; }
void GameArea::ProcessEatCommands() {}
void GameArea::Update() { ProcessEatCommands(); }

}  // namespace tovanest
