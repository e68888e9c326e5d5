/*
 * Drives a text input field with simulated taps, keys and typed text and checks its text, label,
 * focus and callbacks. Input calls only queue events; a host step delivers them, so type() steps
 * one frame before a test looks at the result. The field writes its text to a label and switches a
 * placeholder on and off, while two listeners append to logs kept in the fixture. Several tests
 * are tables whose rows build on the state left by the row before, so their order is part of the
 * test.
 */
#include <functional>
#include <string>
#include <vector>

#include "events_fixture.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Template.h"
#include "platform/text/Utf16.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTypes.h"

namespace platform {
namespace {

// A field at the screen centre with its label and placeholder, plus a plain image elsewhere to
// tap on; every change and end of edit is logged.
class FieldTest : public UiPointerTest {
protected:
    FieldTest() {
        canvas = &overlayCanvas();
        UiImage& box = image("Field", canvas->transform(), {540, 960}, {600, 100});
        field = &box.gameObject().addComponent<InputField>();
        label = &make("Text", &box.transform()).addComponent<Text>();
        stretch(label->gameObject());
        hint = &make("Placeholder", &box.transform()).addComponent<Text>();
        stretch(hint->gameObject());
        hint->setText("Enter Your Name");
        field->setTextComponent(Ref<Graphic>(label));
        field->setPlaceholder(Ref<Graphic>(hint));
        image("Elsewhere", canvas->transform(), {540, 300}, {200, 200});
        // The listeners capture this and write to the fixture's own logs. GoogleTest builds a new
        // fixture for each test, so both logs start empty in each one.
        field->onValueChanged().add([this](const std::string& t) { changes.push_back(t); });
        field->onEndEdit().add([this](const std::string& t) { ends.push_back(t); });
        ready();
    }

    // Queues the text and runs one frame, so callers can check the field as soon as this returns.
    void type(const std::string& text) {
        input().typeText(text);
        host.step(1);
    }

    Canvas* canvas = nullptr;
    InputField* field = nullptr;
    Text* label = nullptr;
    Text* hint = nullptr;
    std::vector<std::string> changes, ends;
};

// One field serves all rows, so each row sets the limit, the content type and the start text
// before it takes the focus, and gives the focus up at the end.
TEST_F(FieldTest, TypingIsFilteredByContentTypeAndLimit) {
    struct Case {
        const char* name;
        InputContentType type;
        int limit;
        std::string start;
        std::string typed;
        std::string expected;
    };
    const std::string emoji = "\xF0\x9F\x98\x80";  // U+1F600, two UTF-16 units
    // With a limit of 4, "ab" plus the emoji is 2 + 2 units and full, so "c" is refused. After
    // "abc" the emoji would make 5 units and is dropped whole rather than split, which leaves room
    // for the "d" behind it.
    const Case cases[] = {
        {"integer drops letters", InputContentType::IntegerNumber, 0, "", "12a", "12"},
        {"integer takes a leading minus only", InputContentType::IntegerNumber, 0, "", "-1-2", "-12"},
        {"decimal takes one point", InputContentType::DecimalNumber, 0, "", "-1.5.2x", "-1.52"},
        {"standard takes anything printable", InputContentType::Standard, 0, "", "a b\tc", "a bc"},
        {"backspace removes the last character", InputContentType::Standard, 0, "ab", "\bc", "ac"},
        {"backspace removes a whole emoji", InputContentType::Standard, 0, "a" + emoji, "\b", "a"},
        {"backspace on empty text does nothing", InputContentType::Standard, 0, "", "\b\bx", "x"},
        {"limit counts UTF-16 units", InputContentType::Standard, 4, "", "ab" + emoji + "c", "ab" + emoji},
        {"an emoji that would pass the limit is dropped whole", InputContentType::Standard, 4, "abc",
         emoji + "d", "abcd"},
        {"limit reached: nothing more", InputContentType::Standard, 2, "ab", "c", "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        field->setCharacterLimit(c.limit);
        field->setContentType(c.type);
        field->setTextWithoutNotify(c.start);
        field->activateInputField();
        ASSERT_TRUE(field->isFocused());
        // Cleared only after the set-up, because the set-up can notify: going from the leftover
        // "abcd" to a limit of 2 cuts the text, and such a cut raises a change.
        changes.clear();
        type(c.typed);
        EXPECT_EQ(field->text(), c.expected);
        EXPECT_EQ(label->text(), c.expected);
        // A limit of 0 means unlimited; 1000 is just a bound far above what these rows type.
        EXPECT_LE(Utf16::length(field->text()), c.limit == 0 ? 1000 : c.limit);
        // Only the last notification is compared, so the number raised while typing is left open.
        // The row that starts and ends as "ab" must raise none.
        if (c.start != c.expected) {
            ASSERT_FALSE(changes.empty());
            EXPECT_EQ(changes.back(), c.expected);
        } else {
            EXPECT_TRUE(changes.empty());
        }
        field->deactivateInputField();
    }
}

// The rows form one continuous session: text, focus and the ends log carry over from row to row.
// Each row lists the whole log so far, so a repeated end of edit shows up at the row that raised
// it.
TEST_F(FieldTest, FocusFollowsTapsAndEditsEndOnce) {
    struct Step {
        const char* name;
        std::function<void()> act;
        bool focused;
        std::string text;
        std::vector<std::string> ends;
    };
    // In "!\nmore" the "!" is taken, the line break ends the edit with "hi!", and "more" arrives
    // when the field no longer has the focus, so it is lost.
    const Step steps[] = {
        {"typing unfocused goes nowhere", [&] { type("x"); }, false, "", {}},
        {"a tap focuses", [&] { tap({540, 960}); }, true, "", {}},
        {"typed text goes in", [&] { type("hi"); }, true, "hi", {}},
        {"Return ends the edit and the rest is not taken", [&] { type("!\nmore"); }, false, "hi!", {"hi!"}},
        {"the Return key alone ends it too",
         [&] {
             // No frame runs after the key is released, so the edit has to end in the frame where
             // the key went down.
             tap({540, 960});
             input().keyDown(KeyCode::Return);
             host.step(1);
             input().keyUp(KeyCode::Return);
         },
         false, "hi!", {"hi!", "hi!"}},
        {"a tap on other UI loses the focus",
         [&] {
             tap({540, 960});
             tap({540, 300});
         },
         false, "hi!", {"hi!", "hi!", "hi!"}},
        {"a tap on no UI loses it too",
         [&] {
             // The field covers x 240 to 840 and y 910 to 1010, and the other image x 440 to 640
             // and y 200 to 400, so (100, 1800) hits neither. The "?" typed first shows that the
             // end callback carries the latest text.
             tap({540, 960});
             type("?");
             tap({100, 1800});
         },
         false, "hi!?", {"hi!", "hi!", "hi!", "hi!?"}},
        {"deactivating an unfocused field raises nothing", [&] { field->deactivateInputField(); }, false, "hi!?",
         {"hi!", "hi!", "hi!", "hi!?"}},
        {"read-only: focusable, typing ignored, Return still ends",
         [&] {
             // Neither the letters nor the backspace change "hi!?", but the line break still logs
             // an end. Read-only is lifted again because later rows share the field.
             field->setReadOnly(true);
             tap({540, 960});
             type("zz\b\n");
             field->setReadOnly(false);
         },
         false, "hi!?", {"hi!", "hi!", "hi!", "hi!?", "hi!?"}},
        {"not interactable: a tap does not focus",
         [&] {
             // Both ways in are tried, the tap and the direct call. No edit begins, so the log
             // does not grow. The field stays non-interactable until the next row restores it.
             field->setInteractable(false);
             tap({540, 960});
             field->activateInputField();
             type("q");
         },
         false, "hi!?", {"hi!", "hi!", "hi!", "hi!?", "hi!?"}},
        {"a parent group turned non-interactable drops the focus",
         [&] {
             // The group sits on the canvas object, an ancestor of the field. The focus is dropped
             // by the time the step has run, and making the group interactable again does not
             // bring it back, but lets the next row activate the field.
             field->setInteractable(true);
             CanvasGroup& group = canvas->gameObject().addComponent<CanvasGroup>();
             field->activateInputField();
             group.setInteractable(false);
             host.step(1);
             group.setInteractable(true);
         },
         false, "hi!?", {"hi!", "hi!", "hi!", "hi!?", "hi!?", "hi!?"}},
        {"disabling a focused field ends the edit",
         [&] {
             // No step here: disabling ends the edit at once, and enabling the field again does
             // not return the focus.
             field->activateInputField();
             field->setEnabled(false);
             field->setEnabled(true);
         },
         false, "hi!?", {"hi!", "hi!", "hi!", "hi!?", "hi!?", "hi!?", "hi!?"}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.act();
        EXPECT_EQ(field->isFocused(), s.focused);
        EXPECT_EQ(field->text(), s.text);
        EXPECT_EQ(ends, s.ends);
    }
}

// The second field has neither label nor placeholder, so this also shows that a field takes text
// without them. The ends log listens to the first field only.
TEST_F(FieldTest, TypedTextGoesOnlyToTheFocusedField) {
    UiImage& box = image("Other", canvas->transform(), {540, 1400}, {600, 100});
    InputField& other = box.gameObject().addComponent<InputField>();
    ready();
    tap({540, 960});
    type("a");
    tap({540, 1400});  // focus moves: the first field's edit ends
    type("b");
    EXPECT_EQ(field->text(), "a");
    EXPECT_EQ(other.text(), "b");
    EXPECT_EQ(ends, (std::vector<std::string>{"a"}));
    EXPECT_TRUE(other.isFocused());
    // Both focus checks follow without a step, so the hand-over happens inside the call.
    field->activateInputField();  // from code: takes the focus from the other field
    EXPECT_TRUE(field->isFocused());
    EXPECT_FALSE(other.isFocused());
}

// The loop never steps the host, so the setters have to bring the text, the label and the
// placeholder up to date before they return. Text and log carry over from row to row.
TEST_F(FieldTest, TextSettersAndPlaceholder) {
    const std::string emoji = "\xF0\x9F\x98\x80";
    struct Step {
        const char* name;
        std::function<void()> act;
        std::string text;
        std::vector<std::string> changes;
        bool placeholderShown;
    };
    // "a", the emoji and "b" are 1 + 2 + 1 units; a limit of 3 keeps the first two characters. A
    // limit of 2 would fall inside the emoji, so only "a" is left, and that cut notifies as well.
    const Step steps[] = {
        {"empty at start", [] {}, "", {}, true},
        {"setText notifies", [&] { field->setText("Bob"); }, "Bob", {"Bob"}, false},
        {"the same text again does not", [&] { field->setText("Bob"); }, "Bob", {"Bob"}, false},
        {"without notify", [&] { field->setTextWithoutNotify(""); }, "", {"Bob"}, true},
        {"a limit cuts set text between characters",
         [&] {
             field->setCharacterLimit(3);
             field->setText("a" + emoji + "b");
         },
         "a" + emoji, {"Bob", "a" + emoji}, false},
        {"lowering the limit cuts the current text", [&] { field->setCharacterLimit(2); }, "a",
         {"Bob", "a" + emoji, "a"}, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.act();
        EXPECT_EQ(field->text(), s.text);
        EXPECT_EQ(label->text(), s.text);
        EXPECT_EQ(changes, s.changes);
        EXPECT_EQ(hint->enabled(), s.placeholderShown);
    }
}

TEST_F(FieldTest, ComesFromATemplate) {
    // Registered before parsing, since the template names its components by type strings.
    registerUiTypes();
    std::string error;
    // Each ref is a path that starts below the root "Panel", with the component type to pick
    // there. The Text objects carry no text of their own, so the label's "0" further down can only
    // come from the field.
    auto tpl = Template::parse(R"({"name":"Panel","components":[{"type":"Canvas"}],
        "children":[{"name":"InputDimension","components":[{"type":"Image"},
            {"type":"InputField","fields":{"text":"0","contentType":1,"characterLimit":5,
             "textComponent":{"ref":"InputDimension/Text","component":"Text"},
             "placeholder":{"ref":"InputDimension/Placeholder","component":"Text"}}}],
            "children":[{"name":"Text","components":[{"type":"Text"}]},
                        {"name":"Placeholder","components":[{"type":"Text"}]}]}]})",
                               "Panel", {}, &error);
    ASSERT_TRUE(tpl) << error;
    SceneObject& panel = host.runtime().scene().instantiate(*tpl);
    host.step(1);
    InputField* f = panel.transform().find("InputDimension")->gameObject().getComponent<InputField>();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->text(), "0");
    EXPECT_EQ(f->contentType(), InputContentType::IntegerNumber);
    EXPECT_EQ(f->characterLimit(), 5);
    ASSERT_TRUE(f->textComponent());
    // The field hands out its label as a Graphic; the cast holds because the template's ref names
    // a Text component.
    EXPECT_EQ(static_cast<Text&>(*f->textComponent()).text(), "0");
    ASSERT_TRUE(f->placeholder());
    EXPECT_FALSE(f->placeholder()->enabled());
}

}  // namespace
}  // namespace platform
