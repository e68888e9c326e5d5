// The screen redrawn only where its draws changed comes out as the screen drawn whole: a scene of
// sprites (turned, scaled, masked, sorted), an overlay canvas and a label is changed step by
// step, and every step's picture is compared byte for byte with the same step drawn every draw
// straight onto the screen, and with every tile drawn again.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/device/DeviceProfile.h"
#include "platform/render/Camera.h"
#include "platform/render/RasterRowPool.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteMask.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/scene/Quaternion.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/testing/TestHost.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "tests/platform/render/screen_probe.h"

namespace platform {
namespace {

// 320 x 192 pixels: 5 x 3 tiles. The camera sees 16 pixels a unit.
struct World {
    // Declared first, so it is built before the other members and destroyed after them. The raw
    // pointers below borrow objects living in this host's scene, so they are good only as long as
    // the World is.
    TestHost host;
    Texture texture{8, 8, "checks"};
    // Both are cut from the one texture above, so rewriting a texel changes sprites that use
    // either of them.
    std::unique_ptr<Sprite> tile, half;
    SpriteRenderer* turned = nullptr;  // rotated, bilinear
    SpriteRenderer* big = nullptr;     // scaled up, over `turned` where they meet
    SpriteRenderer* masked = nullptr;  // shows inside the mask only
    SceneObject* mask = nullptr;
    UiImage* panel = nullptr;
    Text* label = nullptr;

    explicit World(Renderer::ScreenDrawing drawing) {
        Runtime& rt = host.runtime();
        rt.device().screenWidth = 320;
        rt.device().screenHeight = 192;
        Renderer::install(rt).setScreenDrawing(drawing);
        // Green rises with x and blue with y, so no mirrored or turned copy looks like the
        // original; the "flip" step depends on that to show. Column 0 is half transparent, which
        // lets what lies beneath a sprite affect the result.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                texture.setPixel(x, y, Color((x + y) % 2 == 0 ? 1.0f : 0.2f, x / 8.0f, y / 8.0f, (x == 0) ? 0.5f : 1.0f));
        // Eight texels at 8 per unit make this sprite one unit square, so an object's scale is
        // also its side in units: scale 2.5 covers 2.5 × 16 = 40 pixels.
        tile = Sprite::create(Ref<Texture>(&texture), Rect(0, 0, 8, 8), Vector2(0.5f, 0.5f), 8.0f);
        half = Sprite::create(Ref<Texture>(&texture), Rect(0, 0, 4, 8), Vector2(0.5f, 0.5f), 8.0f);

        SceneGraph& scene = rt.scene();
        SceneObject& cam = scene.createObject("camera");
        cam.transform().setPosition({0.0f, 0.0f, -10.0f});
        Camera& camera = cam.addComponent<Camera>();
        // This is half the view's height: 12 units over 192 pixels gives the 16 pixels a unit, and
        // 320 pixels across show x from -10 to 10.
        camera.setOrthographicSize(6.0f);
        camera.setBackgroundColor(Color(0.1f, 0.2f, 0.3f));

        turned = &sprite("turned", -5.0f, 1.0f, 2.5f, 0);
        turned->transform().setRotation(Quaternion::euler(0.0f, 0.0f, 30.0f));
        big = &sprite("big", -3.0f, 0.0f, 4.0f, 1);
        masked = &sprite("masked", 5.0f, -2.0f, 3.0f, 2);
        masked->setMaskInteraction(SpriteMaskInteraction::VisibleInside);
        // The mask covers x 4.5..6.5 and y -2.5..-0.5, wholly within the masked sprite's 3.5..6.5
        // and -3.5..-0.5. Moving or hiding it therefore changes visible pixels although the masked
        // sprite itself is untouched.
        mask = &scene.createObject("mask");
        mask->transform().setPosition({5.5f, -1.5f, 0.0f});
        mask->transform().setLocalScale({2.0f, 2.0f, 1.0f});
        mask->addComponent<SpriteMask>().setSprite(Ref<Sprite>(tile.get()));

        SceneObject& canvas = scene.createObject("overlay");
        canvas.addComponent<Canvas>();
        panel = &graphic<UiImage>(canvas, "panel", 200, 150, 100, 30);
        panel->setColor(Color(0.9f, 0.6f, 0.1f, 0.8f));
        // Shares the panel's corner and is 10 wider, so the translucent panel and the text overlap
        // and a change to either must redraw both.
        label = &graphic<Text>(canvas, "label", 200, 150, 110, 30);
        label->setText("Score 10");
    }

    // Every sprite sits at z 0, so the sorting order decides which one covers another where they
    // meet.
    SpriteRenderer& sprite(const char* name, float x, float y, float size, int order) {
        SceneObject& o = host.runtime().scene().createObject(name);
        o.transform().setPosition({x, y, 0.0f});
        o.transform().setLocalScale({size, size, 1.0f});
        auto& r = o.addComponent<SpriteRenderer>();
        r.setSprite(Ref<Sprite>(tile.get()));
        r.setSortingOrder(order);
        return r;
    }

    // Anchors and pivot all at the parent's lower-left corner make x and y the graphic's own
    // lower-left corner, and the size delta its full size.
    template <class G>
    G& graphic(SceneObject& canvas, const char* name, float x, float y, float w, float h) {
        G& g = host.runtime().scene().createObject(name, &canvas.transform()).addComponent<G>();
        Transform& t = g.rectTransform();
        t.setAnchorMin({0.0f, 0.0f});
        t.setAnchorMax({0.0f, 0.0f});
        t.setPivot({0.0f, 0.0f});
        t.setAnchoredPosition({x, y});
        t.setSizeDelta({w, h});
        return g;
    }
};

// Steps add up: each is applied to the World the earlier ones left, so moving or removing one can
// change what a later one shows.
struct Step {
    const char* change;
    std::function<void(World&)> apply;
    // When true, a step that shows must redraw at least one tile but not all; when false, it must
    // redraw every tile.
    bool local;  // touches a part of the screen only
};

const std::vector<Step>& steps() {
    // Order matters. After "move", `big` spans x -4..0 and still meets `turned`, which reaches
    // about x -3.29, so "reorder" shows. After "sprite", `big` is only 2 units wide, x -3..-1, and
    // the two no longer touch; reordering then would alter no pixel and fail the test. A name
    // starting with "nothing" marks a step expected to change no pixel and draw no tile.
    static const std::vector<Step> table = {
        {"nothing", [](World&) {}, true},
        {"move", [](World& w) { w.big->transform().setPosition({-2.0f, -1.0f, 0.0f}); }, true},
        {"recolour", [](World& w) { w.turned->setColor(Color(1.0f, 0.5f, 0.5f, 0.7f)); }, true},
        {"reorder", [](World& w) { w.turned->setSortingOrder(5); }, true},
        {"sprite", [](World& w) { w.big->setSprite(Ref<Sprite>(w.half.get())); }, true},
        {"flip", [](World& w) { w.big->setFlipX(true); }, true},
        {"mask moves", [](World& w) { w.mask->transform().setPosition({4.5f, -2.5f, 0.0f}); }, true},
        {"mask goes", [](World& w) { w.mask->setActive(false); }, true},
        {"text", [](World& w) { w.label->setText("Score 120"); }, true},
        {"panel colour", [](World& w) { w.panel->setColor(Color(0.2f, 0.9f, 0.4f, 0.5f)); }, true},
        {"remove", [](World& w) { w.turned->gameObject().setActive(false); }, true},
        {"add back", [](World& w) { w.turned->gameObject().setActive(true); }, true},
        {"texture rewritten", [](World& w) { w.texture.setPixel(3, 3, Color(0.0f, 1.0f, 0.0f)); }, true},
        {"camera colour", [](World& w) {
             w.host.runtime().scene().find("camera")->getComponent<Camera>()->setBackgroundColor(Color(0.5f, 0.5f, 0.5f));
         }, false},
        {"nothing again", [](World&) {}, true},
    };
    return table;
}

struct Pictures {
    std::vector<Image> pictures;  // the first frame, then one per step
    // One entry per step and none for the first frame, so tilesDrawn[i] belongs to pictures[i +
    // 1].
    std::vector<int> tilesDrawn;
    int tiles = 0;
};

Pictures play(Renderer::ScreenDrawing drawing) {
    // A fresh World for each run starts every drawing mode from the same scene, so pictures at
    // equal indices are comparable.
    World world(drawing);
    Pictures run;
    run.pictures.push_back(captureFrame(world.host));
    for (const Step& step : steps()) {
        step.apply(world);
        run.pictures.push_back(captureFrame(world.host));
        // Read straight after the capture, before the next step's frame replaces the count.
        run.tilesDrawn.push_back(Renderer::current().screenTilesDrawn());
    }
    run.tiles = Renderer::current().screenTiles();
    return run;
}

int differingPixels(const Image& a, const Image& b) {
    // Returning -1 keeps a size mismatch from passing as "no differing pixels", since callers
    // compare with 0.
    if (a.width != b.width || a.height != b.height || a.rgba.size() != b.rgba.size()) return -1;
    int n = 0;
    // Four bytes make a pixel, and a pixel counts once however many of its channels differ.
    for (size_t i = 0; i < a.rgba.size(); i += 4)
        if (a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] || a.rgba[i + 2] != b.rgba[i + 2] ||
            a.rgba[i + 3] != b.rgba[i + 3])
            ++n;
    return n;
}

TEST(ScreenChangedTiles, EveryStepIsThePictureOfAFullRedraw) {
    const Pictures direct = play(Renderer::ScreenDrawing::Direct);
    const Pictures all = play(Renderer::ScreenDrawing::AllTiles);
    const Pictures changed = play(Renderer::ScreenDrawing::ChangedTiles);
    ASSERT_EQ(changed.pictures.size(), steps().size() + 1);
    // 5 × 3 tiles; that the table also has 15 steps is coincidence.
    ASSERT_EQ(changed.tiles, 15);
    for (size_t i = 0; i < direct.pictures.size(); ++i) {
        const char* what = i == 0 ? "first frame" : steps()[i - 1].change;
        SCOPED_TRACE(what);
        EXPECT_EQ(differingPixels(direct.pictures[i], all.pictures[i]), 0) << "all tiles";
        EXPECT_EQ(differingPixels(direct.pictures[i], changed.pictures[i]), 0) << "changed tiles";
        if (i > 0) {
            // Each step shows: no step leaves the picture as it was, but "nothing".
            const bool still = std::string(what).rfind("nothing", 0) == 0;
            // Compares consecutive direct pictures, so a step with no visible effect fails here
            // instead of letting the tile comparisons pass without testing anything.
            EXPECT_EQ(differingPixels(direct.pictures[i - 1], direct.pictures[i]) == 0, still);
        }
    }
    for (size_t i = 0; i < steps().size(); ++i) {
        SCOPED_TRACE(steps()[i].change);
        const int drawn = changed.tilesDrawn[i];
        const bool still = std::string(steps()[i].change).rfind("nothing", 0) == 0;
        if (still)
            EXPECT_EQ(drawn, 0) << "nothing new: no tile drawn";
        else if (steps()[i].local)
            EXPECT_TRUE(drawn > 0 && drawn < changed.tiles) << drawn << " tiles drawn";
        else
            EXPECT_EQ(drawn, changed.tiles);
        // Holds for the "nothing" steps too, as this mode redraws regardless of change.
        EXPECT_EQ(all.tilesDrawn[i], all.tiles);
    }
}

// However many threads draw the tiles, the picture is the same.
TEST(ScreenChangedTiles, TheThreadCountChangesNoPixel) {
    // The count is static and outlives this test, so it is put back once both runs are done.
    const int before = RasterRowPool::threadCount();
    RasterRowPool::setThreadCount(1);
    EXPECT_EQ(RasterRowPool::threadCount(), 1);
    const Pictures one = play(Renderer::ScreenDrawing::AllTiles);
    RasterRowPool::setThreadCount(RasterRowPool::kMaxThreads + 5);
    EXPECT_EQ(RasterRowPool::threadCount(), RasterRowPool::kMaxThreads) << "capped";
    // The drawing mode differs from the single-thread run as well, so a mismatch here may come
    // from either the threads or the tile reuse; the test above tells them apart.
    const Pictures many = play(Renderer::ScreenDrawing::ChangedTiles);
    RasterRowPool::setThreadCount(before);
    for (size_t i = 0; i < one.pictures.size(); ++i) EXPECT_EQ(differingPixels(one.pictures[i], many.pictures[i]), 0) << i;
}

}  // namespace
}  // namespace platform
