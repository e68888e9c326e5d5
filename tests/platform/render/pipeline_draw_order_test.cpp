// The per-camera pipeline: draw order, sorting groups, sprite masks, viewports and culling,
// checked on the screen picture by probing pixels.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/device/DeviceProfile.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/Renderer.h"
#include "platform/render/SortingGroup.h"
#include "platform/render/SpriteMask.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/ProjectSettings.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/testing/TestHost.h"
#include "tests/platform/render/screen_probe.h"

namespace platform {
namespace {

class PipelineDrawOrderTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_savedSettings = ProjectSettings::current();
        ProjectSettingsData settings = m_savedSettings;
        settings.sortingLayers = {"Default", "Front"};
        ProjectSettings::set(settings);
        m_host.runtime().device().screenWidth = 100;
        m_host.runtime().device().screenHeight = 100;
        m_texture->setFilterMode(FilterMode::Point);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) m_texture->setPixel(x, y, Color::white());
        // 4 texels at 4 per unit: a one-unit square around its centre.
        m_square = Sprite::create(Ref<Texture>(m_texture.get()), Rect(0, 0, 4, 4), Vector2(0.5f, 0.5f), 4.0f);
        Renderer::install(m_host.runtime());
    }
    void TearDown() override { ProjectSettings::set(m_savedSettings); }

    SceneGraph& scene() { return m_host.runtime().scene(); }

    // A square `size` units wide centred at (x, y, z), tinted `color`.
    SpriteRenderer& square(const char* name, Color color, float x, float y, float z, float size, int order,
                           const char* layer = "Default", Transform* parent = nullptr) {
        SceneObject& o = scene().createObject(name, parent);
        if (parent != nullptr)
            o.transform().setLocalPosition({x, y, z});
        else
            o.transform().setPosition({x, y, z});
        o.transform().setLocalScale({size, size, 1.0f});
        auto& r = o.addComponent<SpriteRenderer>();
        r.setSprite(Ref<Sprite>(m_square.get()));
        r.setColor(color);
        r.setSortingOrder(order);
        r.setSortingLayerName(layer);
        return r;
    }

    Camera& camera(const char* name, float depth) {
        SceneObject& o = scene().createObject(name);
        o.transform().setPosition({0.0f, 0.0f, -10.0f});
        auto& c = o.addComponent<Camera>();
        c.setDepth(depth);
        return c;
    }

    TestHost m_host;
    ProjectSettingsData m_savedSettings;
    std::unique_ptr<Texture> m_texture = std::make_unique<Texture>(4, 4, "white");
    std::unique_ptr<Sprite> m_square;
};

TEST_F(PipelineDrawOrderTest, ProbedPixelsFollowTheDrawOrder) {
    const Color red(1, 0, 0), green(0, 1, 0), blue(0, 0, 1), yellow(1, 1, 0), magenta(1, 0, 1),
        orange(1, 0.5f, 0), grey(0.5f, 0.5f, 0.5f), brown(0.6f, 0.4f, 0.2f), cyan(0, 1, 1), white(1, 1, 1),
        purple(0.5f, 0, 0.5f);

    // Camera A sees everything but layer 8 on the whole 100 x 100 screen: 10 pixels per unit,
    // world (x, y) at pixel (50 + 10x, 50 + 10y). Camera B draws after it (higher depth) into the
    // right half only, without clearing, and sees only layer 8.
    Camera& a = camera("A", 0.0f);
    a.setCullingMask(~(1 << 8));
    a.setBackgroundColor(Color(0, 0, 0));
    Camera& b = camera("B", 1.0f);
    b.setCullingMask(1 << 8);
    b.setClearFlags(CameraClearFlags::Nothing);
    b.setRect(Rect(0.5f, 0.0f, 0.5f, 1.0f));

    // Top row: a higher sorting layer beats a higher order.
    square("green", green, -3.0f, 3.0f, 0.0f, 2.0f, 5);
    square("red", red, -2.5f, 3.0f, 0.0f, 2.0f, -100, "Front");

    // A sorting group of order 10: seen from outside, its members sort by the group's keys and
    // beat the order-5 square; inside, yellow (3) covers blue (0).
    SceneObject& groupObject = scene().createObject("group");
    groupObject.transform().setPosition({2.0f, 3.0f, 0.0f});
    groupObject.addComponent<SortingGroup>().setSortingOrder(10);
    square("blue", blue, 0.0f, 0.0f, 0.0f, 2.0f, 0, "Default", &groupObject.transform());
    square("yellow", yellow, 0.75f, 0.0f, 0.0f, 2.0f, 3, "Default", &groupObject.transform());
    square("green2", green, 1.25f, 3.0f, 0.0f, 2.0f, 5);

    // Middle row: equal keys, the nearer one (made first) covers the farther; then equal keys
    // and distance, the later one covers the earlier.
    square("orange near", orange, -2.5f, 0.0f, 1.0f, 2.0f, 0);
    square("magenta far", magenta, -3.0f, 0.0f, 5.0f, 2.0f, 0);
    square("grey first", grey, 2.0f, 0.0f, 0.0f, 2.0f, 0);
    square("brown later", brown, 2.5f, 0.0f, 0.0f, 2.0f, 0);

    // Bottom row: a mask over x in [-3, -1]; cyan shows only inside it, white only outside.
    SceneObject& maskObject = scene().createObject("mask");
    maskObject.transform().setPosition({-2.0f, -3.0f, 0.0f});
    maskObject.transform().setLocalScale({2.0f, 2.0f, 1.0f});
    maskObject.addComponent<SpriteMask>().setSprite(Ref<Sprite>(m_square.get()));
    square("cyan inside", cyan, -2.5f, -3.0f, 0.0f, 2.0f, 1).setMaskInteraction(SpriteMaskInteraction::VisibleInside);
    square("white outside", white, -1.5f, -3.0f, 0.0f, 2.0f, 2).setMaskInteraction(SpriteMaskInteraction::VisibleOutside);

    // Camera B's square on layer 8 sits over a grey square camera A draws with a huge order.
    square("under B", grey, 2.5f, -2.0f, 0.0f, 2.0f, 1000);
    SpriteRenderer& onlyB = square("only B", purple, 0.0f, -2.0f, 0.0f, 1.0f, 0);
    onlyB.gameObject().setLayer(8);

    Image screen = captureFrame(m_host);
    ASSERT_EQ(screen.width, 100);
    ASSERT_EQ(screen.height, 100);

    const Rgb bg{0, 0, 0};
    auto rgb = [](Color c) {
        Color32 c32(c);
        return Rgb{c32.r, c32.g, c32.b};
    };
    struct Probe {
        const char* why;
        int x, y;
        Rgb expected;
    } probes[] = {
        {"green alone", 13, 80, rgb(green)},
        {"red's layer beats green's order", 27, 80, rgb(red)},
        {"green2 alone", 55, 80, rgb(green)},
        {"the group's order beats green2", 65, 80, rgb(blue)},
        {"inside the group, yellow's order beats blue", 75, 80, rgb(yellow)},
        {"yellow alone, past blue", 85, 80, rgb(yellow)},
        {"magenta alone", 13, 50, rgb(magenta)},
        {"the nearer orange covers the farther magenta", 27, 50, rgb(orange)},
        {"the later brown covers the earlier grey", 72, 50, rgb(brown)},
        {"outside the mask: no cyan", 17, 20, bg},
        {"inside the mask: cyan", 27, 20, rgb(cyan)},
        {"inside the mask: white hidden, cyan shown", 33, 20, rgb(cyan)},
        {"inside the mask, no cyan: white hidden", 38, 20, bg},
        {"outside the mask: white", 42, 20, rgb(white)},
        {"camera B draws after A", 75, 30, rgb(purple)},
        {"camera A culls layer 8", 48, 30, bg},
        {"camera B does not clear: A's grey stays around B's square", 67, 30, rgb(grey)},
    };
    for (const Probe& p : probes) EXPECT_EQ(at(screen, p.x, p.y), p.expected) << p.why << " at " << p.x << "," << p.y;
    EXPECT_GT(Renderer::pixelsThisFrame(), 0);
}

// The renderer's sort with a kept scratch list orders as the stable sort does: many items on
// few keys, so most of them tie and must keep the order they were added in.
TEST(DrawListSort, TheScratchSortKeepsTiesInTheirOrder) {
    struct Tag {
        int added;
        void operator()(DrawContext&) const {}
    };
    auto order = [](const DrawList& list) {
        std::vector<int> out;
        for (const DrawItem& item : list) out.push_back(item.draw.target<Tag>()->added);
        return out;
    };
    DrawList scratch;
    for (int n : {0, 1, 2, 3, 7, 8, 9, 33}) {
        SCOPED_TRACE(n);
        DrawList items;
        for (int i = 0; i < n; ++i) {
            DrawItem item;
            item.outer = {i % 3 == 0 ? 1 : 0, (i * 7) % 4, static_cast<double>(i % 2), 0};
            item.inner.sortingOrder = (i * 5) % 3;
            item.draw = Tag{i};
            items.push_back(std::move(item));
        }
        DrawList expected = items;
        sortDrawList(expected);
        sortDrawList(items, scratch);
        EXPECT_EQ(order(items), order(expected));
    }
}

TEST_F(PipelineDrawOrderTest, FlipsAndSlicedAndTiledModes) {
    // A 4 x 4 texture: left half red, right half blue; a quarter of a unit per texel.
    std::unique_ptr<Texture> halves = std::make_unique<Texture>(4, 4, "halves");
    halves->setFilterMode(FilterMode::Point);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) halves->setPixel(x, y, x < 2 ? Color(1, 0, 0) : Color(0, 0, 1));
    auto sprite = Sprite::create(Ref<Texture>(halves.get()), Rect(0, 0, 4, 4), Vector2(0.5f, 0.5f), 4.0f,
                                 Vector4(1, 1, 1, 1));
    camera("A", 0.0f);

    auto make = [&](const char* name, float x, float y, bool flipX, SpriteDrawMode mode, Vector2 size) {
        SceneObject& o = scene().createObject(name);
        o.transform().setPosition({x, y, 0.0f});
        auto& r = o.addComponent<SpriteRenderer>();
        r.setSprite(Ref<Sprite>(sprite.get()));
        r.setFlipX(flipX);
        r.setDrawMode(mode);
        if (mode != SpriteDrawMode::Simple) r.setSize(size);
    };
    make("simple", -3.0f, 3.0f, false, SpriteDrawMode::Simple, {});     // x in [-3.5, -2.5]
    make("flipped", -1.0f, 3.0f, true, SpriteDrawMode::Simple, {});     // x in [-1.5, -0.5]
    make("sliced", 2.0f, 3.0f, false, SpriteDrawMode::Sliced, {4, 1});  // x in [0, 4]
    make("tiled", 0.0f, -2.0f, false, SpriteDrawMode::Tiled, {3, 1});   // x in [-1.5, 1.5]

    Image screen = captureFrame(m_host);
    ASSERT_EQ(screen.width, 100);
    const Rgb r{255, 0, 0}, b{0, 0, 255};
    struct Probe {
        const char* why;
        int x, y;
        Rgb expected;
    } probes[] = {
        {"simple: left half red", 16, 80, r},
        {"simple: right half blue", 23, 80, b},
        {"flipped: left half blue", 36, 80, b},
        {"flipped: right half red", 43, 80, r},
        // The sliced quad keeps its one-texel borders (a quarter unit) and stretches the centre,
        // whose left half is red and right half blue: red up to the middle of the quad.
        {"sliced: left border red", 51, 80, r},
        {"sliced: left of the middle red", 68, 80, r},
        {"sliced: right of the middle blue", 72, 80, b},
        {"sliced: right border blue", 89, 80, b},
        // Tiles of one unit from the left edge: red-blue, red-blue, red-blue.
        {"tiled: first tile red", 37, 30, r},
        {"tiled: first tile blue", 43, 30, b},
        {"tiled: second tile red", 47, 30, r},
        {"tiled: second tile blue", 53, 30, b},
        {"tiled: third tile red", 57, 30, r},
    };
    for (const Probe& p : probes) EXPECT_EQ(at(screen, p.x, p.y), p.expected) << p.why << " at " << p.x << "," << p.y;
}

}  // namespace
}  // namespace platform
