// The number drawer on the game's packed content: the digit sprites "num_0" .. "num_9" and
// "num_X" and the three-slot template "Number3" of the bundle "ui/windows".

#include "ui/effects/NumberDrawer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "content/GameBundleManager.h"
#include "platform/device/Log.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Phase.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Template.h"
#include "platform/testing/TestHost.h"
#include "platform/ui/PresentationAssetKinds.h"
#include "platform/ui/Text.h"

namespace tovanest {
namespace {

using Align = NumberDrawer::NumberAlign;
using Row = std::vector<std::string>;

// A function, because the host is a member built by its initializer, before SetUp could fill in
// any options.
platform::TestHostOptions ContentOptions() {
    platform::TestHostOptions options;
    options.readOnlyDir = TOVANEST_CONTENT_DIR;
    return options;
}

class NumberDrawerTest : public ::testing::Test {
protected:
    // The asset kinds, components and drawer type are registered before the bundle is loaded, and
    // the hook has to be in place before the pump, as it runs the manager's Update. A failed fatal
    // assertion here makes GoogleTest skip the test body.
    void SetUp() override {
        platform::registerPresentationAssetKinds();
        platform::registerRenderComponents();
        NumberDrawer::registerType();
        host.runtime().registerPhaseHook(platform::Phase::Update, [] { GameBundleManager::Update(); });
        GameBundleManager::Init(RemoteServerType::Release, "https://cdn.test");
        bool loaded = false;
        GameBundleManager::LoadBundle("ui/windows", true)
            .OnComplete([&](IBundleRequestState&) { loaded = true; })
            .Start();
        ASSERT_TRUE(host.pumpUntil([&] { return loaded; }, 120));
        ASSERT_NE(GameBundleManager::GetSprite("num_X"), nullptr);
    }
    // The host is a member and is destroyed only after this, so the static manager is reset while
    // the host still exists.
    void TearDown() override { GameBundleManager::Reset(); }

    // A drawer with three digit slots, started (its first frame has run).
    NumberDrawer& Drawer(Align align = Align::Center, bool filled = false, int interval = 20) {
        auto& object = platform::Scene::createObject("Number");
        auto& drawer = object.addComponent<NumberDrawer>();
        // The slots are children of the drawer's object, so the local x that RowOf reads is
        // relative to the drawer.
        for (int i = 0; i < 3; ++i) {
            auto& slot = platform::Scene::createObject("Digit" + std::to_string(i), &object.transform());
            drawer.m_numbers.emplace_back(&slot.addComponent<platform::SpriteRenderer>());
        }
        drawer.SurName = "num_";
        drawer.Align = align;
        drawer.FilledWithZero = filled;
        drawer.NumberInterval = interval;
        // The fields above are set before this step, so the drawer's first frame already finds its
        // slots and settings.
        host.step();
        return drawer;
    }

    // Slot by slot: "-" for a hidden slot, else the digit its sprite shows and its local x.
    static Row RowOf(const NumberDrawer& drawer) {
        Row row;
        for (const auto& slot : drawer.m_numbers) {
            if (!slot->gameObject().activeSelf()) {
                row.push_back("-");
                continue;
            }
            // A missing sprite comes out as "?none" and one from outside the digit set as "?" and
            // its name, so neither can pass for a digit in an expected row.
            const auto sprite = slot->sprite();
            const std::string name = sprite == nullptr ? "none" : sprite->name();
            const std::string shown = name.rfind("num_", 0) == 0 ? name.substr(4) : "?" + name;
            // The cast drops any fraction, so positions of 12.5 and -12.5 would read 12 and -12.
            // The expected 12 and -13 for an interval of 25 thus need a shift in whole units.
            row.push_back(shown + "@" + std::to_string(static_cast<int>(slot->transform().localPosition().x)));
        }
        return row;
    }

    platform::TestHost host{ContentOptions()};
};

TEST_F(NumberDrawerTest, DigitsStandFromTheUnitsInSlotOrderAtTheirAlignment) {
    struct Case {
        Align align;
        bool filled;
        int interval;
        int number;
        Row row;  // slots 0, 1, 2
    };
    // Unused places hide the first slots, not the last: 45 leaves slot 0 hidden and puts its units
    // in slot 1 and its tens in slot 2. A plain 0 is the exception and stands in slot 0. Of 5060
    // the three slots get 060, drawn as 60, while 1000 leaves 000 and keeps all three zeros.
    const Case cases[] = {
        {Align::Left, false, 20, 45, {"-", "5@20", "4@0"}},
        {Align::Right, false, 20, 45, {"-", "5@0", "4@-20"}},
        {Align::Center, false, 20, 45, {"-", "5@10", "4@-10"}},
        {Align::Center, false, 25, 45, {"-", "5@12", "4@-13"}},  // half the row in whole units
        {Align::Center, false, 20, 123, {"3@20", "2@0", "1@-20"}},
        {Align::Left, true, 20, 7, {"7@40", "0@20", "0@0"}},
        {Align::Right, false, 20, 7, {"-", "-", "7@0"}},
        {Align::Left, false, 20, 0, {"0@0", "-", "-"}},
        {Align::Right, false, 20, 0, {"0@0", "-", "-"}},
        {Align::Center, false, 20, 0, {"0@0", "-", "-"}},
        {Align::Center, true, 20, 0, {"0@20", "0@0", "0@-20"}},
        {Align::Center, false, 20, 1000, {"0@20", "0@0", "0@-20"}},  // the thousands place is not shown
        {Align::Center, false, 20, 5060, {"-", "0@10", "6@-10"}},   // places above the slots are dropped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.number) + " align " + std::to_string(static_cast<int>(c.align)) +
                     (c.filled ? " filled" : "") + " interval " + std::to_string(c.interval));
        NumberDrawer& drawer = Drawer(c.align, c.filled, c.interval);
        drawer.SetNumberRapid(c.number);
        EXPECT_EQ(RowOf(drawer), c.row);
        // The drawer keeps the whole number even where the slots cannot show it, as with 1000 and
        // 5060.
        EXPECT_EQ(drawer.GetNumber(), c.number);
    }
}

TEST_F(NumberDrawerTest, TheXFormShowsTheMultiplierSignBeforeTheNumber) {
    NumberDrawer& drawer = Drawer();
    drawer.SetNumberX(7);
    // The sign takes a slot of its own and counts in the alignment, so 7 is centred like a
    // two-digit number.
    EXPECT_EQ(RowOf(drawer), (Row{"-", "7@10", "X@-10"}));
    drawer.SetNumberX(42);
    EXPECT_EQ(RowOf(drawer), (Row{"2@20", "4@0", "X@-20"}));
    // The plain number that the X form is drawn from is drawn again, not taken as shown already.
    drawer.SetNumberRapid(142);
    // Slot 2 is the telling one: had the drawer skipped the drawing, it would still show the X.
    EXPECT_EQ(RowOf(drawer), (Row{"2@20", "4@0", "1@-20"}));
}

TEST_F(NumberDrawerTest, AnAttachedLabelTakesTheNumberInsteadOfTheSprites) {
    NumberDrawer& drawer = Drawer();
    auto& label = platform::Scene::createObject("Label").addComponent<platform::Text>();
    drawer.AttachLabel = platform::Ref<platform::Text>(&label);
    drawer.SetNumberRapid(45);
    EXPECT_EQ(label.text(), "45");
    // Slot 1 is where the units of 45 would have been drawn, so an empty sprite there tells more
    // than one in slot 0, which 45 leaves hidden.
    EXPECT_EQ(drawer.m_numbers[1]->sprite(), nullptr) << "no sprite was drawn";
    drawer.SetEnable(false);
    EXPECT_EQ(label.text(), "");
    for (const auto& slot : drawer.m_numbers) EXPECT_FALSE(slot->gameObject().activeSelf());
    drawer.SetEnable(true);
    // Enabling turns on every slot, not only the two that 45 would need.
    for (const auto& slot : drawer.m_numbers) EXPECT_TRUE(slot->gameObject().activeSelf());
}

TEST_F(NumberDrawerTest, AlphaReachesEveryDigitSlot) {
    NumberDrawer& drawer = Drawer();
    drawer.SetNumberRapid(5);
    drawer.SetAlpha(0.25f);
    // The number 5 shows a single slot, so this also covers the two hidden ones.
    for (const auto& slot : drawer.m_numbers) EXPECT_FLOAT_EQ(slot->color().a, 0.25f);
}

// Glides run on real time: frames of 1/60 s.
TEST_F(NumberDrawerTest, AGlideIsFastFirstSlowsNearTheTargetAndLandsOnItExactly) {
    NumberDrawer& drawer = Drawer();
    drawer.SetNumberRapid(0);
    int finished = 0;
    drawer.OnNumberChangeFinished = [&] { ++finished; };
    drawer.SetNumber(100, 1.0f);
    std::vector<int> shown;  // each frame's number
    // The callback ends the loop in the frame that lands on the target, which makes the last entry
    // the final number. The limit of 600 frames stops a glide that never arrives.
    for (int f = 0; f < 60 * 10 && finished == 0; ++f) {
        host.step();
        shown.push_back(drawer.GetNumber());
    }
    ASSERT_EQ(finished, 1) << "reached within ten seconds";
    // 100 / 60 is about 1.67, of which the whole part is shown.
    EXPECT_EQ(shown.front(), 1) << "the first frame covers 1/60 of the distance";
    EXPECT_EQ(shown.back(), 100);
    EXPECT_EQ(RowOf(drawer), (Row{"0@20", "0@0", "1@-20"}));
    // Gives the frame, counted from 1, that first shows the number or more, or -1 if none does.
    auto framesTo = [&](int number) {
        for (size_t f = 0; f < shown.size(); ++f) {
            if (shown[f] >= number) return static_cast<int>(f + 1);
        }
        return -1;
    };
    EXPECT_LT(framesTo(50), 60) << "half the way within the duration";
    // At a constant speed both tenths would take about the same number of frames, so the factor of
    // 3 rules out a linear glide.
    EXPECT_GT(framesTo(100) - framesTo(90), 3 * framesTo(10)) << "the last tenth is much slower than the first";
    for (size_t f = 1; f < shown.size(); ++f) ASSERT_GE(shown[f], shown[f - 1]) << "frame " << f + 1;

    host.step(30);
    drawer.SetNumber(100, 1.0f);  // the target already: nothing starts
    host.step(30);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(drawer.GetNumber(), 100);
}

TEST_F(NumberDrawerTest, AFrameLongerThanTheDurationLandsOnTheTarget) {
    NumberDrawer& drawer = Drawer();
    drawer.SetNumberRapid(0);
    int finished = 0;
    drawer.OnNumberChangeFinished = [&] { ++finished; };
    drawer.SetNumber(100, 0.1f);
    // The frame is three times the duration, so an unlimited step would carry the number to 300.
    host.step(1, 0.3f);
    EXPECT_EQ(drawer.GetNumber(), 100);
    EXPECT_EQ(finished, 1);
    host.step(5, 0.3f);
    EXPECT_EQ(drawer.GetNumber(), 100);
    EXPECT_EQ(finished, 1);
}

TEST_F(NumberDrawerTest, AnInstantNumberEndsARunningGlide) {
    NumberDrawer& drawer = Drawer();
    drawer.SetNumberRapid(0);
    drawer.SetNumber(50, 1.0f);
    host.step(10);
    // These two make sure that the glide is really under way; otherwise the test would not show
    // that it gets ended.
    ASSERT_GT(drawer.GetNumber(), 0);
    ASSERT_LT(drawer.GetNumber(), 50);
    drawer.SetNumber(80, 0.0f);
    // No frame runs in between, so a duration of 0 has to take effect inside the call.
    EXPECT_EQ(drawer.GetNumber(), 80);
    host.step(120);
    EXPECT_EQ(drawer.GetNumber(), 80) << "the glide to 50 does not come back";
    // A call for the current target starts nothing, so the drawer must not still hold the
    // abandoned 50 as its target.
    drawer.SetNumber(50, 0.5f);  // no longer the target: it glides there
    ASSERT_TRUE(host.pumpUntil([&] { return drawer.GetNumber() == 50; }, 600));
}

TEST_F(NumberDrawerTest, ASpacedGlideShowsItsStartAtOnce) {
    NumberDrawer& drawer = Drawer();
    int finished = 0;
    drawer.OnNumberChangeFinished = [&] { ++finished; };
    drawer.SetSpaceNumber(5, 10, 0.5f);
    // Checked without a frame in between: the 5 is drawn by the call itself, over whatever the
    // drawer showed before.
    EXPECT_EQ(RowOf(drawer), (Row{"-", "-", "5@0"}));
    ASSERT_TRUE(host.pumpUntil([&] { return finished == 1; }, 600));
    EXPECT_EQ(RowOf(drawer), (Row{"-", "0@10", "1@-10"}));

    drawer.SetSpaceNumber(3, 3, 1.0f);  // equal: nothing happens
    // The start value is not shown either, so the number stays at the 10 of the last glide.
    EXPECT_EQ(drawer.GetNumber(), 10);
    EXPECT_THROW(drawer.SetSpaceNumber(3, 9, 0.0f), std::logic_error);
    // The call throws before it touches the number: neither 3 nor 9 has been taken over.
    EXPECT_EQ(drawer.GetNumber(), 10);
}

TEST_F(NumberDrawerTest, TheNumberTemplateOfTheContentDrawsWithTheContentSprites) {
    platform::Ref<platform::Template> prefab = GameBundleManager::GetPrefab("Number3");
    ASSERT_NE(prefab, nullptr);
    platform::SceneObject& copy = platform::Scene::instantiate(*prefab);
    auto* drawer = copy.getComponent<NumberDrawer>();
    ASSERT_NE(drawer, nullptr);
    host.step();
    drawer->SetNumberRapid(45);
    // The same row as for the drawer built by hand with centred digits 20 apart.
    EXPECT_EQ(RowOf(*drawer), (Row{"-", "5@10", "4@-10"}));
    drawer->SetNumberX(9);
    EXPECT_EQ(RowOf(*drawer), (Row{"-", "9@10", "X@-10"}));
    EXPECT_EQ(platform::Log::count(platform::LogLevel::Warning, ""), 0u) << "every slot reference resolved";
}

}  // namespace
}  // namespace tovanest
