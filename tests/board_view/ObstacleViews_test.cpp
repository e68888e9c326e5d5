// The obstacle views with a look of their own: the factory makes each kind's view from its
// template, and each view shows what the running level's records and cell layers hold, plays
// what the obstacle rules ask of it, and answers how long that takes.

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "board/GameArea.h"
#include "board/GameBlock.h"
#include "board/GameElements.h"
#include "play/GameLogic.h"
#include "board/GridSprites.h"
#include "board_view/LayerItem.h"
#include "framework/app/App.h"
#include "framework/app/AppExtensions.h"
#include "framework/services/GameAudioManager.h"
#include "framework/util/Timer.h"
#include "board/stage/StageData.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/device/Log.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "tests/board_view/BoardViewWorld.h"
#include "tests/support/ClockReset.h"
#include "ui/animation/AgileManager.h"
#include "tests/framework/RecordingAudio.h"

namespace tovanest {
namespace {

using E = GameElements;
using platform::Log;
using platform::LogLevel;
using testing::LevelBuilder;

// Nine full rows of plain pieces.
LevelBuilder OpenLevel() {
    // The corners given to Rect are inclusive, so 0,0 to 8,8 covers nine columns and nine rows.
    // The seed is fixed, so the test outcomes do not hang on a random board.
    return LevelBuilder().Full().Stage(7).Steps(20).Colors(4).Seed(1234).Goal(1, 1, 20).Rect(0, 0, 8, 8);
}

// A missing renderer and a renderer without a sprite both read as an empty name, so a comparison
// with a real sprite name fails on either one instead of crashing.
std::string SpriteName(const platform::SpriteRenderer* renderer) {
    if (renderer == nullptr || !renderer->sprite()) return "";
    return renderer->sprite()->name();
}

// Each test gets its own running level and its own sound list. A test changes the level's records
// or cell layers, refreshes the cell, then reads the view's named parts to see what is shown. Time
// passes only through Wait, so clips and their callbacks stand still between the checks.
class ObstacleViewsTest : public testing::BoardViewWorld {
protected:
    // The recorder is in place before the level starts, so a sound asked for during the start also
    // lands in `sounds` and not in a real audio service.
    ObstacleViewsTest() {
        testsupport::ResetClocks();
        App::m_useSFX = true;
        GameAudioManager::Init(std::make_unique<testing::RecordingAudio>(sounds));
        Start(OpenLevel());
    }
    // The recorder writes into `sounds`, a member of this fixture. It has to be dropped here, in
    // the destructor body, because the members are destroyed right after it.
    ~ObstacleViewsTest() override { GameAudioManager::Init(nullptr); }

    static int LayerOf(E e) { return GameRule::GetElementLayer(e); }

    // Writes the element into the cell's layer and refreshes the cell as the board does.
    LayerItem* Put(int x, int y, E e, int hp, TBlockColor color = TBlockColor::None) {
        // GridDatas is indexed by column first, then row. Only the layer slot is written: kinds
        // that also keep a record in the area, such as the seed box, need that record added before
        // this call.
        auto& slot = Area().GridDatas[x][y]->Grids[static_cast<std::size_t>(LayerOf(e))];
        slot.element = e;
        slot.hp = hp;
        slot.color = color;
        return Refresh(x, y, e);
    }
    // Returns what the cell holds on the element's layer after the refresh. That can be null, as
    // for a covered cell of a cupboard, whose view hangs on its anchor cell.
    LayerItem* Refresh(int x, int y, E e) {
        logic->ProcessGridSprites(x, y);
        return Holder(x, y).View(LayerOf(e));
    }
    // Null for a missing view, a view without an item or an unknown part name, so the helpers
    // built on it can be called without checks of their own.
    static platform::Transform* Part(const LayerItem* view, const std::string& name) {
        if (view == nullptr || !view->item) return nullptr;
        return AppExtensions::FindTransform(&view->item->transform(), name);
    }
    // Reads the part's own active flag and not its parents'. A part that does not exist counts as
    // hidden, so a false result alone does not prove that the name is right.
    static bool Shown(const LayerItem* view, const std::string& name) {
        const platform::Transform* part = Part(view, name);
        return part != nullptr && part->gameObject().activeSelf();
    }
    // '1' for each named part shown, '0' for each hidden one.
    static std::string Shows(const LayerItem* view, const std::string& stem, int first, int last) {
        // The characters follow the part numbers from `first` to `last`. With stem "Color" and 1
        // to 5, "01001" means that Color2 and Color5 are shown.
        std::string out;
        for (int i = first; i <= last; ++i) out += Shown(view, stem + std::to_string(i)) ? '1' : '0';
        return out;
    }
    static std::string Sprite(const LayerItem* view, const std::string& name) {
        const platform::Transform* part = Part(view, name);
        return part != nullptr ? SpriteName(part->gameObject().getComponent<platform::SpriteRenderer>()) : "<none>";
    }
    // Without a name this is the player on the view's root item; with a name it is the player on
    // that part, since several views animate a child such as "Ani".
    static platform::Animation* Player(const LayerItem* view, const std::string& name = "") {
        if (view == nullptr || !view->item) return nullptr;
        if (name.empty()) return view->item->getComponent<platform::Animation>();
        const platform::Transform* part = Part(view, name);
        return part != nullptr ? part->gameObject().getComponent<platform::Animation>() : nullptr;
    }
    // Gives -1 when there is no player or the player does not hold the clip, so the callers' check
    // for a length above zero also proves that the clip exists.
    static float Length(platform::Animation* player, const std::string& clip) {
        const platform::AnimationClip* held = player != nullptr ? GameBlock::HeldClip(*player, clip) : nullptr;
        return held != nullptr ? held->length() : -1.0f;
    }

    // Frames of 1/60 s until `seconds` have passed, with the game timer and the animation presets
    // stepped as the frame loop steps them.
    void Wait(double seconds) {
        // The last frame is always a whole one: 0.12 s is 7.2 frames, so eight are run. Each frame
        // steps the host first, then moves the clocks, and only then updates the timers and
        // presets, which therefore see the new time.
        for (double t = 0.0; t < seconds; t += 1.0 / 60.0) {
            host.step();
            Timer::AdvanceClocks(1.0f / 60.0f);
            Timer::Update();
            AgileManager::Update();
        }
    }

    // Sound names in the order they were asked for, repeats included, so a test can count them as
    // well as compare them.
    std::vector<std::string> sounds;
};

// ---- the factory ----

TEST_F(ObstacleViewsTest, TheFactoryMakesEachKindsViewFromItsOwnTemplate) {
    // One row of the table: an element, the layer type its view must report, and the start of its
    // item's name.
    struct Kind {
        E element;
        UseLayerType type;
        const char* templateName;
    };
    // Template names do not always follow the element: BowlingBox uses WardrobePrefab and Cage
    // uses ChainPrefab. A new kind of view needs its own row here to be covered.
    const Kind kinds[] = {
        {E::ExplodeBox, UseLayerType::ExplodeBox, "ExplodeBoxPrefab"}, {E::JuiceBox, UseLayerType::JuiceBox, "JuiceBoxPrefab"},
        {E::Foam, UseLayerType::Foam, "FoamPrefab"},                   {E::Palette, UseLayerType::Palette, "PalettePrefab"},
        {E::Susliks, UseLayerType::Susliks, "SusliksPrefab"},          {E::BlueBasket, UseLayerType::BlueBasket, "BlueBasketPrefab"},
        {E::Hat, UseLayerType::Hat, "HatPrefab"},                      {E::DogFood, UseLayerType::DogFood, "DogFoodPrefab"},
        {E::FruitBox, UseLayerType::FruitBox, "FruitBoxPrefab"},       {E::Rocket, UseLayerType::Rocket, "RocketPrefab"},
        {E::BowlingBox, UseLayerType::BowlingBox, "WardrobePrefab"},   {E::Crucible, UseLayerType::Crucible, "CruciblePrefab"},
        {E::Cage, UseLayerType::Cage, "ChainPrefab"},                  {E::SeedBox, UseLayerType::SeedBox, "CarpetPrefab"},
        {E::SoftSweets, UseLayerType::SoftSweets, "SoftSweetsPrefab"}, {E::Emitter, UseLayerType::Emitter, "MagichatPrefab"},
        {E::MoleBox, UseLayerType::MoleBox, "GridPrefab"},             {E::HardTiles, UseLayerType::HardTiles, "ChocolatePrefab"},
        {E::GameAreaSeed, UseLayerType::GameAreaSeed, "CarpetopenPrefab"},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.templateName);
        std::unique_ptr<LayerItem> view = LayerItem::CreateLayer(k.element, Position(4, 4));
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->GetLayerType(), k.type);
        EXPECT_EQ(LayerItem::GetLayerType(k.element), k.type) << "a refresh keeps the view it made";
        ASSERT_TRUE(view->item);
        // rfind with position 0 is a prefix test, so the made item may carry a suffix after the
        // template's name. CarpetPrefab and CarpetopenPrefab still differ, because neither is a
        // prefix of the other.
        EXPECT_EQ(view->item->name().rfind(k.templateName, 0), 0u) << view->item->name();
        // This view was made directly and sits in no cell, so the test has to take it down itself
        // before its pointer goes out of scope.
        view->DestroyLayer();
    }
    EXPECT_FALSE(Log::contains(LogLevel::Error, "not exist")) << "every template is in the content";
}

TEST_F(ObstacleViewsTest, EachViewFindsItsPartsByTheirOwnNames) {
    struct Kind {
        E element;
        std::vector<std::string> parts;  // every one found in the view
        std::vector<std::string> gone;   // names the view does not use
    };
    // numbered("Box", 1, 3) gives Box1, Box2 and Box3. An empty stem gives bare numbers, which is
    // how the foam's bubbles are named.
    auto numbered = [](const std::string& stem, int first, int last) {
        std::vector<std::string> names;
        for (int i = first; i <= last; ++i) names.push_back(stem + std::to_string(i));
        return names;
    };
    // Case and first number matter: the wardrobe's marks are hp1 to hp6, not Hp1 to Hp6, and the
    // cupboard's boxes start at 1. Since a lookup under a wrong name just yields null, the `gone`
    // names guard against such slips.
    const Kind kinds[] = {
        {E::JuiceBox, numbered("Box", 1, 10), {"Box0"}},
        {E::Foam, numbered("", 0, 6), {"Bubble0", "Bubble6"}},
        {E::FruitBox, numbered("SpriteHp", 1, 5), {"Fruit0", "Fruit4"}},
        {E::BowlingBox, numbered("hp", 1, 6), {"Hp1", "Hp6"}},
        {E::Crucible, {"ParticleSystem_Twinkle", "ParticleSystem_Flicker", "VFX"}, {}},
        {E::HardTiles, {"Ani", "Icon"}, {"Body"}},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(static_cast<int>(k.element));
        std::unique_ptr<LayerItem> view = LayerItem::CreateLayer(k.element, Position(4, 4));
        ASSERT_TRUE(view && view->item);
        for (const std::string& name : k.parts) EXPECT_NE(Part(view.get(), name), nullptr) << name;
        for (const std::string& name : k.gone) EXPECT_EQ(Part(view.get(), name), nullptr) << name;
        view->DestroyLayer();
    }
}

TEST_F(ObstacleViewsTest, TheTilesSpriteTakesTheLayersOrderAndTheTutorialsLift) {
    LayerItem* tiles = Put(3, 3, E::HardTiles, 1);
    ASSERT_NE(tiles, nullptr);
    const platform::Transform* icon = Part(tiles, "Icon");
    ASSERT_NE(icon, nullptr);
    // Reads the renderer anew at each call, so the same lambda shows the order before the lift,
    // during it and after it.
    const auto order = [&] { return icon->gameObject().getComponent<platform::SpriteRenderer>()->sortingOrder(); };
    EXPECT_EQ(order(), GameLogic::GetLayerDepth(Area().GetElementLayerIndex(E::HardTiles)));
    tiles->SetSortOrder(GameLogic::FTUE_DEPTH);
    EXPECT_EQ(order(), GameLogic::FTUE_DEPTH);
    // Refreshing the order must undo the lift: the sprite returns to the depth of its layer,
    // whatever was set by hand before.
    tiles->RefreshOrder(3);
    EXPECT_EQ(order(), GameLogic::GetLayerDepth(Area().GetElementLayerIndex(E::HardTiles)));
}

TEST_F(ObstacleViewsTest, AnElementPastTheTablesMakesNoViewAndTheBoardStillDraws) {
    // Three past the last element, so it is outside any table sized by the element count. The -1
    // below covers the other end of the range.
    const auto unknown = static_cast<E>(GameElementsCount + 3);
    EXPECT_EQ(LayerItem::CreateLayer(unknown, Position(1, 1)), nullptr);
    EXPECT_TRUE(Log::contains(LogLevel::Error, "no view for element " + std::to_string(GameElementsCount + 3)));
    EXPECT_EQ(LayerItem::CreateLayer(static_cast<E>(-1), Position(1, 1)), nullptr);

    // Put on a cell, it is passed over while the cell's other views are drawn.
    Area().GridDatas[1][1]->Grids[0] = {unknown, TBlockColor::None, 1};
    LayerItem* foam = Put(1, 1, E::Foam, 1);
    ASSERT_NE(foam, nullptr);
    EXPECT_TRUE(foam->item->activeSelf());
}

// ---- records the level does not hold ----

TEST_F(ObstacleViewsTest, AViewWhoseRecordIsGoneLogsAndShowsNothing) {
    // These kinds draw from a record kept in the area, and nothing has put one at 6,6. The view is
    // still made, and the missing record only shows when it is refreshed.
    for (E e : {E::ExplodeBox, E::JuiceBox, E::FruitBox, E::Rocket, E::Palette, E::BlueBasket, E::SeedBox, E::SoftSweets}) {
        SCOPED_TRACE(static_cast<int>(e));
        // Cleared for each kind, otherwise the message logged by the previous one would satisfy
        // the check.
        Log::clear();
        std::unique_ptr<LayerItem> view = LayerItem::CreateLayer(e, Position(6, 6));
        ASSERT_TRUE(view->item);
        // Switched on first, so that finding it inactive below proves the view hid itself and was
        // not merely never shown.
        view->SetActive(true);
        view->SetPosition(6, 6);
        view->RefreshGraphics(e, TBlockColor::None, 1);
        EXPECT_FALSE(view->item->activeSelf());
        EXPECT_TRUE(Log::contains(LogLevel::Error, "record at 6,6: nothing is shown"));
        view->DestroyLayer();
    }
}

// ---- one-cell views ----

TEST_F(ObstacleViewsTest, FoamRenamesItsSpritesOnlyWhenItsHitPointsChange) {
    LayerItem* foam = Put(2, 2, E::Foam, 2);
    ASSERT_NE(foam, nullptr);
    // The names are built from the hit points: 2 gives bubble2 for the still sprite and bubble2_0
    // to bubble2_6 for the seven bubbles.
    EXPECT_EQ(Sprite(foam, "Icon"), "bubble2");
    for (int k = 0; k < 7; ++k) EXPECT_EQ(Sprite(foam, std::to_string(k)), "bubble2_" + std::to_string(k));
    EXPECT_EQ(Shows(foam, "", 0, 6), "0000000") << "still: the bubbles wait hidden";

    // The same hit points again: nothing is renamed (a sprite set meanwhile stays).
    AppExtensions::SetSprite(Part(foam, "Icon")->gameObject().getComponent<platform::SpriteRenderer>(), "bubble3");
    // The sprite set by hand serves as a marker: had the refresh written the names again, it would
    // read bubble2 and not bubble3.
    foam->RefreshGraphics(E::Foam, TBlockColor::None, 2);
    EXPECT_EQ(Sprite(foam, "Icon"), "bubble3");
    foam->RefreshGraphics(E::Foam, TBlockColor::None, 1);
    EXPECT_EQ(Sprite(foam, "Icon"), "bubble1");
    EXPECT_EQ(Sprite(foam, "6"), "bubble1_6");
}

TEST_F(ObstacleViewsTest, AFoamClipPlaysOnceAtATimeAndReturnsToTheStillSprite) {
    LayerItem* foam = Put(2, 2, E::Foam, 1);
    const float length = Length(Player(foam), "Bubble1Move");
    ASSERT_GT(length, 0.0f);
    // The three callbacks add 1, 10 and 100, so the sum tells which of them ran. It must stay at
    // 1: the refused request and the unknown clip drop their callbacks.
    int finished = 0;
    EXPECT_FLOAT_EQ(foam->PlayAnimation("Bubble1Move", [&] { ++finished; }), length);
    EXPECT_EQ(Shows(foam, "", 0, 6), "1111111");
    // The still sprite is hidden through its renderer and not by switching its object off, so
    // Shown would not notice the change.
    EXPECT_FALSE(Part(foam, "Icon")->gameObject().getComponent<platform::SpriteRenderer>()->enabled());
    EXPECT_EQ(foam->PlayAnimation("Bubble1Move", [&] { finished += 10; }), 0.0f) << "a request while it plays changes nothing";

    // The extra tenth of a second is about six frames, enough for the end of the clip to be
    // handled after its last moment.
    Wait(length + 0.1);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(Shows(foam, "", 0, 6), "0000000");
    EXPECT_TRUE(Part(foam, "Icon")->gameObject().getComponent<platform::SpriteRenderer>()->enabled());
    EXPECT_EQ(foam->PlayAnimation("NoSuchClip", [&] { finished += 100; }), 0.0f);
    Wait(1.0);
    EXPECT_EQ(finished, 1);
}

TEST_F(ObstacleViewsTest, APaletteWellFillsOnceWithOneSoundHoweverOftenItsColourIsHit) {
    StageData::Palette palette;
    palette.point = Position(3, 3);
    Area().Palettes.palettes.push_back(palette);
    // InitBlock is called on the copy inside the list, because push_back has copied the local
    // record and the level only knows the stored one.
    Area().Palettes.palettes.back().InitBlock(Area());
    LayerItem* view = Refresh(3, 3, E::Palette);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Shows(view, "Color", 1, 5), "00000");

    // hitColors counts from 0 while the parts count from 1: entries 1 and 4 light Color2 and
    // Color5.
    Area().Palettes.palettes.back().hitColors[1] = true;
    Area().Palettes.palettes.back().hitColors[4] = true;
    // Three refreshes with two filled wells would ask for six sounds if each refresh replayed
    // them; two are expected, from the first refresh alone.
    for (int i = 0; i < 3; ++i) Refresh(3, 3, E::Palette);
    EXPECT_EQ(Shows(view, "Color", 1, 5), "01001");
    EXPECT_EQ(sounds, (std::vector<std::string>{"sound_palette", "sound_palette"})) << "one per well";
}

TEST_F(ObstacleViewsTest, AClosedHatPlaysNothingMore) {
    LayerItem* hat = Put(4, 2, E::Hat, 1);
    const float eat = Length(Player(hat), "Ani_HatEat");
    ASSERT_GT(eat, 0.0f);
    int done = 0;
    EXPECT_FLOAT_EQ(hat->PlayAnimation("Ani_HatEat", [&] { ++done; }), eat);
    // A zero length is the answer to a refused request. No callback is needed, so null is passed
    // here.
    EXPECT_EQ(hat->PlayAnimation("Ani_HatEat", nullptr), 0.0f) << "not restarted while it plays";
    Wait(eat + 0.1);
    EXPECT_EQ(done, 1);

    // This clip closes the hat for good. Afterwards both clips return zero and their callbacks are
    // dropped, which is why `done` is still 1 at the end.
    EXPECT_GT(hat->PlayAnimation("Ani_HatOff", nullptr), 0.0f);
    Wait(1.0);
    for (const char* clip : {"Ani_HatEat", "Ani_HatOff"}) EXPECT_EQ(hat->PlayAnimation(clip, [&] { ++done; }), 0.0f) << clip;
    Wait(1.0);
    EXPECT_EQ(done, 1);
}

TEST_F(ObstacleViewsTest, EveryCageRefreshAtOneHitReplaysTheChainBreak) {
    LayerItem* cage = Put(5, 5, E::Cage, 2);
    ASSERT_NE(cage, nullptr);
    EXPECT_TRUE(Shown(cage, "chainIcon"));
    EXPECT_TRUE(Shown(cage, "chainright"));
    EXPECT_FALSE(Shown(cage, "ring1"));
    // The chain's clips are on the child "Ani" and not on the root, so the player is looked up by
    // that name.
    const float length = Length(Player(cage, "Ani"), "Ani_Chainleft");
    ASSERT_GT(length, 0.0f);

    // The second round writes the same hit points again. Unlike the foam, the cage does not
    // compare them with the last ones, so the break plays again. `cage` stays valid because a
    // refresh keeps the view already there.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Put(5, 5, E::Cage, 1);
        EXPECT_FALSE(Shown(cage, "chainIcon"));
        EXPECT_FALSE(Shown(cage, "chainright"));
        EXPECT_TRUE(Shown(cage, "ring1"));
        EXPECT_TRUE(Player(cage, "Ani")->isPlaying("Ani_Chainleft"));
        Wait(length + 0.1);
        EXPECT_TRUE(Shown(cage, "chainIcon")) << "one chain is left";
        EXPECT_FALSE(Shown(cage, "chainright"));
        EXPECT_FALSE(Shown(cage, "ring2"));
    }
}

TEST_F(ObstacleViewsTest, ALaunchPadReportsBackAtAThreeAndAHalfthOfItsClip) {
    LayerItem* pad = Put(1, 6, E::Emitter, 1);
    const float length = Length(Player(pad, "Ani"), "Ani_Magichat");
    ASSERT_GT(length, 0.0f);
    int done = 0;
    // The returned length is that of the whole clip, although the callback comes earlier. A caller
    // that waits for the returned time therefore waits longer than one that uses the callback.
    EXPECT_FLOAT_EQ(pad->PlayAnimation("Ani_Magichat", [&] { ++done; }), length);
    // A clip of 3.5 s would report back after 1 s. The two waits stop 0.05 s before that moment
    // and 0.05 s after it, and the last one runs past the clip's end to show that the callback is
    // not repeated.
    Wait(length / 3.5f - 0.05f);
    EXPECT_EQ(done, 0);
    Wait(0.1);
    EXPECT_EQ(done, 1);
    Wait(length);
    EXPECT_EQ(done, 1);
}

TEST_F(ObstacleViewsTest, ASeedShowsItsHitPoints) {
    struct Case {
        int hp;
        const char* sprite;
    };
    LayerItem* seed = Put(6, 1, E::GameAreaSeed, 2);
    // Zero hit points keep the look of one, as there is no seed0 to expect. The last case goes
    // back up to 2, so the sprite has to follow the value in both directions.
    for (const Case& c : {Case{2, "seed2"}, Case{1, "seed1"}, Case{0, "seed1"}, Case{2, "seed2"}}) {
        seed->RefreshGraphics(E::GameAreaSeed, TBlockColor::None, c.hp);
        EXPECT_EQ(Sprite(seed, "ditan2"), c.sprite) << c.hp;
    }
}

// ---- views over several cells ----

TEST_F(ObstacleViewsTest, AShellOpensAndClosesWithItsPresetAndThenShowsWhatItsLayerHolds) {
    // Two hit points are the closed shell and one is the open shell; the item part is shown in
    // both states.
    LayerItem* shell = Put(3, 7, E::Susliks, 2);
    ASSERT_NE(shell, nullptr);
    EXPECT_TRUE(Shown(shell, "Close"));
    EXPECT_FALSE(Shown(shell, "Open"));
    EXPECT_TRUE(Shown(shell, "Item"));

    // A hit opens it: while the preset plays every part shows, then the open shell with its item.
    Put(3, 7, E::Susliks, 1);
    EXPECT_TRUE(Shown(shell, "Close"));
    EXPECT_TRUE(Shown(shell, "Open"));
    // One second has to outlast the preset. Only when it has ended are the parts set to the look
    // of the layer's hit points.
    Wait(1.0);
    EXPECT_FALSE(Shown(shell, "Close"));
    EXPECT_TRUE(Shown(shell, "Open"));
    EXPECT_TRUE(Shown(shell, "Item"));

    // Going back from 1 to 2 closes the shell again, so the change works in both directions on the
    // same view.
    Put(3, 7, E::Susliks, 2);
    Wait(1.0);
    EXPECT_TRUE(Shown(shell, "Close"));
    EXPECT_FALSE(Shown(shell, "Open"));
}

TEST_F(ObstacleViewsTest, ASeedBoxShowsOneLookPerHitPointAndReportsItsClipsBack) {
    // Records of this kind are keyed by x + Width * y; with a width of nine, cell 4,7 has the key
    // 67. The record must be there before Put, since a seed box without one logs an error and
    // shows nothing.
    Area().SeedBoxData[4 + GameArea::Width * 7] = StageData::SeedBoxData{};
    Area().SeedBoxData[4 + GameArea::Width * 7].position = Position(4, 7);
    LayerItem* box = Put(4, 7, E::SeedBox, 3);
    ASSERT_NE(box, nullptr);
    struct Case {
        int hp;
        bool maoxian, xianzhou, ditan;
    };
    for (const Case& c : {Case{3, true, false, false}, Case{2, false, true, false}, Case{1, false, false, true}}) {
        // The record and the argument are given the same hit points, so the two sources agree
        // whichever of them the view reads.
        Area().SeedBoxData[4 + GameArea::Width * 7].hp = c.hp;
        box->RefreshGraphics(E::SeedBox, TBlockColor::None, c.hp);
        EXPECT_EQ(Shown(box, "maoxian"), c.maoxian) << c.hp;
        EXPECT_EQ(Shown(box, "xianzhou"), c.xianzhou) << c.hp;
        EXPECT_EQ(Shown(box, "ditan"), c.ditan) << c.hp;
    }
    const float length = Length(Player(box, "Ani"), "Carpet_close");
    ASSERT_GT(length, 0.0f);
    int done = 0;
    EXPECT_FLOAT_EQ(box->PlayAnimation("Carpet_close", [&] { ++done; }), length);
    Wait(length + 0.1);
    EXPECT_EQ(done, 1);
}

TEST_F(ObstacleViewsTest, AnExplodeBoxPlaysTheCandleItIsAskedForAndNothingForOtherNames) {
    StageData::ExplodeBox box;
    box.point = Position(5, 5);
    Area().ExplodeBoxs.explodeBoxs.push_back(box);
    Area().ExplodeBoxs.explodeBoxs.back().InitBlock(Area());
    logic->ProcessGridSprites(5, 5);
    LayerItem* view = Holder(5, 5).View(LayerOf(E::ExplodeBox));
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->item->activeSelf());

    // Only a whole number that names a candle counts: 0 and 9 are out of range, "3x" has a
    // trailing letter, and the others hold no number. None of them may start the box's own shake
    // either.
    for (const char* name : {"0", "9", "3x", "", "Ani_Unknown"}) {
        EXPECT_EQ(view->PlayAnimation(name, nullptr), 0.0f) << name;
        EXPECT_FALSE(view->IsAnimaPlaying()) << name;
    }
    // A valid candle returns zero as well, so the result cannot tell success from refusal. The
    // players have to be asked: the box and candle 3 play, while its neighbour 4 stays still.
    EXPECT_EQ(view->PlayAnimation("3", nullptr), 0.0f);
    EXPECT_TRUE(Player(view)->isPlaying("Ani_ExplodeBox"));
    EXPECT_TRUE(Player(view, "ColorAnim3")->isPlaying("Ani_ExplodeBox_Candle"));
    EXPECT_FALSE(Player(view, "ColorAnim4")->isPlaying());
}

TEST_F(ObstacleViewsTest, AFlowerBedShowsAFruitPerHitPointLeft) {
    StageData::FruitBox box;
    box.point = Position(1, 3);
    box.hp = 5;
    Area().FruitBoxs.fruitBoxs.push_back(box);
    Area().FruitBoxs.fruitBoxs.back().InitBlock(Area());
    logic->ProcessGridSprites(1, 3);
    LayerItem* view = Holder(1, 3).View(LayerOf(E::FruitBox));
    ASSERT_NE(view, nullptr);
    struct Case {
        int hp;
        const char* fruits;
    };
    // The fruits go out from the highest number down, so 3 leaves SpriteHp1 to SpriteHp3. The
    // first fruit stays even at zero.
    for (const Case& c : {Case{5, "11111"}, Case{3, "11100"}, Case{1, "10000"}, Case{0, "10000"}}) {
        Area().FruitBoxs.fruitBoxs.back().hp = c.hp;
        view->RefreshGraphics(E::FruitBox, TBlockColor::None, c.hp);
        EXPECT_EQ(Shows(view, "SpriteHp", 1, 5), c.fruits) << c.hp;
    }
    // Zero is returned here although an animation does start, so callers get no waiting time from
    // it.
    EXPECT_EQ(view->PlayAnimation("2", nullptr), 0.0f);
    EXPECT_TRUE(view->IsAnimaPlaying()) << "the bed shakes whatever the name";
}

TEST_F(ObstacleViewsTest, AWardrobeShowsItsDoorAndTheMarksLeft) {
    StageData::BowlingBox box;
    box.boxPosition = Position(2, 2);
    Area().Bowlings.Bowlings.push_back(box);
    Area().Bowlings.Bowlings.back().InitBlock(Area());
    struct Case {
        int hp;
        bool door;
        const char* marks;
    };
    // The door stands only at 7; from 6 on it is gone and the marks count down from the front. At
    // 4 the first two of six are hidden, which gives 001111.
    for (const Case& c : {Case{7, true, "111111"}, Case{6, false, "111111"}, Case{4, false, "001111"}, Case{0, false, "000000"}}) {
        SCOPED_TRACE(c.hp);
        // A new view for each case, so no look is carried over from the one before. The record
        // stays the same throughout, so the look has to follow the hit points passed in.
        std::unique_ptr<LayerItem> view = LayerItem::CreateLayer(E::BowlingBox, Position(2, 2));
        view->SetPosition(2, 2);
        view->RefreshGraphics(E::BowlingBox, TBlockColor::None, c.hp);
        EXPECT_EQ(Shown(view.get(), "men"), c.door);
        EXPECT_EQ(Shows(view.get(), "hp", 1, 6), c.marks);
        // The middle of the 2x2 block: half a cell right of and below the anchor's centre.
        const platform::Vector3 at = view->item->transform().localPosition();
        EXPECT_FLOAT_EQ(at.x, GameLogic::GetXPos(2.0f) + 55.0f);
        EXPECT_FLOAT_EQ(at.y, -GameLogic::GetYPos(2.0f) - 55.0f);
        view->DestroyLayer();
    }
}

TEST_F(ObstacleViewsTest, ACupboardShowsTheBoxesLeftAndKeepsItsLookAtNoHitPoints) {
    StageData::JuiceBox box;
    box.point = Position(5, 1);
    Area().JuiceBoxs.juiceBoxs.push_back(box);
    Area().JuiceBoxs.juiceBoxs.back().InitBlock(Area());
    // 6,2 is the cell diagonally across from the anchor 5,1. Refreshing it yields no view there,
    // yet the anchor has one afterwards, although the test never refreshed the anchor itself.
    EXPECT_EQ(Refresh(6, 2, E::JuiceBox), nullptr);
    LayerItem* view = Holder(5, 1).View(LayerOf(E::JuiceBox));
    ASSERT_NE(view, nullptr) << "drawn from its anchor";
    EXPECT_EQ(Shows(view, "Box", 1, 10), "1111111111");
    EXPECT_TRUE(Shown(view, "Cover"));

    // A reference into the list: adding another cupboard after this point could move the records
    // and leave it dangling.
    stage::JuiceBox& record = Area().JuiceBoxs.juiceBoxs.back();
    record.firstHitted = true;
    // The boxes go from the front, so three left means Box8 to Box10. At zero the refresh leaves
    // this last look as it is, so the three stay visible.
    record.hp = 3;
    view->RefreshGraphics(E::JuiceBox, TBlockColor::None, 3);
    EXPECT_EQ(Shows(view, "Box", 1, 10), "0000000111");
    EXPECT_FALSE(Shown(view, "Cover"));
    record.hp = 0;
    view->RefreshGraphics(E::JuiceBox, TBlockColor::None, 0);
    EXPECT_EQ(Shows(view, "Box", 1, 10), "0000000111");
}

TEST_F(ObstacleViewsTest, TheRocketCountsDownAndShakesOnEveryCountButTheFirst) {
    StageData::Rocket rocket;
    rocket.point = Position(3, 4);
    rocket.dir = TDirection::EDir_Right;
    rocket.color = TBlockColor::Color3;
    rocket.count = 3;
    Area().Rockets.Rockets.push_back(rocket);
    Area().Rockets.Rockets.back().InitBlock(Area());
    LayerItem* view = Refresh(3, 4, E::Rocket);
    ASSERT_NE(view, nullptr);
    // The same player is asked throughout, which relies on the later refreshes keeping this view.
    platform::Animation* root = Player(view);
    EXPECT_EQ(Sprite(view, "Icon"), "rocket3");
    EXPECT_FLOAT_EQ(Part(view, "Icon")->localEulerAngles().z, 270.0f) << "pointing right";
    EXPECT_FALSE(root->isPlaying()) << "the first count is written without the shake";
    EXPECT_TRUE(Shown(view, "Count"));
    const platform::Vector3 at = view->item->transform().localPosition();
    EXPECT_FLOAT_EQ(at.x, GameLogic::GetXPos(3.0f) + 55.0f) << "over its two columns";
    EXPECT_FLOAT_EQ(at.y, -GameLogic::GetYPos(4.0f));

    // One of three collected changes the number left from 3 to 2, and it is this change that
    // starts the shake.
    Area().Rockets.Rockets.back().temp_collectCount = 1;
    Refresh(3, 4, E::Rocket);
    EXPECT_TRUE(root->isPlaying("Ani_NewRocketShake"));
    // Long enough for the shake to end, so that a player still at rest after the next refresh
    // proves that an unchanged count starts nothing.
    Wait(2.0);
    Refresh(3, 4, E::Rocket);
    EXPECT_FALSE(root->isPlaying()) << "no change, no shake";
    Area().Rockets.Rockets.back().temp_collectCount = 3;
    Refresh(3, 4, E::Rocket);
    EXPECT_FALSE(Shown(view, "Count")) << "it has what it needs";
}

TEST_F(ObstacleViewsTest, ASoftCandyStandsOverItsSizeAndAFragmentStartsWhole) {
    // dx and dy are the offsets from the anchor cell's centre, with 55 as half a cell. Size 4 is
    // shifted both ways, an upright pair down, a lying pair right, and a single piece not at all.
    struct Case {
        int size;
        bool upright;
        float dx, dy;
        const char* shown;
    };
    for (const Case& c : {Case{4, false, 55.0f, -55.0f, "MaxHp4"}, Case{2, true, 0.0f, -55.0f, "LeftAni"},
                          Case{2, false, 55.0f, 0.0f, "RightAni"}, Case{1, false, 0.0f, 0.0f, "MaxHp1"}}) {
        SCOPED_TRACE(std::to_string(c.size) + (c.upright ? " upright" : ""));
        // The list is emptied first, so each case finds exactly one candy at 4,4 and not that of
        // the case before.
        Area().softSweetsData.softSweets.clear();
        Area().softSweetsData.softSweets.emplace_back(4, 4, 1, c.size, c.upright);
        std::unique_ptr<LayerItem> view = LayerItem::CreateLayer(E::SoftSweets, Position(4, 4));
        // Making the view already changes the level's record: the hit points equal the size before
        // any refresh has run. This is checked only for the fragments, not for the full size of 4.
        if (c.size < 4) {
            EXPECT_EQ(Area().softSweetsData.softSweets.back().hp, c.size) << "set back to whole";
        }
        view->SetPosition(4, 4);
        view->RefreshGraphics(E::SoftSweets, TBlockColor::None, 1);
        const platform::Vector3 at = view->item->transform().localPosition();
        EXPECT_FLOAT_EQ(at.x, GameLogic::GetXPos(4.0f) + c.dx);
        EXPECT_FLOAT_EQ(at.y, -GameLogic::GetYPos(4.0f) + c.dy);
        EXPECT_TRUE(Shown(view.get(), c.shown));
        EXPECT_EQ(Shown(view.get(), "MaxHp4"), c.size == 4);
        view->DestroyLayer();
    }
}

TEST_F(ObstacleViewsTest, ClosedPhonographsReplayTheirEndAtEveryRefresh) {
    Area().Crucibles[2 + GameArea::Width * 6] = StageData::Crucible(Position(2, 6), 2);
    Area().Crucibles[2 + GameArea::Width * 6].InitBlock(Area());
    LayerItem* view = Refresh(2, 6, E::Crucible);
    ASSERT_NE(view, nullptr);
    platform::Animation* root = Player(view);
    EXPECT_FALSE(root->isPlaying());

    // The flag belongs to the class and not to one record, so it closes every phonograph at once.
    stage::Crucible::IsClose = true;
    for (int i = 0; i < 2; ++i) {
        // Stopped by hand before each refresh, so a playing clip can only have been started by
        // that refresh.
        root->stop();
        view->RefreshGraphics(E::Crucible, TBlockColor::None, 1);
        EXPECT_TRUE(root->isPlaying("Ani_Phonograph_End")) << i;
    }
    // The class-wide flag outlives this test's level; left set, it would make the phonographs of
    // later tests start out closed.
    stage::Crucible::ResetClassState();
}

TEST_F(ObstacleViewsTest, APhonographsHitSparklesAndBothItsParticleNodesGoOutWhenTheClipEnds) {
    platform::ParticleSystem::registerType();  // the particle nodes are made as the game makes them
    Area().Crucibles[3 + GameArea::Width * 5] = StageData::Crucible(Position(3, 5), 2);
    Area().Crucibles[3 + GameArea::Width * 5].InitBlock(Area());
    LayerItem* view = Refresh(3, 5, E::Crucible);
    ASSERT_NE(view, nullptr);
    platform::Transform* flicker = Part(view, "ParticleSystem_Flicker");
    ASSERT_NE(flicker, nullptr);
    // Switched on by hand, because otherwise its being off at the end would prove nothing. The
    // Twinkle node is expected to be switched on by the clip itself.
    flicker->gameObject().setActive(true);
    int finished = 0;
    const float length = view->PlayAnimation("Ani_Phonograph_Jump", [&] { ++finished; });
    ASSERT_GT(length, 0.0f);
    EXPECT_TRUE(Shown(view, "ParticleSystem_Twinkle"));
    Wait(length + 0.1);
    EXPECT_EQ(finished, 1);
    // The jump is followed by the singing clip without a further request, so the player is busy
    // again when the callback has run.
    EXPECT_TRUE(Player(view)->isPlaying("Ani_Phonograph_Sing")) << "two hit points left: it sings";
    EXPECT_FALSE(Shown(view, "ParticleSystem_Twinkle"));
    EXPECT_FALSE(Shown(view, "ParticleSystem_Flicker"));
}

TEST_F(ObstacleViewsTest, BasketsShowTheirHitPointsUntilAllClose) {
    Area().BlueBaskets[1 + GameArea::Width * 2] = StageData::BlueBasket(Position(1, 2), 3);
    Area().BlueBaskets[1 + GameArea::Width * 2].InitBlock(Area());
    LayerItem* view = Refresh(1, 2, E::BlueBasket);
    ASSERT_NE(view, nullptr);
    // Evaluated afresh at each call. The first character stands for SpriteHp0 and the last for
    // SpriteHp3.
    auto looks = [&] { return Shows(view, "SpriteHp", 0, 3); };  // hp 0, 1, 2, 3
    // The part number is not the hit point count: 3 shows SpriteHp2, 2 shows SpriteHp0, and a
    // closed basket shows SpriteHp3. Exactly one of the four is visible each time.
    EXPECT_EQ(looks(), "0010");
    Area().BlueBaskets[1 + GameArea::Width * 2].hp = 2;
    view->RefreshGraphics(E::BlueBasket, TBlockColor::None, 2);
    EXPECT_EQ(looks(), "1000");
    // Closing is again a class-wide flag. It decides the look even though the record still holds 2
    // hit points, and it has to be reset at the end for the tests that follow.
    stage::BlueBasket::IsClose = true;
    view->RefreshGraphics(E::BlueBasket, TBlockColor::Color6, 0);
    EXPECT_EQ(looks(), "0001");
    stage::BlueBasket::ResetClassState();
}

}  // namespace
}  // namespace tovanest
