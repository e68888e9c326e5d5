// UI drawing through the renderer: overlay canvases on the screen, graphics in hierarchy
// pre-order, rect-mask clipping, filled images and the dot-matrix text.
#include <gtest/gtest.h>

#include <string>

#include "platform/device/DeviceProfile.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/testing/TestHost.h"
#include "platform/ui/BuiltinFont.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "tests/platform/render/screen_probe.h"

namespace platform {
namespace {

class UiDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_host.runtime().device().screenWidth = 100;
        m_host.runtime().device().screenHeight = 100;
        m_canvas = &scene().createObject("canvas");
        m_canvas->addComponent<Canvas>();
    }
    SceneGraph& scene() { return m_host.runtime().scene(); }

    // A child whose rect spans screen pixels [x, x + w) x [y, y + h) of the 100 x 100 overlay;
    // a parent graphic's rect starts at parentMin.
    template <class G>
    G& graphic(const char* name, float x, float y, float w, float h, Transform* parent = nullptr,
               Vector2 parentMin = {}) {
        SceneObject& o = scene().createObject(name, parent != nullptr ? parent : &m_canvas->transform());
        G& g = o.addComponent<G>();
        Transform& t = g.rectTransform();
        t.setAnchorMin({0.0f, 0.0f});
        t.setAnchorMax({0.0f, 0.0f});
        t.setPivot({0.0f, 0.0f});
        t.setAnchoredPosition({x - parentMin.x, y - parentMin.y});
        t.setSizeDelta({w, h});
        return g;
    }

    Image frame() { return captureFrame(m_host); }

    TestHost m_host;
    SceneObject* m_canvas = nullptr;
};

TEST_F(UiDrawingTest, PreOrderClippingAndFill) {
    UiImage& parent = graphic<UiImage>("parent", 10, 10, 40, 40);
    parent.setColor(Color(0, 0, 1));
    graphic<UiImage>("child", 30, 30, 40, 40, &parent.rectTransform(), {10, 10}).setColor(Color(0, 1, 0));

    UiImage& masked = graphic<UiImage>("mask", 60, 60, 20, 20);
    masked.setColor(Color(0.5f, 0.5f, 0.5f));
    masked.gameObject().addComponent<RectMask>();
    graphic<UiImage>("clipped", 50, 50, 40, 40, &masked.rectTransform(), {60, 60}).setColor(Color(1, 0, 0));

    UiImage& filled = graphic<UiImage>("filled", 0, 85, 40, 10);
    filled.setColor(Color(1, 1, 0));
    filled.setType(ImageType::Filled);
    filled.setFillMethod(FillMethod::Horizontal);
    filled.setFillAmount(0.5f);

    Image screen = frame();
    ASSERT_EQ(screen.width, 100);
    const Rgb black{0, 0, 0}, blue{0, 0, 255}, green{0, 255, 0}, red{255, 0, 0}, yellow{255, 255, 0};
    struct Probe {
        const char* why;
        int x, y;
        Rgb expected;
    } probes[] = {
        {"parent alone", 15, 15, blue},
        {"the child draws after its parent", 40, 40, green},
        {"the child alone", 60, 35, green},
        {"clipped child inside the mask's rect", 70, 70, red},
        {"clipped child right of the mask's rect", 85, 55, black},
        {"clipped child above the mask's rect", 70, 85, black},
        {"filled half", 5, 90, yellow},
        {"unfilled half", 35, 90, black},
    };
    for (const Probe& p : probes) EXPECT_EQ(at(screen, p.x, p.y), p.expected) << p.why << " at " << p.x << "," << p.y;
}

TEST_F(UiDrawingTest, ATransparentHitAreaDrawsNothingAtAll) {
    graphic<UiImage>("under", 0, 0, 100, 100).setColor(Color(0, 0, 1));
    UiImage& catcher = graphic<UiImage>("catcher", 0, 0, 100, 100);
    catcher.setColor(Color(1, 1, 1, 0));
    ASSERT_TRUE(catcher.isTransparentHitArea());
    // The same colour over a sprite is no hit area (the image fades as its colour says).
    UiImage plain;
    plain.setColor(Color(1, 1, 1, 0.5f));
    EXPECT_FALSE(plain.isTransparentHitArea());
    // Without a colour an image draws white, which is what the marker keeps a tap catcher from.
    graphic<UiImage>("white", 60, 60, 20, 20);

    Image screen = frame();
    EXPECT_EQ(at(screen, 30, 30), (Rgb{0, 0, 255})) << "the image under the catcher shows as it is";
    EXPECT_EQ(at(screen, 70, 70), (Rgb{255, 255, 255}));
}

TEST_F(UiDrawingTest, TextDotsFollowTheBuiltinFontTable) {
    // Size 30: a glyph cell 18 x 36 pixels, dots 3 x 4 with one empty row above the glyph.
    struct Case {
        const char* what;
        std::string text;
        char32_t codePoint;
        FontStyle style;
    } cases[] = {
        {"an ASCII letter", "A", U'A', FontStyle::Normal},
        {"a digit", "7", U'7', FontStyle::Normal},
        {"a code point without a glyph: a hollow box", "\xC3\xA9", U'\u00E9', FontStyle::Normal},
    };
    Text& text = graphic<Text>("text", 10, 40, 60, 40);  // top edge at y = 80
    text.setFontSize(30);
    text.setColor(Color(1, 1, 1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        text.setText(c.text);
        text.setFontStyle(c.style);
        Image screen = frame();
        ASSERT_EQ(screen.width, 100);
        for (int row = 0; row < BuiltinFont::kRows; ++row) {
            for (int col = 0; col < BuiltinFont::kColumns; ++col) {
                int x = 10 + 3 * col + 1;
                int y = 80 - 4 * (row + 2) + 2;
                Rgb expected = BuiltinFont::dot(c.codePoint, col, row) ? Rgb{255, 255, 255} : Rgb{0, 0, 0};
                EXPECT_EQ(at(screen, x, y), expected) << "dot " << col << "," << row;
            }
        }
    }

    // Bold grows every stroke by a pixel to the right; italic leans the top row 6 pixels right.
    text.setText("\xC3\xA9");
    text.setFontStyle(FontStyle::Normal);
    Image normal = frame();
    text.setFontStyle(FontStyle::Bold);
    Image bold = frame();
    text.setFontStyle(FontStyle::Italic);
    Image italic = frame();
    const int topRowY = 80 - 8 + 2;
    EXPECT_EQ(at(normal, 25, topRowY), (Rgb{0, 0, 0}));  // first pixel right of the box
    EXPECT_EQ(at(bold, 25, topRowY), (Rgb{255, 255, 255}));
    EXPECT_EQ(at(italic, 11, topRowY), (Rgb{0, 0, 0}));
    EXPECT_EQ(at(italic, 17, topRowY), (Rgb{255, 255, 255}));
    EXPECT_EQ(at(italic, 32, topRowY), (Rgb{0, 0, 0}));
}

TEST_F(UiDrawingTest, OverlayDrawsOverCamerasAndNotWithoutAScreen) {
    SceneObject& camObject = scene().createObject("camera");
    camObject.transform().setPosition({0, 0, -10});
    camObject.addComponent<Camera>().setBackgroundColor(Color(0, 0, 1));
    graphic<UiImage>("panel", 0, 0, 50, 100).setColor(Color(1, 0, 0));

    m_host.step();  // nobody wants the screen: nothing is drawn, overlay included
    EXPECT_EQ(Renderer::pixelsThisFrame(), 0);
    Image screen = frame();
    EXPECT_EQ(at(screen, 25, 50), (Rgb{255, 0, 0}));
    EXPECT_EQ(at(screen, 75, 50), (Rgb{0, 0, 255}));
    EXPECT_EQ(Renderer::pixelsThisFrame(), 50 * 100);
}

TEST_F(UiDrawingTest, AWorldCanvasSortsAsOneItemAmongSprites) {
    m_canvas->getComponent<Canvas>()->setEnabled(false);
    SceneObject& camObject = scene().createObject("camera");
    camObject.transform().setPosition({0, 0, -10});
    camObject.addComponent<Camera>();  // 10 pixels per unit on the 100 x 100 screen

    auto texture = std::make_unique<Texture>(1, 1, "white");
    texture->setPixel(0, 0, Color::white());
    auto sprite = Sprite::create(Ref<Texture>(texture.get()), Rect(0, 0, 1, 1), Vector2(0.5f, 0.5f), 0.1f);  // 10 units
    auto square = [&](const char* name, Color color, int order, float x) {
        SceneObject& o = scene().createObject(name);
        o.transform().setPosition({x, 0, 0});
        auto& r = o.addComponent<SpriteRenderer>();
        r.setSprite(Ref<Sprite>(sprite.get()));
        r.setColor(color);
        r.setSortingOrder(order);
    };
    // A world canvas of order 10 whose two images both draw between the order-5 and order-20
    // squares: the canvas is one item, its graphics keep their hierarchy order inside it.
    square("low", Color(1, 0, 0), 5, -2.0f);    // x in [-7, 3]
    square("high", Color(0, 0, 1), 20, 5.0f);   // x in [0, 10]
    SceneObject& world = scene().createObject("world canvas");
    Canvas& canvas = world.addComponent<Canvas>();
    canvas.setRenderMode(CanvasRenderMode::WorldSpace);
    canvas.setSortingOrder(10);
    world.transform().setLocalScale({0.1f, 0.1f, 1.0f});  // 100 canvas units: 10 world units
    world.transform().setSizeDelta({100, 100});
    world.transform().setPosition({0, 0, 0});
    SceneObject& a = scene().createObject("a", &world.transform());
    a.addComponent<UiImage>().setColor(Color(0, 1, 0));
    a.transform().setSizeDelta({100, 20});
    a.transform().setAnchoredPosition({0, 0});
    SceneObject& b = scene().createObject("b", &world.transform());
    b.addComponent<UiImage>().setColor(Color(1, 1, 0));
    b.transform().setSizeDelta({20, 100});

    Image screen = frame();
    ASSERT_EQ(screen.width, 100);
    struct Probe {
        const char* why;
        int x, y;
        Rgb expected;
    } probes[] = {
        {"the low square alone", 10, 80, {255, 0, 0}},
        {"the canvas covers the low square", 10, 50, {0, 255, 0}},
        {"the later image covers the earlier one", 45, 50, {255, 255, 0}},
        {"the high square covers the canvas", 70, 50, {0, 0, 255}},
        {"the high square covers the canvas's second image", 55, 80, {0, 0, 255}},
        {"the second image alone over the low square", 45, 80, {255, 255, 0}},
    };
    for (const Probe& p : probes) EXPECT_EQ(at(screen, p.x, p.y), p.expected) << p.why << " at " << p.x << "," << p.y;
}

}  // namespace
}  // namespace platform
