// Clips driving the colours and alphas of what is drawn.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/testing/TestHost.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RichLabel.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/WorldRichLabel.h"

namespace platform {
namespace {

// Plays clips on a small scene and checks that their curves reach the colours and alphas of drawn
// components. A curve names an object path, a component type and a property, and the Animation on
// the root object writes the sampled value there. The tests pose the clip with sample() for exact
// values, and step the host where playback itself has to run to its end.
class PresentationBindingsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Animation::registerType(); }
    TestHost host;
};

TEST_F(PresentationBindingsTest, ClipFadesASpriteAndAGroup) {
    SceneObject& root = Scene::createObject("Root");
    SceneObject& child = Scene::createObject("Child", &root.transform());
    SpriteRenderer& sprite = root.addComponent<SpriteRenderer>();
    // Four different channel values, so that a curve writing to the wrong channel, or resetting
    // the others, shows up below.
    sprite.setColor({0.2f, 0.4f, 0.6f, 1.0f});
    CanvasGroup& group = child.addComponent<CanvasGroup>();

    AnimationClip clip("Fade");
    clip.setCurve("", "SpriteRenderer", "color.a", AnimationCurve::linear(0.0f, 1.0f, 1.0f, 0.0f));
    clip.setCurve("Child", "CanvasGroup", "alpha", AnimationCurve::linear(0.0f, 0.0f, 1.0f, 1.0f));
    Animation& animation = root.addComponent<Animation>();
    animation.setPlayAutomatically(false);
    animation.setClip(&clip);
    ASSERT_TRUE(animation.play());

    // Setting the time and sampling applies the pose without advancing the clock: a quarter of the
    // way along, the falling curve gives 0.75 and the rising one 0.25.
    animation.state("Fade")->setTime(0.25f);
    animation.sample();
    EXPECT_NEAR(sprite.color().a, 0.75f, 1e-5f);
    EXPECT_NEAR(group.alpha(), 0.25f, 1e-5f);
    // The other channels keep their values.
    EXPECT_FLOAT_EQ(sprite.color().r, 0.2f);
    EXPECT_FLOAT_EQ(sprite.color().g, 0.4f);
    EXPECT_FLOAT_EQ(sprite.color().b, 0.6f);

    // The state stands at 0.25 s of a 1 s clip, so three frames reach the end and the rest show
    // that the final values stay in place after playback stops.
    host.step(8, 0.25f);  // played out: the final pose
    EXPECT_FALSE(animation.isPlaying());
    EXPECT_FLOAT_EQ(sprite.color().a, 0.0f);
    EXPECT_FLOAT_EQ(group.alpha(), 1.0f);
}

// Each colour channel of every coloured component resolves by its registered type name.
TEST_F(PresentationBindingsTest, ColorChannelsOfImagesAndLabels) {
    struct Case {
        const char* component;
        const char* property;
    };
    const Case cases[] = {{"Image", "color.r"}, {"RichLabel", "color.g"}, {"WorldRichLabel", "color.b"},
                          {"SpriteRenderer", "color.a"}};
    SceneObject& root = Scene::createObject("Root");
    // Each child is named after its component type, which lets one string in the case table serve
    // as both the path and the component name of a curve.
    UiImage& image = Scene::createObject("Image", &root.transform()).addComponent<UiImage>();
    RichLabel& label = Scene::createObject("RichLabel", &root.transform()).addComponent<RichLabel>();
    WorldRichLabel& world = Scene::createObject("WorldRichLabel", &root.transform()).addComponent<WorldRichLabel>();
    SpriteRenderer& sprite = Scene::createObject("SpriteRenderer", &root.transform()).addComponent<SpriteRenderer>();
    AnimationClip clip("Tint");
    for (const Case& c : cases)
        clip.setCurve(c.component, c.component, c.property, AnimationCurve::constant(0.0f, 1.0f, 0.5f));
    // Nothing of that kind on the root: ignored.
    clip.setCurve("", "Image", "color.r", AnimationCurve::constant(0.0f, 1.0f, 0.5f));
    Animation& animation = root.addComponent<Animation>();
    animation.setPlayAutomatically(false);
    animation.setClip(&clip);
    ASSERT_TRUE(animation.play());
    // The curves are constant, so the sampled time does not matter.
    animation.sample();
    // Every component animates a different channel; the remaining ones must still hold their
    // starting value of 1.
    EXPECT_EQ(image.color(), (Color{0.5f, 1, 1, 1}));
    EXPECT_EQ(label.color(), (Color{1, 0.5f, 1, 1}));
    EXPECT_EQ(world.color(), (Color{1, 1, 0.5f, 1}));
    EXPECT_EQ(sprite.color(), (Color{1, 1, 1, 0.5f}));
}

}  // namespace
}  // namespace platform
