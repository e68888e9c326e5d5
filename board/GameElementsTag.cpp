#include "board/GameElementsTag.h"

#include <array>
#include <cstddef>

namespace tovanest {

namespace {

// Indexed by element number, 0..62 (Max included).
const std::array<GameElementsTag, 63>& Tags() {
    static const std::array<GameElementsTag, 63> tags{
        GameElementsTag("None", false),  // None
        GameElementsTag("普通块", false),  // Block
        GameElementsTag("横向火箭", false),  // LineHorizontal
        GameElementsTag("纵向火箭", false),  // LineVertical
        GameElementsTag("炸弹", false),  // Bomb
        GameElementsTag("彩虹", false),  // Rainbow
        GameElementsTag("飞机", false),  // FlyBomb
        GameElementsTag("箱子", true),  // Box
        GameElementsTag("草坪", true),  // Ice
        GameElementsTag("碗柜", true),  // JuiceBox
        GameElementsTag("信箱", true),  // Hat
        GameElementsTag("鸡蛋", true),  // Egg
        GameElementsTag("花瓶", true),  // Vase
        GameElementsTag("贝壳", true),  // Cake
        GameElementsTag("彩瓶箱", true),  // ColorMachine
        GameElementsTag("花坛", true),  // IceBox
        GameElementsTag("黄油", true),  // Foam
        GameElementsTag("保险箱", true),  // HardMachine
        GameElementsTag("洗衣机", false),  // Machine
        GameElementsTag("小鸟", true),  // Fruit
        GameElementsTag("瓷砖", true),  // HardIce
        GameElementsTag("调色盘", false),  // Palette
        GameElementsTag("彩笔", false),  // FourFlower
        GameElementsTag("小雕像", true),  // Statue
        GameElementsTag("窗帘", true),  // Curtain
        GameElementsTag("冰块", false),  // IceCage
        GameElementsTag("贝壳", false),  // Susliks
        GameElementsTag("常青藤", false),  // GrowGrass
        GameElementsTag("果冻", false),  // GlassBox
        GameElementsTag("坚果", false),  // Nut
        GameElementsTag("奖励金币", false),  // Reward
        GameElementsTag("纽扣", true),  // Link
        GameElementsTag("锁链", false),  // Cage
        GameElementsTag("喷射篮", true),  // BlueBasket
        GameElementsTag("卷尺", true),  // BandTape
        GameElementsTag("油漆", false),  // UnderCream
        GameElementsTag("油漆桶", true),  // UnderCreamCan
        GameElementsTag("炸弹箱", true),  // ExplodeBox
        GameElementsTag("小猪", true),  // Piggy
        GameElementsTag("杯架", true),  // CupsGroup
        GameElementsTag("花坛", true),  // FruitBox
        GameElementsTag("水晶", true),  // Crystal
        GameElementsTag("钻头", true),  // Rocket
        GameElementsTag("灯箱", true),  // NeonBox
        GameElementsTag("跳棋", true),  // Chess
        GameElementsTag("铁管", true),  // HardPipe
        GameElementsTag("面包机", true),  // DogFood
        GameElementsTag("保龄球盒", true),  // BowlingBox
        GameElementsTag("领结盒", true),  // BowTieBox
        GameElementsTag("坩埚", true),  // Crucible
        GameElementsTag("南瓜", true),  // Pumpkin
        GameElementsTag("福袋", true),  // Fukubukuro
        GameElementsTag("灯笼", true),  // Lantern
        GameElementsTag("瓦片", true),  // HardTiles
        GameElementsTag("种子盒", true),  // SeedBox
        GameElementsTag("种子", true),  // GameAreaSeed
        GameElementsTag("软糖", true),  // SoftSweets
        GameElementsTag("发射台", true),  // Emitter
        GameElementsTag("小黄鸭", true),  // Duckling
        GameElementsTag("鼹鼠箱", true),  // MoleBox
        GameElementsTag("藏宝瓶", true),  // TreasureBottle
        GameElementsTag("藏宝图", true),  // TreasureMap
        GameElementsTag("Max", false),  // Max
    };
    return tags;
}

}  // namespace

const GameElementsTag* GameElementsTag::GetTag(GameElements element) {
    const int n = static_cast<int>(element);
    if (n < 0 || static_cast<std::size_t>(n) >= Tags().size()) return nullptr;
    return &Tags()[static_cast<std::size_t>(n)];
}

}  // namespace tovanest
