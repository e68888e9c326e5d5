#include "board/hits/GameUitil.h"

#include <string>

#include "board/GameArea.h"
#include "board/MatchConfig.h"
#include "board_view/GameBlock.h"

namespace tovanest {

const std::array<GameElements, 11> GameUitil::BigGridElement = {
    GameElements::HardMachine,  GameElements::Machine,   GameElements::ExplodeBox, GameElements::IceBox,
    GameElements::ColorMachine, GameElements::JuiceBox,  GameElements::FruitBox,   GameElements::NeonBox,
    GameElements::BowlingBox,   GameElements::SoftSweets, GameElements::MoleBox};

float GameUitil::GetEatDuration(GameElements element, int hp) {
    // The configured eat time, read only where it is the answer.
    const auto eatTime = [] { return MatchConfig::Instance().EatTime; };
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
                default: return eatTime();
            }
        case GameElements::Palette: return hp == 1 ? 0.6f : eatTime();
        case GameElements::BlueBasket:
        case GameElements::Crucible: return hp == 1 ? 0.5f : 0.64f;
        case GameElements::BandTape: return 0.475f;
        case GameElements::UnderCreamCan: return hp == 2 ? eatTime() : 0.33f;
        case GameElements::ExplodeBox: return hp == 1 ? 0.7f : 0.01f;
        case GameElements::HardPipe: return hp == 1 ? 0.25f : 0.475f;
        default: return eatTime();
    }
}

bool GameUitil::CanPlayCollectAndEat(GameElements element) {
    return element == GameElements::Cake || element == GameElements::Crystal || element == GameElements::BowTieBox;
}

std::string GameUitil::GetElementStr(GameElements element) {
    using E = GameElements;
    switch (element) {
        case E::Block: return "item";
        case E::LineHorizontal: return "bomb_horizontal";
        case E::LineVertical: return "bomb_vertical";
        case E::Bomb: return "bomb_big";
        case E::Rainbow: return "rainbow";
        case E::FlyBomb: return "bomb_fly";
        case E::Box: return "package";
        case E::Ice: return "icecube";
        case E::JuiceBox: return "juicebox";
        case E::Hat: return "papercrane_bottle";
        case E::Egg: return "egg";
        case E::Vase: return "vase";
        case E::Cake: return "cake";
        case E::ColorMachine: return "colormachine";
        case E::IceBox: return "icebox";
        case E::Foam: return "bubble";
        case E::HardMachine: return "co_hardmachine";
        case E::Machine: return "washingmachine1";
        case E::Fruit: return "fruit";
        case E::HardIce: return "hardice";
        case E::Palette: return "palette";
        case E::FourFlower: return "fourflower";
        case E::Statue: return "statue";
        case E::Curtain: return "curtain_middle_3";
        case E::IceCage: return "icecage";
        case E::Susliks: return "susliks";
        case E::GrowGrass: return "growgrass";
        case E::GlassBox: return "glassbox";
        case E::Nut: return "nut";
        case E::Reward: return "reward";
        case E::Link: return "button";
        case E::BlueBasket: return "basket";
        case E::BandTape: return "tapeline_1";
        case E::UnderCream: return "undercream";
        case E::UnderCreamCan: return "undercreamcan";
        case E::ExplodeBox: return "explodebox";
        case E::Piggy: return "piggy";
        case E::CupsGroup: return "cups";
        case E::FruitBox: return "fruitbox";
        case E::Crystal: return "crystal";
        case E::Rocket: return "rocket";
        case E::NeonBox: return "neonbox";
        case E::Chess: return "chess";
        case E::HardPipe: return "hardpipe";
        case E::DogFood: return "dogfood";
        case E::BowlingBox: return "wardrobe";
        case E::BowTieBox: return "pearloyster";
        case E::Crucible: return "phonograph";
        case E::Pumpkin: return "pumpkin";
        case E::Fukubukuro: return "luckybag";
        case E::Lantern: return "lantern";
        case E::HardTiles: return "tiles";
        case E::SeedBox: return "seedbox";
        case E::GameAreaSeed: return "seed";
        case E::SoftSweets: return "softsweets";
        case E::Emitter: return "emitter";
        case E::Duckling: return "duckling";
        case E::MoleBox: return "molebox";
        default: return "";
    }
}

CollectEffectType GameUitil::GetCollectEffectType(GameElements element) {
    using E = GameElements;
    switch (element) {
        case E::JuiceBox:
        case E::Hat:
        case E::ColorMachine:
        case E::IceBox:
        case E::HardMachine:
        case E::Machine:
        case E::FourFlower:
        case E::NeonBox:
        case E::DogFood:
        case E::BowlingBox:
        case E::BowTieBox:
        case E::SoftSweets:
        case E::Emitter: return CollectEffectType::BySelf;
        case E::Box:
        case E::Ice:
        case E::Egg:
        case E::Vase:
        case E::Foam:
        case E::HardIce:
        case E::Statue:
        case E::IceCage:
        case E::Link:
        case E::BandTape:
        case E::UnderCream:
        case E::UnderCreamCan:
        case E::ExplodeBox:
        case E::Piggy:
        case E::CupsGroup:
        case E::FruitBox:
        case E::Rocket:
        case E::HardPipe:
        case E::Fukubukuro:
        case E::HardTiles:
        case E::GameAreaSeed:
        case E::Duckling: return CollectEffectType::IdleEffect;
        default: return CollectEffectType::FlyEffect;
    }
}

std::string GameUitil::GetCollectIcon(GameElements element, TBlockColor color) {
    using E = GameElements;
    const std::string colour = std::to_string(static_cast<int>(color));
    const bool coloured = color != TBlockColor::None;
    switch (element) {
        case E::Block: return "co_item" + colour;
        case E::Box: return coloured ? "co_package_color" : "co_package";
        case E::Hat: return "co_bird";
        case E::ColorMachine: return coloured ? "colormachine" + colour : "co_colormachine";
        case E::FourFlower: return coloured ? "flower" + colour : "co_fourflower";
        case E::HardMachine: return "co_hardmachine";
        case E::ExplodeBox: return "co_explodebox";
        case E::DogFood: return "co_dogfood";
        case E::BowTieBox: return "co_bowtiebox";
        case E::Pumpkin: return "co_pumpkin";
        case E::HardTiles: return "tiles";
        default: return "co_" + GetElementStr(element);
    }
}

std::string GameUitil::GetEatAudioStr(GameElements element, int hp) {
    using E = GameElements;
    switch (element) {
        case E::Block:
        case E::Reward: return "sound_eatblock";
        case E::LineHorizontal:
        case E::LineVertical: return "sound_line";
        case E::Box: return hp == 1 ? "sound_packageeat" : "sound_packagehpdown";
        case E::Egg: return "sound_cake" + std::to_string(hp > 2 ? 2 : hp);
        case E::Vase:
        case E::HardIce: return "sound_hardice";
        case E::Cake: return "sound_fourflowerhpdown";
        case E::Fruit: return "sound_fruit";
        case E::Statue: return "sound_wall";
        case E::GrowGrass: return "";
        case E::Link: return "sound_link";
        case E::Cage: return "sound_chaincollect";
        case E::BandTape: return "sound_bandtape_hit";
        case E::UnderCream: return "sound_eatundercream";
        case E::UnderCreamCan: return hp == 1 ? "sound_undercreamcaneat" : "sound_undercreamcanhpdown";
        case E::Piggy: return "sound_piggy_break";
        case E::Crystal: return hp == 1 ? "sound_crystal2" : "sound_crystal";
        case E::BowTieBox: return "sound_pearloyster_broken";
        case E::Crucible: return "sound_hitphonograph";
        case E::Pumpkin: return "sound_notecollect";
        case E::Fukubukuro: return "sound_luckybagcollect";
        default: return "sound_" + GetElementStr(element);
    }
}

std::string GameUitil::GetEatEffectStr(GameElements element, TBlockColor color, int hp) {
    using E = GameElements;
    if (hp == 0) return "";
    const std::string h = std::to_string(hp);
    const int colour = static_cast<int>(color);
    switch (element) {
        case E::Block: return colour >= 1 && colour <= 6 ? "Effect_BlockOut" + std::to_string(colour) : "";
        case E::LineHorizontal:
        case E::LineVertical: return "EatEffect_LineBomb";
        case E::Bomb: return "EatEffect_Bomb";
        case E::FlyBomb: return "Effect_FlyBomb_Start";
        case E::Box:
            return color == TBlockColor::None ? "Effect_Package" + h : "Effect_Package_color" + std::to_string(colour) + "_" + h;
        case E::Ice: return "Effect_Icecube";
        case E::Hat:
        case E::DogFood: return "Effect_Bird";
        case E::Egg: return "Effect_Egg1";
        case E::Vase: return hp == 1 ? "Effect_Vase1" : "Effect_Vase2";
        case E::Cake: return hp == 1 ? "Effect_Cake1" : "";
        case E::Foam: return "Effect_BubbleEat" + h;
        case E::HardMachine: return "Effect_HardMachine" + h;
        case E::HardIce: return "Effect_Hardice" + h;
        case E::Statue: return "Effect_Statue" + h;
        case E::IceCage: return "Effect_IceCage" + h;
        case E::GlassBox: return "Effect_Pudding" + h;
        case E::Nut: return "Effect_Nut" + h;
        case E::Link: return "Effect_Button_line" + h;
        case E::Cage: return hp == 1 ? "Effect_ChainLeft" : hp == 2 ? "Effect_ChainRight" : "";
        case E::UnderCream: return "Effect_UnderCream";
        case E::UnderCreamCan: return hp == 1 ? "Effect_CanOil" : "";
        case E::Piggy: return "Effect_Piggy";
        case E::Crystal: return "Effect_Crystal";
        case E::BowTieBox: return hp == 1 ? "Effect_BowtieBoxExplode" : "";
        case E::Fukubukuro: return hp == 1 ? "Effect_LuckbagExplode" : hp == 3 ? "Effect_LuckbagBadge" : "";
        case E::HardTiles: return "Effect_Chocolate_Broken";
        case E::GameAreaSeed: return "Effect_carpet_broken_p" + h;
        default: return "";
    }
}

bool GameUitil::CanGenBomb(const GameArea& area, int x, int y) {
    if (area.HasGridElement(x, y, GameElements::Cage) || area.HasGridElement(x, y, GameElements::GrowGrass)) return false;
    const GameBlock* piece = GameArea::CheckPosAvailable(x, y) ? area.m_blocks[x][y] : nullptr;
    return piece == nullptr || piece->Element() != GameElements::IceCage;
}

}  // namespace tovanest
