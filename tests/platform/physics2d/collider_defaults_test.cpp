// The shapes colliders take by default: the sprite drawn on their object, else a unit shape.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/physics2d/BoxCollider.h"
#include "platform/physics2d/PolygonCollider.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/Template.h"
#include "platform/testing/TestHost.h"

namespace platform {
namespace {

using Points = std::vector<Vector2>;

// Corners run counter-clockwise from the bottom left. The order matters because the vectors are
// compared element by element, and the sprite rectangles expected below start at the same corner.
const Points kUnitSquare{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};

class ColliderDefaults : public ::testing::Test {
protected:
    void SetUp() override {
        // Registered before any test body runs, since the template test names these three types as
        // strings in its JSON.
        BoxCollider::registerType();
        PolygonCollider::registerType();
        SpriteRenderer::registerType();
    }

    SceneGraph& scene() { return host.runtime().scene(); }

    // 40 x 20 pixels at 20 per unit with the pivot at the bottom left: 2 x 1 units, centred at
    // (1, 0.5).
    TestHost host;
    std::unique_ptr<Texture> texture = std::make_unique<Texture>(40, 20, "tex");
    // Must stay declared after texture: members are initialised in declaration order, and this
    // initializer reads texture.get(). Destruction runs in reverse, so the sprite goes before the
    // texture it refers to.
    std::unique_ptr<Sprite> sprite = Sprite::create(Ref<Texture>(texture.get()), Rect(0, 0, 40, 20), {0, 0}, 20.0f);
};

TEST_F(ColliderDefaults, AddedCollidersTakeTheSpriteOrAUnitShape) {
    struct Case {
        const char* name;
        // Runs on the bare object before its colliders are added, so whatever renderer it sets up
        // is already there when they choose a shape.
        std::function<void(SceneObject&, Sprite&)> prepare;
        Vector2 size, offset;
        Points points;
    };
    const Case cases[] = {
        {"no renderer", [](SceneObject&, Sprite&) {}, {1, 1}, {0, 0}, kUnitSquare},
        {"renderer without a sprite", [](SceneObject& o, Sprite&) { o.addComponent<SpriteRenderer>(); }, {1, 1},
         {0, 0}, kUnitSquare},
        {"renderer with a sprite",
         [](SceneObject& o, Sprite& s) { o.addComponent<SpriteRenderer>().setSprite(&s); }, {2, 1}, {1, 0.5f},
         {{0, 0}, {2, 0}, {2, 1}, {0, 1}}},
        {"flipped renderer",
         [](SceneObject& o, Sprite& s) {
             // Flipping mirrors the rectangle about the pivot, not about its own centre: x 0..2
             // becomes -2..0, so the centre moves from 1 to -1 while the size stays (2, 1).
             auto& r = o.addComponent<SpriteRenderer>();
             r.setSprite(&s);
             r.setFlipX(true);
         },
         {2, 1}, {-1, 0.5f}, {{-2, 0}, {0, 0}, {0, 1}, {-2, 1}}},
        {"sliced renderer uses its size",
         [](SceneObject& o, Sprite& s) {
             auto& r = o.addComponent<SpriteRenderer>();
             r.setSprite(&s);
             r.setDrawMode(SpriteDrawMode::Sliced);
             // The renderer's size replaces the sprite's 2 x 1 units. With the pivot at the bottom
             // left, 4 x 3 spans (0, 0) to (4, 3), which puts the centre at (2, 1.5).
             r.setSize({4, 3});
         },
         {4, 3}, {2, 1.5f}, {{0, 0}, {4, 0}, {4, 3}, {0, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& object = scene().createObject(c.name);
        c.prepare(object, *sprite);
        auto& box = object.addComponent<BoxCollider>();
        auto& polygon = object.addComponent<PolygonCollider>();
        EXPECT_EQ(box.size(), c.size);
        EXPECT_EQ(box.offset(), c.offset);
        EXPECT_EQ(polygon.points(), c.points);
        // The two colliders store the same rectangle differently: the box moves its offset to the
        // centre, while the polygon puts the displacement into its points and leaves its offset at
        // zero.
        EXPECT_EQ(polygon.offset(), Vector2(0, 0));
    }
}

TEST_F(ColliderDefaults, GivenShapesAreKept) {
    // Set before the collider comes to life (its object inactive): kept when it wakes.
    SceneObject& object = scene().createObject("Inactive");
    object.addComponent<SpriteRenderer>().setSprite(sprite.get());
    // Done before the colliders are added, so that adding them does not yet settle their shapes
    // and the setters below come first.
    object.setActive(false);
    auto& box = object.addComponent<BoxCollider>();
    auto& polygon = object.addComponent<PolygonCollider>();
    box.setSize({3, 3});
    box.setOffset({0.25f, 0});
    polygon.setPoints({{0, 0}, {1, 0}, {0, 1}});
    object.setActive(true);
    // Taking the sprite on waking would have given size (2, 1) and offset (1, 0.5), so these
    // values show that nothing was overwritten.
    EXPECT_EQ(box.size(), Vector2(3, 3));
    EXPECT_EQ(box.offset(), Vector2(0.25f, 0));
    EXPECT_EQ(polygon.points(), (Points{{0, 0}, {1, 0}, {0, 1}}));

    // An offset alone is kept while the size comes from the sprite.
    SceneObject& shifted = scene().createObject("Shifted");
    shifted.setActive(false);
    shifted.addComponent<SpriteRenderer>().setSprite(sprite.get());
    auto& shiftedBox = shifted.addComponent<BoxCollider>();
    shiftedBox.setOffset({5, 5});
    shifted.setActive(true);
    EXPECT_EQ(shiftedBox.size(), Vector2(2, 1));
    EXPECT_EQ(shiftedBox.offset(), Vector2(5, 5));
}

TEST_F(ColliderDefaults, TemplatesAndCopies) {
    // One template object with a sprite: the box names its size, the polygon gives no points.
    const char* json = R"({"name":"Piece","components":[
        {"type":"SpriteRenderer","fields":{"sprite":{"asset":"piece"}}},
        {"type":"BoxCollider","fields":{"size":{"x":4}}},
        {"type":"PolygonCollider","fields":{"offset":{"x":1,"y":1}}}]})";
    std::string error;
    Sprite* piece = sprite.get();
    // The callback turns an asset key into an object: "piece" yields the fixture's sprite, any
    // other key an empty reference.
    auto tpl = Template::parse(json, "PieceAsset",
                               [piece](const std::string& key) { return key == "piece" ? Ref<Object>(piece) : Ref<Object>(); },
                               &error);
    ASSERT_TRUE(tpl) << error;
    SceneObject& live = scene().instantiate(*tpl);
    auto* box = live.getComponent<BoxCollider>();
    auto* polygon = live.getComponent<PolygonCollider>();
    ASSERT_NE(box, nullptr);
    ASSERT_NE(polygon, nullptr);
    EXPECT_EQ(box->size(), Vector2(4, 1)) << "a named size is kept (y from the (1, 1) default)";
    // Naming the size also keeps the sprite's centre (1, 0.5) out of the offset. The reverse does
    // not hold: in the test above, an offset given alone still lets the size come from the sprite.
    EXPECT_EQ(box->offset(), Vector2(0, 0));
    EXPECT_EQ(polygon->points(), (Points{{0, 0}, {2, 0}, {2, 1}, {0, 1}})) << "no points: the sprite rectangle";
    EXPECT_EQ(polygon->offset(), Vector2(1, 1));

    // A copy keeps the shapes of its original, even once the sprite changed.
    polygon->setPoints({{0, 0}, {3, 0}, {0, 3}});
    // 40 x 20 pixels at 5 per unit make 8 x 4 units about a central pivot. A copy that worked out
    // its default again would show that size instead of (4, 1).
    auto wide = Sprite::create(Ref<Texture>(texture.get()), Rect(0, 0, 40, 20), {0.5f, 0.5f}, 5.0f);
    live.getComponent<SpriteRenderer>()->setSprite(wide.get());
    SceneObject& copy = scene().instantiate(live);
    EXPECT_EQ(copy.getComponent<BoxCollider>()->size(), Vector2(4, 1));
    EXPECT_EQ(copy.getComponent<PolygonCollider>()->points(), (Points{{0, 0}, {3, 0}, {0, 3}}));

    // A copy of a collider that defaulted to the unit shape keeps it, sprite or not.
    SceneObject& plain = scene().createObject("Plain");
    // The collider goes on before the renderer, so it finds no sprite and settles on the unit
    // shape. The copy has the 8 x 4 sprite at hand and must still come out as 1 x 1.
    plain.addComponent<BoxCollider>();
    plain.addComponent<SpriteRenderer>().setSprite(wide.get());
    SceneObject& plainCopy = scene().instantiate(plain);
    EXPECT_EQ(plainCopy.getComponent<BoxCollider>()->size(), Vector2(1, 1));
}

}  // namespace
}  // namespace platform
