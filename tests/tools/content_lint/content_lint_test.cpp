// The content lint: a table of small templates, tables and sources, each seeded with one fault
// (or none), and the one line the lint gives for it, with its file and line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/content_lint/ContentLint.h"
#include "tools/content_lint/JsonNode.h"

namespace {

using tovanest::lint::ContentLint;
using tovanest::lint::LintFinding;
using tovanest::lint::PackedNames;

// Names are stored in lower case, yet the table and code cases ask for "UIRateUs_Idle" and expect
// no finding for it, so the lookup must not depend on letter case.
PackedNames Packed() {
    // Bundles: the windows (the cases' templates among them), a room that depends on the windows,
    // and a bundle of its own.
    PackedNames p;
    // The path ties a template to its bundle: the test lints assets/ui/windows/Case.template.json,
    // which is this path but for the assets/ prefix, the letter case and the .json ending. The
    // room's template below pairs up in the same way. The bundle then decides which sprites a
    // template may name.
    p.AddTo("ui/windows", "template", "case", "ui/windows/case.template");
    p.AddTo("ui/windows", "sprite", "ui_panel");
    p.AddTo("ui/windows", "clip", "uirateus_idle");
    p.AddTo("ui/windows", "sound", "sound_drop");
    p.AddTo("ui/windows", "template", "ui_panel");  // a name of another kind does not stand in for a sprite
    p.AddTo("room/room1", "template", "room", "bundles/room/room1/room.template");
    // No sprite room1_sofa_1_mini stands beside this template, and that absence is the one fault
    // of the room table case.
    p.AddTo("room/room1", "template", "room1_sofa_1");
    p.AddTo("room/room1", "sprite", "icon_room1_sofa");
    p.AddTo("room/room1", "template", "room1_bg");
    p.AddTo("elsewhere", "sprite", "far_away");
    // The link runs one way. A template of room/room1 may use ui_panel from ui/windows, while
    // ui/windows has no entry here and so cannot reach far_away.
    p.dependencies["room/room1"] = {"ui/windows"};
    return p;
}

// A window of one child: `child` is the child's object text, on lines 3 on.
std::string Window(const std::string& child) {
    return "{\"name\": \"W\", \"rect\": {\"anchorMin\": {\"x\": 0, \"y\": 0}, \"anchorMax\": {\"x\": 1, \"y\": 1}, \"sizeDelta\": {\"x\": 0, \"y\": 0}},\n"
           " \"children\": [\n" +
           child + "\n]}";
}

// An object at (x, y) bottom-left on the screen, w x h, with these components.
std::string At(const std::string& name, int x, int y, int w, int h, const std::string& components,
               const std::string& extra = {}) {
    return "{\"name\": \"" + name + "\", " + extra +
           "\"rect\": {\"anchorMin\": {\"x\": 0, \"y\": 0}, \"anchorMax\": {\"x\": 0, \"y\": 0}, \"pivot\": {\"x\": 0, \"y\": 0}, "
           "\"anchoredPosition\": {\"x\": " + std::to_string(x) + ", \"y\": " + std::to_string(y) +
           "}, \"sizeDelta\": {\"x\": " + std::to_string(w) + ", \"y\": " + std::to_string(h) + "}},\n \"components\": [" +
           components + "]}";
}

const std::string kPanelButton = "{\"type\": \"Image\", \"fields\": {\"sprite\": {\"asset\": \"ui_panel\"}}}, {\"type\": \"Button\"}";
const std::string kCatcher = "{\"type\": \"Image\", \"fields\": {\"color\": {\"r\": 1, \"g\": 1, \"b\": 1, \"a\": 0}}}, {\"type\": \"Button\"}";

// Template and RoomTemplate go to the same lint call with different paths, which puts the text in
// ui/windows or in room/room1.
enum class Kind { Template, RoomTemplate, Table, Code, Fonts };

// `message` decides how a case is judged: empty means that nothing may be found, otherwise there
// must be exactly one finding and it has to contain this text.
struct Case {
    const char* what;
    Kind kind;
    std::string text;
    // With a message given, 0 leaves the line unchecked, as for the broken template, whose message
    // carries the line itself.
    int line;             // of the one finding; 0: no finding
    const char* message;  // a part of the finding's text
};

std::vector<Case> Cases() {
    // Text is judged by the smallest size it may take after scaling: 30 at half scale is 15 and is
    // reported, while 16 passes. Best fit counts its minimum, 10 when none is given, in place of
    // the 40 asked for. In code, a literal joined to a variable, such as "c_" + name, is just the
    // start of a name and is not looked up. An empty clipName is passed over too.
    return {
        {"an image with a sprite and a button on the screen", Kind::Template, Window(At("Ok", 100, 100, 300, 120, kPanelButton)), 0, ""},
        {"an image with neither a sprite nor a colour", Kind::Template,
         Window(At("Bg", 0, 0, 100, 100, "\n{\"type\": \"Image\"}")), 5, "Image /W/Bg has neither a sprite nor a colour"},
        {"an image with a colour", Kind::Template,
         Window(At("Bg", 0, 0, 100, 100, "{\"type\": \"Image\", \"fields\": {\"color\": {\"r\": 0, \"g\": 0, \"b\": 0, \"a\": 0.7}}}")), 0, ""},
        {"an image naming a sprite the content lacks", Kind::Template,
         Window(At("Bg", 0, 0, 100, 100, "\n{\"type\": \"Image\", \"fields\": {\"sprite\": {\"asset\": \"nosuch\"}}}")), 5,
         "names sprite \"nosuch\", which is not in the packed content"},
        {"a sprite field naming an asset of another kind", Kind::Template,
         Window(At("Bg", 0, 0, 100, 100, "{\"type\": \"SpriteRenderer\", \"fields\": {\"sprite\": {\"asset\": \"uirateus_idle\"}}}")), 4,
         "names sprite \"uirateus_idle\""},
        {"a sprite of a bundle the template's own depends on", Kind::RoomTemplate,
         Window(At("Bg", 0, 0, 100, 100, "{\"type\": \"Image\", \"fields\": {\"sprite\": {\"asset\": \"ui_panel\"}}}")), 0, ""},
        {"a sprite of a bundle the template's own does not depend on", Kind::Template,
         Window(At("Bg", 0, 0, 100, 100, "{\"type\": \"Image\", \"fields\": {\"sprite\": {\"asset\": \"far_away\"}}}")), 4,
         "names sprite \"far_away\", which is in bundle elsewhere, not in ui/windows nor a bundle it depends on"},
        {"an animation naming a clip the content lacks", Kind::Template,
         Window(At("A", 0, 0, 100, 100, "{\"type\": \"Animation\", \"fields\": {\"clips\": [{\"asset\": \"uirateus_idle\"},\n{\"asset\": \"gone\"}]}}")), 5,
         "names clip \"gone\""},
        {"a text of the default size", Kind::Template,
         Window(At("T", 0, 0, 300, 60, "{\"type\": \"Text\", \"fields\": {\"text\": \"Hi\"}}")), 4, "Text /W/T is 14 px high at 1080 x 1920"},
        {"a text of 16", Kind::Template, Window(At("T", 0, 0, 300, 60, "{\"type\": \"Text\", \"fields\": {\"fontSize\": 16}}")), 0, ""},
        {"a text that best fit may shrink below 16", Kind::Template,
         Window(At("T", 0, 0, 300, 60, "{\"type\": \"Text\", \"fields\": {\"fontSize\": 40, \"resizeTextForBestFit\": true}}")), 4, "is 10 px high"},
        {"a rich label that auto sizing may shrink below 16", Kind::Template,
         Window(At("T", 0, 0, 300, 60, "{\"type\": \"RichLabel\", \"fields\": {\"enableAutoSizing\": true, \"fontSizeMin\": 12}}")), 4, "RichLabel /W/T is 12 px high"},
        {"a text in a parent at half scale", Kind::Template,
         "{\"name\": \"W\", \"rect\": {}, \"transform\": {\"scale\": {\"x\": 0.5, \"y\": 0.5, \"z\": 1}},\n \"children\": [\n" +
             At("T", 0, 0, 300, 60, "{\"type\": \"Text\", \"fields\": {\"fontSize\": 30}}") + "]}",
         4, "is 15 px high"},
        {"a text on a canvas in the world is not measured on the screen", Kind::Template,
         "{\"name\": \"W\", \"rect\": {}, \"components\": [{\"type\": \"Canvas\", \"fields\": {\"renderMode\": 2}}],\n \"children\": [\n" +
             At("T", 0, 0, 300, 60, "{\"type\": \"Text\", \"fields\": {\"fontSize\": 4}}") + "]}",
         0, ""},
        {"two buttons overlapping", Kind::Template,
         Window(At("A", 100, 100, 300, 120, kPanelButton) + ",\n" + At("B", 350, 150, 300, 120, kPanelButton)), 5,
         "button /W/B overlaps button /W/A (line 3) by 50 x 70 px"},
        {"a button on a button, and one stacked on another of its size", Kind::Template,
         Window(At("Card", 100, 100, 500, 500, kPanelButton) + ",\n" + At("Close", 480, 480, 100, 100, kPanelButton) + ",\n" +
                At("Again", 100, 100, 500, 500, kPanelButton)),
         0, ""},
        {"two buttons side by side", Kind::Template,
         Window(At("A", 100, 100, 300, 120, kPanelButton) + ",\n" + At("B", 400, 100, 300, 120, kPanelButton)), 0, ""},
        {"a button over a tap catcher", Kind::Template,
         Window(At("Catch", 0, 0, 1080, 1920, kCatcher) + ",\n" + At("B", 400, 100, 300, 120, kPanelButton)), 0, ""},
        {"a hidden button over another", Kind::Template,
         Window(At("A", 100, 100, 300, 120, kPanelButton) + ",\n" + At("B", 100, 100, 300, 120, kPanelButton, "\"active\": false, ")), 0, ""},
        {"a button off the bottom of the screen", Kind::Template,
         Window(At("Low", 100, -40, 300, 120, kPanelButton)), 3, "Button /W/Low reaches outside the screen's safe area"},
        {"a button off the right of the screen", Kind::Template,
         Window(At("Wide", 900, 100, 300, 120, kPanelButton)), 3, "reaches outside"},
        {"a button under a stretched, offset parent", Kind::Template,
         "{\"name\": \"W\", \"rect\": {\"anchorMin\": {\"x\": 0, \"y\": 0}, \"anchorMax\": {\"x\": 1, \"y\": 1}, \"anchoredPosition\": {\"x\": 0, \"y\": 1900}, \"sizeDelta\": {\"x\": 0, \"y\": 0}},\n \"children\": [\n" +
             At("Ok", 100, 100, 300, 120, kPanelButton) + "]}",
         3, "reaches outside"},
        {"buttons a layout group places", Kind::Template,
         Window("{\"name\": \"Row\", \"rect\": {}, \"components\": [{\"type\": \"HorizontalLayoutGroup\"}], \"children\": [" +
                At("A", 0, 0, 300, 120, kPanelButton) + ",\n" + At("B", 0, 0, 300, 120, kPanelButton) + "]}"),
         0, ""},
        {"a scene's canvas is the screen", Kind::Template,
         "{\"scene\": \"s\", \"objects\": [{\"name\": \"UI\", \"components\": [{\"type\": \"Canvas\", \"fields\": {\"renderMode\": 0}}],\n \"children\": [\n" +
             At("T", 0, 0, 300, 60, "{\"type\": \"Text\", \"fields\": {\"fontSize\": 12}}") + "]}]}",
         4, "Text /UI/T is 12 px high"},
        {"a broken template", Kind::Template, "{\"name\": \"W\",\n \"children\": [}", 0, "not JSON: line 2"},
        {"the room table's sprites", Kind::Table,
         "{\"type\": \"RoomSetting\", \"value\": {\"rooms\": [{\"room_bg\": {\"resName\": \"room1_bg\"}, \"furnitures\": [\n"
         "{\"iconResName\": \"icon_room1_sofa\", \"iconDatas\": [\n{\"view\": {\"resName\": \"room1_sofa_1\"}}]}]}]}}",
         3, "the build list's mini of a style names sprite \"room1_sofa_1_mini\""},
        {"a table's clip", Kind::Table, "{\"type\": \"Agile\", \"value\": [{\"clipName\": \"\"},\n{\"clipName\": \"UIRateUs_Idle\"},\n{\"clipName\": \"Lost\"}]}", 3,
         "\"clipName\" names clip \"Lost\""},
        {"the code's sprite, clip and sound literals", Kind::Code,
         "GetSprite(\"ui_panel\");\nPlayBoxClip(\"UIRateUs_Idle\");\nPlaySound(\"sound_drop\");\nGetSprite(\"c_\" + name);\nGetAnimationClip(\"Gone\");", 5,
         "the code names clip \"Gone\""},
        {"the code's sprite choices", Kind::Code,
         "SetSprite(image, on ? \"ui_panel\" : \"c_\" + name);\nSetSpriteOf(image.get(),\n  on ? \"ui_panel\" : \"ui_off\");", 3,
         "the code names sprite \"ui_off\""},
        {"the code's sound literal", Kind::Code, "\n\nAudio::PlaySound(\"sound_none\", 1);", 3, "names sound \"sound_none\""},
        {"the code's font literal", Kind::Code, "{\"English\", \"language/lang_en\", \"Font_Normal\"},\n{\"Klingon\", \"x\", \"Font_KL\"},", 2,
         "the code names font \"Font_KL\", which is not in the font table"},
        {"a font table naming a family it has not", Kind::Fonts,
         "{\"families\": {\"Sans\": {\"regular\": \"sans.ttf\"}},\n \"fonts\": {\"default\": [\"Sans\"],\n  \"Font_Normal\": [\"Sans\", \"Serif\"]}}", 3,
         "font Font_Normal takes family \"Serif\""},
        {"a font table whose face file is missing", Kind::Fonts,
         "{\"families\": {\"Sans\": {\"regular\": \"sans.ttf\"},\n \"Gone\": {\"regular\": \"gone.ttf\"}},\n \"fonts\": {\"default\": [\"Sans\"], \"Font_Normal\": [\"Gone\"]}}", 2,
         "gone.ttf of family Gone is not there"},
        {"a font table without a default", Kind::Fonts, "{\"families\": {\"Sans\": {\"regular\": \"sans.ttf\"}},\n \"fonts\": {\"Font_Normal\": [\"Sans\"]}}", 2,
         "no \"default\" font"},
    };
}

TEST(ContentLint, EachSeededFaultIsOneLineWithItsFileAndLine) {
    namespace fs = std::filesystem;
    // The process id keeps two runs at the same time from writing to, or removing, each other's
    // folder.
    const fs::path fonts = fs::temp_directory_path() / ("tovanest-lint-fonts-" + std::to_string(::getpid()));
    fs::create_directories(fonts);
    // The stream is a temporary, so the file is closed before a lint looks for it. Its text is no
    // font, yet the good table gives no finding: what counts is that the file is there.
    std::ofstream(fonts / "sans.ttf") << "a face";
    // Holds Font_Normal as well as the default, so the case for the code's font literal is left
    // with Font_KL as its one unknown name.
    const std::string goodFonts = "{\"families\": {\"Sans\": {\"regular\": \"sans.ttf\"}}, \"fonts\": {\"default\": [\"Sans\"], \"Font_Normal\": [\"Sans\"]}}";
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.what);
        // A new lint for each case, so that the count of findings below belongs to this case
        // alone.
        ContentLint lint(Packed());
        // Loaded first so that the code's font names have a table to be looked up in. It has to
        // give no finding itself, or the counts below would be off by one. A Fonts case goes
        // without it, because its own text is the table.
        if (c.kind != Kind::Fonts) lint.FontTable("fonts.json", goodFonts, fonts.string());
        switch (c.kind) {
            case Kind::Template: lint.Template("assets/ui/windows/Case.template.json", c.text); break;
            case Kind::RoomTemplate: lint.Template("assets/bundles/room/room1/Room.template.json", c.text); break;
            case Kind::Table: lint.Table("case.json", c.text); break;
            case Kind::Code: lint.Code("case.cpp", c.text); break;
            case Kind::Fonts: lint.FontTable("case.json", c.text, fonts.string()); break;
        }
        const std::vector<LintFinding>& found = lint.Findings();
        // In a case without a fault, each finding becomes a failure of its own, so the log shows
        // the full list instead of a bare count.
        if (*c.message == '\0') {
            for (const LintFinding& f : found) ADD_FAILURE() << f.Text();
            continue;
        }
        // Has to stop on failure, since the lines below read found[0]. ASSERT leaves the whole
        // test, so later cases are not run. The failure text must cope with an empty list too,
        // hence the choice before found[0].
        ASSERT_EQ(found.size(), 1u) << (found.empty() ? std::string("nothing found") : found[0].Text() + " and " + found.back().Text());
        EXPECT_NE(found[0].message.find(c.message), std::string::npos) << found[0].Text();
        if (c.line != 0) {
            EXPECT_EQ(found[0].line, c.line) << found[0].Text();
        }
        // rfind from position 0 can match at the start alone, so this is a prefix test: the text
        // must open with, say, "case.json:3: ".
        EXPECT_EQ(found[0].Text().rfind(found[0].file + ":" + std::to_string(found[0].line) + ": ", 0), 0u);
    }
    fs::remove_all(fonts);
}

// Alpha has to be given and be exactly 0: 0.01 is refused, and so is a colour without an alpha.
// The red, green and blue values make no difference, and a sprite rules the marker out even at
// alpha 0.
TEST(ContentLint, TheHitAreaMarkerIsAColourOfAlphaZeroWithoutASprite) {
    struct Mark {
        const char* fields;
        bool hitArea;
    };
    const Mark marks[] = {
        {R"({"color": {"r": 1, "g": 1, "b": 1, "a": 0}})", true},
        {R"({"color": {"r": 0, "g": 0, "b": 0, "a": 0}, "raycastTarget": true})", true},
        {R"({"color": {"r": 1, "g": 1, "b": 1, "a": 0.01}})", false},
        {R"({"color": {"r": 1, "g": 1, "b": 1}})", false},
        {R"({"color": {"r": 1, "g": 1, "b": 1, "a": 0}, "sprite": {"asset": "ui_panel"}})", false},
        {R"({})", false},
    };
    for (const Mark& m : marks) {
        auto fields = tovanest::lint::JsonNode::Parse(m.fields);
        ASSERT_TRUE(fields) << m.fields;
        EXPECT_EQ(ContentLint::IsHitArea(*fields), m.hitArea) << m.fields;
    }
}

TEST(ContentLint, JsonNodesKnowTheirLinesAndRefuseBrokenText) {
    auto doc = tovanest::lint::JsonNode::Parse("{\"a\": 1,\n \"b\": [\n  {\"c\": \"\\u00fc\"}],\n \"d\": true}");
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->Find("b")->line, 2);
    EXPECT_EQ(doc->Find("b")->items[0].line, 3);
    // The escape comes back as UTF-8, in which U+00FC takes two bytes, C3 and BC. The fallback is
    // empty, so a missing key could not pass.
    EXPECT_EQ(doc->Find("b")->items[0].StringOr("c", {}), "\xc3\xbc");
    EXPECT_TRUE(doc->BoolOr("d", false));
    // In order: no text, an unclosed object, a missing colon, a comma before the closing bracket,
    // a cut-off word, an unclosed string, a second value after the first, and an unknown escape.
    for (const char* bad : {"", "{", "{\"a\" 1}", "[1,]", "{\"a\": tru}", "\"open", "1 2", "{\"a\": \"\\q\"}"}) {
        // Declared anew for each text, so a message left by an earlier one cannot satisfy the
        // check.
        std::string error;
        EXPECT_FALSE(tovanest::lint::JsonNode::Parse(bad, &error)) << bad;
        EXPECT_EQ(error.rfind("line ", 0), 0u) << bad << ": " << error;
    }
}

}  // namespace
