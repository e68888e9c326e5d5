/*
 * Checks the ready-made tweens for components and materials: fades, colours, image fill, camera
 * size and typed text. Each test creates its targets, starts tweens on them and steps the test
 * host, then reads the targets back half way and at the end. Linear easing is set wherever a value
 * in between is checked, so the expected number is the plain midpoint. The last test destroys
 * targets while their tweens run, which must end the tweens through onKill without a completion.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/testing/TestHost.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RichLabel.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/WorldRichLabel.h"

namespace platform {
namespace {

class TweenTargets : public ::testing::Test {
protected:
    TestHost host;
    SceneObject& make(const std::string& name) { return Scene::createObject(name); }
};

// Each factory moves one value of its component from the current value to the end: half way
// (linear ease) it is in the middle, after the duration exactly on the end.
TEST_F(TweenTargets, FloatFactoriesReachTheirEnd) {
    // The reader is an output argument, because the component exists only once the function has
    // run. Every tween lasts 1 s.
    struct Case {
        const char* name;
        // Makes the component, sets its start value and returns the tween and a reader.
        std::function<Tween(SceneObject&, std::function<float()>&)> make;
        float half, end;
    };
    const Case cases[] = {
        {"fade graphic", [](SceneObject& o, std::function<float()>& read) {
             UiImage& g = o.addComponent<UiImage>();
             g.setColor({1, 0.5f, 0.25f, 1});
             // g is a reference to the component, not a local copy, so the reader stays usable
             // after this lambda has returned, as long as the component exists.
             read = [&g] { return g.color().a; };
             return Tweens::fade(g, 0.0f, 1.0f);
         }, 0.5f, 0.0f},
        {"fade canvas group", [](SceneObject& o, std::function<float()>& read) {
             CanvasGroup& g = o.addComponent<CanvasGroup>();
             // Starts away from 0 and 1 to show that the tween begins at the current value: half
             // way from 0.2 to 1 is 0.6.
             g.setAlpha(0.2f);
             read = [&g] { return g.alpha(); };
             return Tweens::fade(g, 1.0f, 1.0f);
         }, 0.6f, 1.0f},
        {"fade sprite renderer", [](SceneObject& o, std::function<float()>& read) {
             SpriteRenderer& r = o.addComponent<SpriteRenderer>();
             // No start value is set here. The expected 0.75 half way to 0.5 relies on a new
             // renderer having alpha 1.
             read = [&r] { return r.color().a; };
             return Tweens::fade(r, 0.5f, 1.0f);
         }, 0.75f, 0.5f},
        {"image fill amount", [](SceneObject& o, std::function<float()>& read) {
             UiImage& i = o.addComponent<UiImage>();
             i.setFillAmount(0.0f);
             read = [&i] { return i.fillAmount(); };
             return Tweens::fillAmount(i, 1.0f, 1.0f);
         }, 0.5f, 1.0f},
        {"camera ortho size", [](SceneObject& o, std::function<float()>& read) {
             Camera& c = o.addComponent<Camera>();
             c.setOrthographicSize(5.0f);
             read = [&c] { return c.orthographicSize(); };
             return Tweens::orthoSize(c, 9.0f, 1.0f);
         }, 7.0f, 9.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::function<float()> read;
        // c.make is the function from the table, while the inner make is the fixture's helper that
        // creates the object. The call fills read, so read can't be used before this line.
        Tween t = c.make(make(c.name), read).setEase(Ease::Linear);
        host.step(2, 0.25f);
        EXPECT_NEAR(read(), c.half, 1e-4f);
        host.step(2, 0.25f);
        // An exact comparison on purpose: the last frame has to set the end value itself, not a
        // result close to it.
        EXPECT_EQ(read(), c.end);
        EXPECT_FALSE(t.isActive());
    }
}

TEST_F(TweenTargets, ColorFactoriesKeepAndMoveEveryChannel) {
    UiImage& graphic = make("Graphic").addComponent<UiImage>();
    SpriteRenderer& renderer = make("Sprite").addComponent<SpriteRenderer>();
    Material material("Tint");
    graphic.setColor(Color::black());
    renderer.setColor(Color::black());
    material.setColor(Color::black());
    // Black is opaque, so alpha runs down from 1 to 0.5 and is 0.75 half way, while red and green
    // rise from 0 and blue stays at 0.
    const Color end{1.0f, 0.5f, 0.0f, 0.5f};
    Tweens::color(graphic, end, 1.0f).setEase(Ease::Linear);
    Tweens::color(renderer, end, 1.0f).setEase(Ease::Linear);
    Tweens::color(material, end, 1.0f).setEase(Ease::Linear);
    host.step(2, 0.25f);
    for (Color c : {graphic.color(), renderer.color(), material.color()}) {
        EXPECT_NEAR(c.r, 0.5f, 1e-4f);
        EXPECT_NEAR(c.g, 0.25f, 1e-4f);
        EXPECT_NEAR(c.b, 0.0f, 1e-4f);
        EXPECT_NEAR(c.a, 0.75f, 1e-4f);
    }
    host.step(2, 0.25f);
    for (Color c : {graphic.color(), renderer.color(), material.color()}) EXPECT_EQ(c, end);

    // A fade leaves the colour channels alone.
    renderer.setColor({0.2f, 0.4f, 0.6f, 1.0f});
    // No ease is set because only the final colour is checked. The four frames last 1 s, twice the
    // duration.
    Tweens::fade(renderer, 0.0f, 0.5f);
    host.step(4, 0.25f);
    EXPECT_EQ(renderer.color(), (Color{0.2f, 0.4f, 0.6f, 0.0f}));
}

TEST_F(TweenTargets, TextTypesTheValueAndEndsExact) {
    // 27 characters in all, of which 4 are visible: 15 for the opening tag, 4 letters and 8 for
    // the closing tag.
    const std::string value = "<color=#FF0000>abcd</color>";
    RichLabel& label = make("Label").addComponent<RichLabel>();
    WorldRichLabel& world = make("World").addComponent<WorldRichLabel>();
    label.setText("old");
    world.setText("old");
    int completes = 0;
    Tweens::text(label, value, 1.0f).setEase(Ease::Linear).onComplete([&] { ++completes; });
    // The last argument turns off rich text, so the tags are typed out character by character like
    // the letters.
    Tweens::text(world, value, 1.0f, false).setEase(Ease::Linear);
    host.step(1, 0.1f);  // 0.1 of 4 visible code points: none shown yet
    EXPECT_EQ(label.text(), "");
    // At 0.5 s the label shows 2 of its 4 letters, with the closing tag already in place so the
    // markup stays complete. The world label shows half of 27 characters, rounded down to 13,
    // which cuts through the opening tag.
    host.step(2, 0.2f);
    EXPECT_EQ(label.text(), "<color=#FF0000>ab</color>");
    EXPECT_EQ(world.text(), value.substr(0, 13));  // markup counts as text without richText
    // Total time is now 1.1 s, just past the duration, so both texts must match the value in full.
    host.step(3, 0.2f);
    EXPECT_EQ(label.text(), value);
    EXPECT_EQ(world.text(), value);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTargets, DestroyedTargetKillsItsTweenSilently) {
    struct Case {
        const char* name;
        std::function<Tween(SceneObject&)> make;
        bool destroyObject;  // else the component alone
    };
    const Case cases[] = {
        {"graphic, object destroyed", [](SceneObject& o) { return Tweens::fade(o.addComponent<UiImage>(), 0.0f, 1.0f); },
         true},
        {"graphic, component destroyed",
         [](SceneObject& o) { return Tweens::color(o.addComponent<UiImage>(), Color::red(), 1.0f); }, false},
        {"canvas group", [](SceneObject& o) { return Tweens::fade(o.addComponent<CanvasGroup>(), 0.0f, 1.0f); }, true},
        {"label text", [](SceneObject& o) { return Tweens::text(o.addComponent<RichLabel>(), "abcdef", 1.0f); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& obj = make(c.name);
        int completes = 0, kills = 0;
        Tween t = c.make(obj).onComplete([&] { ++completes; }).onKill([&] { ++kills; });
        // Stops half way through the 1 s tween, so the target disappears while the tween is still
        // writing to it.
        host.step(2, 0.25f);
        if (c.destroyObject) {
            Scene::destroy(obj);
        } else {
            // Image and label are both found as a Graphic, so the rows that destroy only the
            // component need no code of their own.
            Component* target = obj.getComponent<Graphic>();
            if (!target) target = obj.getComponent<CanvasGroup>();
            // ASSERT leaves the test at once on failure, so the dereference below never sees a
            // null pointer.
            ASSERT_NE(target, nullptr);
            Scene::destroy(*target);
        }
        // Runs 2 s, well past the end of the tween. One that had survived its target would
        // complete in this time and be caught by the counter below.
        EXPECT_NO_THROW(host.step(8, 0.25f));
        EXPECT_FALSE(t.isActive());
        EXPECT_EQ(completes, 0);
        EXPECT_EQ(kills, 1);
    }

    // A destroyed material ends its tween the same way.
    auto material = std::make_unique<Material>("Doomed");
    int completes = 0, kills = 0;
    Tween t = Tweens::color(*material, Color::red(), 1.0f).onComplete([&] { ++completes; }).onKill([&] { ++kills; });
    host.step();
    // The unique_ptr still holds the material after this call and deletes it when the test
    // returns, so it is the destroy call that ends the tween, not the C++ destructor.
    Scene::destroy(*material);
    host.step(8, 0.25f);
    EXPECT_FALSE(t.isActive());
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(kills, 1);
}

}  // namespace
}  // namespace platform
