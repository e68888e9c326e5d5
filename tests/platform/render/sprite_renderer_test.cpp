// Sprite renderers, sorting groups and sprite masks as scene data.
#include <gtest/gtest.h>

#include "platform/render/RenderComponents.h"
#include "platform/render/SortingGroup.h"
#include "platform/render/SpriteMask.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Quaternion.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/scene/Transform.h"
#include "platform/testing/TestHost.h"

namespace platform {
namespace {

// Each test gets a new fixture, with its own host and texture. The tests own their sprites and
// materials and hand out Refs made from plain pointers, so these objects have to outlive their use
// by the renderers.
class SpriteRendererTest : public ::testing::Test {
protected:
    // This runs once before the first test of the suite, not before each one.
    static void SetUpTestSuite() { registerRenderComponents(); }

    // 200 x 100 pixels at 100 ppu: 2 x 1 units.
    std::unique_ptr<Sprite> sprite(Vector2 pivot) {
        // The sprite refers to the fixture's texture, and the caller owns the sprite.
        return Sprite::create(Ref<Texture>(m_texture.get()), Rect(0, 0, 200, 100), pivot);
    }

    TestHost m_host;
    std::unique_ptr<Texture> m_texture = std::make_unique<Texture>(200, 100, "tex");
};

// Every row places one sprite and compares its world box. In the rotated row the 2 x 1 sprite has
// its pivot at the corner: a quarter turn sends (2, 0) to (0, 2) and (0, 1) to (-1, 0), so the box
// runs from (-1, 0) to (0, 2).
TEST_F(SpriteRendererTest, WorldBoundsTable) {
    struct Case {
        const char* what;
        Vector2 pivot;
        bool flipX, flipY;
        SpriteDrawMode mode;
        Vector2 size;
        Vector3 position, scale;
        // In degrees: 90 is the quarter turn.
        float rotationZ;
        Vector3 min, max;
    };
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, false, false, SpriteDrawMode::Simple, {}, {0, 0, 0}, {1, 1, 1}, 0, {-1, -0.5f, 0}, {1, 0.5f, 0}},
        {"bottom-left pivot, moved", {0, 0}, false, false, SpriteDrawMode::Simple, {}, {3, 4, 5}, {1, 1, 1}, 0, {3, 4, 5}, {5, 5, 5}},
        {"flipX mirrors about the pivot", {0, 0}, true, false, SpriteDrawMode::Simple, {}, {0, 0, 0}, {1, 1, 1}, 0, {-2, 0, 0}, {0, 1, 0}},
        {"flipY mirrors about the pivot", {0, 0}, false, true, SpriteDrawMode::Simple, {}, {0, 0, 0}, {1, 1, 1}, 0, {0, -1, 0}, {2, 0, 0}},
        {"scaled", {0.5f, 0.5f}, false, false, SpriteDrawMode::Simple, {}, {0, 0, 0}, {3, 2, 1}, 0, {-3, -1, 0}, {3, 1, 0}},
        {"rotated a quarter turn", {0, 0}, false, false, SpriteDrawMode::Simple, {}, {0, 0, 0}, {1, 1, 1}, 90, {-1, 0, 0}, {0, 2, 0}},
        {"sliced takes its size", {0.5f, 0.5f}, false, false, SpriteDrawMode::Sliced, {4, 3}, {0, 0, 0}, {1, 1, 1}, 0, {-2, -1.5f, 0}, {2, 1.5f, 0}},
        {"tiled, pivot top-right", {1, 1}, false, false, SpriteDrawMode::Tiled, {4, 3}, {0, 0, 0}, {1, 1, 1}, 0, {-4, -3, 0}, {0, 0, 0}},
    };
    // The sprites are kept outside the loop because the objects made in it are not removed at the
    // end of a pass, and their renderers still refer to them.
    std::vector<std::unique_ptr<Sprite>> sprites;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sprites.push_back(sprite(c.pivot));
        SceneObject& object = Scene::createObject(c.what);
        object.transform().setPosition(c.position);
        object.transform().setLocalScale(c.scale);
        object.transform().setRotation(Quaternion::euler(0, 0, c.rotationZ));
        auto& r = object.addComponent<SpriteRenderer>();
        r.setSprite(Ref<Sprite>(sprites.back().get()));
        r.setFlipX(c.flipX);
        r.setFlipY(c.flipY);
        r.setDrawMode(c.mode);
        // Simple rows leave their size empty, since that mode takes it from the sprite. For the
        // others the size is set after the mode, so it replaces the one taken over from the sprite
        // on leaving Simple.
        if (c.mode != SpriteDrawMode::Simple) r.setSize(c.size);
        const Bounds b = r.bounds();
        for (int axis = 0; axis < 3; ++axis) {
            // The tolerance allows for rounding, as the rotation goes through a quaternion and
            // need not give exact whole numbers.
            EXPECT_NEAR(b.min()[axis], c.min[axis], 1e-5f) << "min axis " << axis;
            EXPECT_NEAR(b.max()[axis], c.max[axis], 1e-5f) << "max axis " << axis;
        }
    }
}

// The steps build on one another, so their order matters: the size is zero without a sprite, the
// sprite's own in Simple, and in the other modes the one that was set, or the sprite's if none
// was.
TEST_F(SpriteRendererTest, SizeFollowsTheDrawMode) {
    auto s = sprite({0.5f, 0.5f});
    auto& r = Scene::createObject("R").addComponent<SpriteRenderer>();
    EXPECT_EQ(r.size(), Vector2::zero()) << "no sprite";
    EXPECT_EQ(r.bounds().size(), Vector3::zero());
    r.setSprite(Ref<Sprite>(s.get()));
    EXPECT_EQ(r.size(), Vector2(2, 1));
    r.setDrawMode(SpriteDrawMode::Sliced);
    EXPECT_EQ(r.size(), Vector2(2, 1)) << "leaving Simple starts from the sprite's size";
    r.setSize({5, 5});
    r.setDrawMode(SpriteDrawMode::Simple);
    // The 5 x 5 set above is hidden in Simple but not lost, as the change to Tiled shows.
    EXPECT_EQ(r.size(), Vector2(2, 1));
    r.setDrawMode(SpriteDrawMode::Tiled);
    EXPECT_EQ(r.size(), Vector2(5, 5)) << "a set size is kept";

    destroy(*s);
    // The reference reads as null once the sprite is destroyed, although the unique_ptr still
    // holds its address.
    EXPECT_EQ(r.sprite(), nullptr);
    EXPECT_EQ(r.color(), Color::white());
    EXPECT_EQ(r.sortingLayerName(), "Default");
    EXPECT_EQ(r.sortingLayerIndex(), 0);
    r.setSortingLayerName("NoSuchLayer");
    // An unknown layer name raises no error and gives index 0, the same as Default.
    EXPECT_EQ(r.sortingLayerIndex(), 0);
    EXPECT_EQ(r.maskInteraction(), SpriteMaskInteraction::None);
}

// Two renderers start with one material. Reading material() gives a renderer its own copy, while
// sharedMaterial() returns whatever is set at the time, so the test follows which object each of
// them points to.
TEST_F(SpriteRendererTest, MaterialIsCopiedPerRendererOnFirstRead) {
    Material shared("Sprites-Glow");
    shared.setColor(Color::red());
    auto& a = Scene::createObject("A").addComponent<SpriteRenderer>();
    auto& b = Scene::createObject("B").addComponent<SpriteRenderer>();
    a.setSharedMaterial(Ref<Material>(&shared));
    b.setSharedMaterial(Ref<Material>(&shared));

    EXPECT_EQ(a.sharedMaterial().get(), &shared) << "reading the shared material copies nothing";
    Ref<Material> own = a.material();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->name(), "Sprites-Glow (Instance)");
    // The copy takes the place of the shared material on this renderer, so both getters now return
    // it and a second read makes no further copy.
    EXPECT_EQ(a.sharedMaterial(), own);
    EXPECT_EQ(a.material(), own);
    own->setColor(Color::green());
    // Renderer b still points to the original, so its red shows that the change to green reached
    // only the copy.
    EXPECT_EQ(b.sharedMaterial()->color(), Color::red());
    EXPECT_EQ(b.material()->name(), "Sprites-Glow (Instance)");
    EXPECT_NE(b.material(), own);

    // A copy of the object takes the renderer's fields, its material included.
    SceneObject& copy = instantiate(a.gameObject());
    // The new renderer refers to the same material object: copying the scene object does not copy
    // the material behind it.
    EXPECT_EQ(copy.getComponent<SpriteRenderer>()->sharedMaterial(), own);
}

// The values in the text differ from what a new component would hold, so a field that was skipped
// shows up. The asset keys are turned into objects by the lookup.
TEST_F(SpriteRendererTest, ReadFromTemplates) {
    auto s = sprite({0.5f, 0.5f});
    Material mat("glow");
    // A key it does not know gives an empty reference. The sprite and the material stay owned by
    // the test.
    auto lookup = [&](const std::string& key) -> Ref<Object> {
        if (key == "icon") return Ref<Object>(s.get());
        if (key == "glow") return Ref<Object>(&mat);
        return {};
    };
    // Enums are written as numbers: drawMode 1 must read as Sliced and maskInteraction 2 as
    // VisibleOutside. Renumbering either enum would change what such text means.
    const char* text = R"({"name":"Piece","components":[
        {"type":"SpriteRenderer","fields":{"sprite":{"asset":"icon"},"color":{"r":1,"g":0,"b":0,"a":0.5},
          "flipX":true,"drawMode":1,"size":{"x":3,"y":4},"sortingLayerName":"Default","sortingOrder":7,
          "maskInteraction":2,"sharedMaterial":{"asset":"glow"}}},
        {"type":"SortingGroup","fields":{"sortingOrder":3}},
        {"type":"SpriteMask","fields":{"sprite":{"asset":"icon"},"alphaCutoff":0.5}}]})";
    std::string error;
    auto tpl = Template::parse(text, "Piece", lookup, &error);
    // The template is dereferenced next, so a failed parse has to end the test here, with the
    // parser's message.
    ASSERT_NE(tpl, nullptr) << error;
    SceneObject& piece = instantiate(*tpl);
    auto* r = piece.getComponent<SpriteRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->sprite().get(), s.get());
    EXPECT_EQ(r->color(), Color(1, 0, 0, 0.5f));
    EXPECT_TRUE(r->flipX());
    EXPECT_EQ(r->drawMode(), SpriteDrawMode::Sliced);
    // The size from the text wins over the sprite's 2 x 1, which a renderer leaving Simple would
    // otherwise start from.
    EXPECT_EQ(r->size(), Vector2(3, 4));
    EXPECT_EQ(r->sortingOrder(), 7);
    EXPECT_EQ(r->maskInteraction(), SpriteMaskInteraction::VisibleOutside);
    EXPECT_EQ(r->sharedMaterial().get(), &mat);
    ASSERT_NE(piece.getComponent<SortingGroup>(), nullptr);
    EXPECT_EQ(piece.getComponent<SortingGroup>()->sortingOrder(), 3);
    auto* mask = piece.getComponent<SpriteMask>();
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->sprite().get(), s.get());
    EXPECT_EQ(mask->alphaCutoff(), 0.5f);
    // A mask made without a template has 0.2, so the 0.5 above did come from the text.
    EXPECT_EQ(Scene::createObject("M").addComponent<SpriteMask>().alphaCutoff(), 0.2f);
}

// The leaf has no group of its own, so the answer must come from its ancestors. The highest
// enabled one wins and a disabled one is passed over: with the root off the middle group is found,
// with both off none is.
TEST_F(SpriteRendererTest, OutermostEnabledSortingGroup) {
    // Root(group) / Middle(group) / Leaf
    SceneObject& root = Scene::createObject("Root");
    SceneObject& middle = Scene::createObject("Middle", &root.transform());
    SceneObject& leaf = Scene::createObject("Leaf", &middle.transform());
    auto& rootGroup = root.addComponent<SortingGroup>();
    auto& middleGroup = middle.addComponent<SortingGroup>();

    struct Case {
        bool rootEnabled, middleEnabled;
        SortingGroup* expected;
    };
    const Case cases[] = {
        {true, true, &rootGroup},
        {false, true, &middleGroup},
        {true, false, &rootGroup},
        {false, false, nullptr},
    };
    for (const auto& c : cases) {
        // Both groups are set for every row, so no row depends on the one before.
        rootGroup.setEnabled(c.rootEnabled);
        middleGroup.setEnabled(c.middleEnabled);
        EXPECT_EQ(SortingGroup::outermost(leaf), c.expected) << c.rootEnabled << c.middleEnabled;
    }
    // An object with neither a group nor a parent gives null as well.
    EXPECT_EQ(SortingGroup::outermost(Scene::createObject("Alone")), nullptr);
}

}  // namespace
}  // namespace platform
