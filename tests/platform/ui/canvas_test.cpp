/*
 * Checks canvas scaling, group inheritance, masking, template loading and draw order on a
 * simulated screen of 1080 x 2400. The fixture sets the screen size before a test makes its first
 * object; the tests then build object trees with make() and scaledCanvas(). Root canvas rects and
 * scales are worked out during a host step, so the layout tests step before they read them. Group
 * values and draw order are read straight from the object tree, without a step.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/device/DeviceProfile.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/Template.h"
#include "platform/testing/TestHost.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RichLabel.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiClipping.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiTypes.h"
#include "platform/ui/WorldRichLabel.h"

namespace platform {
namespace {

// Neighbouring floats near 2400 are about 0.00024 apart, so this allows roughly four of those
// steps. Corners and heights taken through the world transform get a wider 0.01.
constexpr float kEps = 1e-3f;

class CanvasTest : public ::testing::Test {
protected:
    // The screen has the reference width but is taller than the reference height, so the width
    // ratio is 1 and the height ratio 1.25. Equal ratios would hide a wrong match value.
    CanvasTest() {
        host.runtime().device().screenWidth = 1080;
        host.runtime().device().screenHeight = 2400;
    }

    // The scene owns the object and the caller gets only a reference, which ends with destroy().
    // Without a parent the object becomes a root.
    SceneObject& make(const char* name, Transform* parent = nullptr) {
        return host.runtime().scene().createObject(name, parent);
    }

    // A root canvas with a screen-size scaler for a 1080 x 1920 reference.
    Canvas& scaledCanvas(float match) {
        SceneObject& o = make("Canvas");
        Canvas& canvas = o.addComponent<Canvas>();
        CanvasScaler& scaler = o.addComponent<CanvasScaler>();
        scaler.setUiScaleMode(CanvasScaleMode::ScaleWithScreenSize);
        scaler.setReferenceResolution({1080.0f, 1920.0f});
        // 0 follows the width ratio, 1080 / 1080 = 1, and 1 follows the height ratio, 2400 / 1920
        // = 1.25. Values between blend the two.
        scaler.setMatchWidthOrHeight(match);
        return canvas;
    }

    TestHost host;
};

// Measures the left edge, from bottom-left to top-left corner, in world space. Unlike
// rect().height, the result includes the canvas scale.
float worldHeight(const Transform& t) {
    auto c = t.getWorldCorners();
    return (c[1] - c[0]).magnitude();
}

// The rect is the screen size divided by the scale, so a larger scale means fewer canvas units.
// For match 0.5 the scale is sqrt(1 * 1.25) = 1.118034, which gives 1080 / 1.118034 = 965.981 and
// 2400 / 1.118034 = 2146.625. Rect height times scale comes back to 2400 in every case.
TEST_F(CanvasTest, ScalerAndRootRectOnATallScreen) {
    struct Case {
        float match;
        bool underCamera;
        float scale;
        Vector2 size;
        float worldHeight;
    };
    const Case cases[] = {
        {0.0f, false, 1.0f, {1080.0f, 2400.0f}, 2400.0f},
        {1.0f, false, 1.25f, {864.0f, 1920.0f}, 2400.0f},
        {0.5f, false, 1.118034f, {965.981f, 2146.625f}, 2400.0f},  // sqrt(1.25)
        // A camera of orthographic size 1200 sees 2400 units: the canvas fills it.
        {1.0f, true, 1.25f, {864.0f, 1920.0f}, 2400.0f},
        {0.0f, true, 1.0f, {1080.0f, 2400.0f}, 2400.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "match " << c.match << (c.underCamera ? " camera" : " overlay"));
        Canvas& canvas = scaledCanvas(c.match);
        SceneObject* camObject = nullptr;
        if (c.underCamera) {
            camObject = &make("Camera");
            // Off the origin on purpose: a canvas that ignored its camera would stay centred
            // elsewhere and fail the position checks.
            camObject->transform().setPosition({10.0f, 20.0f, -10.0f});
            Camera& cam = camObject->addComponent<Camera>();
            // Orthographic size is half the visible height, so 1200 shows 2400 units, as many as
            // the screen has pixels, and both render modes can expect the same scale.
            cam.setOrthographicSize(1200.0f);
            canvas.setRenderMode(CanvasRenderMode::CameraSpace);
            canvas.setWorldCamera(&cam);
        }
        host.step();
        EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-5f);
        Rect r = canvas.transform().rect();
        EXPECT_NEAR(r.width, c.size.x, kEps);
        EXPECT_NEAR(r.height, c.size.y, kEps);
        EXPECT_NEAR(worldHeight(canvas.transform()), c.worldHeight, 0.01f);
        Vector3 centre = canvas.transform().position();
        if (c.underCamera) {
            EXPECT_EQ(canvas.eventCamera(), camObject->getComponent<Camera>());
            EXPECT_NEAR(centre.x, 10.0f, kEps);
            EXPECT_NEAR(centre.y, 20.0f, kEps);
            // The camera sits at z -10 and looks along positive z, so the plane lies at -10 + 100
            // = 90.
            EXPECT_NEAR(centre.z, 90.0f, kEps) << "planeDistance 100 in front of the camera";
        } else {
            EXPECT_EQ(canvas.eventCamera(), nullptr);
            // Corner 0 is the bottom left and corner 2 the top right, so these two fix the whole
            // rect to the screen.
            auto corners = canvas.transform().getWorldCorners();
            EXPECT_NEAR(corners[0].x, 0.0f, 0.01f) << "overlay world space is screen pixels";
            EXPECT_NEAR(corners[0].y, 0.0f, 0.01f);
            EXPECT_NEAR(corners[2].x, 1080.0f, 0.01f);
            EXPECT_NEAR(corners[2].y, 2400.0f, 0.01f);
        }
        // Both objects are removed and a step is run, so the next case does not share the scene
        // with this canvas or camera.
        destroy(canvas.gameObject());
        if (camObject) destroy(*camObject);
        host.step();
    }
}

TEST_F(CanvasTest, CameraCanvasWithoutCameraIsAnOverlayAndWorldCanvasesKeepTheirRect) {
    Canvas& cameraless = scaledCanvas(1.0f);
    // No world camera is set, so effectiveRenderMode() falls back to Overlay and the canvas is
    // still sized from the screen.
    cameraless.setRenderMode(CanvasRenderMode::CameraSpace);

    SceneObject& worldObject = make("World");
    Canvas& world = worldObject.addComponent<Canvas>();
    world.setRenderMode(CanvasRenderMode::WorldSpace);
    // These values are set before the step on purpose: the step resizes a screen canvas, and this
    // one has to come through it untouched.
    worldObject.transform().setSizeDelta({300.0f, 200.0f});
    worldObject.transform().setPosition({5.0f, 6.0f, 7.0f});
    worldObject.transform().setLocalScale({0.01f, 0.01f, 0.01f});

    SceneObject& nestedObject = make("Nested", &cameraless.transform());
    Canvas& nested = nestedObject.addComponent<Canvas>();
    // A nested canvas is laid out like an ordinary child. If it were treated as a root, the step
    // would replace 50 x 40 with the screen's size.
    nestedObject.transform().setSizeDelta({50.0f, 40.0f});

    host.step();
    EXPECT_EQ(cameraless.effectiveRenderMode(), CanvasRenderMode::Overlay);
    EXPECT_NEAR(worldHeight(cameraless.transform()), 2400.0f, 0.01f);
    EXPECT_EQ(world.transform().rect().size(), Vector2(300.0f, 200.0f)) << "world space: as authored";
    EXPECT_EQ(world.transform().position(), Vector3(5.0f, 6.0f, 7.0f));
    EXPECT_FALSE(nested.isRootCanvas());
    EXPECT_EQ(&nested.rootCanvas(), &cameraless);
    EXPECT_EQ(nested.transform().rect().size(), Vector2(50.0f, 40.0f)) << "nested canvases keep their rect";
}

// Native size is the sprite's pixels times the canvas reference divided by the sprite's own pixels
// per unit. The second case gives 200 * 100 / 200 = 100 wide, the third 200 * 50 / 100 = 100.
TEST_F(CanvasTest, SetNativeSizeUsesTheSpritePixelsAndTheCanvasReference) {
    Texture texture(400, 200, "sheet");
    struct Case {
        float spritePpu;
        float canvasPpu;
        Vector2 expected;
    };
    const Case cases[] = {
        {100.0f, 100.0f, {200.0f, 100.0f}},
        {200.0f, 100.0f, {100.0f, 50.0f}},
        {100.0f, 50.0f, {100.0f, 50.0f}},
    };
    Canvas& canvas = scaledCanvas(0.0f);
    for (const Case& c : cases) {
        // The sprite covers only a 200 x 100 part of the 400 x 200 texture, so using the texture's
        // size by mistake would double the results.
        auto sprite = Sprite::create(&texture, Rect(0.0f, 0.0f, 200.0f, 100.0f), {0.5f, 0.5f}, c.spritePpu);
        ASSERT_TRUE(sprite);
        canvas.setReferencePixelsPerUnit(c.canvasPpu);
        SceneObject& o = make("Icon", &canvas.transform());
        UiImage& image = o.addComponent<UiImage>();
        ASSERT_TRUE(o.transform().isRect()) << "a graphic makes a rect transform";
        // Starts with stretched anchors, under which sizeDelta is only added to the anchored span,
        // here 0.6 of the parent's width. setNativeSize therefore has to move the maximum anchor
        // onto the minimum before sizeDelta can equal the real size.
        o.transform().setAnchorMin({0.2f, 0.3f});
        o.transform().setAnchorMax({0.8f, 0.9f});
        image.setSprite(sprite.get());
        image.setNativeSize();
        EXPECT_EQ(o.transform().anchorMax(), Vector2(0.2f, 0.3f));
        EXPECT_EQ(o.transform().sizeDelta(), c.expected) << "ppu " << c.spritePpu << " / " << c.canvasPpu;
        EXPECT_EQ(o.transform().rect().size(), c.expected);
        destroy(o);
    }
    SceneObject& empty = make("Empty", &canvas.transform());
    UiImage& none = empty.addComponent<UiImage>();
    empty.transform().setSizeDelta({7.0f, 8.0f});
    none.setNativeSize();
    EXPECT_EQ(empty.transform().sizeDelta(), Vector2(7.0f, 8.0f)) << "no sprite: unchanged";
}

TEST_F(CanvasTest, CanvasGroupsMultiplyDownTheChain) {
    SceneObject& a = make("A");
    SceneObject& b = make("B", &a.transform());
    SceneObject& c = make("C", &b.transform());
    CanvasGroup& ga = a.addComponent<CanvasGroup>();
    CanvasGroup& gb = b.addComponent<CanvasGroup>();
    ga.setAlpha(0.5f);
    gb.setAlpha(0.4f);
    // C has no group of its own and takes the product of its ancestors, 0.5 * 0.4 = 0.2.
    EXPECT_NEAR(CanvasGroup::effectiveAlpha(c), 0.2f, 1e-6f);
    EXPECT_NEAR(CanvasGroup::effectiveAlpha(a), 0.5f, 1e-6f);
    gb.setIgnoreParentGroups(true);
    // B's own alpha still counts; only the groups above it drop out.
    EXPECT_NEAR(CanvasGroup::effectiveAlpha(c), 0.4f, 1e-6f) << "ignoreParentGroups ends the chain";
    gb.setIgnoreParentGroups(false);
    gb.setEnabled(false);
    EXPECT_NEAR(CanvasGroup::effectiveAlpha(c), 0.5f, 1e-6f) << "disabled groups do nothing";
    gb.setEnabled(true);

    EXPECT_TRUE(CanvasGroup::raycastsAllowed(c));
    ga.setBlocksRaycasts(false);
    // One blocking group anywhere up the chain is enough, even though B itself allows raycasts.
    // Cutting B off from its parents below lifts the block.
    EXPECT_FALSE(CanvasGroup::raycastsAllowed(c));
    gb.setIgnoreParentGroups(true);
    EXPECT_TRUE(CanvasGroup::raycastsAllowed(c));
    gb.setInteractable(false);
    EXPECT_FALSE(CanvasGroup::interactionAllowed(c));
    // Settings reach down the tree and not up, so B's flag leaves its parent A interactable.
    EXPECT_TRUE(CanvasGroup::interactionAllowed(a));

    ga.setAlpha(3.0f);
    EXPECT_FLOAT_EQ(ga.alpha(), 1.0f) << "clamped";
}

TEST_F(CanvasTest, MasksClipDescendantsAndNestedMasksIntersect) {
    Canvas& canvas = scaledCanvas(0.0f);  // 1080 x 2400 units, scale 1
    // makeRect comes first because a plain object has no rect transform to size. With the default
    // centre anchors, the position given is an offset from the parent's centre.
    auto place = [&](const char* name, Transform* parent, Vector2 centre, Vector2 size) -> SceneObject& {
        SceneObject& o = make(name, parent);
        o.transform().makeRect();
        o.transform().setSizeDelta(size);
        o.transform().setAnchoredPosition(centre);
        return o;
    };
    // Centred in the canvas: the canvas's local space has its origin in the middle.
    SceneObject& outer = place("Outer", &canvas.transform(), {0.0f, 0.0f}, {200.0f, 200.0f});
    outer.addComponent<RectMask>();
    // In canvas space outer covers -100 to 100 on both axes, and inner covers x 0 to 200 and y -50
    // to 50. They overlap in x 0 to 100 and y -50 to 50, which is the Rect(0, -50, 100, 100)
    // expected once both masks work.
    SceneObject& inner = place("Inner", &outer.transform(), {100.0f, 0.0f}, {200.0f, 100.0f});
    SceneObject& leaf = place("Leaf", &inner.transform(), {0.0f, 0.0f}, {10.0f, 10.0f});
    host.step();

    EXPECT_FALSE(UiClipping::clipRectFor(outer.transform())) << "a mask does not clip its own object";
    // The result is in the canvas's local space and may be empty, which means that no ancestor
    // clips the object. Check it before reading the rect.
    auto clip = UiClipping::clipRectFor(leaf.transform());
    ASSERT_TRUE(clip);
    EXPECT_EQ(*clip, Rect(-100.0f, -100.0f, 200.0f, 200.0f));

    // A Mask clips only with a graphic on its object.
    Mask& mask = inner.addComponent<Mask>();
    // Inner now has a Mask but no graphic, so the clip is still outer's rect alone. Adding the
    // image below is what makes it count.
    EXPECT_EQ(*UiClipping::clipRectFor(leaf.transform()), Rect(-100.0f, -100.0f, 200.0f, 200.0f));
    inner.addComponent<UiImage>();
    EXPECT_EQ(mask.graphic(), inner.getComponent<UiImage>());
    EXPECT_EQ(*UiClipping::clipRectFor(leaf.transform()), Rect(0.0f, -50.0f, 100.0f, 100.0f)) << "intersected";

    // isVisibleAt takes world points, so the canvas centre is added to each offset. Only the clip
    // is tested: the leaf spans x 95 to 105, yet 50 passes. -50 lies inside outer but not inner,
    // and 150 inside inner but not outer.
    Vector3 origin = canvas.transform().position();
    EXPECT_TRUE(UiClipping::isVisibleAt(leaf.transform(), origin + Vector3(50.0f, 0.0f, 0.0f)));
    EXPECT_FALSE(UiClipping::isVisibleAt(leaf.transform(), origin + Vector3(-50.0f, 0.0f, 0.0f)));
    EXPECT_FALSE(UiClipping::isVisibleAt(leaf.transform(), origin + Vector3(150.0f, 0.0f, 0.0f)));

    outer.getComponent<RectMask>()->setEnabled(false);
    EXPECT_EQ(*UiClipping::clipRectFor(leaf.transform()), Rect(0.0f, -50.0f, 200.0f, 100.0f));
    // Moves inner to x 400 to 600, clear of outer, which ends at 100. The result must be a rect
    // without width and not an empty optional, since that would mean unclipped and would show
    // everything.
    inner.transform().setAnchoredPosition({500.0f, 0.0f});
    outer.getComponent<RectMask>()->setEnabled(true);
    Rect apart = *UiClipping::clipRectFor(leaf.transform());
    EXPECT_FLOAT_EQ(apart.width, 0.0f) << "masks that do not meet show nothing";
}

// An image with its own hit shape, as the game derives one.
class LeftHalfImage : public UiImage {
public:
    // Works on screen pixels and ignores the camera. 540 is half of the 1080 screen width, and a
    // point exactly on it already counts as a miss.
    bool isRaycastLocationValid(Vector2 screenPoint, const Camera*) const override { return screenPoint.x < 540.0f; }
};

TEST_F(CanvasTest, RegisteredTypesComeFromTemplatesWithTheirFields) {
    registerUiTypes();
    // Registered before the template that names it is used. Passing UiImage's field table lets
    // template fields such as raycastTarget reach the subclass, which adds none of its own.
    ComponentRegistry::registerComponent<LeftHalfImage>("LeftHalfImage", UiImage::fieldTable());
    std::string error;
    // Enum fields are stored as numbers: renderMode 2 is WorldSpace, image type 3 Filled,
    // fillMethod 4 Radial360, overflowMode 1 Ellipsis and alignment 4 MiddleCenter. Reordering
    // those enums would change what existing templates mean, and the checks below would catch it.
    auto tpl = Template::parse(R"({"name":"Panel","components":[
            {"type":"Canvas","fields":{"renderMode":2,"sortingOrder":3,"planeDistance":50}},
            {"type":"CanvasGroup","fields":{"alpha":0.25,"interactable":false}}],
        "children":[
            {"name":"Icon","components":[{"type":"Image","fields":{"type":3,"fillAmount":0.25,"fillMethod":4,
                                                                  "color":{"r":1,"g":0,"b":0,"a":1}}}]},
            {"name":"Hit","components":[{"type":"LeftHalfImage","fields":{"raycastTarget":false}}]},
            {"name":"Label","components":[{"type":"RichLabel","fields":{"text":"<b>Hi</b>","fontSize":20,
                                                                       "enableAutoSizing":true,"overflowMode":1}}]},
            {"name":"Plain","components":[{"type":"Text","fields":{"text":"abc","fontSize":10,"alignment":4}}]},
            {"name":"Raw","components":[{"type":"RawImage","fields":{"uvRect":{"x":0.5,"y":0,"width":0.5,"height":1}}}]},
            {"name":"Sign","components":[{"type":"WorldRichLabel","fields":{"text":"world","sortingOrder":7}}]},
            {"name":"Clip","components":[{"type":"RectMask"},{"type":"Mask","fields":{"showMaskGraphic":false}}]}
        ]})",
                               "Panel", {}, &error);
    ASSERT_TRUE(tpl) << error;
    SceneObject& panel = instantiate(*tpl);
    Canvas* canvas = panel.getComponent<Canvas>();
    ASSERT_TRUE(canvas);
    EXPECT_EQ(canvas->renderMode(), CanvasRenderMode::WorldSpace);
    EXPECT_EQ(canvas->sortingOrder(), 3);
    EXPECT_FLOAT_EQ(canvas->planeDistance(), 50.0f);
    EXPECT_FLOAT_EQ(panel.getComponent<CanvasGroup>()->alpha(), 0.25f);
    EXPECT_FALSE(panel.getComponent<CanvasGroup>()->interactable());

    UiImage* icon = panel.transform().find("Icon")->gameObject().getComponent<UiImage>();
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->type(), ImageType::Filled);
    EXPECT_EQ(icon->fillMethod(), FillMethod::Radial360);
    EXPECT_FLOAT_EQ(icon->fillAmount(), 0.25f);
    EXPECT_EQ(icon->color(), Color::red());
    // The template does not mention raycastTarget for this image, so it keeps the default of true.
    EXPECT_TRUE(icon->raycastTarget());
    EXPECT_TRUE(icon->transform().isRect());

    SceneObject& hitObject = panel.transform().find("Hit")->gameObject();
    UiImage* hit = hitObject.getComponent<UiImage>();
    ASSERT_TRUE(hit) << "a subclass is found as an image";
    EXPECT_FALSE(hit->raycastTarget());
    EXPECT_TRUE(hit->isRaycastLocationValid({100.0f, 5.0f}, nullptr));
    EXPECT_FALSE(hit->isRaycastLocationValid({600.0f, 5.0f}, nullptr));
    EXPECT_TRUE(icon->isRaycastLocationValid({600.0f, 5.0f}, nullptr)) << "the default accepts every point";

    RichLabel* label = panel.transform().find("Label")->gameObject().getComponent<RichLabel>();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "<b>Hi</b>");
    EXPECT_FLOAT_EQ(label->fontSize(), 20.0f);
    EXPECT_TRUE(label->enableAutoSizing());
    EXPECT_EQ(label->overflowMode(), TextOverflowMode::Ellipsis);

    Text* plain = panel.transform().find("Plain")->gameObject().getComponent<Text>();
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->alignment(), TextAnchor::MiddleCenter);
    // Three characters at size 10, each 0.6 of the size wide: 3 * 10 * 0.6 = 18.
    EXPECT_FLOAT_EQ(plain->preferredWidth(), 18.0f);

    EXPECT_EQ(panel.transform().find("Raw")->gameObject().getComponent<RawImage>()->uvRect(),
              Rect(0.5f, 0.0f, 0.5f, 1.0f));
    WorldRichLabel* sign = panel.transform().find("Sign")->gameObject().getComponent<WorldRichLabel>();
    ASSERT_TRUE(sign);
    EXPECT_EQ(sign->sortingOrder(), 7);
    EXPECT_EQ(sign->text(), "world");
    EXPECT_FALSE(panel.transform().find("Clip")->gameObject().getComponent<Mask>()->showMaskGraphic());

    // Copies keep the fields.
    SceneObject& copy = instantiate(*icon->gameObject().parent());
    EXPECT_FLOAT_EQ(copy.transform().find("Icon")->gameObject().getComponent<UiImage>()->fillAmount(), 0.25f);
}

TEST_F(CanvasTest, GraphicDefaultsAndClampedValues) {
    SceneObject& o = make("Image");
    UiImage& image = o.addComponent<UiImage>();
    EXPECT_TRUE(image.raycastTarget());
    EXPECT_EQ(image.color(), Color::white());
    EXPECT_EQ(image.type(), ImageType::Simple);
    struct Case {
        float set, expected;
    };
    // One value below the range, one inside it and one above: the ends are clamped to 0 and 1, and
    // 0.3 passes unchanged.
    for (Case c : {Case{-0.5f, 0.0f}, Case{0.3f, 0.3f}, Case{1.5f, 1.0f}}) {
        image.setFillAmount(c.set);
        EXPECT_FLOAT_EQ(image.fillAmount(), c.expected);
    }
    Text& text = make("Text").addComponent<Text>();
    EXPECT_EQ(text.fontSize(), 14);
    EXPECT_TRUE(text.supportRichText());
    RichLabel& label = make("Label").addComponent<RichLabel>();
    EXPECT_FLOAT_EQ(label.fontSize(), 36.0f);
    EXPECT_TRUE(label.richText());
    EXPECT_TRUE(label.enableWordWrapping());
    Canvas& canvas = make("C").addComponent<Canvas>();
    EXPECT_FLOAT_EQ(canvas.planeDistance(), 100.0f);
    EXPECT_FLOAT_EQ(canvas.referencePixelsPerUnit(), 100.0f);
    // Canvas size is the screen divided by the scale, so zero cannot be accepted. The earlier
    // value of 1 stays in place.
    canvas.setScaleFactor(0.0f);  // refused with an error
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 1.0f);
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

TEST_F(CanvasTest, GraphicsDrawInPreOrderAndNestedSortingCanvasesApart) {
    // Root [Image] > A [Image, Mask hiding it] > A1 [Text]
    //              > B [Canvas overrideSorting] > B1 [Image]
    //              > C [Canvas] > C1 [Image]
    //              > D (inactive) [Image]
    //              > E [Image, disabled]
    Canvas& root = scaledCanvas(0.0f);
    UiImage& rootImage = root.gameObject().addComponent<UiImage>();
    SceneObject& a = make("A", &root.transform());
    a.addComponent<UiImage>();
    // Hides only A's own image. The mask stays on, and its child A1 is still drawn.
    a.addComponent<Mask>().setShowMaskGraphic(false);
    Text& a1 = make("A1", &a.transform()).addComponent<Text>();
    SceneObject& b = make("B", &root.transform());
    Canvas& nestedSorted = b.addComponent<Canvas>();
    // With its own sorting, B's content leaves the root's list and forms a separate one. C is a
    // canvas too, but without this flag its image stays in the root's list.
    nestedSorted.setOverrideSorting(true);
    UiImage& b1 = make("B1", &b.transform()).addComponent<UiImage>();
    SceneObject& c = make("C", &root.transform());
    c.addComponent<Canvas>();
    UiImage& c1 = make("C1", &c.transform()).addComponent<UiImage>();
    SceneObject& d = make("D", &root.transform());
    d.addComponent<UiImage>();
    d.setActive(false);
    make("E", &root.transform()).addComponent<UiImage>().setEnabled(false);

    std::vector<Graphic*> expected{&rootImage, &a1, &c1};
    // Parents come before children and siblings follow in order, so later entries draw on top. The
    // inactive D and the disabled image on E are left out.
    EXPECT_EQ(root.graphicsInDrawOrder(), expected);
    EXPECT_EQ(nestedSorted.graphicsInDrawOrder(), std::vector<Graphic*>{&b1});
    a.getComponent<Mask>()->setShowMaskGraphic(true);
    // A's image goes in after the root image and before its child A1, which gives root, A, A1, C1.
    expected.insert(expected.begin() + 1, a.getComponent<UiImage>());
    EXPECT_EQ(root.graphicsInDrawOrder(), expected);
    EXPECT_EQ(a1.canvas(), &root);
    // Which canvas a graphic belongs to and which list it is drawn in are separate questions: C1
    // belongs to C but is drawn in the root's list.
    EXPECT_EQ(c1.canvas(), c.getComponent<Canvas>()) << "the nearest canvas";
}

}  // namespace
}  // namespace platform
