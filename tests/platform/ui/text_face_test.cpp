// Text in real faces: HarfBuzz shapes it, FreeType's glyphs out of the atlases draw it, the font
// table picks the faces, and the dot-matrix font stands in where no face file is found.
#include <gtest/gtest.h>
#include <hb.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/device/DeviceProfile.h"
#include "platform/device/Log.h"
#include "platform/render/FontFace.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/render/Material.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/testing/TempDir.h"
#include "platform/testing/TestHost.h"
#include "platform/ui/BuiltinFont.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FaceChain.h"
#include "platform/ui/FontTable.h"
#include "platform/ui/RichLabel.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextMetrics.h"
#include "tests/platform/render/screen_probe.h"

namespace platform {
namespace {

// The fixture's tests load these files through the font table and also hand them straight to
// HarfBuzz, so both sides of a comparison read the same face.
const std::string kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::string kChinese = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// The faces ./setup installs, Latin first and Chinese after it, and two decorated materials.
FontTable realTable() {
    // The raw strings end and begin with a quote, so each spliced path becomes a quoted JSON
    // string. The order in "default" matters: Sans is tried first, and characters it lacks fall
    // through to Hei. Decoration lengths are fractions of the font size, so 0.1 at size 60 is 6
    // pixels, and a negative y points down.
    const std::string json = R"({"families": {"Sans": {"regular": ")" + kSans + R"("},
                                              "Hei": {"regular": ")" + kChinese + R"("}},
                                 "fonts": {"default": ["Sans", "Hei"]},
                                 "materials": {"-glow": {"outline": {"color": "#FF0000", "width": 0.1}},
                                               "-drop": {"shadow": {"color": "#00FF00", "offset": {"x": 0.1, "y": -0.1}}}}})";
    FontTable table;
    std::string error;
    // EXPECT rather than ASSERT, because gtest's fatal assertions can only return from functions
    // that return void.
    EXPECT_TRUE(FontTable::parse(json, table, &error)) << error;
    return table;
}

std::vector<StyledGlyph> glyphsOf(std::string_view text, float size) {
    TextStyle style;
    style.size = size;
    return RichText::parse(text, style, false);
}

// HarfBuzz's own shaping of `text` in the face file, at `size`: one advance per code point.
std::vector<float> harfBuzzAdvances(const std::string& file, std::string_view text, float size) {
    hb_blob_t* blob = hb_blob_create_from_file(file.c_str());
    // Index 0 picks the first face of the file, which matters for a .ttc, since it can hold
    // several.
    hb_face_t* face = hb_face_create(blob, 0);
    hb_font_t* font = hb_font_create(face);
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf8(buffer, text.data(), static_cast<int>(text.size()), 0, static_cast<int>(text.size()));
    // Shaping needs a direction, script and language; this fills them in from the buffer's text.
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(font, buffer, nullptr, 0);
    unsigned n = 0;
    // The array belongs to the buffer, so its values are copied out before the buffer is
    // destroyed. HarfBuzz yields one entry per output glyph, which equals the number of code
    // points only while the text forms no ligatures; keep that in mind when adding test texts.
    hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &n);
    std::vector<float> out;
    // A new HarfBuzz font is scaled to its units per em, so advances come in font units. In a face
    // of 2048 units, an advance of 1024 at size 40 would become 1024 × 40 ÷ 2048 = 20.
    for (unsigned i = 0; i < n; ++i) out.push_back(static_cast<float>(pos[i].x_advance) * size / hb_face_get_upem(face));
    hb_buffer_destroy(buffer);
    hb_font_destroy(font);
    hb_face_destroy(face);
    hb_blob_destroy(blob);
    return out;
}

class TextFaces : public ::testing::Test {
protected:
    // A missing face ends SetUp with a fatal failure, and gtest then skips the test body. The
    // table and the screen size are set before the canvas is created, so the texts see both from
    // the start.
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(kSans) && std::filesystem::exists(kChinese))
            << "the faces are installed by ./setup (fonts-dejavu-core, fonts-wqy-microhei)";
        FontTable::set(realTable());
        m_host.runtime().device().screenWidth = 200;
        m_host.runtime().device().screenHeight = 100;
        m_canvas = &m_host.runtime().scene().createObject("canvas");
        m_canvas->addComponent<Canvas>();
    }
    // The table is shared static state that outlives the fixture, so without this reset later
    // tests in the same process would still run with it.
    void TearDown() override { FontTable::set(std::nullopt); }

    // A white text on the black 200 x 100 overlay, its rect from (x, y), w × h screen pixels.
    Text& label(const std::string& text, float x, float y, float w, float h, int size) {
        Text& t = m_host.runtime().scene().createObject("text", &m_canvas->transform()).addComponent<Text>();
        Transform& r = t.rectTransform();
        // With both anchors and the pivot at zero, the anchored position is the rect's lower-left
        // corner measured from the canvas's lower-left corner, so tests can give plain pixel
        // coordinates.
        r.setAnchorMin({0.0f, 0.0f});
        r.setAnchorMax({0.0f, 0.0f});
        r.setPivot({0.0f, 0.0f});
        r.setAnchoredPosition({x, y});
        r.setSizeDelta({w, h});
        t.setText(text);
        t.setFontSize(size);
        t.setColor(Color::white());
        return t;
    }

    Image frame() { return captureFrame(m_host); }

    TestHost m_host;
    SceneObject* m_canvas = nullptr;
};

// The box around every pixel brighter than `floor` in `channel` (0 red, 1 green, 2 blue).
struct Ink {
    // The inverted start values let the first bright pixel set all four bounds. Without such a
    // pixel the box stays inverted, so check any() before using a midpoint or an extent.
    int xMin = 1 << 30, yMin = 1 << 30, xMax = -1, yMax = -1;
    bool any() const { return xMax >= 0; }
};
Ink inkOf(const Image& image, int channel = 0, int floor = 128) {
    Ink ink;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            Rgb c = at(image, x, y);
            int v = channel == 0 ? c.r : channel == 1 ? c.g : c.b;
            // The floor itself does not count as ink. The default of 128 keeps the brighter half
            // of the antialiased edge pixels, while callers passing 200 get a tighter box around
            // the solid part of a stroke. Since y grows upwards here, yMax is the top of a glyph.
            if (v <= floor) continue;
            ink.xMin = std::min(ink.xMin, x), ink.xMax = std::max(ink.xMax, x);
            ink.yMin = std::min(ink.yMin, y), ink.yMax = std::max(ink.yMax, y);
        }
    }
    return ink;
}

TEST_F(TextFaces, GermanAndChineseTextsShapeToTheFacesOwnAdvances) {
    struct Case {
        const char* what;
        std::string text;
        const std::string& file;
    } cases[] = {
        {"German with umlauts and sharp s, kerned", "Größe Übung: Äpfel, Öl", kSans},
        {"a Chinese developer message", "\xE5\xBC\x80\xE5\x8F\x91\xE8\x80\x85\xE6\xA8\xA1\xE5\xBC\x8F", kChinese},  // 开发者模式
    };
    // A null font selects the table's default chain, so both Sans and Hei are available to each
    // text below.
    const TextMetrics metrics = TextMetrics::forFont(nullptr);
    ASSERT_NE(metrics.faces(), nullptr) << "the default font has faces";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<StyledGlyph> glyphs = glyphsOf(c.text, 40.0f);
        const std::vector<ShapedGlyph> shaped = metrics.shape(glyphs);
        const std::vector<float> expected = harfBuzzAdvances(c.file, c.text, 40.0f);
        ASSERT_EQ(shaped.size(), expected.size());
        float width = 0.0f;
        for (size_t i = 0; i < shaped.size(); ++i) {
            ASSERT_NE(shaped[i].face, nullptr) << "code point " << i;
            // The path shows which face the chain picked: the German text, spaces included, must
            // stay in the first one, and the Chinese text must move on to the second.
            EXPECT_EQ(shaped[i].face->face->path(), c.file) << "code point " << i;
            // Glyph 0 is the face's "not defined" glyph, so a nonzero index means the character
            // really exists in the face.
            EXPECT_NE(shaped[i].glyph, 0u) << "code point " << i << " has a glyph of its own";
            EXPECT_NEAR(shaped[i].advance, expected[i], 1e-3f) << "code point " << i;
            width += expected[i];
        }
        // The preferred width has to be the sum of the shaped advances, kerning included.
        EXPECT_NEAR(metrics.preferredWidth(glyphs, 40.0f), width, 1e-2f);
    }
}

TEST_F(TextFaces, UmlautsAndChineseDrawTheirGlyphsNotAHollowBox) {
    Text& text = label("a", 20, 20, 160, 70, 40);
    const Ink a = inkOf(frame());
    text.setText("\xC3\xA4");  // ä
    const Ink umlaut = inkOf(frame());
    ASSERT_TRUE(a.any() && umlaut.any());
    EXPECT_EQ(umlaut.yMin, a.yMin) << "the same letter on the same baseline";
    // The margin of 3 pixels is more than antialiasing could add at the top edge, so only the dots
    // can account for it.
    EXPECT_GT(umlaut.yMax, a.yMax + 3) << "with its two dots above it";

    // 中: a stroke runs through the middle, where a hollow box is empty.
    text.setText("\xE4\xB8\xAD");
    const Image hanzi = frame();
    const Ink ink = inkOf(hanzi);
    ASSERT_TRUE(ink.any());
    // Uses the centre of the measured box instead of a fixed pixel, so the check does not depend
    // on where the face places the glyph.
    EXPECT_GT(at(hanzi, (ink.xMin + ink.xMax) / 2, (ink.yMin + ink.yMax) / 2).r, 128);
    // The built-in font's box is 15 pixels wide at size 30, which would be about 20 at this size
    // of 40, so more than 25 also rules out that fallback.
    EXPECT_GT(ink.xMax - ink.xMin, 25) << "a full-width glyph";
}

TEST_F(TextFaces, WrappingAndBestFitMeasureTheRealFace) {
    const TextMetrics metrics = TextMetrics::forFont(nullptr);
    const float hallo = metrics.preferredWidth(glyphsOf("Hallo", 20.0f), 20.0f);
    const float whole = metrics.preferredWidth(glyphsOf("Hallo Welt", 20.0f), 20.0f);
    ASSERT_GT(whole, hallo);

    struct Case {
        const char* what;
        float width;
        size_t lines;
    } cases[] = {
        {"exactly as wide as the text: one line", whole, 1},
        {"a pixel narrower: the break at the space", whole - 1.0f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first case makes the rect exactly as wide as the measured text, so a width equal to
        // the limit must count as fitting; layout and measurement have to agree to the last bit of
        // rounding.
        Text& text = label("Hallo Welt", 0, 0, c.width, 100, 20);
        const std::vector<TextLine> lines = text.visibleLines();
        ASSERT_EQ(lines.size(), c.lines);
        if (c.lines == 2) {
            // The first line is as wide as "Hallo" alone, so the space at the break is not
            // counted.
            EXPECT_NEAR(lines[0].width, hallo, 1e-3f);
        }
        // A line is the face's own height: ascender to descender plus the gap.
        const FontFace& face = *metrics.faces()->faces(false, false).front().face;
        // The descender is negative below the baseline, so subtracting it adds its depth. The sum
        // is in font units and is scaled by 20 ÷ unitsPerEm to the text's size.
        const float height = static_cast<float>(face.ascender() - face.descender() + face.lineGap()) * 20.0f /
                             static_cast<float>(face.unitsPerEm());
        EXPECT_NEAR(lines[0].height, height, 1e-3f);
        text.gameObject().setActive(false);
    }

    // Best fit: the largest whole size whose line fits, measured in the face.
    Text& fit = label("Gr\xC3\xB6\xC3\x9F" "enanpassung", 0, 0, 150, 100, 20);
    fit.setResizeTextForBestFit(true);
    fit.setResizeTextMinSize(5);
    fit.setResizeTextMaxSize(60);
    fit.setHorizontalOverflow(HorizontalWrapMode::Overflow);
    const int size = fit.effectiveFontSize();
    // Glyphs are rebuilt for each size, since every glyph carries its own size and measuring the
    // old ones would give the old width.
    auto widthAt = [&](int s) { return metrics.preferredWidth(fit.glyphsAt(static_cast<float>(s)), static_cast<float>(s)); };
    EXPECT_LE(widthAt(size), 150.0f);
    // Together the two checks pin down the largest fitting size: it fits and the next whole size
    // does not. They also need that size to stay below the maximum of 60, or the limit would come
    // from there and not from the width.
    EXPECT_GT(widthAt(size + 1), 150.0f);
}

TEST_F(TextFaces, WithoutAFaceFileTheBuiltinFontDrawsLoggedOnce) {
    FontTable missing;
    std::string error;
    ASSERT_TRUE(FontTable::parse(R"({"families": {"Gone": {"regular": "/nowhere/Gone.ttf"}},
                                     "fonts": {"default": ["Gone"]}})",
                                 missing, &error))
        << error;
    // Replaces the table from SetUp before the label exists, so the metrics and frames below see
    // only the missing file.
    FontTable::set(missing);
    // Clearing first makes the count below cover this test alone. Measuring and two frames all
    // need the font, yet the warning may appear just once.
    Log::clear();
    Log::setCapture(true);
    Text& text = label("\xC3\xA4", 10, 20, 100, 60, 30);
    const TextMetrics metrics = text.metrics();
    EXPECT_EQ(metrics.faces(), nullptr);
    EXPECT_FLOAT_EQ(text.preferredWidth(), 0.6f * 30.0f) << "the built-in font's advance";
    const Image first = frame();
    frame();
    EXPECT_EQ(Log::count(LogLevel::Warning, "no font file was found"), 1u);
    EXPECT_TRUE(Log::contains(LogLevel::Warning, "/nowhere/Gone.ttf"));
    Log::setCapture(false);

    // The hollow box of the dot matrix: its middle is empty, its edge is not.
    const Ink ink = inkOf(first);
    ASSERT_TRUE(ink.any());
    EXPECT_EQ(at(first, (ink.xMin + ink.xMax) / 2, (ink.yMin + ink.yMax) / 2).r, 0);
    // Both bounds are inclusive, hence the + 1. A dot is 3 pixels at size 30, so the 18-pixel
    // advance checked above is six dots: five for the box and one for the gap.
    EXPECT_EQ(ink.xMax - ink.xMin + 1, 15) << "five dots of 3 pixels";
}

TEST_F(TextFaces, OutlineAndShadowDrawAroundTheGlyphs) {
    // "I" at size 60: one upright stem. The outline is 6 pixels round it, the shadow 6 pixels
    // right of and below it.
    Text& text = label("I", 40, 10, 100, 80, 60);
    // The higher floor leaves out the dimmer edge pixels, so the offsets below are counted from
    // the solid stem.
    const Ink plain = inkOf(frame(), 0, 200);
    ASSERT_TRUE(plain.any());
    const int midY = (plain.yMin + plain.yMax) / 2;

    // Only the end of the name links the material to the table's "-glow" entry, which supplies the
    // outline's colour and width.
    Material glow("Font_Normal-glow");
    text.setMaterial(Ref<Material>(&glow));
    const Image outlined = frame();
    EXPECT_EQ(at(outlined, (plain.xMin + plain.xMax) / 2, midY), (Rgb{255, 255, 255})) << "the stem stays white";
    // Four pixels from the stem lies inside the 6-pixel outline on either side, while the 12 used
    // further down is well past it.
    for (int dx : {-4, 4}) {
        const int x = dx < 0 ? plain.xMin + dx : plain.xMax + dx;
        EXPECT_EQ(at(outlined, x, midY), (Rgb{255, 0, 0})) << "outline " << dx << " beside the stem";
    }
    EXPECT_EQ(at(outlined, plain.xMax + 12, midY), (Rgb{0, 0, 0})) << "nothing past the outline";
    EXPECT_EQ(at(outlined, (plain.xMin + plain.xMax) / 2, plain.yMax + 4), (Rgb{255, 0, 0})) << "above the stem too";

    Material drop("Font_Normal-drop");
    text.setMaterial(Ref<Material>(&drop));
    const Image shadowed = frame();
    // The shadow is the stem moved 6 right and 6 down, so it reaches from yMin − 6 up to yMax − 6.
    // Three pixels right of the stem it therefore shows at yMin − 3 but no longer at yMax − 3.
    EXPECT_EQ(at(shadowed, plain.xMax + 3, midY), (Rgb{0, 255, 0})) << "the shadow right of the stem";
    EXPECT_EQ(at(shadowed, plain.xMax + 3, plain.yMin - 3), (Rgb{0, 255, 0})) << "and below its foot";
    EXPECT_EQ(at(shadowed, plain.xMax + 3, plain.yMax - 3), (Rgb{0, 0, 0})) << "but not up to its top";
    EXPECT_EQ(at(shadowed, plain.xMin - 3, midY), (Rgb{0, 0, 0})) << "none on the other side";
    EXPECT_EQ(at(shadowed, (plain.xMin + plain.xMax) / 2, midY), (Rgb{255, 255, 255})) << "under the glyph";
    // Both materials are locals of this test while the text lives on in the scene, so the
    // reference is dropped before they go out of scope.
    text.setMaterial({});
}

// A label's vertical gradient runs down each glyph: red at the top of the stem, blue at its foot.
TEST_F(TextFaces, AVertexGradientRunsDownTheGlyphs) {
    // The local variable hides the fixture's label() helper, which builds a Text and not a
    // RichLabel; the rect is set up by hand in the same way.
    RichLabel& label = m_host.runtime().scene().createObject("label", &m_canvas->transform()).addComponent<RichLabel>();
    Transform& r = label.rectTransform();
    r.setAnchorMin({0.0f, 0.0f});
    r.setAnchorMax({0.0f, 0.0f});
    r.setPivot({0.0f, 0.0f});
    r.setAnchoredPosition({40.0f, 10.0f});
    r.setSizeDelta({100.0f, 80.0f});
    label.setText("I");
    label.setFontSize(60.0f);
    // Measured while the text has no gradient, because the shaded stem loses its red towards the
    // foot and a box taken from the red channel would be cut short.
    const Ink stem = inkOf(frame(), 0, 200);
    ASSERT_TRUE(stem.any());
    VertexGradient gradient;
    gradient.topLeft = gradient.topRight = Color::red();
    gradient.bottomLeft = gradient.bottomRight = Color::blue();
    label.setColorGradient(gradient);
    label.setEnableVertexGradient(true);
    const Image shaded = frame();
    const int x = (stem.xMin + stem.xMax) / 2;
    // One pixel inside each end avoids the outermost row. The colours there are already slightly
    // mixed, so the checks compare red with blue instead of expecting pure values; green stays 0,
    // as neither end has any.
    const Rgb top = at(shaded, x, stem.yMax - 1), foot = at(shaded, x, stem.yMin + 1);
    EXPECT_GT(top.r, top.b) << top;
    EXPECT_GT(foot.b, foot.r) << foot;
    EXPECT_EQ(top.g, 0);
}

TEST_F(TextFaces, UnchangedTextRasterisesNoGlyphAgain) {
    label("Wiederholung \xE5\xBC\x80", 0, 20, 200, 60, 24);
    frame();
    // The counter is static and may include glyphs from earlier tests, so only its difference
    // counts. It is read after the first frame, which has already drawn the glyphs of both faces.
    const int64_t before = GlyphAtlas::rasterisations();
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(GlyphAtlas::rasterisations(), before);
}

TEST(FontTableTest, BrokenTablesAreRefusedWithTheFaultNamed) {
    struct Case {
        const char* json;
        const char* named;
    } cases[] = {
        {"[1, 2]", "JSON object"},
        {"{not json", "not JSON"},
        {R"({"fontDir": 3})", "\"fontDir\""},
        {R"({"families": {"Sans": {"bold": "b.ttf"}}})", "family 'Sans' needs a \"regular\""},
        {R"({"families": {"Sans": {"regular": 7}}})", "\"regular\" must be a file path"},
        {R"({"families": {"Sans": {"regular": "a.ttf", "index": -1}}})", "\"index\""},
        {R"({"fonts": {"default": ["Nope"]}})", "unknown family 'Nope'"},
        {R"({"families": {"S": {"regular": "a.ttf"}}, "fonts": {"default": []}})", "must list its families"},
        {R"({"materials": {"-x": {"outline": {"width": -1}}}})", "material '-x'"},
        {R"({"materials": {"-x": {"shadow": {"color": "mauve-ish"}}}})", "unreadable \"color\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        FontTable table;
        std::string error;
        EXPECT_FALSE(FontTable::parse(c.json, table, &error));
        // Looking for a fragment of the message leaves its wording free, but it still has to name
        // the offending key, family or material.
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
    }
}

// The content's table is read from the read-only folder; a broken one is logged and draws in
// the built-in font, and so does a face file that is not a font.
TEST(FontTableTest, TheContentsTableIsReadFromTheReadOnlyFolder) {
    struct Case {
        const char* what;
        std::string table;
        bool faces;
        const char* logged;
    };
    // Declared outside the loop because the last case's table holds the path of the file written
    // here, so the folder has to last through every iteration.
    TempDir fonts("tovanest-fonts");
    const std::string notAFont = fonts.write("Fake.ttf", "just some bytes, not a font");
    const Case cases[] = {
        {"a table with the installed faces", R"({"families": {"Sans": {"regular": ")" + kSans + R"("}},
                                                  "fonts": {"default": ["Sans"]}})",
         true, nullptr},
        {"a broken table", R"({"fonts": )", false, "FontFaces.json"},
        {"a face file that is not a font", R"({"families": {"Fake": {"regular": ")" + notAFont + R"("}},
                                                "fonts": {"default": ["Fake"]}})",
         false, "Fake.ttf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared before the host, so it is destroyed after it and the read-only folder exists
        // for as long as the host does.
        TempDir content;
        content.write("resources/Config/FontFaces.json", c.table);
        TestHostOptions options;
        options.readOnlyDir = content.path().string();
        TestHost host(options);
        // Messages from starting the host are discarded, so the expected one has to come from the
        // forFont call below, which looks up the table and its faces.
        Log::clear();
        Log::setCapture(true);
        EXPECT_EQ(TextMetrics::forFont(nullptr).faces() != nullptr, c.faces);
        if (c.logged != nullptr) {
            // Either level passes, since the cases differ in kind: one table cannot be parsed, the
            // other is valid but leads to an unusable file.
            EXPECT_TRUE(Log::contains(LogLevel::Error, c.logged) || Log::contains(LogLevel::Warning, c.logged));
        }
        Log::setCapture(false);
    }
}

TEST(FontTableTest, RelativeFilesLieUnderTheFontFolderTheEnvironmentMayMove) {
    FontTable table;
    ASSERT_TRUE(FontTable::parse(R"({"fontDir": "/opt/type"})", table, nullptr));
    ::unsetenv(FontTable::kDirVariable);
    // The same table answers differently once the variable is set, so the environment is consulted
    // on each call and not when the table is parsed. A value inherited from the shell would win
    // here, which is why it is removed first.
    EXPECT_EQ(table.fontDir(), "/opt/type");
    ::setenv(FontTable::kDirVariable, "/elsewhere", 1);
    EXPECT_EQ(table.fontDir(), "/elsewhere");
    ::unsetenv(FontTable::kDirVariable);
    FontTable none;
    // With neither the variable nor a "fontDir" entry, the system's font folder is the default.
    EXPECT_EQ(none.fontDir(), "/usr/share/fonts");
    EXPECT_EQ(none.chainFor("Font_Normal"), nullptr) << "no table: the built-in font, as before";
}

TEST(FontTableTest, AMaterialTakesTheDecorationItsNameEndsWith) {
    FontTable table = realTable();
    // The table's keys are matched as suffixes, so "-glow" applies to any font name in front of it
    // and brings only its own outline. A name with an unlisted ending, or an empty one, gets no
    // decoration.
    EXPECT_TRUE(table.decorationFor("Font_GE-glow").outline);
    EXPECT_FALSE(table.decorationFor("Font_GE-glow").shadow);
    EXPECT_TRUE(table.decorationFor("Font_Normal-drop").shadow);
    EXPECT_FALSE(table.decorationFor("Font_Normal-blue").any());
    EXPECT_FALSE(table.decorationFor("").any());
}

}  // namespace
}  // namespace platform
