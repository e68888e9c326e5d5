/*
 * Answers which elements the level editor may drop or treats as special, by combining a fixed
 * range of pieces with the rows of ObstacleKinds.
 */
#include "board/StageEditorUitil.h"

#include "board/kinds/ObstacleKinds.h"

namespace tovanest {

namespace {

// Depends on enum order: a value inserted between Block and FlyBomb counts as a piece.
bool IsPieceOrSpecial(GameElements element) {
    return element >= GameElements::Block && element <= GameElements::FlyBomb;
}

}  // namespace

// Six elements are named here, leaving fifteen of the 21 places for kinds with a drop order.
const std::array<GameElements, 21> StageEditorUitil::DropElements = ObstacleKinds::List<21>(
    "DropElements",
    {GameElements::Block, GameElements::Bomb, GameElements::Rainbow, GameElements::FlyBomb, GameElements::LineHorizontal,
     GameElements::LineVertical},
    ObstacleKinds::InOrder(&ObstacleKind::editorDropOrder));

const std::array<GameElements, 1> StageEditorUitil::SpecialBlock =
    ObstacleKinds::List<1>("SpecialBlock", {}, ObstacleKinds::Having(&ObstacleKind::editorSpecial));

bool StageEditorUitil::IsNeverGenBlockElement(GameElements element) { return ObstacleKinds::Of(element).neverGenBlock; }

bool StageEditorUitil::IsSpecialBlock(GameElements element) { return ObstacleKinds::Of(element).editorSpecial; }

// Every piece and special drops.
bool StageEditorUitil::CanDropElement(GameElements element) {
    // An order of 0 means not droppable.
    return IsPieceOrSpecial(element) || ObstacleKinds::Of(element).editorDropOrder >= 1;
}

}  // namespace tovanest
