// Hierarchy lookup, activation and parent memory, sprites by name, button listeners and the text,
// date and number helpers.
#include "framework/app/AppExtensions.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/GameBundleManager.h"
#include "framework/app/App.h"
#include "platform/device/Log.h"
#include "platform/json/Value.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneGraph.h"
#include "platform/testing/TestHost.h"
#include "platform/text/Culture.h"
#include "platform/text/FormatError.h"
#include "platform/ui/Button.h"
#include "platform/ui/PresentationAssetKinds.h"
#include "platform/ui/UiImage.h"

namespace tovanest {
namespace {

using platform::DateTime;
using platform::Log;
using platform::LogLevel;
using platform::SceneObject;
using platform::SpriteRenderer;
using platform::TimeSpan;
using platform::Transform;
using platform::Vector3;

// Gives each scene test its own host, with develop mode on and an empty log, so assertions on Log
// entries count what that test caused and nothing earlier.
class AppExtensionsSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        App::developMode = true;
        Log::clear();
    }
    // The flag is static and would otherwise stay on for whichever test runs next in this process.
    void TearDown() override { App::developMode = false; }

    // Without a parent the object goes to the top of the scene. Names need not be unique, and
    // several tests rely on that to build competing matches.
    SceneObject& Make(const std::string& name, SceneObject* parent = nullptr) {
        return host.runtime().scene().createObject(name, parent ? &parent->transform() : nullptr);
    }

    platform::TestHost host;
};

// Builds a tree with rival matches at different depths: "Target" sits under First and directly
// under Root, and "Mid/Leaf" exists under both First and Second.
TEST_F(AppExtensionsSceneTest, FindTransformTriesDirectChildrenBeforeDeeperOnes) {
    SceneObject& root = Make("Root");
    SceneObject& first = Make("First", &root);
    SceneObject& deepUnderFirst = Make("Target", &first);
    SceneObject& direct = Make("Target", &root);
    SceneObject& second = Make("Second", &root);
    // This Leaf is created under the earlier sibling, so it must win over the equally deep one
    // made under Second on the next line.
    SceneObject& leaf = Make("Leaf", &Make("Mid", &first));
    Make("Leaf", &Make("Mid", &second));
    SceneObject& path = Make("Icon", &Make("Panel", &second));

    struct Case {
        const char* name;
        const SceneObject* expected;
    };
    const Case cases[] = {
        {"Target", &direct},      // direct child beats a grandchild under the first child
        {"Leaf", &leaf},          // of two deeper matches, the earlier sibling's wins
        {"Panel/Icon", &path},    // a path matches under any node of the subtree
        {"Nothing", nullptr},
    };
    // The found transform is turned back into its object before comparing, so the "Nothing" row
    // can share the loop with a null expectation.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform* found = AppExtensions::FindTransform(&root.transform(), c.name);
        EXPECT_EQ(found ? &found->gameObject() : nullptr, c.expected);
    }
    // Starting one level lower changes the answer: seen from First, the deeper Target is now the
    // direct child, and Root's own Target is outside the search.
    EXPECT_EQ(AppExtensions::FindTransform(&first.transform(), "Target"), &deepUnderFirst.transform());
    // The "Nothing" lookup above also went through here, so a name that is not found must stay
    // silent; an error is logged just for a missing parent.
    EXPECT_TRUE(Log::entries().empty());
}

TEST_F(AppExtensionsSceneTest, FindTransformOnAMissingParentLogsOnceAndGivesNone) {
    SceneObject& gone = Make("Gone");
    platform::Scene::destroy(gone);
    // Two kinds of missing parent: a null pointer, and a non-null pointer to the transform of an
    // object that has already been destroyed. A plain null check would let the second one through.
    for (Transform* parent : {static_cast<Transform*>(nullptr), &gone.transform()}) {
        // Cleared on each pass so that the count of one below belongs to this parent and not to
        // the previous one.
        Log::clear();
        EXPECT_EQ(AppExtensions::FindTransform(parent, "Any"), nullptr);
        EXPECT_EQ(Log::entries().size(), 1u);
        EXPECT_EQ(Log::entries().front().level, LogLevel::Error);
    }
}

TEST_F(AppExtensionsSceneTest, FindComponentLooksOnlyWhereItSays) {
    SceneObject& root = Make("Root");
    SceneObject& holder = Make("Holder", &root);
    SceneObject& inner = Make("Inner", &holder);
    SpriteRenderer& innerRenderer = inner.addComponent<SpriteRenderer>();
    SceneObject& later = Make("Later", &root);
    // A decoy: Later is a direct child of Root and nearer than Inner, so a search that went level
    // by level would return this renderer in the unnamed lookup below.
    later.addComponent<SpriteRenderer>();

    // The named node lacks one: its child's is not taken.
    EXPECT_EQ(AppExtensions::FindComponent<SpriteRenderer>(&root.transform(), "Holder"), nullptr);
    EXPECT_EQ(AppExtensions::FindComponent<SpriteRenderer>(&root.transform(), "Inner"), &innerRenderer);
    EXPECT_EQ(AppExtensions::FindComponent<SpriteRenderer>(&root.transform(), "Missing"), nullptr);
    // Pre-order: the first child's whole subtree comes before the next child, inactive included.
    holder.setActive(false);
    EXPECT_EQ(AppExtensions::FindComponent<SpriteRenderer>(&root.transform()), &innerRenderer);
    // Unlike FindTransform, which logs and returns null, the component lookup throws when the
    // parent is null.
    EXPECT_THROW(AppExtensions::FindComponent<SpriteRenderer>(nullptr), platform::NullObjectError);
}

TEST_F(AppExtensionsSceneTest, FindComponentsAppendsAllOrThoseOfTheNamedObjects) {
    SceneObject& root = Make("Root");
    SceneObject& a = Make("Icon", &root);
    SceneObject& b = Make("Other", &root);
    SceneObject& c = Make("Icon", &b);
    auto& ra = a.addComponent<SpriteRenderer>();
    auto& rb = b.addComponent<SpriteRenderer>();
    auto& rc = c.addComponent<SpriteRenderer>();
    // Deactivating b also makes c inactive in the hierarchy, yet both must still be collected
    // below.
    b.setActive(false);

    // Starts with a null entry so the result shows that the call appends: the entry must still be
    // first, followed by the three renderers in pre-order.
    std::vector<SpriteRenderer*> list{nullptr};  // not cleared first
    AppExtensions::FindComponents<SpriteRenderer>(&root.transform(), list);
    EXPECT_EQ(list, (std::vector<SpriteRenderer*>{nullptr, &ra, &rb, &rc}));

    std::vector<SpriteRenderer*> named;
    AppExtensions::FindComponents<SpriteRenderer>(&root.transform(), "Icon", named);
    // b is left out because of its name, but the search still goes through it and finds c, the
    // second "Icon", beneath it.
    EXPECT_EQ(named, (std::vector<SpriteRenderer*>{&ra, &rc}));
}

TEST_F(AppExtensionsSceneTest, SetActiveChangesOnlyTheObjectsOwnFlagAndOnlyWhenItDiffers) {
    SceneObject& parent = Make("Parent");
    SceneObject& child = Make("Child", &parent);
    SceneObject& gone = Make("Gone");
    // Fetched before the destruction, so the call below receives a non-null pointer to something
    // already destroyed.
    platform::Component* goneTransform = &gone.transform();
    platform::Scene::destroy(gone);

    // A null target and a destroyed one must both be ignored without a throw, unlike the helpers
    // here that throw NullObjectError on null.
    AppExtensions::SetActive(nullptr, false);
    AppExtensions::SetActive(goneTransform, true);
    AppExtensions::SetActive(&child.transform(), true);
    EXPECT_TRUE(child.activeSelf());
    AppExtensions::SetActive(&child.transform(), false);
    EXPECT_FALSE(child.activeSelf());
    EXPECT_TRUE(parent.activeSelf());
    // With the parent off, the child is inactive in the scene whatever its own flag says. The call
    // must still turn that flag on, and must not wake the parent to do so.
    parent.setActive(false);
    AppExtensions::SetActive(&child.transform(), true);
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(parent.activeSelf());
}

TEST_F(AppExtensionsSceneTest, SetLayerSkipsSubtreesAlreadyOnTheLayer) {
    SceneObject& root = Make("Root");
    SceneObject& branch = Make("Branch", &root);
    SceneObject& leaf = Make("Leaf", &branch);
    SceneObject& done = Make("Done", &root);
    SceneObject& odd = Make("Odd", &done);
    // Done already has the target layer while its child Odd does not, which makes the skipped
    // subtree visible: Odd has to keep 3.
    done.setLayer(5);
    odd.setLayer(3);

    AppExtensions::SetLayer(&root, 5);
    EXPECT_EQ(root.layer(), 5);
    EXPECT_EQ(branch.layer(), 5);
    EXPECT_EQ(leaf.layer(), 5);
    EXPECT_EQ(odd.layer(), 3);  // under a child already on the layer: never visited

    // Moves Root away and back with the plain setter, which touches a single object. Root is then
    // on 5 again while Leaf stays on 2, ready to show that the helper stops at once.
    root.setLayer(7);
    leaf.setLayer(2);
    root.setLayer(5);
    AppExtensions::SetLayer(&root, 5);  // already there: the children are not looked at
    EXPECT_EQ(leaf.layer(), 2);
    EXPECT_THROW(AppExtensions::SetLayer(nullptr, 1), platform::NullObjectError);
}

TEST_F(AppExtensionsSceneTest, DestroyChildrenEmptiesTheNodeAtOnce) {
    SceneObject& node = Make("Node");
    std::vector<SceneObject*> children;
    for (int i = 0; i < 3; ++i) children.push_back(&Make("C" + std::to_string(i), &node));
    AppExtensions::DestroyChildren(&node.transform());
    // Checked without stepping a frame, so the children must have left the node by the time the
    // call returns.
    EXPECT_EQ(node.transform().childCount(), 0u);
    // The kept pointers are asked for their destroyed flag, which tells a real destruction from a
    // mere detaching; the node itself must survive.
    for (SceneObject* child : children) EXPECT_TRUE(child->isDestroyed());
    EXPECT_FALSE(node.isDestroyed());
}

// Moves a button to two other parents in turn and then resets it. The record made by the first
// move is the one that counts, and it is used up by the reset.
TEST_F(AppExtensionsSceneTest, MemoryParentRestoresTheFirstRecordedPlace) {
    SceneObject& panel = Make("Panel");
    Make("Before", &panel);
    SceneObject& button = Make("Button", &panel);
    Make("After", &panel);
    SceneObject& front = Make("Front");
    SceneObject& other = Make("Other");
    // Panel at x 10 plus the button's local (1, 2, 0) gives the world position (11, 2, 0), which
    // must hold through each change of parent below.
    panel.transform().setPosition({10, 0, 0});
    button.transform().setLocalPosition({1, 2, 0});

    AppExtensions::SetMemoryParent(&button.transform(), &front.transform());
    EXPECT_EQ(button.parent(), &front);
    EXPECT_EQ(button.transform().position(), Vector3(11, 2, 0));
    AppExtensions::SetMemoryParent(&button.transform(), &other.transform());  // keeps the first record
    EXPECT_EQ(button.parent(), &other);

    AppExtensions::ResetMemoryParent(&button.transform());
    EXPECT_EQ(button.parent(), &panel);
    // While the button was away, After had moved up to index 1. The reset must therefore insert
    // the button between Before and After, not append it as the last child.
    EXPECT_EQ(button.transform().siblingIndex(), 1);
    EXPECT_EQ(button.transform().position(), Vector3(11, 2, 0));
    EXPECT_TRUE(Log::entries().empty());

    // The record is gone after the first reset, so a second one logs an error and leaves the
    // button where it is.
    AppExtensions::ResetMemoryParent(&button.transform());
    EXPECT_TRUE(Log::contains(LogLevel::Error, "没有通过SetMemoryParent修改父级的Transform不可以调用这个方法!"));
    EXPECT_EQ(button.parent(), &panel);
}

TEST_F(AppExtensionsSceneTest, SingleAxisSettersKeepTheOtherAxes) {
    Transform& t = Make("T").transform();
    t.setLocalPosition({1, 2, 3});
    t.setLocalScale({4, 5, 6});
    AppExtensions::LocalPositionX(&t, 9);
    AppExtensions::LocalPositionY(&t, 8);
    AppExtensions::LocalPositionZ(&t, 7);
    AppExtensions::LocalScaleX(&t, 0.5f);
    // LocalScaleY is held back until after the next checks, so the scale (0.5, 5, 2) shows that
    // setting X and Z left the original 5 alone.
    AppExtensions::LocalScaleZ(&t, 2);
    EXPECT_EQ(t.localPosition(), Vector3(9, 8, 7));
    EXPECT_EQ(t.localScale(), Vector3(0.5f, 5, 2));
    AppExtensions::LocalScaleY(&t, 1);
    EXPECT_EQ(t.localScale(), Vector3(0.5f, 1, 2));
}

TEST_F(AppExtensionsSceneTest, SetAlphaKeepsTheColour) {
    SceneObject& o = Make("O");
    auto& renderer = o.addComponent<SpriteRenderer>();
    renderer.setColor({0.2f, 0.4f, 0.6f, 1});
    AppExtensions::SetAlpha(&renderer, 0.25f);
    EXPECT_EQ(renderer.color(), platform::Color(0.2f, 0.4f, 0.6f, 0.25f));
    auto& image = Make("I").addComponent<platform::UiImage>();
    // This image was never given a colour, so the expected (1, 1, 1, 0) is its initial white with
    // just the alpha changed.
    AppExtensions::SetAlpha(&image, 0);
    EXPECT_EQ(image.color(), platform::Color(1, 1, 1, 0));
    // The cast gives the null pointer a target type, which a bare nullptr would not supply.
    EXPECT_THROW(AppExtensions::SetAlpha(static_cast<SpriteRenderer*>(nullptr), 1), platform::NullObjectError);
}

// A target for a listener bound to an object and a member function, as opposed to the lambda
// listener in the same test.
struct Counter {
    int clicks = 0;
    void OnClick() { ++clicks; }
};

TEST_F(AppExtensionsSceneTest, ListenersAreRemovedByTheValueThatWasAdded) {
    auto& button = Make("Btn").addComponent<platform::Button>();
    Counter counter;
    int lambdaClicks = 0;
    // Kept in a named delegate because removal needs the same value again; writing the same lambda
    // a second time would produce a different one.
    Delegate<void()> lambda = [&] { ++lambdaClicks; };
    AppExtensions::AddListener(&button, Delegate<void()>::Bind(&counter, &Counter::OnClick));
    AppExtensions::AddListener(&button, lambda);
    button.onClick().invoke();
    EXPECT_EQ(counter.clicks, 1);
    EXPECT_EQ(lambdaClicks, 1);

    // This delegate is built anew, so removal has to compare the object and the method it is bound
    // to, not the identity of the delegate.
    AppExtensions::RemoveListener(&button, Delegate<void()>::Bind(&counter, &Counter::OnClick));  // bound again
    AppExtensions::RemoveListener(&button, [] {});  // a different lambda: nothing goes
    button.onClick().invoke();
    EXPECT_EQ(counter.clicks, 1);
    // The count rises from 1 to 2, which proves that the attempt with the unrelated lambda removed
    // nothing.
    EXPECT_EQ(lambdaClicks, 2);
    AppExtensions::RemoveListener(&button, lambda);
    button.onClick().invoke();
    EXPECT_EQ(lambdaClicks, 2);
    EXPECT_EQ(button.onClick().listenerCount(), 0u);
}

// Sprites by name come from the loaded bundles of the packed test content.
class AppExtensionsSpriteTest : public AppExtensionsSceneTest {
protected:
    void SetUp() override {
        AppExtensionsSceneTest::SetUp();
        platform::registerPresentationAssetKinds();
        // GameBundleManager needs its Update called as frames pass. The hook does that in each
        // Update phase, while pumpUntil below steps the host waiting for the bundle.
        host.runtime().registerPhaseHook(platform::Phase::Update, [] { GameBundleManager::Update(); });
        GameBundleManager::Init(RemoteServerType::Release, "https://cdn.test");
        bool loaded = false;
        GameBundleManager::LoadBundle("ui/ui_hud", true).OnComplete([&](IBundleRequestState&) { loaded = true; }).Start();
        // Waits at most 120 frames; on failure the ASSERT ends SetUp, and the test body does not
        // run.
        ASSERT_TRUE(host.pumpUntil([&] { return loaded; }, 120));
        // Confirms that the content holds the sprite before any test uses it, so a later failure
        // points at SetSprite rather than at the packed bundle.
        ASSERT_NE(GameBundleManager::GetSprite("icon_coin"), nullptr);
    }
    void TearDown() override {
        // The manager's state is static, so its loaded bundles must be dropped here or they would
        // carry over into the next test.
        GameBundleManager::Reset();
        AppExtensionsSceneTest::TearDown();
    }
};

TEST_F(AppExtensionsSpriteTest, SpriteByNameLooksUpOnlyWhenTheNameChanges) {
    auto& renderer = Make("R").addComponent<SpriteRenderer>();
    auto& image = Make("I").addComponent<platform::UiImage>();
    // Generic so that the renderer and the image go through the same sequence. An ASSERT inside it
    // leaves the lambda, not the whole test.
    auto check = [](auto& target) {
        AppExtensions::SetSprite(&target, "icon_coin");
        const platform::Sprite* shown = target.sprite().get();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->name(), "icon_coin");
        AppExtensions::SetSprite(&target, std::string("icon_coin"));
        EXPECT_EQ(target.sprite().get(), shown);  // same name, live texture: untouched
        AppExtensions::SetSprite(&target, "icon_gem");
        EXPECT_EQ(target.sprite()->name(), "icon_gem");
        // An unknown name clears the sprite; the gem shown just before must not stay on screen.
        AppExtensions::SetSprite(&target, "no_such_sprite");
        EXPECT_EQ(target.sprite(), nullptr);
        // Puts a sprite back first, since the unknown name has already emptied the target and
        // clearing it with an empty name would otherwise prove nothing.
        AppExtensions::SetSprite(&target, "icon_gem");
        AppExtensions::SetSprite(&target, "");
        EXPECT_EQ(target.sprite(), nullptr);
        // From here on the overload that takes a sprite reference is used: it shows exactly the
        // given object, and an empty reference clears the target.
        platform::Ref<platform::Sprite> object = GameBundleManager::GetSprite("icon_coin");
        AppExtensions::SetSprite(&target, object);
        EXPECT_EQ(target.sprite().get(), object.get());
        AppExtensions::SetSprite(&target, platform::Ref<platform::Sprite>());
        EXPECT_EQ(target.sprite(), nullptr);
    };
    {
        SCOPED_TRACE("renderer");
        check(renderer);
    }
    {
        SCOPED_TRACE("image");
        check(image);
    }
    EXPECT_THROW(AppExtensions::SetSprite(static_cast<platform::UiImage*>(nullptr), "icon_coin"),
                 platform::NullObjectError);
}

// ---- texts, dates and numbers ----

TimeSpan Span(int days, int hours, int minutes, int seconds) {
    // Folds the parts into seconds; 24.0 makes the sum floating point. For example 1 day 23:59:59
    // is 47 hours, then 2879 minutes, then 172799 seconds.
    return TimeSpan::fromSeconds(((days * 24.0 + hours) * 60 + minutes) * 60 + seconds);
}

TEST(AppExtensionsTextTest, CountdownTextsPickTheirFormByTheSpan) {
    struct Case {
        TimeSpan span;
        const char* text;
    };
    // Rows sit on both sides of each change of form: below zero, under an hour, under a day, and
    // from a day up. Smaller units are cut off, not rounded, so 3:20:59 gives "3h 20m", and zero
    // takes the minute form, unlike a negative span.
    const Case cases[] = {
        {Span(0, 0, 0, -1), "00:00:00"},      {TimeSpan::fromMilliseconds(-1), "00:00:00"},
        {TimeSpan::Zero, "00:00"},            {Span(0, 0, 7, 5), "07:05"},
        {Span(0, 0, 59, 59), "59:59"},        {Span(0, 1, 0, 0), "1h 0m"},
        {Span(0, 3, 20, 59), "3h 20m"},       {Span(0, 23, 59, 59), "23h 59m"},
        {Span(1, 0, 0, 0), "1d 0h"},          {Span(1, 23, 59, 59), "1d 23h"},
        {Span(2, 5, 30, 0), "2d 5h"},
    };
    for (const Case& c : cases) EXPECT_EQ(AppExtensions::GetCountdownStr(c.span), c.text) << c.text;
}

class AppExtensionsParseTest : public ::testing::Test {
protected:
    // Parsing must not follow the device's regional settings: run everything under German ones.
    void SetUp() override { platform::Culture::setCurrent(platform::Culture::byName("de-DE")); }
    // The current culture is process-wide, so German settings left in place would affect later
    // tests.
    void TearDown() override { platform::Culture::setCurrent(platform::Culture::invariant()); }
};

TEST_F(AppExtensionsParseTest, NumbersReadTheSameOnEveryDevice) {
    // Surrounding spaces and a leading sign are accepted, while trailing letters, as in "1x"
    // below, are a format error.
    EXPECT_EQ(AppExtensions::ToInt(" -12 "), -12);
    EXPECT_EQ(AppExtensions::ToInt("+7"), 7);
    // A missing text throws for ToInt, whereas ToInt64 and ToSingle below return zero for it.
    EXPECT_THROW(AppExtensions::ToInt(std::nullopt), platform::NullObjectError);
    EXPECT_THROW(AppExtensions::ToInt("1x"), platform::FormatError);
    // This is 2 to the power 53 plus 1, which a double cannot hold exactly, so a parser that went
    // through floating point would return a neighbouring number.
    EXPECT_EQ(AppExtensions::ToInt64("9007199254740993"), 9007199254740993LL);
    EXPECT_EQ(AppExtensions::ToInt64(std::nullopt), 0);
    EXPECT_THROW(AppExtensions::ToInt64("12.5"), platform::FormatError);
    // In German notation the comma is the decimal sign and the point groups digits. Reading 1234.5
    // here shows that the current culture was not used.
    EXPECT_FLOAT_EQ(AppExtensions::ToSingle("1,234.5"), 1234.5f);
    EXPECT_FLOAT_EQ(AppExtensions::ToSingle("0.25"), 0.25f);
    EXPECT_EQ(AppExtensions::ToSingle(std::nullopt), 0.0f);
}

TEST_F(AppExtensionsParseTest, DatesReadTheSameOnEveryDevice) {
    struct Case {
        const char* text;
        int month;
        int day;
    };
    // The last row is the telling one: 03/07 must be read month first as 7 March, where the German
    // day-first order would make it 3 July.
    const Case cases[] = {{"2024-03-07 10:20:30", 3, 7}, {"2024-03-07T10:20:30", 3, 7}, {"03/07/2024 10:20:30", 3, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const DateTime d = AppExtensions::ToDate(c.text);
        EXPECT_EQ(d.year(), 2024);
        EXPECT_EQ(d.month(), c.month);
        EXPECT_EQ(d.day(), c.day);
        EXPECT_EQ(d.hour(), 10);
        EXPECT_EQ(d.second(), 30);
    }
    // A missing date becomes the smallest DateTime and does not throw; text that is no date does.
    EXPECT_EQ(AppExtensions::ToDate(std::nullopt).ticks(), DateTime::MinValue.ticks());
    EXPECT_THROW(AppExtensions::ToDate("next friday"), platform::FormatError);
}

TEST(AppExtensionsTextTest, DateHelpers) {
    const DateTime local(2024, 3, 7, 23, 59, 58, 750, platform::DateTimeKind::Local);
    const DateTime mongo = AppExtensions::ToMongoDate(local);
    EXPECT_EQ(mongo.kind(), platform::DateTimeKind::Utc);
    // The expected value has no milliseconds, so the 750 of the input must be dropped. The clock
    // fields stay as they were although the kind changes from Local to UTC.
    EXPECT_EQ(mongo.ticks(), DateTime(2024, 3, 7, 23, 59, 58).ticks());  // same fields, no shift
    EXPECT_EQ(AppExtensions::ToChallengeDay(local), "2024_03_07");

    struct Week {
        DateTime date;
        int week;
    };
    // Weeks begin on Monday, and the days before the year's first Monday form week 1. In 2024 the
    // year itself starts on a Monday, so week 1 lasts through Sunday the 7th and the 8th opens
    // week 2.
    const Week weeks[] = {
        {DateTime(2023, 1, 1), 1},  // a Sunday: week 1 alone
        {DateTime(2023, 1, 2), 2},  // the first Monday begins week 2
        {DateTime(2024, 1, 1), 1},  // a Monday
        {DateTime(2024, 1, 7), 1},  {DateTime(2024, 1, 8), 2},
    };
    for (const Week& w : weeks) EXPECT_EQ(AppExtensions::WeekOfYear(w.date), w.week) << w.date.toString("yyyy-MM-dd");
}

TEST(AppExtensionsTextTest, TextHelpers) {
    EXPECT_EQ(AppExtensions::ToFirstUper("coin"), "Coin");
    // The accented letter takes two bytes in UTF-8, so the first character has to be converted as
    // a whole, not the first byte.
    EXPECT_EQ(AppExtensions::ToFirstUper("élan"), "Élan");
    EXPECT_EQ(AppExtensions::ToFirstUper("9 lives"), "9 lives");
    EXPECT_THROW(AppExtensions::ToFirstUper(""), std::out_of_range);
    EXPECT_THROW(AppExtensions::ToFirstUper(std::nullopt), platform::NullObjectError);

    struct Blank {
        std::optional<std::string> text;
        bool blank;
    };
    // Despite the helper's name, spaces are the one kind of white space that counts: a tab or a
    // newline makes the text non-blank.
    const Blank blanks[] = {{std::nullopt, true}, {"", true}, {"   ", true}, {"\t", false}, {" \n ", false}, {" a ", false}};
    for (const Blank& b : blanks) EXPECT_EQ(AppExtensions::IsNullOrWhiteSpace(b.text), b.blank) << b.text.value_or("<none>");
}

TEST(AppExtensionsTextTest, SumWrapsAndHasSeesNullMembers) {
    const int values[] = {1, 2, 3};
    EXPECT_EQ(AppExtensions::Sum(values), 6);
    // The sum must wrap from INT_MAX to INT_MIN. Overflow of a plain int is undefined in C++, so
    // the helper cannot be replaced by a simple loop adding signed values.
    EXPECT_EQ(AppExtensions::Sum(std::vector<int>{INT_MAX, 1}), INT_MIN);
    EXPECT_EQ(AppExtensions::Sum(std::vector<int>{}), 0);

    const auto json = platform::json::Value::parse(R"({"a":null,"b":0})");
    // Has asks whether the member exists, not whether it has a value, so an explicit null counts
    // as present. A JSON array simply has no such member.
    EXPECT_TRUE(AppExtensions::Has(json, "a"));
    EXPECT_TRUE(AppExtensions::Has(json, "b"));
    EXPECT_FALSE(AppExtensions::Has(json, "c"));
    EXPECT_FALSE(AppExtensions::Has(platform::json::Value::array(), "a"));
}

}  // namespace
}  // namespace tovanest
