/*
 * Checks the counting of a label's number toward a target, frame by frame on a clock that the
 * tests move themselves. DONumber puts a record for the label into the static list showingItems,
 * each pass of OnUpdate rewrites the label's text, and a record that completes or loses its label
 * goes to the static numberItemsPool for reuse. These lists and the timers' clocks outlive a
 * single test, so the fixture resets them before and after each one. Most cases follow one count
 * to its completion; the later ones cover restarts, counts started from inside a completion,
 * destroyed labels and a null label.
 */
#include "ui/effects/NumberEffect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/util/Timer.h"
#include "platform/scene/NullObjectError.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/testing/TestHost.h"
#include "platform/ui/RichLabel.h"

namespace tovanest {
namespace {

// Labels in a scene, and frames of the game clock as the game's frame loop runs them: the timers'
// clocks advance, the timers run, then the counts. Frames are 0.125 s so that times add up exactly.
class NumberEffectTest : public ::testing::Test {
protected:
    static constexpr float kDt = 0.125f;

    void SetUp() override {
        Timer::Reset();
        NumberEffect::Reset();
    }
    // The completions capture locals of the test by reference, so no count may be left to run once
    // the test body has ended.
    void TearDown() override {
        NumberEffect::Reset();
        Timer::Reset();
    }

    // Each call makes a new object, so labels of the same name still count separately. The scene
    // owns the label; the reference holds until its object is destroyed.
    platform::RichLabel& Label(const std::string& text) {
        auto& label = platform::Scene::createObject("Label").addComponent<platform::RichLabel>();
        label.setText(text);
        return label;
    }
    // The clock moves before the counts are updated, so the first frame after DONumber already
    // shows progress: 120 to 200 in 0.5 s reads 140. The host itself is not stepped.
    static void Frame(float dt = kDt) {
        Timer::AdvanceClocks(dt);
        Timer::Update();
        NumberEffect::OnUpdate();
    }

    platform::TestHost host;
};

TEST_F(NumberEffectTest, CountsLinearlyShowingWholeNumbersThenTheTargetAndCompletesTheFrameAfter) {
    struct Case {
        const char* start;
        float target;
        std::vector<std::string> frames;  // the text after each frame of 0.125 s; the last completes
    };
    // Each count takes 0.5 s, so a frame adds a quarter of the distance. From 10 to -9 that is
    // -4.75, giving 5.25, 0.5, -4.25 and -9, shown as 5, 0, -4 and -9; rounding down would show -5
    // in the third frame.
    const Case cases[] = {
        {"120", 200.0f, {"140", "160", "180", "200", "200"}},
        {"120", 200.5f, {"140", "160", "180", "200", "200.5"}},   // the last counting frame: the integer part
        {"10", -9.0f, {"5", "0", "-4", "-9", "-9"}},               // truncated toward zero
        {"x5", 8.0f, {"2", "4", "6", "8", "8"}},                   // not a number: counts from 0
        {"1,000", 0.0f, {"750", "500", "250", "0", "0"}},          // thousands separators read
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " to " + std::to_string(c.target));
        auto& label = Label(c.start);
        int completions = 0;
        NumberEffect::DONumber(&label, c.target, 0.5f, [&] { ++completions; });
        EXPECT_EQ(label.text(), c.start) << "nothing moves before the next frame";
        for (size_t f = 0; f < c.frames.size(); ++f) {
            Frame();
            EXPECT_EQ(label.text(), c.frames[f]) << "frame " << f + 1;
            // The fourth frame reaches the end of the duration but still counts; only the fifth
            // sets the exact target and runs the completion.
            EXPECT_EQ(completions, f + 1 == c.frames.size() ? 1 : 0) << "frame " << f + 1;
        }
        Frame();
        Frame();
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(label.text(), c.frames.back());
        EXPECT_TRUE(NumberEffect::showingItems.empty());
    }
}

TEST_F(NumberEffectTest, AZeroOrNegativeDurationSetsTheTargetAtOnceAndEndsARunningCount) {
    for (const float duration : {0.0f, -1.0f}) {
        SCOPED_TRACE(duration);
        auto& label = Label("120");
        int first = 0, instant = 0;
        NumberEffect::DONumber(&label, 300.0f, 0.5f, [&] { ++first; });
        Frame();
        // 180 to go in four frames is 45 a frame, so the first count is known to be running when
        // the second call comes.
        EXPECT_EQ(label.text(), "165");
        NumberEffect::DONumber(&label, 200.0f, duration, [&] { ++instant; });
        EXPECT_EQ(label.text(), "200");
        EXPECT_EQ(instant, 1) << "runs inside the call";
        // Eight frames make 1 s, twice the first count's duration, so it would have shown itself
        // by now if it were still listed.
        for (int f = 0; f < 8; ++f) Frame();
        EXPECT_EQ(label.text(), "200") << "the earlier count does not come back";
        EXPECT_EQ(first, 0);
        EXPECT_EQ(instant, 1);
        EXPECT_TRUE(NumberEffect::showingItems.empty());
    }
}

TEST_F(NumberEffectTest, ASecondCountRestartsFromWhatTheLabelShowsAndOnlyItsCompletionRuns) {
    auto& label = Label("0");
    int first = 0, second = 0;
    NumberEffect::DONumber(&label, 100.0f, 1.0f, [&] { ++first; });
    Frame();
    EXPECT_EQ(label.text(), "12");
    NumberEffect::DONumber(&label, 20.0f, 0.5f, [&] { ++second; });
    ASSERT_EQ(NumberEffect::showingItems.size(), 1u) << "one count per label";
    // The label shows 12, so 8 remain to 20, which is 2 a frame. A count starting over from 0
    // would show 5 first.
    const std::vector<std::string> expected = {"14", "16", "18", "20", "20"};
    for (const std::string& text : expected) {
        Frame();
        EXPECT_EQ(label.text(), text);
    }
    for (int f = 0; f < 8; ++f) Frame();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(NumberEffectTest, FinishedRecordsAreReusedOldestFirst) {
    auto& a = Label("0");
    auto& b = Label("0");
    auto& c = Label("0");
    NumberEffect::DONumber(&a, 1.0f, 0.125f, {});
    NumberEffect::DONumber(&b, 1.0f, 0.125f, {});
    // The addresses are kept only to tell the records apart later; the lists go on owning them.
    const NumberEffect::NumberItem* recordA = NumberEffect::showingItems[0].item.get();
    const NumberEffect::NumberItem* recordB = NumberEffect::showingItems[1].item.get();
    Frame();
    Frame();  // both complete
    ASSERT_TRUE(NumberEffect::showingItems.empty());
    ASSERT_EQ(NumberEffect::numberItemsPool.size(), 2u);
    NumberEffect::DONumber(&c, 5.0f, 1.0f, {});
    ASSERT_EQ(NumberEffect::showingItems.size(), 1u);
    EXPECT_EQ(NumberEffect::showingItems[0].item.get(), recordA);
    NumberEffect::DONumber(&a, 5.0f, 1.0f, {});
    // The count on c stands at index 0, so the new one is at index 1, and it has emptied the pool.
    EXPECT_EQ(NumberEffect::showingItems[1].item.get(), recordB);
    EXPECT_TRUE(NumberEffect::numberItemsPool.empty());
}

// A completion may start a count on another label and count its own label again; the pass goes
// on undisturbed, the new count moves from the next frame, and the restarted one is kept.
TEST_F(NumberEffectTest, CompletionsMayStartCountsOnTheirOwnAndOtherLabels) {
    auto& a = Label("0");
    auto& b = Label("0");
    auto& c = Label("0");
    std::vector<std::string> done;
    NumberEffect::DONumber(&a, 1.0f, 0.125f, [&] {
        done.push_back("a");
        NumberEffect::DONumber(&b, 8.0f, 0.25f, [&] { done.push_back("b"); });
        // The label's first count is just completing here. Its clean-up must take away only the
        // old record; removing by label would lose this new count as well.
        NumberEffect::DONumber(&a, 3.0f, 0.125f, [&] { done.push_back("a again"); });
    });
    NumberEffect::DONumber(&c, 4.0f, 0.5f, [&] { done.push_back("c"); });
    Frame();
    EXPECT_EQ(a.text(), "1");
    Frame();  // a completes and starts b, restarts itself; c goes on counting in the same pass
    EXPECT_EQ(done, std::vector<std::string>{"a"});
    EXPECT_EQ(a.text(), "1");
    EXPECT_EQ(b.text(), "0") << "a count started in the pass moves from the next frame";
    EXPECT_EQ(c.text(), "2");
    // These are c, which is still counting, and the new counts on b and a.
    ASSERT_EQ(NumberEffect::showingItems.size(), 3u);
    Frame();
    EXPECT_EQ(a.text(), "3");
    EXPECT_EQ(b.text(), "4");
    Frame();
    Frame();
    EXPECT_EQ(a.text(), "3");
    EXPECT_EQ(b.text(), "8");
    EXPECT_EQ(c.text(), "4");
    // In the last frame c and b complete together, and c comes first because it was started
    // earlier.
    EXPECT_EQ(done, (std::vector<std::string>{"a", "a again", "c", "b"}));
    EXPECT_TRUE(NumberEffect::showingItems.empty());
}

TEST_F(NumberEffectTest, ACountWhoseLabelIsDestroyedIsDroppedWithoutItsCompletion) {
    auto& gone = Label("0");
    auto& kept = Label("0");
    int completions = 0;
    NumberEffect::DONumber(&gone, 100.0f, 0.5f, [&] { ++completions; });
    NumberEffect::DONumber(&kept, 4.0f, 0.5f, [&] { ++completions; });
    Frame();
    platform::Scene::destroy(gone.gameObject());
    Frame();
    // The pass after the destruction drops the record and returns it to the pool, while the other
    // count goes on in the same pass.
    EXPECT_EQ(NumberEffect::showingItems.size(), 1u);
    EXPECT_EQ(NumberEffect::numberItemsPool.size(), 1u);
    for (int f = 0; f < 4; ++f) Frame();
    EXPECT_EQ(kept.text(), "4");
    EXPECT_EQ(completions, 1) << "only the count whose label stayed";
}

TEST_F(NumberEffectTest, ANoneLabelIsACallerError) {
    EXPECT_THROW(NumberEffect::DONumber(nullptr, 1.0f, 0.5f, {}), platform::NullObjectError);
    // The instant path must refuse a null label just like the timed one, and both do so in the
    // call itself, not in a later frame.
    EXPECT_THROW(NumberEffect::DONumber(nullptr, 1.0f, 0.0f, {}), platform::NullObjectError);
}

}  // namespace
}  // namespace tovanest
