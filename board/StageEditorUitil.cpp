#include "board/StageEditorUitil.h"

#include <algorithm>

#include "board/kinds/ObstacleKinds.h"

namespace tovanest {

const std::array<GameElements, 21> StageEditorUitil::DropElements{
    GameElements::Block,      GameElements::Bomb,         GameElements::Rainbow,       GameElements::FlyBomb,
    GameElements::LineHorizontal, GameElements::LineVertical, GameElements::Cake,      GameElements::Vase,
    GameElements::Egg,        GameElements::IceCage,      GameElements::Fruit,         GameElements::Nut,
    GameElements::Piggy,      GameElements::Crystal,      GameElements::Reward,        GameElements::UnderCreamCan,
    GameElements::Chess,      GameElements::BowTieBox,    GameElements::Fukubukuro,    GameElements::Lantern,
    GameElements::Duckling,
};

const std::array<GameElements, 1> StageEditorUitil::SpecialBlock{GameElements::IceCage};

bool StageEditorUitil::IsNeverGenBlockElement(GameElements element) { return ObstacleKinds::Of(element).neverGenBlock; }

bool StageEditorUitil::IsSpecialBlock(GameElements element) {
    return std::find(SpecialBlock.begin(), SpecialBlock.end(), element) != SpecialBlock.end();
}

bool StageEditorUitil::CanDropElement(GameElements element) {
    return std::find(DropElements.begin(), DropElements.end(), element) != DropElements.end();
}

}  // namespace tovanest
