/*
 * Checks the listener list behind UI callbacks, and how Button and Toggle react to simulated
 * touches and to calls from code. The pointer tests build widgets on an overlay canvas, call
 * ready() once the tree is complete and then send touches, with a host step after each begin or
 * end so that it is handled before the next check. A button's state is read from the colour of its
 * target graphic, and a toggle's from its checkmark and the values its listener recorded. Widgets
 * are also built from a template, to check that references between objects resolve.
 */
#include <functional>
#include <string>
#include <vector>

#include "events_fixture.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Template.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiEvent.h"
#include "platform/ui/UiTypes.h"

namespace platform {
namespace {

TEST(UiEventTest, InvokeRunsACopyOfTheListenersInOrder) {
    UiEvent<int> event;
    std::vector<std::string> log;
    // Zero is a safe starting value because add returns it for a refused listener, so it does not
    // stand for a real one.
    UiEvent<int>::ListenerId second = 0;
    event.add([&](int v) { log.push_back("a" + std::to_string(v)); });
    second = event.add([&](int v) { log.push_back("b" + std::to_string(v)); });
    // This listener edits the list it is being called from. Because invoke walks a copy, the edit
    // cannot disturb the walk in progress: d is added during the first round but stays silent
    // until the second.
    event.add([&](int v) {
        log.push_back("c" + std::to_string(v));
        // Changes made while invoking apply from the next invoke on.
        event.remove(second);
        event.add([&](int w) { log.push_back("d" + std::to_string(w)); });
    });
    event.invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "c1"}));
    log.clear();
    // The third listener runs again here: its remove finds nothing, and it adds a second d. Only
    // the d added in the first round is heard, so the log ends with a single "d2".
    event.invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a2", "c2", "d2"}));

    EXPECT_FALSE(event.remove(second));  // already gone
    EXPECT_EQ(event.add(nullptr), 0);    // an empty listener is refused
    event.removeAll();
    log.clear();
    event.invoke(3);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(event.listenerCount(), 0u);
}

TEST(UiTypesTest, WidgetsRegisterForTemplates) {
    registerUiTypes();
    for (const char* name : {"Button", "Toggle", "EventTrigger"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(ComponentRegistry::byName(name), nullptr);
    }
}

class ButtonTest : public UiPointerTest {};

// References in a template are paths from its root, not from the object that holds them: the
// toggle on "Sound" names its own child as "Sound/Check".
TEST_F(ButtonTest, WidgetsComeFromTemplatesWithTheirReferences) {
    registerUiTypes();
    std::string error;
    auto tpl = Template::parse(R"({"name":"Window","components":[{"type":"Canvas"}],
        "children":[
            {"name":"Ok","components":[{"type":"Image"},
                {"type":"Button","fields":{"interactable":false,"targetGraphic":{"ref":"Ok","component":"Image"}}}]},
            {"name":"Sound","components":[{"type":"Image"},
                {"type":"Toggle","fields":{"isOn":false,"graphic":{"ref":"Sound/Check","component":"Image"}}}],
             "children":[{"name":"Check","components":[{"type":"Image"}]}]},
            {"name":"Area","components":[{"type":"Image"},{"type":"EventTrigger"}]}]})",
                               "Window", {}, &error);
    ASSERT_TRUE(tpl) << error;
    SceneObject& window = host.runtime().scene().instantiate(*tpl);
    host.step(1);
    Button* ok = window.transform().find("Ok")->gameObject().getComponent<Button>();
    ASSERT_TRUE(ok);
    EXPECT_FALSE(ok->interactable());
    ASSERT_TRUE(ok->targetGraphic());
    EXPECT_EQ(ok->targetGraphic().get(), window.transform().find("Ok")->gameObject().getComponent<UiImage>());
    // The image is white by default, and white times the tint is the tint itself, so the two can
    // be compared directly.
    EXPECT_EQ(ok->targetGraphic()->color(), Button::kDisabledTint);
    Toggle* sound = window.transform().find("Sound")->gameObject().getComponent<Toggle>();
    ASSERT_TRUE(sound);
    EXPECT_FALSE(sound->isOn());
    ASSERT_TRUE(sound->graphic());
    // Turning a toggle off disables the checkmark's graphic component, which is why enabled() is
    // checked here and not the object's active state.
    EXPECT_FALSE(sound->graphic()->enabled());
    EXPECT_TRUE(window.transform().find("Area")->gameObject().getComponent<EventTrigger>());
}

// The shown colour is the graphic's own colour times the state's tint, channel by channel. Red
// while pressed gives (1 * 0.78, 0 * 0.78, 0 * 0.78, 1 * 1) = (0.78, 0, 0, 1).
TEST_F(ButtonTest, TargetGraphicTintFollowsTheState) {
    const Color red{1.0f, 0.0f, 0.0f, 1.0f};
    struct Case {
        const char* name;
        Color base;
        std::function<void(Button&, CanvasGroup&)> setup;
        // True reads the colour with the finger still down; false reads it after the release, so
        // those cases also cover the way back from pressed.
        bool holdPress;
        Color expected;
    };
    const Case cases[] = {
        {"normal", Color::white(), nullptr, false, {1, 1, 1, 1}},
        {"pressed", Color::white(), nullptr, true, {0.78f, 0.78f, 0.78f, 1}},
        {"not interactable", Color::white(), [](Button& b, CanvasGroup&) { b.setInteractable(false); }, false,
         {0.78f, 0.78f, 0.78f, 0.5f}},
        {"a parent group not interactable", Color::white(), [](Button&, CanvasGroup& g) { g.setInteractable(false); },
         false, {0.78f, 0.78f, 0.78f, 0.5f}},
        {"a pressed non-interactable button stays disabled", Color::white(),
         [](Button& b, CanvasGroup&) { b.setInteractable(false); }, true, {0.78f, 0.78f, 0.78f, 0.5f}},
        {"a coloured graphic keeps its colour under the tint", red, nullptr, true, {0.78f, 0, 0, 1}},
        {"back to its own colour when interactable again", red,
         [](Button& b, CanvasGroup&) {
             b.setInteractable(false);
             b.setInteractable(true);
         },
         false, red},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas& canvas = overlayCanvas();
        CanvasGroup& group = canvas.gameObject().addComponent<CanvasGroup>();
        int clicks = 0;
        Button& b = button("B", canvas.transform(), {540, 960}, {400, 400}, clicks);
        Graphic& g = *b.targetGraphic();
        // The graphic is detached while its colour is set and attached again afterwards, so the
        // button takes c.base as the colour to tint.
        b.setTargetGraphic(nullptr);
        g.setColor(c.base);
        b.setTargetGraphic(Ref<Graphic>(&g));
        if (c.setup) c.setup(b, group);
        ready();
        input().touchBegin(0, {540, 960});
        host.step(1);
        if (!c.holdPress) {
            input().touchEnd(0, {540, 960});
            host.step(1);
        }
        Color got = g.color();
        EXPECT_NEAR(got.r, c.expected.r, 1e-5f);
        EXPECT_NEAR(got.g, c.expected.g, 1e-5f);
        EXPECT_NEAR(got.b, c.expected.b, 1e-5f);
        EXPECT_NEAR(got.a, c.expected.a, 1e-5f);
        // Lifts the finger that was held for the colour check, so the next case does not begin
        // touch 0 while it is still down.
        if (c.holdPress) {
            input().touchEnd(0, {540, 960});
            host.step(1);
        }
        // The next case puts its button in the same place. Hiding this canvas keeps the old button
        // from catching that touch.
        canvas.gameObject().setActive(false);
    }
}

TEST_F(ButtonTest, ReleasedButtonReturnsToNormalAndDisablingRestoresTheColour) {
    Canvas& canvas = overlayCanvas();
    int clicks = 0;
    Button& b = button("B", canvas.transform(), {540, 960}, {400, 400}, clicks);
    Graphic& g = *b.targetGraphic();
    ready();
    input().touchBegin(0, {540, 960});
    host.step(1);
    EXPECT_TRUE(b.isPressed());
    EXPECT_EQ(b.currentTint(), Button::kPressedTint);
    input().touchEnd(0, {540, 960});
    host.step(1);
    EXPECT_FALSE(b.isPressed());
    EXPECT_EQ(g.color(), Color::white());
    EXPECT_EQ(clicks, 1);
    b.setInteractable(false);
    // No host step comes before this check: setInteractable must recolour the graphic within the
    // call.
    EXPECT_EQ(g.color(), Button::kDisabledTint);  // at once
    // Interactable is still false at this point, yet a disabled button gives the graphic its own
    // colour back instead of leaving the disabled tint on it.
    b.setEnabled(false);
    EXPECT_EQ(g.color(), Color::white());
}

TEST_F(ButtonTest, ToggleNotifiesOnlyOnChange) {
    Canvas& canvas = overlayCanvas();
    UiImage& background = image("Toggle", canvas.transform(), {540, 960}, {200, 200});
    // The checkmark is a child of the toggle's object and has no Toggle itself, so a tap on it
    // counts only if the click is passed up to the parent.
    UiImage& check = image("Checkmark", background.transform(), {100, 100}, {80, 80});
    Toggle& toggle = background.gameObject().addComponent<Toggle>();
    toggle.setGraphic(Ref<Graphic>(&check));
    std::vector<bool> notified;
    toggle.onValueChanged().add([&](bool on) { notified.push_back(on); });
    ready();
    ASSERT_TRUE(toggle.isOn());

    // Steps build on one another and cannot be reordered. The notified list is the full history so
    // far, so a step that must stay silent repeats the list of the step before it.
    struct Step {
        const char* name;
        std::function<void()> act;
        bool isOn;
        std::vector<bool> notified;
    };
    const Step steps[] = {
        {"setting the same value", [&] { toggle.setIsOn(true); }, true, {}},
        {"turning off", [&] { toggle.setIsOn(false); }, false, {false}},
        {"without notify", [&] { toggle.setIsOnWithoutNotify(true); }, true, {false}},
        {"a click flips it", [&] { tap({540, 960}); }, false, {false, false}},
        {"a click on the checkmark flips it back", [&] { tap({500, 920}); }, true, {false, false, true}},
        {"not interactable: a click does nothing",
         [&] {
             // Stays in force for the following step, which shows that the flag blocks clicks but
             // not setIsOn.
             toggle.setInteractable(false);
             tap({540, 960});
         },
         true, {false, false, true}},
        {"a non-interactable toggle still takes values from code", [&] { toggle.setIsOn(false); }, false,
         {false, false, true, false}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.act();
        EXPECT_EQ(toggle.isOn(), s.isOn);
        EXPECT_EQ(check.enabled(), s.isOn);  // the checkmark shows when on
        EXPECT_EQ(notified, s.notified);
    }
}

}  // namespace
}  // namespace platform
