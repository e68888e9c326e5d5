// Reuse order, hand-back modes, transform resets, the sweep and templates of the object pool.
#include "framework/util/GameObjectPool.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "content/GameBundleManager.h"
#include "framework/app/App.h"
#include "platform/device/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/Transform.h"
#include "platform/testing/TestHost.h"
#include "platform/ui/PresentationAssetKinds.h"

namespace tovanest {
namespace {

using platform::Log;
using platform::LogLevel;
using platform::SceneObject;
using platform::Vector3;
using CacheLevel = GameObjectPool::CacheLevel;
using FreeMode = GameObjectPool::FreeMode;

// The tree is Board > Piece > Icon > Glow, with Piece as the source to copy. Its transforms differ
// from the defaults, so values really taken from the source can be told from those of a blank
// object, and the two levels of children let a test see how deep a reset goes.
class GameObjectPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.step();  // the frame clock is past 0, as in any running game
        board = &host.runtime().scene().createObject("Board");
        source = &host.runtime().scene().createObject("Piece", &board->transform());
        SceneObject& icon = host.runtime().scene().createObject("Icon", &source->transform());
        host.runtime().scene().createObject("Glow", &icon.transform());
        source->transform().setLocalPosition({1, 2, 0});
        source->transform().setLocalScale({2, 2, 1});
        icon.transform().setLocalPosition({0, 5, 0});
    }

    // Frames of 0.1 s with the owner's per-frame sweep after each, until `seconds` have passed.
    void Run(float seconds) {
        // Adding 0.1f again and again drifts slightly. The small margin stops a sum just below
        // `seconds` from running one frame too many, which would upset the sweep times counted
        // below.
        for (float t = 0; t < seconds - 1e-4f; t += 0.1f) {
            host.step(1, 0.1f);
            pool.PoolUpdate();
        }
    }

    static std::string LogText() {
        std::string text;
        for (const auto& entry : Log::entries()) text += entry.text + "\n";
        return text;
    }

    static SceneObject& Icon(SceneObject& piece) { return piece.child(0); }

    platform::TestHost host;
    // Declared after the host, so it is destroyed before the scene whose objects it points to.
    GameObjectPool pool;
    SceneObject* board = nullptr;
    SceneObject* source = nullptr;
};

// The source is changed while the copy waits in the pool. The values must therefore be read from
// the source at hand-out, not remembered from the time the copy was made.
TEST_F(GameObjectPoolTest, HiddenCopyComesBackActiveWithTheSourcesCurrentLocalValues) {
    SceneObject* copy = pool.CreateObject(*source, CacheLevel::Cache5min);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, source);
    // With no parent given, a copy is placed beside its source.
    EXPECT_EQ(copy->parent(), board);
    EXPECT_TRUE(pool.IsCacheObject(*copy));

    copy->transform().setLocalPosition({9, 9, 9});
    pool.FreeToPool(*copy, FreeMode::Hide);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(pool.FreeCount(*source), 1u);

    source->transform().setLocalPosition({3, 4, 5});
    source->transform().setLocalScale({0.5f, 0.5f, 1});
    source->transform().setLocalEulerAngles({0, 0, 90});
    SceneObject* again = pool.CreateObject(*source, CacheLevel::NoRelease);
    EXPECT_EQ(again, copy);
    EXPECT_TRUE(again->activeSelf());
    EXPECT_EQ(again->transform().localPosition(), Vector3(3, 4, 5));
    EXPECT_EQ(again->transform().localScale(), Vector3(0.5f, 0.5f, 1));
    EXPECT_NEAR(again->transform().localEulerAngles().z, 90.0f, 1e-3f);
    EXPECT_EQ(pool.Record(*again)->Level, CacheLevel::Cache5min);  // a reuse keeps the first level
    EXPECT_EQ(pool.FreeCount(*source), 0u);
}

// The waiting copies form a queue, first in and first out, and a new copy is built only when it is
// empty. RecordCount covers handed out and waiting copies alike, hence 4.
TEST_F(GameObjectPoolTest, FreedCopiesComeBackInTheOrderTheyWereHandedBack) {
    SceneObject* a = pool.CreateObject(*source);
    SceneObject* b = pool.CreateObject(*source);
    SceneObject* c = pool.CreateObject(*source);
    ASSERT_NE(a, b);
    pool.FreeToPool(*a);
    pool.FreeToPool(*b);
    pool.FreeToPool(*c);

    EXPECT_EQ(pool.CreateObject(*source), a);
    EXPECT_EQ(pool.CreateObject(*source), b);
    EXPECT_EQ(pool.CreateObject(*source), c);
    SceneObject* fresh = pool.CreateObject(*source);
    EXPECT_TRUE(fresh != a && fresh != b && fresh != c);
    EXPECT_EQ(pool.RecordCount(), 4u);
}

TEST_F(GameObjectPoolTest, EachFreeModeSetsTheActiveFlagAndResetsWhenItSays) {
    struct Case {
        FreeMode mode;
        bool activeAfterFree;
        bool resetAtOnce;
        bool resetAtNextHandOut;
    };
    // HideReset puts the children back only at the next hand-out, while ActiveReset does it at
    // once. The last column is true for ActiveReset too, since nothing disturbs the children
    // between the two calls.
    const Case cases[] = {
        {FreeMode::None, true, false, false},       {FreeMode::Hide, false, false, false},
        {FreeMode::Active, true, false, false},     {FreeMode::HideReset, false, false, true},
        {FreeMode::ActiveReset, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // A pool of its own for each case keeps copies freed by an earlier case from being handed
        // out here.
        GameObjectPool local;
        SceneObject* copy = local.CreateObject(*source);
        SceneObject& icon = Icon(*copy);
        icon.transform().setLocalPosition({7, 7, 7});
        // The copy is disturbed in position and active flag, at two depths, so that a reset and
        // its absence both show.
        icon.setActive(false);
        SceneObject& glow = icon.child(0);
        glow.setActive(false);

        local.FreeToPool(*copy, c.mode);
        EXPECT_EQ(copy->activeSelf(), c.activeAfterFree);
        EXPECT_EQ(icon.activeSelf(), c.resetAtOnce);
        EXPECT_EQ(icon.transform().localPosition() == Vector3(0, 5, 0), c.resetAtOnce);

        ASSERT_EQ(local.CreateObject(*source), copy);
        EXPECT_TRUE(copy->activeSelf());
        EXPECT_EQ(icon.activeSelf(), c.resetAtNextHandOut);
        EXPECT_EQ(glow.activeSelf(), c.resetAtNextHandOut);  // the grandchild is matched too
        EXPECT_EQ(icon.transform().localPosition() == Vector3(0, 5, 0), c.resetAtNextHandOut);
        // HideReset is a pending order that is used up by the hand-out and set back to None, so it
        // does not reset the copy twice. The other modes stay on record.
        EXPECT_EQ(local.Record(*copy)->lastFreeMode, c.mode == FreeMode::HideReset ? FreeMode::None : c.mode);
        local.DisposeAll();
    }
}

// If a copy were queued twice, two users would later be given the same object. A repeated
// hand-back may change whether it is shown, but not the queue.
TEST_F(GameObjectPoolTest, ASecondHandBackOnlySetsTheActiveFlag) {
    SceneObject* copy = pool.CreateObject(*source);
    pool.FreeToPool(*copy, FreeMode::Hide);
    pool.FreeToPool(*copy, FreeMode::Hide);
    EXPECT_EQ(pool.FreeCount(*source), 1u);
    pool.FreeToPool(*copy, FreeMode::Active);
    EXPECT_TRUE(copy->activeSelf());
    EXPECT_EQ(pool.FreeCount(*source), 1u);

    EXPECT_EQ(pool.CreateObject(*source), copy);
    EXPECT_NE(pool.CreateObject(*source), copy);  // not queued twice
}

// NoCache gives a plain copy that the pool does not record. FreeToPool destroys whatever it has no
// record of, even an object it did not create, so callers must not pass something they still need.
TEST_F(GameObjectPoolTest, UnrecordedObjectsAreDestroyedOnHandBack) {
    SceneObject* plain = pool.CreateObject(*source, CacheLevel::NoCache);
    ASSERT_NE(plain, nullptr);
    EXPECT_TRUE(plain->activeSelf());
    EXPECT_EQ(plain->parent(), board);
    EXPECT_EQ(plain->transform().localPosition(), source->transform().localPosition());
    EXPECT_FALSE(pool.IsCacheObject(*plain));
    pool.FreeToPool(*plain);
    EXPECT_TRUE(plain->isDestroyed());

    SceneObject& foreign = host.runtime().scene().createObject("Foreign");
    pool.FreeToPool(foreign.transform());
    EXPECT_TRUE(foreign.isDestroyed());
    EXPECT_FALSE(source->isDestroyed());
    EXPECT_EQ(pool.RecordCount(), 0u);
}

// Other code may destroy a copy at any stage. One that is waiting is passed over when the queue is
// read, and one that was handed out leaves the using count at hand-back without being queued.
TEST_F(GameObjectPoolTest, DestroyedCopiesAreSkippedAtReuseAndNeverQueued) {
    SceneObject* a = pool.CreateObject(*source);
    SceneObject* b = pool.CreateObject(*source);
    pool.FreeToPool(*a);
    platform::Scene::destroy(*a);  // destroyed while it waits in the queue
    platform::Scene::destroy(*b);  // destroyed while handed out
    pool.FreeToPool(*b);
    EXPECT_EQ(pool.UsingCount(), 0u);

    SceneObject* c = pool.CreateObject(*source);
    EXPECT_TRUE(c != a && c != b);
    EXPECT_FALSE(c->isDestroyed());
    EXPECT_EQ(pool.FreeCount(*source), 0u);
}

// The sweep takes back a copy that was handed out but is no longer visible, whether it was hidden
// itself or sits under a hidden parent. Copies still shown and those of level NoRelease stay with
// their user.
TEST_F(GameObjectPoolTest, SweepReclaimsHiddenCopiesOfSweptLevelsOnly) {
    struct Case {
        const char* what;
        CacheLevel level;
        bool hideSelf;
        bool hideParent;
        bool reclaimed;
    };
    const Case cases[] = {
        {"Cache5min hidden by its user", CacheLevel::Cache5min, true, false, true},
        {"NoRelease hidden by its user", CacheLevel::NoRelease, true, false, false},
        {"Cache5min still shown", CacheLevel::Cache5min, false, false, false},
        {"Cache10min under a hidden parent", CacheLevel::Cache10min, false, true, true},
        {"NoRefrence hidden by its user", CacheLevel::NoRefrence, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObjectPool local;
        SceneObject& holder = host.runtime().scene().createObject("Holder");
        SceneObject* copy = local.CreateObject(*source, c.level);
        copy->transform().setParent(&holder.transform(), false);
        if (c.hideSelf) copy->setActive(false);
        if (c.hideParent) holder.setActive(false);

        // The copy is hidden from the start, so only the time since its hand-out protects it
        // during these frames. The 12 frames that follow bring the total to 2.1 s, enough for a
        // sweep to find it old enough.
        for (int i = 0; i < 9; ++i) {  // 0.9 s: not handed out long enough
            host.step(1, 0.1f);
            local.PoolUpdate();
        }
        EXPECT_EQ(local.UsingCount(), 1u);
        for (int i = 0; i < 12; ++i) {
            host.step(1, 0.1f);
            local.PoolUpdate();
        }
        EXPECT_EQ(local.UsingCount(), c.reclaimed ? 0u : 1u);
        EXPECT_EQ(local.FreeCount(*source), c.reclaimed ? 1u : 0u);
        EXPECT_TRUE(local.IsCacheObject(*copy));
        if (c.reclaimed) {
            // A reclaimed copy is switched off itself. In the hidden parent case its own flag was
            // still on, so the sweep has to set it.
            EXPECT_FALSE(copy->activeSelf());
            EXPECT_EQ(local.CreateObject(*source), copy);
        }
        local.DisposeAll();
        platform::Scene::destroy(holder);
    }
}

TEST_F(GameObjectPoolTest, SweepRunsAtMostTwiceASecondAndDropsDestroyedCopies) {
    SceneObject* kept = pool.CreateObject(*source, CacheLevel::Cache5min);
    SceneObject* gone = pool.CreateObject(*source, CacheLevel::Cache5min);
    Run(1.2f);  // a sweep ran at 0.6 s; the next is due after 1.1 s
    EXPECT_EQ(pool.UsingCount(), 2u);
    kept->setActive(false);
    platform::Scene::destroy(*gone);
    host.step(1, 0.1f);
    pool.PoolUpdate();  // 0.1 s after the 1.2 s sweep: too soon
    EXPECT_EQ(pool.UsingCount(), 2u);
    // This brings the time to 1.8 s, past the 1.7 s from which the next sweep is due. The hidden
    // copy moves to the free queue and the destroyed one loses its record, so one record is left.
    Run(0.5f);
    EXPECT_EQ(pool.UsingCount(), 0u);
    EXPECT_EQ(pool.RecordCount(), 1u);
    EXPECT_EQ(pool.FreeCount(*source), 1u);
}

// FreeToDispose leaves an object without a record alone, whereas FreeToPool would destroy it.
// DisposeAll covers waiting and handed out copies, but not the source, which still belongs to the
// scene.
TEST_F(GameObjectPoolTest, DisposeAllAndFreeToDisposeDestroyRecordedCopies) {
    SceneObject* inUse = pool.CreateObject(*source);
    SceneObject* free = pool.CreateObject(*source);
    SceneObject* single = pool.CreateObject(*source);
    pool.FreeToPool(*free);

    SceneObject& stranger = host.runtime().scene().createObject("Stranger");
    pool.FreeToDispose(stranger);
    EXPECT_FALSE(stranger.isDestroyed());
    pool.FreeToDispose(*single);
    EXPECT_TRUE(single->isDestroyed());
    EXPECT_FALSE(pool.IsCacheObject(*single));
    EXPECT_EQ(pool.UsingCount(), 1u);

    pool.DisposeAll();
    EXPECT_TRUE(inUse->isDestroyed());
    EXPECT_TRUE(free->isDestroyed());
    EXPECT_FALSE(source->isDestroyed());
    EXPECT_EQ(pool.RecordCount(), 0u);
    EXPECT_EQ(pool.UsingCount(), 0u);
    EXPECT_EQ(pool.FreeCount(*source), 0u);
}

// All copies have to be built before the first is queued. Creating and freeing them one at a time
// would hand out the same copy again and leave a single one instead of three.
TEST_F(GameObjectPoolTest, PreLoadGameObjectQueuesDistinctCopiesUnderTheParent) {
    SceneObject& shelf = host.runtime().scene().createObject("Shelf");
    pool.PreLoadGameObject(*source, 3, &shelf.transform(), CacheLevel::Cache5min, FreeMode::Active);
    EXPECT_EQ(pool.FreeCount(*source), 3u);
    EXPECT_EQ(shelf.transform().childCount(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(shelf.child(i).activeSelf());
        EXPECT_EQ(shelf.child(i).transform().localPosition(), source->transform().localPosition());
    }
    // A count of zero is allowed and adds nothing.
    pool.PreLoadGameObject(*source, 0, &shelf.transform());
    EXPECT_EQ(pool.RecordCount(), 3u);
}

// Templates come from the loaded bundles of the packed test content.
class GameObjectPoolPrefabTest : public GameObjectPoolTest {
protected:
    // Loading a bundle takes several frames, so the bundle manager is stepped from the host's
    // Update phase and the host is pumped until the callback has run. The asset kinds are
    // registered before any bundle is loaded. The log is cleared at the end because the tests
    // count its errors.
    void SetUp() override {
        GameObjectPoolTest::SetUp();
        platform::registerPresentationAssetKinds();
        host.runtime().registerPhaseHook(platform::Phase::Update, [] { GameBundleManager::Update(); });
        GameBundleManager::Init(RemoteServerType::Release, "https://cdn.test");
        bool loaded = false;
        GameBundleManager::LoadBundle("ui/ui_hud", false).OnComplete([&](IBundleRequestState&) { loaded = true; }).Start();
        ASSERT_TRUE(host.pumpUntil([&] { return loaded; }, 120)) << LogText();
        ASSERT_NE(GameBundleManager::GetPrefab("hud_panel"), nullptr);
        Log::clear();
    }
    void TearDown() override {
        // The copies go before the bundles that hold their templates.
        pool.DisposeAll();
        GameBundleManager::Reset();
    }
};

TEST_F(GameObjectPoolPrefabTest, PreLoadedCopiesAreHandedOutBeforeAnythingNewIsBuilt) {
    SceneObject& parent = host.runtime().scene().createObject("Parent");
    // The parent is scaled so that a copy keeping its world size would show a local scale of one
    // third. The expected local scale of one means that it simply takes on the scale of its
    // parent.
    parent.transform().setLocalScale({3, 3, 3});
    pool.PreLoadPrefab("hud_panel", &parent.transform(), 3, CacheLevel::Cache5min);
    ASSERT_EQ(parent.transform().childCount(), 3u);
    std::set<SceneObject*> preloaded;
    for (size_t i = 0; i < 3; ++i) {
        SceneObject& copy = parent.child(i);
        EXPECT_FALSE(copy.activeSelf());
        EXPECT_EQ(copy.transform().localScale(), Vector3::one());
        // At NoRelease the copies are out of reach of the sweep, even though Cache5min was passed
        // in.
        EXPECT_EQ(pool.Record(copy)->Level, CacheLevel::NoRelease);  // whatever level was asked
        preloaded.insert(&copy);
    }

    std::set<SceneObject*> handedOut;
    for (int i = 0; i < 3; ++i) handedOut.insert(pool.CreatePrefab("hud_panel", &parent.transform()));
    // Equal sets of three show that each preloaded copy was handed out exactly once. A fourth
    // request finds the queue empty and has to build a new one.
    EXPECT_EQ(handedOut, preloaded);
    EXPECT_EQ(pool.RecordCount(), 3u);
    for (SceneObject* copy : handedOut) {
        EXPECT_TRUE(copy->activeSelf());
        EXPECT_EQ(copy->transform().parent(), &parent.transform());
        EXPECT_EQ(copy->transform().localPosition(), Vector3::zero());
    }
    EXPECT_EQ(preloaded.count(pool.CreatePrefab("hud_panel", &parent.transform())), 0u);
    EXPECT_EQ(pool.RecordCount(), 4u);
}

// For a prefab the reset compares the copy with the loaded template, as there is no source object
// in the scene. The child's active flag and position both come back at the next hand-out.
TEST_F(GameObjectPoolPrefabTest, PrefabCopiesAreResetFromTheTemplate) {
    SceneObject* copy = pool.CreatePrefab("hud_panel");
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->childCount(), 1u);
    SceneObject& coin = copy->child(0);
    EXPECT_EQ(coin.name(), "Coin");
    coin.transform().setLocalPosition({4, 4, 4});
    coin.setActive(false);
    pool.FreeToPool(*copy, FreeMode::HideReset);
    EXPECT_EQ(pool.CreatePrefab("hud_panel"), copy);
    EXPECT_TRUE(coin.activeSelf());
    EXPECT_EQ(coin.transform().localPosition(), Vector3::zero());
}

// A missing template gives a null pointer and one error, whether the copy would have been recorded
// or not, so callers have to check the result.
TEST_F(GameObjectPoolPrefabTest, MissingTemplateGivesNoneAndLogsOnce) {
    const CacheLevel levels[] = {CacheLevel::NoRelease, CacheLevel::NoCache};
    for (CacheLevel level : levels) {
        SCOPED_TRACE(static_cast<int>(level));
        Log::clear();
        EXPECT_EQ(pool.CreatePrefab("no_such_panel", nullptr, level), nullptr);
        EXPECT_EQ(Log::count(LogLevel::Error, " res no_such_panel not exist!"), 1u);
    }
    Log::clear();
    // Three copies are asked for but one error is expected, so preloading must give up at the
    // first miss and not try again for each copy.
    pool.PreLoadPrefab("no_such_panel", nullptr, 3);
    EXPECT_EQ(Log::count(LogLevel::Error, " res no_such_panel not exist!"), 1u);
    EXPECT_EQ(pool.RecordCount(), 0u);

    SceneObject* plain = pool.CreatePrefab("hud_panel", nullptr, CacheLevel::NoCache);
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(pool.IsCacheObject(*plain));
}

}  // namespace
}  // namespace tovanest
