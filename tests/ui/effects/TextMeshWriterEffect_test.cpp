/*
 * Types a label's text out under a simulated clock and compares what the label shows after exact
 * amounts of time. Writer() builds an object with a label and the effect, sets the timing and the
 * completion callback, and starts it; the tests then advance the host in frames and read the
 * label. The fixture's `label` and `finished` carry the results between the two, and both refer to
 * the latest Writer() call. The remaining tests cover fading, resetting, a zero step time, an
 * unclosed tag and an object without a label.
 */
#include "ui/effects/TextMeshWriterEffect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/app/App.h"
#include "platform/device/Log.h"
#include "platform/scene/Color.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/testing/TestHost.h"
#include "platform/ui/RichLabel.h"

namespace tovanest {
namespace {

class TextMeshWriterEffectTest : public ::testing::Test {
protected:
    void SetUp() override {
        // developMode is static and outlives the fixture, so its value is kept here and put back
        // in TearDown(); otherwise one test's setting would leak into the next.
        develop = App::developMode;
        App::developMode = true;  // errors reach the platform log
    }
    void TearDown() override { App::developMode = develop; }

    // A label showing `text` with the effect beside it, started; counts its completions.
    TextMeshWriterEffect& Writer(const std::string& text, float seconds = 0.2f, float delay = 0.0f) {
        auto& object = platform::Scene::createObject("Dialog");
        label = &object.addComponent<platform::RichLabel>();
        label->setText(text);
        auto& writer = object.addComponent<TextMeshWriterEffect>();
        // Despite its name the field holds the seconds between two steps: 0.2 types a letter every
        // 0.2 s, and 0 types everything in one frame.
        writer.charsPerSecond = seconds;
        writer.delay = delay;
        // Set before StartEffect(), because a text with an unclosed tag completes inside that
        // call.
        writer.onFinished = [this] { ++finished; };
        writer.StartEffect();
        return writer;
    }

    platform::TestHost host;
    platform::RichLabel* label = nullptr;
    int finished = 0;
    bool develop = false;
};

TEST_F(TextMeshWriterEffectTest, AFiveLetterWordTypesOneLetterPerStepAfterTheFirstTwo) {
    Writer("hello");
    EXPECT_EQ(label->text(), "");
    // Frames of 0.1 s; the text after each.
    const std::vector<std::string> expected = {"", "he", "he", "hel", "hel", "hell", "hell", "hello"};
    // The first step falls at 0.2 s and shows two letters; each later step adds one, so five
    // letters need four steps and finish at 4 * 0.2 = 0.8 s, the eighth frame.
    for (size_t f = 0; f < expected.size(); ++f) {
        host.step(1, 0.1f);
        EXPECT_EQ(label->text(), expected[f]) << "at " << 0.1 * static_cast<double>(f + 1) << " s";
        EXPECT_EQ(finished, f + 1 == expected.size() ? 1 : 0) << "at " << 0.1 * static_cast<double>(f + 1) << " s";
    }
    // Another second of frames shows that the completion does not run again.
    host.step(10, 0.1f);
    EXPECT_EQ(label->text(), "hello");
    EXPECT_EQ(finished, 1);
}

TEST_F(TextMeshWriterEffectTest, ADelayComesBeforeTheFirstStepOnly) {
    Writer("hello", 0.2f, 1.0f);
    // 1.0 s of delay plus the first step of 0.2 s makes 1.2 s, so 11 frames still show nothing and
    // the twelfth shows two letters. The next letter comes 0.2 s later, without a second delay.
    host.step(11, 0.1f);
    EXPECT_EQ(label->text(), "");
    host.step(1, 0.1f);
    EXPECT_EQ(label->text(), "he") << "at 1.2 s";
    host.step(1, 0.1f);
    EXPECT_EQ(label->text(), "he");
    host.step(1, 0.1f);
    EXPECT_EQ(label->text(), "hel") << "at 1.4 s";
}

// One frame per step; the text after each step, the last one finishing.
TEST_F(TextMeshWriterEffectTest, TagsAreNeverSplitAndAnOpenedTagIsClosedAtOnce) {
    struct Case {
        const char* text;
        std::vector<std::string> steps;
    };
    // In the second case "a<b>b</b>" appears while "c" is still untyped: the closing tag is added
    // early so that the shown text is balanced. The Chinese case steps by character, not by byte,
    // and an empty text still takes one step to complete.
    const Case cases[] = {
        {"<color=red>ab</color>cd", {"<color=red>ab</color>", "<color=red>ab</color>c", "<color=red>ab</color>cd"}},
        {"a<b>bc</b>d", {"a<b>b</b>", "a<b>bc</b>", "a<b>bc</b>d"}},
        // Two tags before one letter are not typed; the finished text has them all.
        {"<b><i>ab</i></b>cd", {"ab", "abc", "<b><i>ab</i></b>cd"}},
        {"你好世界", {"你好", "你好世", "你好世界"}},
        {"", {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The counter is shared by the cases, so it goes back to zero before Writer() makes a new
        // object and points `label` at it.
        finished = 0;
        Writer(c.text);
        for (size_t s = 0; s < c.steps.size(); ++s) {
            host.step(1, 0.2f);
            EXPECT_EQ(label->text(), c.steps[s]) << "step " << s + 1;
            EXPECT_EQ(finished, s + 1 == c.steps.size() ? 1 : 0) << "step " << s + 1;
        }
    }
}

TEST_F(TextMeshWriterEffectTest, TypingWaitsWhileTheLabelIsFadedAndKeepsTheTimeBefore) {
    Writer("hello");
    host.step(1, 0.1f);
    label->setColor(platform::Color(1.0f, 1.0f, 1.0f, 0.5f));
    // One second at half alpha is five times the step time, so a timer that kept running would
    // have typed by now.
    host.step(10, 0.1f);
    EXPECT_EQ(label->text(), "");
    label->setColor(platform::Color(1.0f, 1.0f, 1.0f, 1.0f));
    host.step(1, 0.1f);
    EXPECT_EQ(label->text(), "he") << "0.1 s before the fade and 0.1 s after it";
}

TEST_F(TextMeshWriterEffectTest, ResetStopsAndEmptiesWithoutTheCompletion) {
    TextMeshWriterEffect& writer = Writer("hello");
    host.step(2, 0.1f);
    ASSERT_EQ(label->text(), "he");
    writer.Reset();
    EXPECT_EQ(label->text(), "");
    // Two seconds is well past the 0.8 s the whole word needs, so an effect that was still running
    // would show here.
    host.step(20, 0.1f);
    EXPECT_EQ(label->text(), "");
    EXPECT_EQ(finished, 0);
    EXPECT_FALSE(writer.isActive);
}

TEST_F(TextMeshWriterEffectTest, NoTimeBetweenStepsTypesEverythingInOneFrame) {
    Writer("<b>hello</b> world", 0.0f);
    host.step(1, 0.1f);
    EXPECT_EQ(label->text(), "<b>hello</b> world");
    EXPECT_EQ(finished, 1);
}

TEST_F(TextMeshWriterEffectTest, AnUnclosedTagIsLoggedAndTheTextShownAtOnce) {
    TextMeshWriterEffect& writer = Writer("ab<c");
    // These checks come before any frame is stepped: the error, the full text and the completion
    // all happen within StartEffect().
    EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error, "<TextMeshWriterEffect>"));
    EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error, ":StartEffect: ab<c"));
    EXPECT_EQ(label->text(), "ab<c");
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(writer.isActive);
    host.step(10, 0.1f);
    EXPECT_EQ(label->text(), "ab<c");
    EXPECT_EQ(finished, 1);
}

TEST_F(TextMeshWriterEffectTest, WithoutALabelNothingStarts) {
    auto& writer = platform::Scene::createObject("Bare").addComponent<TextMeshWriterEffect>();
    writer.StartEffect();
    EXPECT_FALSE(writer.isActive);
    EXPECT_TRUE(platform::Log::contains(platform::LogLevel::Error, "has no rich-text label"));
    // Frames still run with the component in place, so its per-frame work has to cope with having
    // no label.
    host.step(5, 0.1f);
}

}  // namespace
}  // namespace tovanest
