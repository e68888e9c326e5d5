#include "board/GameRule.h"

#include <algorithm>
#include <cstddef>

namespace tovanest {

namespace {

// One row of the per-element rule table.
struct ElementRule {
    GameElements element;
    int maxHp;        // default max hp
    int layer;        // default cell layer
    int flyBombScore; // default fly-bomb target score
    bool sideMatch;   // a match on a neighbouring cell hits it
    bool underGround; // a hit on a piece of this kind also reaches the obstacle under it
};

// Indexed by element number, 0..62 (Max included).
constexpr std::array<ElementRule, 63> kRules{{
    {GameElements::None, 1, 5, 10, false, true},
    {GameElements::Block, 1, 5, 10, false, true},
    {GameElements::LineHorizontal, 1, 5, 10, false, true},
    {GameElements::LineVertical, 1, 5, 10, false, true},
    {GameElements::Bomb, 1, 5, 10, false, true},
    {GameElements::Rainbow, 1, 5, 10, false, true},
    {GameElements::FlyBomb, 1, 5, 10, false, true},
    {GameElements::Box, 4, 6, 15, true, true},
    {GameElements::Ice, 2, 4, 4, false, true},
    {GameElements::JuiceBox, 10, 7, 80, true, true},
    {GameElements::Hat, 1, 6, 4, true, true},
    {GameElements::Egg, 1, 5, 10, true, false},
    {GameElements::Vase, 2, 5, 10, true, false},
    {GameElements::Cake, 3, 5, 10, true, false},
    {GameElements::ColorMachine, 4, 7, 90, true, true},
    {GameElements::IceBox, 5, 7, 100, true, true},
    {GameElements::Foam, 3, 8, 10, true, true},
    {GameElements::HardMachine, 5, 7, 150, false, true},
    {GameElements::Machine, 4, 7, 20, true, true},
    {GameElements::Fruit, 1, 5, 10, false, false},
    {GameElements::HardIce, 2, 4, 10, false, true},
    {GameElements::Palette, 1, 6, 10, true, true},
    {GameElements::FourFlower, 4, 6, 10, true, true},
    {GameElements::Statue, 3, 6, 20, false, true},
    {GameElements::Curtain, 1, 10, 10, false, true},
    {GameElements::IceCage, 2, 5, 10, false, false},
    {GameElements::Susliks, 2, 6, 10, true, true},
    {GameElements::GrowGrass, 1, 7, 10, true, true},
    {GameElements::GlassBox, 5, 6, 10, true, true},
    {GameElements::Nut, 3, 5, 10, false, false},
    {GameElements::Reward, 1, 5, 10, true, true},
    {GameElements::Link, 5, 7, 15, true, true},
    {GameElements::Cage, 2, 7, 10, false, true},
    {GameElements::BlueBasket, 3, 6, 4, true, true},
    {GameElements::BandTape, 1, 7, 15, true, true},
    {GameElements::UnderCream, 1, 4, 4, false, true},
    {GameElements::UnderCreamCan, 2, 5, 15, true, false},
    {GameElements::ExplodeBox, 1, 7, 150, true, true},
    {GameElements::Piggy, 1, 5, 10, false, false},
    {GameElements::CupsGroup, 1, 7, 15, true, true},
    {GameElements::FruitBox, 5, 7, 80, true, true},
    {GameElements::Crystal, 2, 5, 15, true, false},
    {GameElements::Rocket, 1, 7, 10, false, true},
    {GameElements::NeonBox, 9, 7, 200, true, true},
    {GameElements::Chess, 1, 5, 10, false, false},
    {GameElements::HardPipe, 1, 7, 15, false, true},
    {GameElements::DogFood, 1, 6, 4, true, true},
    {GameElements::BowlingBox, 7, 7, 150, true, true},
    {GameElements::BowTieBox, 2, 5, 10, true, false},
    {GameElements::Crucible, 3, 6, 15, true, true},
    {GameElements::Pumpkin, 2, 5, 10, true, false},
    {GameElements::Fukubukuro, 3, 5, 10, true, false},
    {GameElements::Lantern, 2, 5, 10, true, false},
    {GameElements::HardTiles, 1, 8, 10, false, true},
    {GameElements::SeedBox, 3, 6, 15, true, true},
    {GameElements::GameAreaSeed, 2, 4, 4, true, false},
    {GameElements::SoftSweets, 4, 7, 10, true, true},
    {GameElements::Emitter, 1, 6, 4, false, true},
    {GameElements::Duckling, 4, 5, 10, true, false},
    {GameElements::MoleBox, 4, 7, 10, true, true},
    {GameElements::TreasureBottle, 2, 5, 10, false, true},
    {GameElements::TreasureMap, 1, 5, 10, false, true},
    {GameElements::Max, 1, 5, 10, false, true},
}};

constexpr int Num(GameElements element) { return static_cast<int>(element); }

constexpr bool RowsInElementOrder() {
    for (std::size_t i = 0; i < kRules.size(); ++i)
        if (Num(kRules[i].element) != static_cast<int>(i)) return false;
    return true;
}
static_assert(RowsInElementOrder(), "rule rows must be indexed by element number");

// The row of an element when its number lies in [first, last], else nullptr.
const ElementRule* RuleIn(GameElements element, GameElements first, GameElements last) {
    const int n = Num(element);
    if (n < Num(first) || n > Num(last)) return nullptr;
    return &kRules[static_cast<std::size_t>(n)];
}

bool IsSpecial(GameElements element) {
    return Num(element) >= Num(GameElements::LineHorizontal) && Num(element) <= Num(GameElements::FlyBomb);
}

}  // namespace

const std::array<GameElements, 7> GameRule::UnEliminateElement{
    GameElements::BlueBasket, GameElements::Hat,     GameElements::DogFood,    GameElements::Crucible,
    GameElements::SeedBox,    GameElements::Emitter, GameElements::TreasureMap,
};

const std::array<GameElements, 20> GameRule::SpecialDropPrioritylevel{
    GameElements::Cake,          GameElements::Vase,           GameElements::Egg,          GameElements::IceCage,
    GameElements::Fruit,         GameElements::Nut,            GameElements::UnderCreamCan, GameElements::Piggy,
    GameElements::Crystal,       GameElements::Chess,          GameElements::BowTieBox,    GameElements::Fukubukuro,
    GameElements::Lantern,       GameElements::Duckling,       GameElements::Reward,       GameElements::LineHorizontal,
    GameElements::LineVertical,  GameElements::Rainbow,        GameElements::Bomb,         GameElements::Block,
};

const std::array<GameElements, 2> GameRule::CanPreSettingColorBlocks{GameElements::Block, GameElements::IceCage};

bool GameRule::IsBlock(GameElements element) { return element == GameElements::Block; }

bool GameRule::IsBomb(GameElements element) { return IsSpecial(element); }

bool GameRule::ClickAble(GameElements element) { return IsSpecial(element); }

bool GameRule::SlantDropAble(GameElements element) { return IsBlock(element) || IsSpecial(element); }

int GameRule::LevelLayer(GameElements element, std::span<const int> layers) {
    const int n = Num(element);
    if (n >= 0 && static_cast<std::size_t>(n) < layers.size()) return layers[static_cast<std::size_t>(n)];
    return GetElementLayer(element);
}

bool GameRule::ExchangeAble(GameElements element, std::span<const int> layers) {
    return !IsGridElement(element, layers) && element != GameElements::IceCage;
}

bool GameRule::CanResort(GameElements element, std::span<const int> layers) {
    return !IsGridElement(element, layers) && (IsBlock(element) || IsSpecial(element));
}

bool GameRule::PreSettingColorBlocks(GameElements element) {
    return std::find(CanPreSettingColorBlocks.begin(), CanPreSettingColorBlocks.end(), element) !=
           CanPreSettingColorBlocks.end();
}

HitType GameRule::GetHitType(GameElements element) {
    switch (element) {
        case GameElements::LineHorizontal:
        case GameElements::LineVertical: return HitType::LineBomb;
        case GameElements::Bomb: return HitType::Bomb;
        case GameElements::Rainbow: return HitType::Rainbow;
        case GameElements::FlyBomb: return HitType::FlyBomb;
        default: return HitType::None;
    }
}

bool GameRule::SideMatchAble(GameElements element) {
    const ElementRule* rule = RuleIn(element, GameElements::Box, GameElements::MoleBox);
    return rule != nullptr && rule->sideMatch;
}

int GameRule::GetElementMaxHp(GameElements element) {
    const ElementRule* rule = RuleIn(element, GameElements::Box, GameElements::TreasureBottle);
    return rule != nullptr ? rule->maxHp : 1;
}

int GameRule::GetElementLayer(GameElements element) {
    const ElementRule* rule = RuleIn(element, GameElements::Box, GameElements::MoleBox);
    return rule != nullptr ? rule->layer : 5;
}

int GameRule::FlyBombScroe(GameElements element) {
    const ElementRule* rule = RuleIn(element, GameElements::Box, GameElements::Emitter);
    return rule != nullptr ? rule->flyBombScore : 10;
}

int GameRule::GetHelpPriority(GameElements element) {
    switch (element) {
        case GameElements::LineHorizontal:
        case GameElements::LineVertical: return 11;
        case GameElements::Bomb: return 18;
        case GameElements::Rainbow: return 28;
        case GameElements::FlyBomb: return 2;
        default: return 0;  // Block and every other kind
    }
}

bool GameRule::IsEnableUnderGround(GameElements element) {
    const ElementRule* rule = RuleIn(element, GameElements::None, GameElements::Max);
    return rule == nullptr || rule->underGround;
}

bool GameRule::IsFixedGrid(GameElements element, std::span<const int> layers) {
    if (element == GameElements::Foam || element == GameElements::HardTiles) return false;
    return LevelLayer(element, layers) > LevelLayer(GameElements::Block, layers);
}

bool GameRule::IsFixedColor(GameElements element) {
    return element == GameElements::Box || element == GameElements::GlassBox;
}

bool GameRule::CanZeroCollectTargetElement(GameElements element) {
    return element == GameElements::Ice || element == GameElements::Foam || element == GameElements::UnderCream ||
           element == GameElements::GameAreaSeed;
}

bool GameRule::OnlyHitBySameColor(GameElements) { return false; }

}  // namespace tovanest
