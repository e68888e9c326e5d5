// Presentation assets read from bundles: the packed fixture bundle and small bundles built here.
#include <gtest/gtest.h>

#include "platform/bundles/Bundle.h"
#include "platform/bundles/BundleEntry.h"
#include "platform/bundles/BundleFile.h"
#include "platform/bundles/Bundles.h"
#include "platform/device/Log.h"
#include "platform/render/AudioClip.h"
#include "platform/render/Font.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/Texture.h"
#include "platform/render/VideoClip.h"
#include "platform/render/png.h"
#include "platform/testing/TestHost.h"
#include "platform/ui/PresentationAssetKinds.h"
#include "tests/platform/json/DeepJson.h"

namespace platform {
namespace {

using Json = nlohmann::ordered_json;

// Ends in a slash so that callers can append a bundle path directly, as in kPackaged +
// "ui/ui_hud".
const std::string kPackaged = std::string(TOVANEST_FIXTURE_CONTENT_DIR) + "/packaged/";

TestHostOptions fixtureOptions() {
    TestHostOptions options;
    options.readOnlyDir = TOVANEST_FIXTURE_CONTENT_DIR;
    return options;
}

// Loads the packed HUD bundle afresh for each test through the asynchronous route. m_host is
// declared before m_hud, so members are destroyed in reverse and the bundle reference goes before
// the host that loaded it.
class FixtureAtlasTest : public ::testing::Test {
protected:
    // Runs once before the suite's first SetUp, so the asset kinds are registered when the bundle
    // is opened. BuiltBundleTest makes the same call, which lets either suite run alone but means
    // that registering twice in one process has to work.
    static void SetUpTestSuite() { registerPresentationAssetKinds(); }

    void SetUp() override {
        auto op = Bundles::loadFromFileAsync(kPackaged + "ui/ui_hud");
        // The load is asynchronous and gets exactly one host step to finish. If it came to need
        // more steps, the isDone() check would stop the test before bundle() is read.
        m_host.step();
        ASSERT_TRUE(op->isDone());
        m_hud = op->bundle();
        ASSERT_NE(m_hud, nullptr);
    }

    TestHost m_host{fixtureOptions()};
    Ref<Bundle> m_hud;
};

// The fixture's three pictures: icon_coin 8 x 8, icon_gem 6 x 10 (both default meta) and frame
// 4 x 4 (ppu 50, pivot 0, 0, border 1 on every side), all packed into the atlas "hud".
TEST_F(FixtureAtlasTest, PackedSpritesAreRectanglesOfTheirPage) {
    struct Case {
        const char* name;
        float width, height, ppu;
        Vector2 pivot;
        Vector4 border;
    };
    const Case cases[] = {
        {"icon_coin", 8, 8, 100, {0.5f, 0.5f}, {}},
        {"icon_gem", 6, 10, 100, {0.5f, 0.5f}, {}},
        {"frame", 4, 4, 50, {0, 0}, {1, 1, 1, 1}},
    };
    // The page is loaded by its full entry path, while the sprites below are found by their bare
    // names.
    Ref<Texture> page = m_hud->loadAsset<Texture>("atlases/hud_page0.png");
    ASSERT_NE(page, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<Sprite> sprite = m_hud->loadAsset<Sprite>(c.name);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->name(), c.name);
        // Compares identity, not content: the page loaded directly and the page reached through a
        // sprite must be one shared object. Decoding it once per sprite would fail here.
        EXPECT_EQ(sprite->texture(), page) << "a packed sprite shows its page";
        const Rect r = sprite->rect();
        EXPECT_EQ(r.width, c.width);
        EXPECT_EQ(r.height, c.height);
        EXPECT_EQ(sprite->pixelsPerUnit(), c.ppu);
        EXPECT_EQ(sprite->pivot(), c.pivot);
        EXPECT_EQ(sprite->border(), c.border);
        // Size in world units is pixels divided by pixels per unit: icon_gem is 6 / 100 = 0.06
        // wide and frame is 4 / 50 = 0.08.
        EXPECT_NEAR(sprite->bounds().size().x, c.width / c.ppu, 1e-6f);

        // The rect is in texture pixels (bottom-left origin); the packer's rect counts rows from
        // the top. Both name the same texels, which the packed pixels confirm.
        const int entry = m_hud->findEntry(c.name);
        // findEntry gives a negative index for an unknown name, so this has to stop the test
        // before the cast to size_t turns it into a huge index.
        ASSERT_GE(entry, 0);
        const Json& packedRect = m_hud->file().entries()[static_cast<size_t>(entry)].meta["rect"];
        EXPECT_EQ(r.x, packedRect["x"].get<float>());
        // Flips the vertical origin. On a page 16 high, for example, a picture 8 high packed at y
        // 0 from the top has its lower edge at 16 - 0 - 8 = 8 from the bottom.
        EXPECT_EQ(r.y, static_cast<float>(page->height()) - packedRect["y"].get<float>() - c.height);
    }
}

TEST_F(FixtureAtlasTest, AtlasGivesRenamableCopiesOfItsSprites) {
    Ref<SpriteAtlas> atlas = m_hud->loadAsset<SpriteAtlas>("hud");
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->name(), "hud");
    EXPECT_EQ(atlas->spriteCount(), 3);

    // getSprite hands out a copy rather than the stored sprite: it has its own instance id and a
    // "(Clone)" suffix, while the page and the rect stay the same as the loaded sprite's. A caller
    // can therefore rename the copy without touching the bundle's asset.
    auto coin = atlas->getSprite("icon_coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->name(), "icon_coin(Clone)");
    Ref<Sprite> loaded = m_hud->loadAsset<Sprite>("icon_coin");
    EXPECT_EQ(coin->texture(), loaded->texture());
    EXPECT_EQ(coin->rect().x, loaded->rect().x);
    EXPECT_EQ(coin->rect().y, loaded->rect().y);
    EXPECT_NE(coin->instanceId(), loaded->instanceId());
    EXPECT_EQ(atlas->getSprite("icon_none"), nullptr);

    // The copy shows the same texels as the source picture: its corner texel is the picture's.
    Ref<Texture> page = coin->texture();
    // Decodes the page again from the raw entry bytes, so the expected colour does not come from
    // the Texture being checked.
    const auto source = decodePng(std::string(m_hud->file().payload(m_hud->file().entries()[static_cast<size_t>(
                                      m_hud->findEntry("atlases/hud_page0.png"))])));
    ASSERT_TRUE(source);
    // Decoded rows run from the top and the rect counts from the bottom, so the sprite's top row
    // is page height - y - height. With a page 16 high, y 8 and height 8, that is row 0.
    const int topRowOfSprite = page->height() - static_cast<int>(coin->rect().y) - static_cast<int>(coin->rect().height);
    // Byte offset of the sprite's top-left texel: (row * page width + column) times 4, for one
    // byte each of red, green, blue and alpha.
    const size_t at = (static_cast<size_t>(topRowOfSprite) * static_cast<size_t>(page->width()) +
                       static_cast<size_t>(coin->rect().x)) * 4;
    const Color32 expected(source->rgba[at], source->rgba[at + 1], source->rgba[at + 2], source->rgba[at + 3]);
    // getPixel32 counts rows from the bottom, so the top row is yMax - 1. In the example above
    // that is 15, the same texel as decoded row 0.
    EXPECT_EQ(page->getPixel32(static_cast<int>(coin->rect().x), static_cast<int>(coin->rect().yMax()) - 1), expected);
}

TEST_F(FixtureAtlasTest, MaterialFromTheFixture) {
    Ref<Material> glow = m_hud->loadAsset<Material>("glow");
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->name(), "glow");
    EXPECT_EQ(glow->shaderName(), "Sprites/Default");
    EXPECT_EQ(glow->color(), Color(1, 0.8f, 0, 1));
}

// A bundle made in memory, read without a runtime.
class BuiltBundleTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registerPresentationAssetKinds(); }
    void SetUp() override {
        // Captured messages are what the failure tests look at. Clearing them here keeps a message
        // from an earlier test from satisfying a later Log::contains.
        Log::setCapture(true);
        Log::clear();
    }

    // The braces fill BundleFile::Asset by position, so the order path, kind, payload, meta must
    // match the struct. An empty meta object leaves the import settings at their defaults.
    static BundleFile::Asset asset(std::string path, std::string kind, std::string payload, Json meta = Json::object()) {
        return {std::move(path), std::move(kind), std::move(payload), std::move(meta)};
    }

    std::unique_ptr<Bundle> make(const std::vector<BundleFile::Asset>& assets) {
        std::string error;
        // Goes through the writer and then the parser, so the tests read the same byte format a
        // bundle file has instead of a hand-made index.
        auto file = BundleFile::parse(BundleFile::write("built", assets), &error);
        EXPECT_TRUE(file) << error;
        return std::make_unique<Bundle>(std::move(*file), nullptr);
    }

    static std::string picture(int w, int h, uint8_t red) {
        Image image;
        image.width = w;
        image.height = h;
        // Filling with 255 first makes the picture opaque, and the loop then overwrites only the
        // first byte of each group of four. A red of 9 gives texels of (9, 255, 255, 255).
        image.rgba.assign(static_cast<size_t>(w * h * 4), 255);
        for (size_t i = 0; i < image.rgba.size(); i += 4) image.rgba[i] = red;
        return encodePng(image);
    }
};

TEST_F(BuiltBundleTest, SpriteEntryYieldsSpriteAndTexture) {
    // At 20 pixels per unit the 40 x 10 picture measures 2 x 0.5 units, the factors used in the
    // bounds checks below. A pivot y of 1 is the top edge, so the centre lies below the pivot and
    // its y is negative.
    Json meta = {{"pixelsPerUnit", 20}, {"pivot", {{"x", 0.25}, {"y", 1}}}, {"border", {{"x", 1}, {"y", 2}, {"z", 3}, {"w", 4}}}};
    auto bundle = make({asset("art/bg.png", "sprite", picture(40, 10, 7), meta), asset("art/plain.png", "texture", picture(3, 3, 9))});

    Ref<Sprite> bg = bundle->loadAsset<Sprite>("bg");
    // One "sprite" entry answers to two types under one name. The requested type picks which
    // object comes back, and the texture must be the one the sprite shows.
    Ref<Texture> bgTexture = bundle->loadAsset<Texture>("bg");
    ASSERT_NE(bg, nullptr);
    ASSERT_NE(bgTexture, nullptr);
    EXPECT_EQ(bg->texture(), bgTexture);
    EXPECT_EQ(bgTexture->name(), "bg");
    EXPECT_EQ(bg->rect().width, 40.0f);
    EXPECT_EQ(bg->rect().height, 10.0f);
    EXPECT_EQ(bg->pivot(), Vector2(0.25f, 1));
    EXPECT_EQ(bg->border(), Vector4(1, 2, 3, 4));
    EXPECT_NEAR(bg->bounds().center.x, 0.5f, 1e-6f);   // (0.5 - 0.25) * 2
    EXPECT_NEAR(bg->bounds().center.y, -0.25f, 1e-6f);  // (0.5 - 1) * 0.5
    EXPECT_EQ(bundle->loadAsset(std::string_view("bg")), Ref<Object>(bg.get())) << "the sprite is the main object";

    Ref<Texture> plain = bundle->loadAsset<Texture>("plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getPixel32(2, 2).r, 9);
    EXPECT_EQ(bundle->loadAsset<Sprite>("plain"), nullptr) << "a texture entry makes no sprite";
}

TEST_F(BuiltBundleTest, MaterialsAndFontsResolveTheirAssetKeys) {
    // Order matters here: two entries have the bare name "glow", and the sprite is listed first.
    // The font's material key and the material's texture key both go through that name.
    auto bundle = make({
        asset("art/glow.png", "sprite", picture(2, 2, 1)),
        asset("mats/glow.mat", "material", R"({"shader":"UI/Glow","mainTexture":"glow","color":{"r":0.5,"g":0.5,"b":0.5,"a":1}})"),
        asset("fonts/title.font", "font", R"({"material":{"asset":"glow"},"advance":0.5})"),
        asset("fonts/plain.font", "font", R"({})"),
        asset("sfx/pop.audio", "audio", R"({"length":0.75})"),
        asset("video/intro.video", "video", R"({"duration":12.5,"width":1080,"height":1920})"),
        asset("video/blank.video", "video", R"({})"),
    });
    // "glow" names the sprite first (index order); the material is reached by its path.
    Ref<Material> mat = bundle->loadAsset<Material>("mats/glow.mat");
    ASSERT_NE(mat, nullptr);
    EXPECT_EQ(mat->shaderName(), "UI/Glow");
    EXPECT_EQ(mat->mainTexture(), bundle->loadAsset<Texture>("art/glow.png")) << "a sprite key gives its texture";

    Ref<Font> title = bundle->loadAsset<Font>("title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->advance(), 0.5f);
    EXPECT_EQ(title->lineHeight(), 1.2f);
    // The lookup stops at the first "glow" and does not go on to mats/glow.mat. An unresolved
    // material costs the font only its material: it still loads, with a warning instead of an
    // error.
    EXPECT_EQ(title->material(), nullptr) << "the key names a sprite, not a material";
    EXPECT_TRUE(Log::contains(LogLevel::Warning, "material 'glow' was not found"));

    Ref<Font> plain = bundle->loadAsset<Font>("plain");
    ASSERT_NE(plain, nullptr);
    // An empty object is a valid font, and 0.6 and 1.2 are the values for missing fields. The
    // title font above sets only its advance and so shares the 1.2.
    EXPECT_EQ(plain->advance(), 0.6f);
    EXPECT_EQ(plain->lineHeight(), 1.2f);

    Ref<AudioClip> pop = bundle->loadAsset<AudioClip>("pop");
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->length(), 0.75);

    struct VideoCase {
        const char* name;
        double duration;
        int width, height;
    };
    // The blank clip shows that missing video fields read as zero and do not make the load fail.
    for (const VideoCase& v : {VideoCase{"intro", 12.5, 1080, 1920}, VideoCase{"blank", 0.0, 0, 0}}) {
        SCOPED_TRACE(v.name);
        Ref<VideoClip> clip = bundle->loadAsset<VideoClip>(v.name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name(), v.name);
        EXPECT_EQ(clip->duration(), v.duration);
        EXPECT_EQ(clip->width(), v.width);
        EXPECT_EQ(clip->height(), v.height);
    }
}

TEST_F(BuiltBundleTest, BrokenEntriesLogAndGiveNone) {
    // Pairs a broken entry with a piece of the error it must log, so a case cannot pass by failing
    // for some other reason.
    struct Case {
        BundleFile::Asset entry;
        const char* logged;
    };
    std::vector<Case> cases;
    cases.push_back({asset("a/notpng.png", "sprite", "GIF89a"), "not a readable PNG"});
    cases.push_back({asset("a/tex.png", "texture", ""), "not a readable PNG"});
    // World size is pixels divided by this value, so zero cannot be used as a scale.
    cases.push_back({asset("a/badppu.png", "sprite", picture(2, 2, 0), {{"pixelsPerUnit", 0}}), "pixelsPerUnit"});
    // A "texture" key in the meta marks a packed sprite, which has no picture of its own. The
    // empty payload is therefore fine, and the failure is the page that the bundle does not hold.
    cases.push_back({asset("a/nopage.png", "sprite", "", {{"texture", "atlases/none.png"}, {"rect", {{"x", 0}}}}), "atlas page"});
    // The page is 4 x 4, and x 2 + width 4 = 6 runs past its right edge.
    cases.push_back({asset("a/outside.png", "sprite", "",
                           {{"texture", "a/page.png"}, {"rect", {{"x", 2}, {"y", 0}, {"width", 4}, {"height", 4}}}}),
                     "outside the atlas page"});
    cases.push_back({asset("a/atlas1.atlas", "atlas", "not json"), "not valid JSON"});
    // Here the page list is present but names an absent entry; the next case lacks the list
    // itself, which is a different error.
    cases.push_back({asset("a/atlas2.atlas", "atlas", R"({"pages":["a/none.png"],"sprites":[]})"), "is missing"});
    cases.push_back({asset("a/atlas3.atlas", "atlas", R"({"sprites":[]})"), "\"pages\" and \"sprites\""});
    cases.push_back({asset("a/m.mat", "material", R"({"color":5})"), "\"color\""});
    cases.push_back({asset("a/f.font", "font", R"({"lineHeight":-1})"), "lineHeight"});
    cases.push_back({asset("a/s.audio", "audio", R"({"length":"long"})"), "length"});
    // This is valid JSON, but its top level is an array, so it gets past the parser and fails the
    // shape check.
    cases.push_back({asset("a/v1.video", "video", R"([12])"), "must be a JSON object"});
    cases.push_back({asset("a/v2.video", "video", R"({"duration":-1})"), "\"duration\""});
    cases.push_back({asset("a/v3.video", "video", R"({"duration":3,"width":10.5})"), "\"width\""});
    cases.push_back({asset("a/v4.video", "video", R"({"height":-4})"), "\"height\""});
    // The same payload goes through three asset kinds, so the depth limit is checked for each of
    // them and not for one alone.
    cases.push_back({asset("a/deep.atlas", "atlas", deepJson()), kTooDeep});
    cases.push_back({asset("a/deep.mat", "material", deepJson()), kTooDeep});
    cases.push_back({asset("a/deep.font", "font", deepJson()), kTooDeep});

    // The real page goes in first. Without it the "outside" case would fail for a missing page and
    // never reach the bounds check. Sharing one bundle also shows that broken entries do not stop
    // the bundle from opening: their errors appear on load.
    std::vector<BundleFile::Asset> assets{asset("a/page.png", "texture", picture(4, 4, 0))};
    for (const auto& c : cases) assets.push_back(c.entry);
    auto bundle = make(assets);
    for (const auto& c : cases) {
        // Cleared for each case because some expected messages repeat, and an earlier one would
        // hide a case that logs nothing.
        Log::clear();
        EXPECT_EQ(bundle->loadAsset(c.entry.path), nullptr) << c.entry.path;
        EXPECT_TRUE(Log::contains(LogLevel::Error, c.logged)) << c.entry.path << " should log " << c.logged;
    }
}

TEST_F(BuiltBundleTest, AtlasSkipsMalformedSpriteRows) {
    // Four of the five rows are bad: page 3 of a one-page list, a rect reaching x 3 + 2 = 5 on a
    // page 4 wide, a row without a rect, and a bare number. Each costs one warning and the good
    // row survives.
    const std::string table = R"({"name":"Shop","pages":["a/page.png"],"sprites":[
        {"name":"ok","page":0,"rect":{"x":0,"y":0,"width":2,"height":1},"pixelsPerUnit":100,"pivot":{"x":0.5,"y":0.5}},
        {"name":"badpage","page":3,"rect":{"x":0,"y":0,"width":2,"height":1}},
        {"name":"outside","page":0,"rect":{"x":3,"y":0,"width":2,"height":1}},
        {"name":"norect","page":0}, 7]})";
    auto bundle = make({asset("a/page.png", "texture", picture(4, 4, 0)), asset("atlases/shop.atlas", "atlas", table)});
    Ref<SpriteAtlas> atlas = bundle->loadAsset<SpriteAtlas>("shop");
    ASSERT_NE(atlas, nullptr);
    // The name inside the table wins over the entry's file name, although "shop" is still the key
    // it is loaded by.
    EXPECT_EQ(atlas->name(), "Shop");
    EXPECT_EQ(atlas->spriteCount(), 1);
    EXPECT_EQ(Log::count(LogLevel::Warning, "skips a malformed sprite"), 4u);
    auto ok = atlas->getSprite("ok");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->rect().y, 3.0f) << "top row of a 4-high page is y = 3";
}

}  // namespace
}  // namespace platform
