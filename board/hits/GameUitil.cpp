#include "board/hits/GameUitil.h"

#include "board/MatchConfig.h"

namespace tovanest {

float GameUitil::GetEatDuration(GameElements element, int hp) {
    const float eatTime = MatchConfig::Instance().EatTime;
    switch (element) {
        case GameElements::Rainbow: return 0.5f;
        case GameElements::Ice:
        case GameElements::JuiceBox:
        case GameElements::HardMachine:
        case GameElements::Machine: return 0.01f;
        case GameElements::IceBox:
            switch (hp) {
                case 1: return 0.45f;
                case 2: return 0.767f;
                case 3:
                case 4:
                case 5: return 0.667f;
                default: return eatTime;
            }
        case GameElements::Palette: return hp == 1 ? 0.6f : eatTime;
        case GameElements::BlueBasket:
        case GameElements::Crucible: return hp == 1 ? 0.5f : 0.64f;
        case GameElements::BandTape: return 0.475f;
        case GameElements::UnderCreamCan: return hp == 2 ? eatTime : 0.33f;
        case GameElements::ExplodeBox: return hp == 1 ? 0.7f : 0.01f;
        case GameElements::HardPipe: return hp == 1 ? 0.25f : 0.475f;
        default: return eatTime;
    }
}

bool GameUitil::CanPlayCollectAndEat(GameElements element) {
    return element == GameElements::Cake || element == GameElements::Crystal || element == GameElements::BowTieBox;
}

}  // namespace tovanest
