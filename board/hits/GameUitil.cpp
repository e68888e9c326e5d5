#include "board/hits/GameUitil.h"

#include <string>

#include "board/GameArea.h"
#include "board/GameRule.h"
#include "board/MatchConfig.h"
#include "board/kinds/ObstacleKinds.h"
#include "board_view/GameBlock.h"

namespace tovanest {

const std::array<GameElements, 11> GameUitil::BigGridElement = {
    GameElements::HardMachine, GameElements::Machine,    GameElements::ExplodeBox, GameElements::IceBox,
    GameElements::ColorMachine, GameElements::JuiceBox,  GameElements::FruitBox,   GameElements::NeonBox,
    GameElements::BowlingBox,  GameElements::SoftSweets, GameElements::MoleBox,
};

float GameUitil::GetEatDuration(GameElements element, int hp) {
    if (element == GameElements::Rainbow) return 0.5f;
    const ObstacleKind& kind = ObstacleKinds::Of(element);
    return kind.eatTime != nullptr ? kind.eatTime(hp) : MatchConfig::Instance().EatTime;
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
        default: break;
    }
    if (!ObstacleKinds::Has(element)) return "";
    const std::string_view view = ObstacleKinds::Of(element).view;
    return view == kNoViewYet ? std::string() : std::string(view);
}

CollectEffectType GameUitil::GetCollectEffectType(GameElements element) { return ObstacleKinds::Of(element).collect; }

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

float GameUitil::GetEatEffectDelay(GameElements element, int hp) {
    return element == GameElements::UnderCreamCan && hp != 1 ? 0.25f : 0.0f;
}

std::string GameUitil::GetEatAnimStr(GameElements element, int hp) {
    using E = GameElements;
    switch (element) {
        case E::Egg:
        case E::Nut:
        case E::Piggy:
        case E::Crystal:
        case E::Lantern:
        case E::Duckling: return "";
        case E::Vase: return hp == 2 ? "Ani_Vase2" : "";
        case E::Cake: return hp >= 2 ? "Ani_Cake" + std::to_string(hp) : "";
        case E::IceCage: return "IceCage";
        case E::UnderCreamCan: return hp == 1 ? "CreamCanOil" : "CreamCanOpen";
        case E::Fukubukuro: return hp == 2 ? "Ani_Luckybag" : "";
        default: return "EatAnim";
    }
}

std::string GameUitil::GetGenSpecialAudioStr(GameElements element) {
    using E = GameElements;
    switch (element) {
        case E::LineHorizontal:
        case E::LineVertical: return "sound_genrocket";
        case E::Bomb: return "sound_genbomb";
        case E::Rainbow: return "sound_genrainbow";
        case E::FlyBomb: return "sound_genflybomb";
        default: return "sound_genspecial";
    }
}

std::string GameUitil::GetElementImgStr(GameElements element, TBlockColor color, int hp) {
    using E = GameElements;
    const std::string h = std::to_string(hp);
    const std::string colour = std::to_string(static_cast<int>(color));
    switch (element) {
        case E::Block: return color == TBlockColor::None ? "" : "item" + colour;
        case E::Rainbow: return "rainbow";
        case E::Box:
            if (hp < 1) return "";
            return color == TBlockColor::None ? "package" + h : "package" + h + "_color" + colour;
        case E::Ice:
        case E::Egg:
        case E::Vase:
        case E::Cake:
        case E::Foam:
        case E::HardIce:
        case E::Statue:
        case E::IceCage:
        case E::Susliks:
        case E::GlassBox:
        case E::Nut:
        case E::Reward:
        case E::Crystal:
        case E::Pumpkin: return hp < 1 ? "" : GetElementStr(element) + h;
        case E::Fukubukuro:
        case E::Lantern:
        case E::GameAreaSeed:
        case E::SoftSweets:
        case E::Duckling:
        case E::MoleBox: return GetElementStr(element) + h;
        case E::JuiceBox:
        case E::ColorMachine:
        case E::IceBox:
        case E::FourFlower:
        case E::Link:
        case E::ExplodeBox:
        case E::FruitBox:
        case E::NeonBox:
        case E::HardPipe:
        case E::Emitter: return "co_" + GetElementStr(element);
        case E::Cage: return hp == 1 ? "chainright" : hp == 2 ? "chainleft" : "";
        case E::UnderCreamCan: return "paintcan_open";
        case E::Rocket: return "rocket1";
        case E::BowTieBox: return hp == 1 ? "pearloyster_open" : hp == 2 ? "pearloyster_close" : "";
        default: return GetElementStr(element);
    }
}

std::string GameUitil::GetElementPrefabName(GameElements element, std::span<const int> layers) {
    using E = GameElements;
    switch (element) {
        case E::Block: return "Block";
        case E::LineHorizontal: return "Bombhorizontal";
        case E::LineVertical: return "Bombvertical";
        case E::Bomb: return "Bombbig";
        case E::Rainbow: return "RainbowPrefab";
        case E::FlyBomb: return "Bomb_plane";
        default: break;
    }
    const std::string_view prefab = ObstacleKinds::Of(element).prefab;
    if (prefab != kPrefabByLayer) return std::string(prefab);
    return GameRule::IsGridElement(element, layers) ? "GridPrefab" : "Block";
}

std::string GameUitil::GetIdleAnima(GameElements element, int) {
    using E = GameElements;
    switch (element) {
        case E::LineHorizontal: return "BombhorizontalIdle";
        case E::LineVertical: return "BombverticalIdle";
        case E::Bomb: return "BombbigIdle";
        case E::Rainbow: return "RainbowIdle";
        case E::FlyBomb: return "Bomb_flyIdel";
        default: return "";
    }
}

std::string GameUitil::GetElementLayerAtlasStr(int layer) {
    return layer >= 1 && layer <= 6 ? "layer1_6_atlas" : "layer7_10atlas";
}

bool GameUitil::NeedPlayMoveBlock(GameElements from, GameElements to) {
    const auto directional = [](GameElements e) {
        return e == GameElements::LineHorizontal || e == GameElements::LineVertical || e == GameElements::Bomb ||
               e == GameElements::FlyBomb;
    };
    return !(directional(from) && directional(to));
}

bool GameUitil::IsAbandonElement(GameElements element) {
    using E = GameElements;
    switch (element) {
        case E::Machine:
        case E::Palette:
        case E::FourFlower:
        case E::Susliks:
        case E::GrowGrass:
        case E::GlassBox: return true;
        default: return false;
    }
}

bool GameUitil::CanBeCollectTarget(GameElements element) {
    using E = GameElements;
    if (IsAbandonElement(element)) return false;
    switch (element) {
        case E::LineHorizontal:
        case E::LineVertical:
        case E::Bomb:
        case E::Rainbow:
        case E::FlyBomb:
        case E::Curtain:
        case E::BlueBasket:
        case E::Rocket:
        case E::Crucible:
        case E::Fukubukuro:
        case E::SeedBox: return false;
        default: return true;
    }
}

platform::Vector3 GameUitil::GetFlyBombTargetScale(GameElements element) {
    switch (ObstacleKinds::Of(element).footprint) {
        case KindFootprint::Square2:
        case KindFootprint::SoftSweets: return {200.0f, 200.0f, 0.0f};
        case KindFootprint::Square3: return {300.0f, 300.0f, 0.0f};
        default: return {0.0f, 0.0f, 0.0f};
    }
}

std::string GameUitil::GetTBlockColorStr(TBlockColor color) {
    switch (color) {
        case TBlockColor::Color1: return "purple";
        case TBlockColor::Color2: return "green";
        case TBlockColor::Color3: return "pink";
        case TBlockColor::Color4: return "yellow";
        case TBlockColor::Color5: return "red";
        case TBlockColor::Color6: return "blue";
        default: return "";
    }
}

bool GameUitil::CanGenBomb(const GameArea& area, int x, int y) {
    if (area.HasGridElement(x, y, GameElements::Cage) || area.HasGridElement(x, y, GameElements::GrowGrass)) return false;
    const GameBlock* piece = GameArea::CheckPosAvailable(x, y) ? area.m_blocks[x][y] : nullptr;
    return piece == nullptr || piece->Element() != GameElements::IceCage;
}

}  // namespace tovanest
