// The names of the content that shows elements and items, case by case where callers rely on a
// name, and the fallbacks for kinds that have none of their own.
#include "board/hits/GameUitil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/GameRandom.h"

namespace tovanest {
namespace {

using E = GameElements;
using C = TBlockColor;
using Item = GameItem;

TEST(GameUitilTables, SpriteNamesByElementColourAndHp) {
    struct Case {
        E element;
        C color;
        int hp;
        const char* sprite;
    };
    // Where the hp is part of the name it follows the stem, and a colour is appended after it: Box
    // with Color2 at hp 3 gives package3_color2. Block takes its number from the colour instead. A
    // digit is not always the hp: Rocket at hp 4 is still rocket1, and Curtain at hp 2 ends in 3.
    const Case cases[] = {
        {E::Block, C::Color4, 1, "item4"},
        {E::Block, C::None, 1, ""},  // a colourless piece shows nothing
        {E::Rainbow, C::None, 0, "rainbow"},
        {E::Box, C::Color2, 3, "package3_color2"},
        {E::Box, C::None, 2, "package2"},
        {E::Box, C::None, 0, ""},
        {E::Ice, C::None, 2, "icecube2"},
        {E::Foam, C::None, 1, "bubble1"},
        {E::Crystal, C::None, 0, ""},               // the hp-checked group
        {E::Fukubukuro, C::None, 0, "luckybag0"},   // no hp check for this group
        {E::MoleBox, C::None, 3, "molebox3"},
        {E::JuiceBox, C::Color1, 5, "co_juicebox"}, // a whole-obstacle sprite at any hp and colour
        {E::HardPipe, C::None, 0, "co_hardpipe"},
        {E::Cage, C::None, 1, "chainright"},
        {E::Cage, C::None, 2, "chainleft"},
        {E::Cage, C::None, 3, ""},
        {E::UnderCreamCan, C::None, 2, "paintcan_open"},
        {E::Rocket, C::None, 4, "rocket1"},
        {E::BowTieBox, C::None, 1, "pearloyster_open"},
        {E::BowTieBox, C::None, 2, "pearloyster_close"},
        {E::BowTieBox, C::None, 0, ""},
        {E::Curtain, C::None, 2, "curtain_middle_3"},  // everything else: the stem
        {E::TreasureMap, C::None, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.element) + " hp " + std::to_string(c.hp));
        EXPECT_EQ(GameUitil::GetElementImgStr(c.element, c.color, c.hp), c.sprite);
    }
}

TEST(GameUitilTables, TemplatesFallBackByTheLevelsLayers) {
    // The level puts Box on a layer of its own and Egg beside the pieces.
    std::vector<int> layers(GameElementsCount, 5);
    // The vector is indexed by the element's numeric value. Box gets 2 while Block and Egg keep 5,
    // and that difference alone decides which fallback the last two rows expect.
    layers[static_cast<size_t>(E::Box)] = 2;
    struct Case {
        E element;
        const char* name;
    };
    // A template of its own wins over the layer: FlyBomb shares layer 5 with Block here and still
    // gets Bomb_plane.
    const Case cases[] = {
        {E::Block, "Block"},          {E::FlyBomb, "Bomb_plane"},       {E::BowlingBox, "WardrobePrefab"},
        {E::Reward, "Reward"},        {E::MoleBox, "GridPrefab"},       {E::Emitter, "MagichatPrefab"},
        {E::SeedBox, "CarpetPrefab"}, {E::GameAreaSeed, "CarpetopenPrefab"},
        {E::Box, "GridPrefab"},       // no template of its own, on another layer
        {E::Egg, "Block"},            // no template of its own, on the pieces' layer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.element));
        EXPECT_EQ(GameUitil::GetElementPrefabName(c.element, layers), c.name);
    }
}

TEST(GameUitilTables, ClipsSoundsAndDelaysOfHitsAndSpecials) {
    EXPECT_EQ(GameUitil::GetIdleAnima(E::FlyBomb, 1), "Bomb_flyIdel");
    EXPECT_EQ(GameUitil::GetIdleAnima(E::Block, 1), "");
    struct Clip {
        E element;
        int hp;
        const char* clip;
    };
    // The clip depends on the hp as well as the element. Vase, Cake and Fukubukuro have one at the
    // higher hp listed and none at 1, while UnderCreamCan has a different clip at each of its two
    // values.
    for (const Clip& c : {Clip{E::Block, 1, "EatAnim"}, Clip{E::Egg, 2, ""}, Clip{E::Vase, 2, "Ani_Vase2"},
                          Clip{E::Vase, 1, ""}, Clip{E::Cake, 3, "Ani_Cake3"}, Clip{E::Cake, 1, ""},
                          Clip{E::UnderCreamCan, 1, "CreamCanOil"}, Clip{E::UnderCreamCan, 2, "CreamCanOpen"},
                          Clip{E::Fukubukuro, 2, "Ani_Luckybag"}, Clip{E::Fukubukuro, 1, ""}}) {
        SCOPED_TRACE(ToString(c.element) + " hp " + std::to_string(c.hp));
        EXPECT_EQ(GameUitil::GetEatAnimStr(c.element, c.hp), c.clip);
    }
    EXPECT_EQ(GameUitil::GetEatEffectDelay(E::UnderCreamCan, 1), 0.0f);
    // 0.25 has an exact float representation, so plain equality is enough here; a delay such as
    // 0.3 would need a float literal or a tolerance to match.
    EXPECT_EQ(GameUitil::GetEatEffectDelay(E::UnderCreamCan, 2), 0.25f);
    EXPECT_EQ(GameUitil::GetEatEffectDelay(E::Box, 2), 0.0f);
    EXPECT_EQ(GameUitil::GetGenSpecialAudioStr(E::LineVertical), "sound_genrocket");
    EXPECT_EQ(GameUitil::GetGenSpecialAudioStr(E::FlyBomb), "sound_genflybomb");
    // An element without a creation sound of its own gets the general one, not an empty name.
    EXPECT_EQ(GameUitil::GetGenSpecialAudioStr(E::Block), "sound_genspecial");
    // Both ends of the range 1 to 6 and their neighbours 0 and 7 are pinned. The two names place
    // their underscores differently, and callers look the atlas up by the exact text.
    EXPECT_EQ(GameUitil::GetElementLayerAtlasStr(1), "layer1_6_atlas");
    EXPECT_EQ(GameUitil::GetElementLayerAtlasStr(6), "layer1_6_atlas");
    EXPECT_EQ(GameUitil::GetElementLayerAtlasStr(0), "layer7_10atlas");
    EXPECT_EQ(GameUitil::GetElementLayerAtlasStr(7), "layer7_10atlas");
}

TEST(GameUitilTables, ItemIconsAndTheTimeLimitedItems) {
    struct Case {
        int item;
        const char* icon;
        const char* badge;
        const char* shop;
        bool timeLimited;
    };
    // The columns are independent of one another. Items 11, 12, 14 and 15 have a badge and a shop
    // picture but no plain icon, whereas 20 has an icon and a badge but no shop picture. Item 13
    // sits between time-limited ones without being one, so a range check on the number would be
    // wrong.
    const Case cases[] = {
        {0, "c_item_rainbow", "", "", false},
        {4, "c_item_saw", "", "", false},
        {7, "", "", "", false},  // the extras of extra moves have no icon here
        {9, "c_item_flybomb", "", "", false},
        {11, "", "c_flag_rainbow_1", "c_item_rainbow_1", true},
        {12, "", "c_flag_heart_1", "c_inf_heart", true},
        {13, "c_item_5moves", "", "", false},
        {14, "", "c_flag_bomb_big_1", "c_item_bomb_1", true},
        {15, "", "c_flag_bomb_1", "c_item_line_1", true},
        {16, "c_item_heart_1", "", "", false},
        {20, "c_item_double", "c_flag_double", "", true},
        {21, "", "", "", false},
        {22, "", "", "", false},
        {23, "", "", "", false},  // past the last item
    };
    for (const Case& c : cases) {
        const auto item = static_cast<Item>(c.item);
        SCOPED_TRACE(ToString(item));
        EXPECT_EQ(GameUitil::GetPurchasedItemImg(item), c.icon);
        EXPECT_EQ(GameUitil::GetInfiniteItemImgStr(item), c.badge);
        EXPECT_EQ(GameUitil::GetInfiniteItemImgStrShop(item), c.shop);
        EXPECT_EQ(GameUitil::IsInfiniteItem(item), c.timeLimited);
    }
    int timeLimited = 0;
    // Sweeps the numbers the table leaves out as well, such as 1 to 3 and 17 to 19. The five are
    // 11, 12, 14, 15 and 20; making another item time-limited changes this count even if no row is
    // added above.
    for (int n = 0; n <= 23; ++n) timeLimited += GameUitil::IsInfiniteItem(static_cast<Item>(n)) ? 1 : 0;
    EXPECT_EQ(timeLimited, 5);
    EXPECT_EQ(GameUitil::GetPurchasedItemImgBig(Item::ItemInGame_Resort), "c_item_resort_big");
    EXPECT_EQ(GameUitil::GetPurchasedItemImgBig(Item::ItemPreGame_Bomb), "");
    // The flag chooses between the two directions of a line item: true gives the horizontal
    // picture, false the vertical one.
    EXPECT_EQ(GameUitil::GetItemImgStr(Item::Item_AddStep_LineBomb, true), "bomb_horizontal");
    EXPECT_EQ(GameUitil::GetItemImgStr(Item::Item_AddStep_LineBomb, false), "bomb_vertical");
    EXPECT_EQ(GameUitil::GetItemImgStr(Item::ItemPreGame_Line, true), "");
}

TEST(GameUitilTables, TheSpecialAnItemPlacesAndTheLineDrawnFromTheBoardsSource) {
    GameRandom random(4242);
    // These four calls must leave the generator untouched, since an extra draw would shift
    // whatever is drawn from the same source afterwards.
    EXPECT_EQ(GameUitil::GetItemToGameElements(Item::Item_InfiniteRainbow, random), E::Rainbow);
    EXPECT_EQ(GameUitil::GetItemToGameElements(Item::Item_AddStep_Bomb, random), E::Bomb);
    EXPECT_EQ(GameUitil::GetItemToGameElements(Item::Item_AddStep_FlyBomb, random), E::FlyBomb);
    EXPECT_EQ(GameUitil::GetItemToGameElements(Item::ItemInGame_Hammer, random), E::None);
    EXPECT_EQ(random.GetSeed(), 4242) << "only a line draws";

    // A line's direction is the next draw of the source, which moves on with it.
    std::vector<E> drawn, predicted;
    // Starts from the same seed, which the check above has shown to be unchanged in the first
    // generator, so the two run in step.
    GameRandom twin(4242);
    for (Item item : {Item::ItemPreGame_Line, Item::Item_AddStep_LineBomb, Item::Item_InfiniteLine,
                      Item::ItemPreGame_Line, Item::ItemPreGame_Line, Item::ItemPreGame_Line}) {
        drawn.push_back(GameUitil::GetItemToGameElements(item, random));
        // One draw per line item, with 0 meaning horizontal. A surplus or missing draw would put
        // the two sequences out of step, and comparing the seeds at the end also catches one that
        // happens to leave the directions equal.
        predicted.push_back(twin.Range(0, 2) == 0 ? E::LineHorizontal : E::LineVertical);
    }
    EXPECT_EQ(drawn, predicted);
    EXPECT_EQ(random.GetSeed(), twin.GetSeed());
}

TEST(GameUitilTables, SwapMotionTargetsAndScales) {
    struct Swap {
        E from, to;
        bool moves;
    };
    // Two specials from the line and bomb family swap without the move motion, in either role; the
    // pairs with a Rainbow or a plain Block do play it.
    for (const Swap& s : {Swap{E::LineHorizontal, E::Bomb, false}, Swap{E::FlyBomb, E::LineVertical, false},
                          Swap{E::Rainbow, E::Bomb, true}, Swap{E::Block, E::Block, true},
                          Swap{E::Bomb, E::Block, true}}) {
        SCOPED_TRACE(ToString(s.from) + " with " + ToString(s.to));
        EXPECT_EQ(GameUitil::NeedPlayMoveBlock(s.from, s.to), s.moves);
    }
    struct Target {
        E element;
        bool abandoned;
        bool target;
        float scale;
    };
    // The two flags are not opposites: Rocket and Rainbow are neither abandoned nor a target. Nor
    // does the scale follow them, as Machine has 200 without being a target and Block is a target
    // with 0.
    for (const Target& t : {Target{E::Machine, true, false, 200.0f}, Target{E::GlassBox, true, false, 0.0f},
                            Target{E::Rocket, false, false, 0.0f}, Target{E::Rainbow, false, false, 0.0f},
                            Target{E::NeonBox, false, true, 300.0f}, Target{E::MoleBox, false, true, 200.0f},
                            Target{E::Block, false, true, 0.0f}, Target{E::Box, false, true, 0.0f}}) {
        SCOPED_TRACE(ToString(t.element));
        EXPECT_EQ(GameUitil::IsAbandonElement(t.element), t.abandoned);
        EXPECT_EQ(GameUitil::CanBeCollectTarget(t.element), t.target);
        const platform::Vector3 scale = GameUitil::GetFlyBombTargetScale(t.element);
        EXPECT_EQ(scale.x, t.scale);
        // x and y share one factor while z stays 0, so the result is no uniform scale.
        EXPECT_EQ(scale.y, t.scale);
        EXPECT_EQ(scale.z, 0.0f);
    }
    // Pins the two ends of the list, so reordering it or appending an element after MoleBox shows
    // up here.
    EXPECT_EQ(GameUitil::BigGridElement.front(), E::HardMachine);
    EXPECT_EQ(GameUitil::BigGridElement.back(), E::MoleBox);
}

TEST(GameUitilTables, ColourWords) {
    // The position in this list is the colour's numeric value; 0 and 7, on either side of the six
    // named colours, give an empty word.
    const std::vector<std::string> words = {"", "purple", "green", "pink", "yellow", "red", "blue", ""};
    for (int n = 0; n < static_cast<int>(words.size()); ++n) {
        EXPECT_EQ(GameUitil::GetTBlockColorStr(static_cast<C>(n)), words[static_cast<size_t>(n)]) << n;
    }
}

}  // namespace
}  // namespace tovanest
