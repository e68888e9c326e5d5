// Textures, render textures, sprites, atlases and materials as plain objects.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/device/DeviceProfile.h"
#include "platform/device/Log.h"
#include "platform/json/Value.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialSlot.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/Texture.h"
#include "platform/render/png.h"
#include "platform/scene/Scene.h"

namespace platform {
namespace {

// Builds small textures, sprites, atlases and materials by hand and checks them through exact
// texel values, null handles and logged messages. The three suite names are aliases of one
// fixture, which captures the log and empties it around a test, so a refused operation can be
// proved by the message it leaves. Tests own their objects through unique_ptr or on the stack and
// pass Ref handles to the code under test, so an owner has to outlive its handles' use unless the
// test destroys it on purpose. The active render texture, the temporary count and the device
// profile are reached through static calls, so tests release or restore what they change.
class LogCapture : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setCapture(true);
        Log::clear();
    }
    void TearDown() override { Log::clear(); }
};

using TextureTest = LogCapture;

// A 3 x 2 texture whose texel (x, y) has red = 10·x + y, so each texel is recognisable.
std::unique_ptr<Texture> numbered() {
    // The bottom row holds 0, 10, 20 and the top row 1, 11, 21, so a swapped axis or flipped row
    // shows up as a wrong number. The largest value, 21, fits the byte cast.
    auto t = std::make_unique<Texture>(3, 2, "numbered");
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) t->setPixel32(x, y, Color32(static_cast<uint8_t>(10 * x + y), 0, 0, 255));
    return t;
}

TEST_F(TextureTest, PixelsUseABottomLeftOriginAndTheWrapModeOutside) {
    auto t = numbered();
    // PNG rows run top to bottom, so texel (0, 0) is the first texel of the last row.
    EXPECT_EQ(t->image().rgba[(1 * 3 + 0) * 4], 0);
    // Image row 0 is the top row, y = 1, so its third texel holds 10·2 + 1 = 21. The factor 4
    // steps over the RGBA bytes of a texel.
    EXPECT_EQ(t->image().rgba[(0 * 3 + 2) * 4], 21);

    struct Case {
        TextureWrapMode wrap;
        int x, y;
        uint8_t red;
    };
    // Clamp pulls (9, 9) back to the corner (2, 1), giving 21. Repeat must wrap negatives upwards:
    // (-1, -1) also becomes (2, 1), which a bare C++ remainder would not give, since -1 % 3 is -1.
    // Repeat at (4, 3) becomes (1, 1), giving 11.
    const Case cases[] = {
        {TextureWrapMode::Clamp, 1, 1, 11},   {TextureWrapMode::Clamp, -5, 0, 0},   {TextureWrapMode::Clamp, 9, 9, 21},
        {TextureWrapMode::Repeat, 3, 0, 0},   {TextureWrapMode::Repeat, -1, -1, 21}, {TextureWrapMode::Repeat, 4, 3, 11},
    };
    for (const auto& c : cases) {
        t->setWrapMode(c.wrap);
        EXPECT_EQ(t->getPixel32(c.x, c.y).r, c.red) << "at " << c.x << ", " << c.y;
    }
    t->setPixel32(-1, 0, Color32(99, 99, 99, 99));  // outside: ignored
    // If writes wrapped as reads do under Repeat, x = 3 would land on texel (0, 0), and the read
    // below would give 99 instead of 0.
    t->setPixel32(3, 0, Color32(99, 99, 99, 99));
    t->setWrapMode(TextureWrapMode::Repeat);
    EXPECT_EQ(t->getPixel32(0, 0).r, 0);
    EXPECT_EQ(t->getPixel(1, 0), Color(10 / 255.0f, 0, 0, 1));
}

TEST_F(TextureTest, DefaultsAndInvalidSizes) {
    Texture t(4, 2);
    EXPECT_EQ(t.filterMode(), FilterMode::Bilinear);
    EXPECT_EQ(t.wrapMode(), TextureWrapMode::Clamp);
    EXPECT_EQ(t.getPixel32(3, 1), Color32(0, 0, 0, 0));

    // A constructor cannot return null, so a zero or negative size falls back to 1 x 1 and logs an
    // error. RenderTexture::getTemporary answers the same mistake with null.
    Texture bad(0, -3, "bad");
    EXPECT_EQ(bad.width(), 1);
    EXPECT_EQ(bad.height(), 1);
    EXPECT_TRUE(Log::contains(LogLevel::Error, "invalid size"));
}

TEST_F(TextureTest, LoadImageTakesPngOnlyAndEncodeRoundTrips) {
    auto t = numbered();
    const std::string png = t->encodeToPNG();
    // Starts at a different size to show that loadImage takes the dimensions from the PNG.
    Texture other(1, 1, "other");
    ASSERT_TRUE(other.loadImage(png));
    EXPECT_EQ(other.width(), 3);
    EXPECT_EQ(other.height(), 2);
    EXPECT_EQ(other.image(), t->image());

    // The inputs are no bytes at all, the opening bytes of a JPEG, and a PNG cut at 30 bytes. The
    // last has a correct signature but ends inside its header chunk, which runs to byte 33, so
    // checking the signature alone would not reject it.
    for (std::string_view bytes : {std::string_view(""), std::string_view("\xff\xd8\xff\xe0 jpeg"), std::string_view(png).substr(0, 30)}) {
        Log::clear();
        EXPECT_FALSE(other.loadImage(bytes));
        EXPECT_EQ(other.width(), 3) << "a failed load keeps the pixels";
        EXPECT_TRUE(Log::contains(LogLevel::Error, "loadImage needs PNG"));
    }
}

TEST_F(TextureTest, ReadPixelsCopiesFromTheActiveRenderTexture) {
    Texture target(3, 3, "target");
    // Relies on no render texture being active yet, so this call has no source to copy from.
    target.readPixels(Rect(0, 0, 1, 1), 0, 0);
    EXPECT_TRUE(Log::contains(LogLevel::Error, "needs an active render texture"));

    Ref<RenderTexture> rt = RenderTexture::getTemporary(4, 2);
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->format(), RenderTextureFormat::ARGB32);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) rt->setPixel32(x, y, Color32(static_cast<uint8_t>(10 * x + y), 1, 2, 255));
    RenderTexture::setActive(rt);

    // Source (1, 0)-(3, 2) lands at (1, 1): target (1,1) <- (1,0), (2,2) <- (2,1).
    Log::clear();
    target.readPixels(Rect(1, 0, 2, 2), 1, 1);
    EXPECT_FALSE(Log::contains(LogLevel::Warning, "outside"));
    EXPECT_EQ(target.getPixel32(1, 1).r, 10);
    EXPECT_EQ(target.getPixel32(2, 1).r, 20);
    EXPECT_EQ(target.getPixel32(1, 2).r, 11);
    EXPECT_EQ(target.getPixel32(2, 2).r, 21);
    EXPECT_EQ(target.getPixel32(0, 0), Color32(0, 0, 0, 0));

    // Reaching past either texture skips those pixels and says so.
    target.readPixels(Rect(3, 1, 2, 2), 0, 0);
    // Only source texel (3, 1) exists, and it holds 10·3 + 1 = 31. The other three have x = 4 or y
    // = 2, outside the 4 x 2 source.
    EXPECT_EQ(target.getPixel32(0, 0).r, 31);
    EXPECT_TRUE(Log::contains(LogLevel::Warning, "outside"));

    // Rectangles far too large or not numbers are refused without walking them.
    Log::clear();
    target.readPixels(Rect(0, 0, 1e9f, 1e9f), 0, 0);
    // NaN compares false with any bound, so a size limit written as "greater than" would let it
    // through. Both calls must log, hence the count of 2 below.
    target.readPixels(Rect(std::nanf(""), 0, 1, 1), 0, 0);
    EXPECT_EQ(Log::count(LogLevel::Error, "unusable rectangle"), 2u);
    EXPECT_EQ(target.getPixel32(1, 0).r, 0);
    target.readPixels(Rect(-30000, 0, 30002, 1), -30000, 0);  // large but valid: two pixels land
    // Source and target are offset alike, so steps 30000 and 30001 copy source x = 0 and 1 to
    // target x = 0 and 1. Texel (1, 0) therefore changes from 0 to 10.
    EXPECT_EQ(target.getPixel32(1, 0).r, 10);

    // The whole read-back matches the render texture's own PNG.
    Texture copy(4, 2, "copy");
    copy.readPixels(Rect(0, 0, 4, 2), 0, 0);
    EXPECT_EQ(copy.encodeToPNG(), rt->encodeToPNG());

    RenderTexture::releaseTemporary(rt);
    EXPECT_EQ(rt, nullptr);
    EXPECT_EQ(RenderTexture::active(), nullptr) << "releasing the active texture clears the target";
}

TEST_F(TextureTest, TemporaryRenderTexturesComeFromAPool) {
    // Counts are compared with this starting value, so temporaries left by other tests do not
    // matter.
    const int before = RenderTexture::temporaryCount();
    Ref<RenderTexture> a = RenderTexture::getTemporary(720, 1280, 0);
    Ref<RenderTexture> b = RenderTexture::getTemporary(2, 2, 24);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->width(), 720);
    EXPECT_EQ(a->height(), 1280);
    EXPECT_EQ(b->depth(), 24);
    EXPECT_EQ(RenderTexture::temporaryCount(), before + 2);

    b->setPixel32(0, 0, Color32(1, 2, 3, 4));
    // Drops the contents back to transparent black but keeps the object and its size. The count
    // goes down through releaseTemporary.
    b->release();
    EXPECT_EQ(b->getPixel32(0, 0), Color32(0, 0, 0, 0));
    EXPECT_EQ(b->width(), 2);

    EXPECT_EQ(RenderTexture::getTemporary(0, 10), nullptr);
    EXPECT_TRUE(Log::contains(LogLevel::Error, "invalid size"));

    // Lives on the stack, so releaseTemporary must not destroy it. It warns and leaves the object
    // alone.
    RenderTexture own(2, 2);
    RenderTexture::releaseTemporary(Ref<RenderTexture>(&own));
    EXPECT_FALSE(own.isDestroyed());
    EXPECT_TRUE(Log::contains(LogLevel::Warning, "not made by getTemporary"));

    RenderTexture::releaseTemporary(a);
    RenderTexture::releaseTemporary(b);
    RenderTexture::releaseTemporary(a);  // twice: none now, ignored
    EXPECT_EQ(RenderTexture::temporaryCount(), before);
}

TEST_F(TextureTest, SupportFollowsTheDeviceProfile) {
    DeviceProfile* before = &DeviceProfile::current();
    DeviceProfile profile;
    // Installs the address of a local, so the previous profile has to be put back before this
    // function returns. The flag changed after installation is seen at once, which shows that the
    // profile is read in place and not copied.
    DeviceProfile::install(&profile);
    EXPECT_TRUE(RenderTexture::supported());
    profile.supportsRenderTextures = false;
    EXPECT_FALSE(RenderTexture::supported());
    DeviceProfile::install(before);
}

using SpriteTest = LogCapture;

TEST_F(SpriteTest, BoundsFollowRectPivotAndPixelsPerUnit) {
    auto tex = std::make_unique<Texture>(200, 100, "tex");
    // The expected centre is measured from the pivot in world units, not in pixels.
    struct Case {
        Rect rect;
        Vector2 pivot;
        float ppu;
        Vector3 centre, size;
    };
    // Size is the rect's size over pixels per unit, and centre is (0.5 - pivot) times that size.
    // In the third case 50 x 40 at 50 gives 1 x 0.8, so the centre is (-0.5·1, 0.25·0.8) = (-0.5,
    // 0.2). The rect's position (10, 20) plays no part.
    const Case cases[] = {
        {Rect(0, 0, 200, 100), {0.5f, 0.5f}, 100, {0, 0, 0}, {2, 1, 0}},
        {Rect(0, 0, 200, 100), {0, 0}, 100, {1, 0.5f, 0}, {2, 1, 0}},
        {Rect(10, 20, 50, 40), {1, 0.25f}, 50, {-0.5f, 0.2f, 0}, {1, 0.8f, 0}},
        {Rect(0, 0, 200, 100), {0.5f, 0.5f}, 1, {0, 0, 0}, {200, 100, 0}},
    };
    for (const auto& c : cases) {
        auto s = Sprite::create(Ref<Texture>(tex.get()), c.rect, c.pivot, c.ppu);
        ASSERT_NE(s, nullptr);
        const Bounds b = s->bounds();
        EXPECT_NEAR(b.center.x, c.centre.x, 1e-6f);
        EXPECT_NEAR(b.center.y, c.centre.y, 1e-6f);
        EXPECT_NEAR(b.size().x, c.size.x, 1e-5f);
        EXPECT_NEAR(b.size().y, c.size.y, 1e-5f);
        EXPECT_EQ(b.size().z, 0.0f);
    }
    auto s = Sprite::create(Ref<Texture>(tex.get()), Rect(0, 0, 200, 100), {0.5f, 0.5f});
    EXPECT_EQ(s->pixelsPerUnit(), 100.0f);
    s->setName("bg");
    EXPECT_EQ(s->name(), "bg");
}

TEST_F(SpriteTest, CreateRefusesBadInput) {
    auto tex = std::make_unique<Texture>(8, 8, "tex");
    struct Case {
        bool withTexture;
        Rect rect;
        float ppu;
        const char* message;
    };
    // The whole rect has to fit: starting at x = 1 with width 8 reaches 9 on a texture 8 wide. A
    // zero width is refused with the same message.
    const Case cases[] = {
        {false, Rect(0, 0, 8, 8), 100, "texture is none"},
        {true, Rect(1, 0, 8, 8), 100, "does not lie inside"},
        {true, Rect(0, -1, 4, 4), 100, "does not lie inside"},
        {true, Rect(0, 0, 0, 4), 100, "does not lie inside"},
        {true, Rect(0, 0, 8, 8), 0, "pixelsPerUnit"},
        {true, Rect(0, 0, 8, 8), -1, "pixelsPerUnit"},
    };
    for (const auto& c : cases) {
        // Three cases expect the same text, so without this a message from an earlier case could
        // satisfy a later one.
        Log::clear();
        EXPECT_EQ(Sprite::create(c.withTexture ? Ref<Texture>(tex.get()) : Ref<Texture>(), c.rect, {0.5f, 0.5f}, c.ppu), nullptr)
            << c.message;
        EXPECT_TRUE(Log::contains(LogLevel::Error, c.message)) << c.message;
    }
}

TEST_F(SpriteTest, TextureReadsNoneOnceDestroyed) {
    auto tex = std::make_unique<Texture>(4, 4, "tex");
    auto sprite = Sprite::create(Ref<Texture>(tex.get()), Rect(0, 0, 4, 4), {0.5f, 0.5f}, 100, Vector4(1, 2, 3, 4));
    EXPECT_EQ(sprite->texture().get(), tex.get());
    EXPECT_EQ(sprite->border().z, 3.0f);
    // The object's memory is still held by the unique_ptr here, yet handles already read none.
    // Freeing it afterwards must not leave the sprite with a dangling pointer.
    destroy(*tex);
    EXPECT_EQ(sprite->texture(), nullptr);
    tex.reset();
    EXPECT_EQ(sprite->texture(), nullptr);
}

TEST_F(SpriteTest, AtlasHandsOutRenamableCopiesSharingThePage) {
    auto page = std::make_unique<Texture>(16, 16, "page");
    SpriteAtlas atlas("hud");
    // The atlas takes ownership of the sprites, while the page texture stays with the test and is
    // shared by handle.
    atlas.addSprite(std::make_unique<Sprite>(Ref<Texture>(page.get()), Rect(0, 8, 8, 8), Vector2(0.5f, 0.5f), 100.0f, Vector4(), "icon_coin"));
    atlas.addSprite(std::make_unique<Sprite>(Ref<Texture>(page.get()), Rect(8, 8, 6, 8), Vector2(0, 0), 50.0f, Vector4(), "icon_gem"));
    EXPECT_EQ(atlas.name(), "hud");
    EXPECT_EQ(atlas.spriteCount(), 2);

    auto coin = atlas.getSprite("icon_coin");
    auto again = atlas.getSprite("icon_coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->name(), "icon_coin(Clone)");
    EXPECT_NE(coin.get(), again.get()) << "each call makes a new sprite";
    EXPECT_NE(coin->instanceId(), again->instanceId());
    EXPECT_EQ(coin->texture().get(), page.get());
    EXPECT_EQ(coin->rect().y, 8.0f);
    coin->setName("icon_coin");
    EXPECT_EQ(atlas.getSprite("icon_coin")->name(), "icon_coin(Clone)") << "renaming a copy leaves the atlas alone";

    // Names are matched by exact case, and an unknown name gives null.
    EXPECT_EQ(atlas.getSprite("Icon_Coin"), nullptr);
    EXPECT_EQ(atlas.getSprite("missing"), nullptr);

    auto all = atlas.getSprites();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1]->name(), "icon_gem(Clone)");
    EXPECT_EQ(all[1]->pixelsPerUnit(), 50.0f);
}

using MaterialTest = LogCapture;

TEST_F(MaterialTest, ReadsMaterialFiles) {
    auto tex = std::make_unique<Texture>(2, 2, "glow_tex");
    // An unknown key yields an empty handle, which is how the unresolved texture below is
    // produced.
    auto lookup = [&](const std::string& key) { return key == "glow_tex" ? Ref<Texture>(tex.get()) : Ref<Texture>(); };
    using Json = nlohmann::ordered_json;

    // A property's kind follows from its JSON value: a number is read as a float, an object with
    // r, g, b, a as a colour, and a string as a texture key for the lookup.
    auto m = Material::fromJson(Json::parse(R"({"shader":"Sprites/Glow","color":{"r":1,"g":0.8,"b":0,"a":1},
        "mainTexture":{"asset":"glow_tex"},"properties":{"_Strength":0.5,"_Tint":{"r":0,"g":1,"b":0,"a":1},"_Mask":"nothing"}})"),
                                "glow", lookup, nullptr);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->name(), "glow");
    EXPECT_EQ(m->shaderName(), "Sprites/Glow");
    EXPECT_EQ(m->color(), Color(1, 0.8f, 0, 1));
    EXPECT_EQ(m->mainTexture().get(), tex.get());
    EXPECT_EQ(m->getFloat("_Strength"), 0.5f);
    EXPECT_EQ(m->getColor("_Tint"), Color::green());
    // A texture that cannot be found still leaves the property present, reading none, with a
    // warning. The material itself loads.
    EXPECT_TRUE(m->hasProperty("_Mask"));
    EXPECT_EQ(m->getTexture("_Mask"), nullptr);
    EXPECT_TRUE(Log::contains(LogLevel::Warning, "texture 'nothing'"));
    EXPECT_FALSE(m->hasProperty("_Other"));
    EXPECT_EQ(m->getFloat("_Other"), 0.0f);

    // Every field is optional, and neither a lookup nor an error string is needed when no texture
    // is named.
    auto plain = Material::fromJson(Json::object(), "plain", nullptr, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->shaderName(), "Sprites/Default");
    EXPECT_EQ(plain->color(), Color::white());

    struct Bad {
        const char* json;
        const char* error;
    };
    // Each entry gives one field the wrong JSON type, and the error must name that field.
    const Bad bad[] = {
        {"[1]", "JSON object"},
        {R"({"shader":3})", "shader"},
        {R"({"color":"red"})", "color"},
        {R"({"mainTexture":7})", "mainTexture"},
        {R"({"properties":[]})", "properties"},
    };
    for (const auto& b : bad) {
        std::string error;
        EXPECT_EQ(Material::fromJson(Json::parse(b.json), "x", lookup, &error), nullptr) << b.json;
        EXPECT_NE(error.find(b.error), std::string::npos) << b.json << ": " << error;
    }
}

TEST_F(MaterialTest, FirstMaterialReadMakesThisOwnersCopy) {
    Material shared("glow");
    shared.setColor(Color::red());
    MaterialSlot a, b;
    a.setShared(Ref<Material>(&shared));
    b.setShared(Ref<Material>(&shared));
    EXPECT_FALSE(a.hasInstance());

    // Sharing alone made no copy; this first call does, and it swaps the copy into the slot. Edits
    // through it reach neither the original nor slot b.
    Ref<Material> mine = a.material();
    ASSERT_NE(mine, nullptr);
    EXPECT_NE(mine.get(), &shared);
    EXPECT_EQ(mine->name(), "glow (Instance)");
    EXPECT_EQ(mine->color(), Color::red());
    EXPECT_EQ(a.shared(), mine) << "the owner uses its copy from then on";
    EXPECT_EQ(a.material(), mine) << "no second copy";

    mine->setColor(Color::blue());
    EXPECT_EQ(shared.color(), Color::red());
    EXPECT_EQ(b.shared()->color(), Color::red());

    // A new shared material drops the copy (handles to it read none).
    Material other("other");
    // The slot owns its copy, so code that keeps the handle must fetch it again after this call.
    a.setShared(Ref<Material>(&other));
    EXPECT_EQ(mine, nullptr);
    EXPECT_EQ(a.material()->name(), "other (Instance)");

    MaterialSlot empty;
    EXPECT_EQ(empty.material(), nullptr);
}

}  // namespace
}  // namespace platform
