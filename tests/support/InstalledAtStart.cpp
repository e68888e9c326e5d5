// What the game's start-up installs before it builds any board, installed before the first test of
// every game test (and benchmark) runs: the obstacle kinds' rows and the pieces' view. A test of a
// board without them takes them out and puts them back itself.
#include "board/GameBlockView.h"
#include "board_view/PooledBlockView.h"
#include "level/kinds/ObstacleKindTable.h"

namespace {

[[maybe_unused]] const bool kInstalled = [] {
    tovanest::ObstacleKindTable::Install();
    tovanest::GameBlockView::Install(&tovanest::PooledBlockView::Instance());
    return true;
}();

}  // namespace
