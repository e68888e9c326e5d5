// Boosters on the board: the queue the level's set-up fills (unlimited boosters, the chosen ones,
// the win streak's), the cells the items land on, their timing, and the entries that cannot land.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "board/GameArea.h"
#include "play/GameLogic.h"
#include "board/PrePlayingItems.h"
#include "events/SettingSailManager.h"
#include "content/GameBundleManager.h"
#include "framework/app/App.h"
#include "framework/app/AppExtensions.h"
#include "framework/util/CountDownManager.h"
#include "framework/data/DB.h"
#include "framework/app/State.h"
#include "framework/util/Timer.h"
#include "platform/device/Log.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Phase.h"
#include "platform/ui/PresentationAssetKinds.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/testing/TestHost.h"
#include "play/RetryAdsRewardConfig.h"
#include "player/GameItem.h"
#include "player/GameUserItemManager.h"
#include "player/InfiniteItemManager.h"
#include "tests/board/BoardPicture.h"
#include "tests/board/RunningLogicTest.h"
#include "tests/framework/AppTestSupport.h"
#include "ui/animation/AgileManager.h"

namespace tovanest {
namespace {

using Item = GameItem;
using Type = PrePlayingItems::Type;
constexpr float kDt = 1.0f / 60.0f;

class PrePlayingItemsTest : public testing::RunningLogicTest {
protected:
    void SetUp() override {
        testing::StartApp(host);
        host.runtime().device().isEditor = true;  // errors reach the log
        countDowns.Load();
        RunningLogicTest::SetUp();
        AgileManager::SetPresetDuration("PreGameItem", 0.5f);
        GameLogic::StartStageItemList.clear();
        GameLogic::UseAdsItem = false;
        platform::Log::clear();
    }
    void TearDown() override {
        GameLogic::StartStageItemList.clear();
        RunningLogicTest::TearDown();
    }
    // Three rows of plain pieces, no two alike side by side.
    void Board() {
        testing::Paint(*area, {/*    0 1 2 3 4 5 6 7 8 */
                               /*0*/ "R G B Y R G B Y R",
                               /*1*/ "G B Y R G B Y R G",
                               /*2*/ "B Y R G B Y R G B"});
        BoardGeometry::BlockYEnd = 2;
        logic->m_needRefreshPrePlayingItemValidatePos = true;
        area->m_gameRandom.SetSeed(7);
    }
    void Frame() {
        host.step(1, kDt);
        Timer::AdvanceClocks(kDt);
        Timer::Update();
        AgileManager::Update();
        logic->Update();
    }
    void RunFor(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i) Frame();
    }
    std::vector<Item> Queued() const {
        std::vector<Item> items;
        for (const PrePlayingItems& e : logic->m_prePlayingItem) items.push_back(e.item);
        return items;
    }

    // The game's packed content is at hand for the tests that load its bundles.
    static platform::TestHostOptions ContentOptions() {
        platform::TestHostOptions options;
        options.readOnlyDir = TOVANEST_CONTENT_DIR;
        return options;
    }
    platform::TestHost host{ContentOptions()};
    CountDownManager countDowns;
};

// The set-up queues, in order: the unlimited boosters in force, the chosen boosters in the order
// they were chosen (one of each spent), then the win streak's items; the chosen list is used up.
TEST_F(PrePlayingItemsTest, TheSetUpQueuesUnlimitedThenChosenThenStreakItems) {
    GameUserItemManager items;
    items.AddItem(Item::ItemPreGame_Line, 2, 0, "Test");
    items.AddItem(Item::ItemPreGame_Rainbow, 1, 0, "Test");
    InfiniteItemManager::StartInfiniteItem(Item::Item_InfiniteBomb, 30, "Test");
    SettingSailManager streak;
    streak.m_isActive = true;
    streak.TmpProgress = 1;
    streak.SetProgress(1);
    CommonReward fly;
    fly.type = ResType::Item;
    fly.gameItem = Item::Item_AddStep_FlyBomb;
    fly.count = 1;
    streak.m_rewards = {{0, {}}, {1, {fly}}, {2, {fly, fly}}};
    GameLogic::StartStageItemList = {Item::ItemPreGame_Line, Item::None, Item::ItemPreGame_Rainbow};

    logic->SetPrePlayingData();

    ASSERT_EQ(logic->m_prePlayingItem.size(), 4u);
    const std::vector<PrePlayingItems> expected = {{Item::ItemPreGame_Bomb, Type::PreGameItem, 0},
                                                   {Item::ItemPreGame_Line, Type::PreGameItem, 0},
                                                   {Item::ItemPreGame_Rainbow, Type::PreGameItem, 0},
                                                   {Item::Item_AddStep_FlyBomb, Type::SettingSail, 0}};
    EXPECT_EQ(logic->m_prePlayingItem, expected);
    EXPECT_EQ(items.GetItemCount(Item::ItemPreGame_Line), 1);
    EXPECT_EQ(items.GetItemCount(Item::ItemPreGame_Rainbow), 0);
    EXPECT_TRUE(GameLogic::StartStageItemList.empty());
    EXPECT_EQ(logic->m_useItemCount, 4);
    EXPECT_TRUE(logic->m_usePreGameItem);
    EXPECT_EQ(streak.Progress(), 0) << "the stored streak reads 0 while the level is played";
    EXPECT_EQ(streak.TmpProgress, 1);
}

// With the keep-distance flag the rainbows move behind the other items and land on no neighbour
// of a cell taken before them in the batch; the items land on plain pieces of the seeded draw.
TEST_F(PrePlayingItemsTest, RainbowsLandLastAndKeepTheirDistance) {
    Board();
    logic->m_randomKeepDistanceForRainbow = true;
    for (Item item : {Item::ItemPreGame_Rainbow, Item::ItemPreGame_Bomb, Item::ItemPreGame_Rainbow, Item::ItemPreGame_Bomb}) {
        logic->AddPrePlayingItem(item, Type::PreGameItem);
    }
    Frame();
    ASSERT_EQ(logic->GetGameFlow(), TGameFlow::EGameState_PrePlaying);
    EXPECT_EQ(Queued(), (std::vector<Item>{Item::ItemPreGame_Bomb, Item::ItemPreGame_Bomb, Item::ItemPreGame_Rainbow,
                                           Item::ItemPreGame_Rainbow}));
    const std::vector<Position> used = logic->m_usedPrePlayingItemPos;
    ASSERT_EQ(used.size(), 4u);
    for (std::size_t r = 2; r < 4; ++r) {
        for (std::size_t before = 0; before < r; ++before) {
            EXPECT_NE(std::abs(used[r].x - used[before].x) + std::abs(used[r].y - used[before].y), 1)
                << "rainbow " << r << " next to the cell taken " << before;
        }
    }
    // The bombs take two cells of the draw; neither rainbow lands beside a cell taken before it.
    EXPECT_EQ(testing::Picture(*area, 3), testing::Rows({/*    0 1 2 3 4 5 6 7 8 */
                                                         /*0*/ "R G B X R G X Y R",
                                                         /*1*/ "G * Y R G B Y R G",
                                                         /*2*/ "B Y * G B Y R G B"}))
        << testing::Picture(*area, 3);
    RunFor(1.5f);
    EXPECT_TRUE(logic->m_prePlayingItem.empty());
    EXPECT_EQ(logic->GetGameFlow(), TGameFlow::EGameState_Playing);
    EXPECT_TRUE(logic->m_usedPrePlayingItemPos.empty());
}

// Items start 0.2 s apart by their place in the queue, and 2 s later when win-streak entries are
// queued: each leaves the queue once its 0.5 s arrival has played.
TEST_F(PrePlayingItemsTest, ItemsStartApartAndWaitForTheStreakBoat) {
    struct Case {
        const char* name;
        bool streak;
        float first;
    };
    const Case cases[] = {{"boosters alone", false, 0.5f}, {"with the streak's item", true, 2.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Board();
        logic->m_randomKeepDistanceForRainbow = false;
        SettingSailManager streak;
        streak.m_isActive = c.streak;
        streak.TmpProgress = 1;
        for (int i = 0; i < 3; ++i) logic->AddPrePlayingItem(Item::ItemPreGame_Bomb, Type::PreGameItem);
        if (c.streak) logic->AddPrePlayingItem(Item::ItemPreGame_Bomb, Type::SettingSail);
        auto boosters = [&] {
            return std::count_if(logic->m_prePlayingItem.begin(), logic->m_prePlayingItem.end(),
                                 [](const PrePlayingItems& e) { return e.type == Type::PreGameItem; });
        };
        Frame();
        ASSERT_EQ(logic->GetGameFlow(), TGameFlow::EGameState_PrePlaying);
        const float start = Timer::s_currentGameTime;
        std::vector<float> landed;  // seconds after the start at which each booster left the queue
        for (int i = 0; i < 300 && !logic->m_prePlayingItem.empty(); ++i) {
            const auto before = boosters();
            Frame();
            for (auto n = boosters(); n < before; ++n) landed.push_back(Timer::s_currentGameTime - start);
        }
        ASSERT_EQ(landed.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(landed[i], c.first + 0.2f * static_cast<float>(i), 0.05f) << i;
        Frame();
        EXPECT_EQ(logic->GetGameFlow(), TGameFlow::EGameState_Playing);
    }
}

// The win streak's boat sails in first: a second into its crossing it drops its items, which only
// then take their cells and turn their pieces; they have landed by the time the boosters start.
TEST_F(PrePlayingItemsTest, TheStreakBoatDropsItsItemsASecondIntoItsCrossing) {
    Board();
    logic->m_randomKeepDistanceForRainbow = false;
    SettingSailManager streak;
    streak.m_isActive = true;
    streak.TmpProgress = 2;
    logic->AddPrePlayingItem(Item::ItemPreGame_Bomb, Type::SettingSail);
    logic->AddPrePlayingItem(Item::Item_AddStep_FlyBomb, Type::SettingSail);
    const std::string before = testing::Picture(*area, 3);
    Frame();
    ASSERT_EQ(logic->GetGameFlow(), TGameFlow::EGameState_PrePlaying);
    const float start = Timer::s_currentGameTime;
    RunFor(0.9f);
    EXPECT_TRUE(logic->m_usedPrePlayingItemPos.empty()) << "still on the boat";
    EXPECT_EQ(testing::Picture(*area, 3), before);
    RunFor(0.2f);
    EXPECT_EQ(logic->m_usedPrePlayingItemPos.size(), 2u);
    // The bomb and the fly bomb on two cells of the seeded draw.
    EXPECT_EQ(testing::Picture(*area, 3), testing::Rows({/*    0 1 2 3 4 5 6 7 8 */
                                                         /*0*/ "R G B F R G X Y R",
                                                         /*1*/ "G B Y R G B Y R G",
                                                         /*2*/ "B Y R G B Y R G B"}))
        << testing::Picture(*area, 3);
    EXPECT_EQ(logic->m_prePlayingItem.size(), 2u) << "in the air";
    for (int i = 0; i < 120 && !logic->m_prePlayingItem.empty(); ++i) Frame();
    EXPECT_TRUE(logic->m_prePlayingItem.empty());
    EXPECT_NEAR(Timer::s_currentGameTime - start, 2.0f, 0.05f) << "a second's drop, then the arrival";
    Frame();
    EXPECT_EQ(logic->GetGameFlow(), TGameFlow::EGameState_Playing);
}

// A screen whose pool the boat and its flights come from; it loads at once.
class BoatScreen : public State {
protected:
    void OnFirstLoadStart() override { LoadSubscribeBundles(); }
    void OnSecondLoadStart() override { LoadSubscribeBundles(); }
};

// With the game's effect templates loaded the boat of the streak's progress comes from the pool,
// its seats show the line items' sprites while the items drop from it onto the board.
TEST_F(PrePlayingItemsTest, TheBoatOfTheProgressCarriesTheLineItemsOnItsSeats) {
    platform::registerRenderComponents();
    platform::registerPresentationAssetKinds();
    GameBundleManager::Init(RemoteServerType::Release, "https://cdn.test");
    const auto hook = host.runtime().registerPhaseHook(platform::Phase::Update, [] { GameBundleManager::Update(); });
    App::Instance->ChangeState(std::make_unique<BoatScreen>());
    ASSERT_TRUE(host.pumpUntil([] { return App::Instance->CurentState() != nullptr; }, 10));
    for (const char* bundle : {"effect/effects", "board/views"}) {
        bool loaded = false;
        GameBundleManager::LoadBundle(bundle).OnComplete([&](IBundleRequestState&) { loaded = true; }).Start();
        ASSERT_TRUE(host.pumpUntil([&] { return loaded; }, 60)) << bundle;
    }
    platform::Log::clear();

    Board();
    logic->m_randomKeepDistanceForRainbow = false;
    SettingSailManager streak;
    streak.m_isActive = true;
    streak.TmpProgress = 2;
    logic->AddPrePlayingItem(Item::ItemPreGame_Bomb, Type::SettingSail);
    logic->AddPrePlayingItem(Item::Item_AddStep_LineBomb, Type::SettingSail);
    Frame();
    ASSERT_EQ(logic->GetGameFlow(), TGameFlow::EGameState_PrePlaying);
    platform::SceneObject* boat = nullptr;
    for (platform::SpriteRenderer* r : platform::Scene::findObjectsOfType<platform::SpriteRenderer>(true)) {
        if (r->gameObject().name().rfind("Sail", 0) == 0) boat = &r->gameObject();
    }
    ASSERT_NE(boat, nullptr) << "the boat of progress 2";
    auto seatSprite = [&](const char* seat) {
        const platform::Transform* found = AppExtensions::FindTransform(&boat->transform(), seat);
        const auto* sprite = found != nullptr ? found->gameObject().getComponent<platform::SpriteRenderer>() : nullptr;
        return sprite != nullptr && sprite->sprite() ? sprite->sprite()->name() : std::string("(none)");
    };
    EXPECT_EQ(seatSprite("Item1"), "(none)") << "a bomb keeps its seat's look";
    const std::string line = seatSprite("Item2");
    EXPECT_TRUE(line == "bomb_vertical" || line == "bomb_horizontal") << line;
    for (int i = 0; i < 180 && !logic->m_prePlayingItem.empty(); ++i) Frame();
    EXPECT_TRUE(logic->m_prePlayingItem.empty());
    EXPECT_FALSE(platform::Log::contains(platform::LogLevel::Error, "")) << "nothing missing on the way";
    host.runtime().unregisterPhaseHook(hook);
    GameBundleManager::Reset();
}

// Entries that could never land (an item without a special, a streak item with no progress) are
// dropped with a logged error rather than holding the level; moves of a retry reward without
// items are granted when the batch would start.
TEST_F(PrePlayingItemsTest, EntriesThatCannotLandAreDroppedAndMovesAloneAreGranted) {
    Board();
    area->LeftSteps(10);
    SettingSailManager streak;
    streak.m_isActive = true;
    streak.TmpProgress = 0;
    logic->AddPrePlayingItem(Item::ItemInGame_Hammer, Type::PreGameItem);
    logic->AddPrePlayingItem(Item::ItemPreGame_Bomb, Type::SettingSail);
    logic->m_addStepCount = 5;
    Frame();
    EXPECT_TRUE(logic->m_prePlayingItem.empty());
    EXPECT_EQ(logic->GetGameFlow(), TGameFlow::EGameState_Playing);
    EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error, "cannot land"));
    EXPECT_EQ(area->LeftSteps(), 15);
    EXPECT_EQ(logic->m_extraSteps_PreGame, 5);
    EXPECT_EQ(logic->m_addStepCount, 0);
}

// The retry reward by losses in a row: the matching entry, else the settings' last one; a remote
// list replaces the settings' for the search; no settings entry gives no reward.
TEST(RetryAdsRewardConfigTest, FindsByLossesFallingBackToTheLastEntry) {
    RetryAdsRewardConfig settings;
    settings.config = {{1, 0, {Item::ItemPreGame_Bomb}}, {2, 3, {Item::ItemPreGame_Line}}, {3, 5, {Item::ItemPreGame_Rainbow, Item::ItemPreGame_Bomb}}};
    const std::string remote = R"({"config":[{"loseTime":1,"step":9,"items":[]}]})";
    struct Case {
        const char* name;
        std::string remoteText;
        int losses;
        int step;
    };
    const Case cases[] = {
        {"first loss", "", 1, 0},
        {"third loss", "", 3, 5},
        {"beyond every entry", "", 9, 5},
        {"the remote list", remote, 1, 9},
        {"the remote list without a match", remote, 2, 5},
        {"a remote text that does not parse", "{oops", 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto item = RetryAdsRewardConfig::Find(&settings, c.remoteText, c.losses);
        ASSERT_TRUE(item.has_value());
        EXPECT_EQ(item->step, c.step);
    }
    RetryAdsRewardConfig empty;
    EXPECT_FALSE(RetryAdsRewardConfig::Find(&empty, remote, 1).has_value());
    EXPECT_FALSE(RetryAdsRewardConfig::Find(nullptr, "", 1).has_value());
}

}  // namespace
}  // namespace tovanest
